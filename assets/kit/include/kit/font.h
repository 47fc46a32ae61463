// Font rasteriser: renders a character set of an installed face (found through fontconfig,
// drawn by FreeType via host/fonts.h) into strip/atlas/grid images with per-glyph metrics.
#pragma once
#include <string>
#include <vector>

#include "kit/image.h"

namespace kit {

enum class Charset {
    Ascii,   // bytes 32..126
    Latin1,  // 32..126 and 160..255 (cp1252 for 128..159 too)
    Cp1251,  // 32..126 and 128..255 as Windows-1251 (Cyrillic), undefined bytes skipped
};
// The byte codes of a character set, ascending.
std::vector<uint8_t> charset_codes(Charset cs);
// Code point of a byte in the set's code page.
char32_t charset_to_unicode(Charset cs, uint8_t code);

enum class FontLayout {
    Strip,  // all glyph cells in one row, left to right
    Atlas,  // cells packed in rows up to atlas_width
    Grid,   // fixed cells, `columns` per row, cell index = byte code - first_code
};

struct FontStyle {
    std::string family = "Liberation Sans";  // fontconfig family name
    int pixel_size = 16;                     // em size in pixels
    bool bold = false, italic = false;
    bool antialias = true;
    Charset charset = Charset::Ascii;
    // Fill: vertical gradient from top to bottom colour (equal colours = flat).
    Rgba top = kWhite, bottom = kWhite;
    // Optional outline ring (0 = none) and drop shadow (0,0 = none).
    int outline = 0;
    Rgba outline_color = kBlack;
    int shadow_dx = 0, shadow_dy = 0;
    Rgba shadow_color = Rgba(0, 0, 0, 160);
    int padding = 1;        // empty pixels around each cell's ink box
    int extra_advance = 0;  // added to every advance (letter spacing)
    FontLayout layout = FontLayout::Strip;
    int atlas_width = 256;  // Atlas: image width
    int columns = 16;       // Grid: cells per row
    int first_code = 0;     // Grid: code in cell 0
};

// Where one glyph is and how to place it. All glyphs of a font have the same cell height.
struct GlyphMetrics {
    uint8_t code = 0;  // byte in the character set
    char32_t codepoint = 0;
    int x = 0, y = 0, width = 0, height = 0;  // cell in the images
    int advance = 0;                          // pen advance in pixels (extra_advance included)
    int bearing_x = 0;                        // pen position to the cell's left edge (usually <= 0)
    int bearing_y = 0;    // line top (ascent above baseline) to the cell's top edge
    bool present = true;  // false when the face lacks it ('?' drawn instead)
};

struct FontImage {
    // Layers sharing one layout: fill (the coloured letters), outline and shadow (each
    // empty when not asked for), and combined = shadow, outline, fill composed.
    Image fill, outline, shadow, combined;
    std::vector<GlyphMetrics> glyphs;  // in the order of the codes rendered
    int ascent = 0, descent = 0, line_height = 0;
    int cell_height = 0;
    std::string family;  // family actually used
    const GlyphMetrics* find(uint8_t code) const;
    // Width in pixels of a string of byte codes (sum of advances).
    int text_width(const std::string& codes) const;
};

// Renders every code of style.charset (or the given codes). Throws kit::Error when no
// font can be opened.
FontImage render_font(const FontStyle& style);
FontImage render_font(const FontStyle& style, const std::vector<uint8_t>& codes);

// The image-font descriptor text of varkon's framework for a rendered font: the default point
// size, the character list and its rectangles, and the "Main" layer over `image` with the
// widths, offsets and ascent. Callers add their own lines (more layers, spacing) after it.
std::string font_descriptor(const FontImage& font, const std::string& image, int point_size);

// Draws a string of byte codes with a rendered font's combined layer (for tests, title art).
void draw_text(Image& dst, const FontImage& font, int x, int y, const std::string& codes,
               Rgba tint = kWhite);

}  // namespace kit
