// System fonts: fontconfig picks an installed face for a family name, FreeType rasterises it.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/codepage.h"  // the code pages were declared here first

namespace host {

// File of the best installed face for a family ("Arial Black", "Courier New", "Tahoma", ...),
// preferring metric-compatible substitutes; nullopt only when fontconfig has no font at all.
std::optional<std::string> find_font_file(std::string_view family, bool bold = false,
                                          bool italic = false);

struct Glyph {
    int width = 0, height = 0;      // coverage bitmap size
    int left = 0;                   // pen x to the bitmap's left edge
    int top = 0;                    // baseline to the bitmap's top edge (positive up)
    int advance = 0;                // pen advance in pixels
    std::vector<uint8_t> coverage;  // width*height, 0..255 (0/255 only when not antialiased)
};

// One face at one size; use it from one thread at a time.
class FontFace {
  public:
    // pixel_height is the em size in pixels (points at 96 dpi: pt * 96 / 72).
    static std::unique_ptr<FontFace> open(const std::string& file, int pixel_height);
    static std::unique_ptr<FontFace> open_family(std::string_view family, int pixel_height,
                                                 bool bold = false, bool italic = false);
    ~FontFace();
    int ascent() const;   // pixels above the baseline
    int descent() const;  // pixels below the baseline (positive)
    int line_height() const;
    std::string family_name() const;
    bool has_glyph(char32_t cp) const;
    Glyph render(char32_t cp, bool antialias = true) const;
    int kerning(char32_t left, char32_t right) const;
    // Width in pixels of a UTF-8 string drawn with render() advances.
    int text_width(std::string_view utf8) const;

    struct Impl;

  private:
    explicit FontFace(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace host
