// zintar's bitmap font from its hand-drawn glyph text: the picture and its metrics file.
#pragma once
#include <string>

#include "kit/image.h"

namespace zgen {

struct FontOut {
    kit::Image picture;
    std::string metrics;  // "Font.ofi"
};

// Throws kit::Error naming the line when the glyph text is malformed.
FontOut MakeFont(const std::string& glyph_text);

}  // namespace zgen
