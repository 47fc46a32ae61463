// One layer of an image font: glyph rectangles cut from a picture, metrics, colours and tags.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphics/Image.h"
#include "graphics/MemoryImage.h"
#include "graphics/Rect.h"

namespace Vexa {

struct GlyphRecord {
    Rect imageRect;  // w or h of 0: no glyph
    int offsetX = 0;
    int offsetY = 0;
    int8_t kerning[256] = {};  // kerning after this character when followed by the indexed one
    int width = 0;             // advance
    int order = 0;
};

class FontLayer {
  public:
    std::vector<std::string> requiredTags;
    std::vector<std::string> excludedTags;
    GlyphRecord glyphs[256];
    int colorMult[4] = {255, 255, 255, 255};  // r, g, b, a
    int colorAdd[4] = {0, 0, 0, 0};
    Image* image = nullptr;  // owned by the font data's image cache (or the caller for strip fonts)
    int drawMode = -1;       // -1 keeps the drawing context's mode
    int offsetX = 0;
    int offsetY = 0;
    int spacing = 0;
    int minPointSize = -1;
    int maxPointSize = -1;
    int pointSize = 0;  // 0: not scaled
    int ascent = 0;
    int ascentPadding = 0;
    int height = 0;         // explicit; 0 uses the computed one
    int defaultHeight = 0;  // computed: largest glyph height + glyph y offset
    int lineSpacingOffset = 0;
    int baseOrder = 0;

    // Recomputes defaultHeight over all 256 glyphs.
    void ComputeDefaultHeight();
};

// A layer as the current point size, scale and tags show it.
class ActiveFontLayer {
  public:
    FontLayer* baseLayer = nullptr;
    Image* image = nullptr;                    // the layer's own, or scaledImage
    std::unique_ptr<MemoryImage> scaledImage;  // owned scaled copy, if any
    Rect glyphRects[256];
    double ratio = 1.0;
};

}  // namespace Vexa
