// Bitmap-font display lists: FreeType glyphs thresholded to one bit and stored as glBitmap.
#include "gl/BitmapFont.h"

#include <GL/gl.h>

#include <algorithm>
#include <memory>

#include "host/fonts.h"

namespace mirefall::gl {

std::optional<TFontBits> RenderFontBits(const std::string& family, int width, int height, int first,
                                        int count) {
    if (height <= 0 || count <= 0) return std::nullopt;
    // A window-system font height is the cell height (ascent + descent): find the em size
    // that gives that cell, then narrow it when the average width would be exceeded.
    int em = height;
    std::unique_ptr<host::FontFace> face;
    for (; em > 4; --em) {
        face = host::FontFace::open_family(family, em);
        if (!face) return std::nullopt;
        if (face->ascent() + face->descent() <= height) break;
    }
    if (!face) return std::nullopt;
    if (width > 0) {
        while (em > 4 && face->text_width("x") > width + 1) {
            face = host::FontFace::open_family(family, --em);
            if (!face) return std::nullopt;
        }
    }
    TFontBits font;
    font.glyphs.resize(size_t(count));
    for (int i = 0; i < count; ++i) {
        const int code = first + i;
        const char32_t cp = (code >= 0 && code < 256) ? host::cp1251_to_unicode(uint8_t(code)) : 0;
        host::Glyph g;
        if (cp >= 32 && face->has_glyph(cp)) g = face->render(cp, true);
        TGlyphBits& out = font.glyphs[size_t(i)];
        const int w = std::max(g.width, 0), h = std::max(g.height, 0);
        const int row_bytes = (w + 7) / 8;
        out.width = w;
        out.height = h;
        out.xorig = float(-g.left);
        out.yorig = float(h - g.top);
        out.advance = float(g.advance);
        out.bits.assign(size_t(row_bytes) * size_t(h) + 1, 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (g.coverage[size_t(y) * size_t(w) + size_t(x)] >= 128)
                    out.bits[size_t(h - 1 - y) * size_t(row_bytes) + size_t(x / 8)] |=
                        uint8_t(0x80 >> (x % 8));
    }
    return font;
}

void CompileFontBits(const TFontBits& font, unsigned listBase) {
    GLint old_align = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &old_align);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (size_t i = 0; i < font.glyphs.size(); ++i) {
        const TGlyphBits& g = font.glyphs[i];
        glNewList(listBase + unsigned(i), GL_COMPILE);
        glBitmap(g.width, g.height, g.xorig, g.yorig, g.advance, 0.0f, g.bits.data());
        glEndList();
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, old_align);
}

bool UseFontBitmaps(const std::string& family, int width, int height, int first, int count,
                    unsigned listBase) {
    const std::optional<TFontBits> font = RenderFontBits(family, width, height, first, count);
    if (!font) return false;
    CompileFontBits(*font, listBase);
    return true;
}

}  // namespace mirefall::gl
