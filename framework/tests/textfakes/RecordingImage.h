// A destination image that records every Blt instead of drawing, to check what was drawn in which
// order.
#pragma once

#include <vector>

#include "graphics/Image.h"

namespace Vexa::Test {

struct BltCall {
    Image* source;
    int x;
    int y;
    Rect srcRect;
    Color color;
    int mode;
};

class RecordingImage : public Image {
  public:
    RecordingImage(int w, int h) {
        width = w;
        height = h;
    }
    void Blt(Image* source, int x, int y, const Rect& srcRect, const Color& color,
             int mode) override {
        calls.push_back({source, x, y, srcRect, color, mode});
    }
    std::vector<BltCall> calls;
};

}  // namespace Vexa::Test
