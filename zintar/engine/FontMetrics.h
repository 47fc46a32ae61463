// Reader of the font metrics file ("Font.ofi"): one line per glyph, format in zintar/NOTES.md.
#pragma once
#include <string>
#include <string_view>

#include "Engine.h"

namespace engine {

// Fills font.LineHeight and font.Glyphs; false with *error ("line N: reason").
bool ReadFontMetrics(std::string_view text, TFont& font, std::string* error);

}  // namespace engine
