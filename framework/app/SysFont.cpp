// The window-system font over host's font lookup and rasteriser; text bytes are code page 1252.
#include "app/SysFont.h"

#include <vector>

#include "graphics/Graphics.h"
#include "host/fonts.h"

namespace Vexa {

SysFont::SysFont(const std::string& familyName, int points, bool isBold)
    : family(familyName), pointSize(points), bold(isBold) {
    face = host::FontFace::open_family(family, points * 96 / 72, bold);
    if (face) {
        ascent = face->ascent();
        descent = face->descent();
        height = ascent + descent;
        lineSpacingOffset = face->line_height() - height;
    }
}

SysFont::SysFont(const SysFont& other) : SysFont(other.family, other.pointSize, other.bold) {}

SysFont::~SysFont() = default;

SysFont* SysFont::Duplicate() {
    return new SysFont(*this);
}

int SysFont::GetDescent() {
    return descent;
}

SysFont::GlyphImage& SysFont::Glyph(char ch) {
    const unsigned char key = static_cast<unsigned char>(ch);
    auto it = glyphs.find(key);
    if (it != glyphs.end()) return it->second;
    GlyphImage& g = glyphs[key];
    if (!face) return g;
    const host::Glyph glyph = face->render(host::cp1252_to_unicode(key));
    g.left = glyph.left;
    g.top = glyph.top;
    g.advance = glyph.advance;
    if (glyph.width > 0 && glyph.height > 0) {
        std::vector<uint32_t> pixels(glyph.coverage.size());
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = uint32_t(glyph.coverage[i]) << 24 | 0xFFFFFFu;
        g.image = std::make_unique<MemoryImage>();
        g.image->SetPixels(pixels.data(), glyph.width, glyph.height);
    }
    return g;
}

int SysFont::CharWidth(char ch) {
    return Glyph(ch).advance;
}

int SysFont::CharAdvance(char ch, char previous) {
    int kern = 0;
    if (face && previous)
        kern = face->kerning(host::cp1252_to_unicode(static_cast<unsigned char>(previous)),
                             host::cp1252_to_unicode(static_cast<unsigned char>(ch)));
    return Glyph(ch).advance + kern;
}

int SysFont::StringWidth(const std::string& text) {
    int w = 0;
    char previous = 0;
    for (char c : text) {
        w += CharAdvance(c, previous);
        previous = c;
    }
    return w;
}

void SysFont::DrawString(Graphics* g, int x, int y, const std::string& text, const Color& color,
                         const Rect& clip) {
    Graphics pen(*g);
    pen.clipRect = clip;
    pen.SetColor(color);
    pen.SetTintImages(true);
    pen.SetDrawMode(DRAWMODE_NORMAL);
    int px = x;
    char previous = 0;
    for (char c : text) {
        if (previous) px += CharAdvance(c, previous) - Glyph(c).advance;
        GlyphImage& glyph = Glyph(c);
        if (glyph.image) pen.DrawImage(glyph.image.get(), px + glyph.left, y - glyph.top);
        px += glyph.advance;
        previous = c;
    }
}

}  // namespace Vexa
