// Window-system fonts turned into GL bitmap display lists (one list per cp1251 character).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mirefall::gl {

// One character as glBitmap takes it: rows bottom to top, most significant bit leftmost.
struct TGlyphBits {
    int width = 0, height = 0;
    float xorig = 0, yorig = 0, advance = 0;
    std::vector<uint8_t> bits;
};

// The characters of one font, rendered and not yet compiled: no GL needed, so this may be made
// on another thread.
struct TFontBits {
    std::vector<TGlyphBits> glyphs;  // first..first+count-1
};

// Finds the installed face for family (fontconfig) and renders the cp1251 characters
// first..first+count-1 at a cell height of `height` pixels; `width` is the average character
// width asked for. Nothing when no face could be opened.
std::optional<TFontBits> RenderFontBits(const std::string& family, int width, int height, int first,
                                        int count);
// Compiles each character as a glBitmap into the display list listBase + its index.
void CompileFontBits(const TFontBits& font, unsigned listBase);

// RenderFontBits, then CompileFontBits. false when no face could be opened (the lists then
// stay empty).
bool UseFontBitmaps(const std::string& family, int width, int height, int first, int count,
                    unsigned listBase);

}  // namespace mirefall::gl
