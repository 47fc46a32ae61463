// Scenery sprites: a picture at a world position, behind (layer 0) or in front of (layer 1) the
// actors.
#pragma once

#include "graphics/Color.h"

namespace Vexa {
class Graphics;
class Image;
}  // namespace Vexa

class CSprite {
  public:
    CSprite(Vexa::Image* image, int x, int y, int layer) : x(x), y(y), image(image), layer(layer) {}
    virtual ~CSprite() = default;
    virtual void Draw(Vexa::Graphics* g, int camX, int camY);

    int x, y;
    Vexa::Image* image;
    int layer;
};

class CColoredSprite : public CSprite {
  public:
    CColoredSprite(Vexa::Image* image, int x, int y, int layer, const Vexa::Color& color)
        : CSprite(image, x, y, layer), color(color) {}
    void Draw(Vexa::Graphics* g, int camX, int camY) override;

    Vexa::Color color;
};

class CStrechedSprite : public CSprite {
  public:
    CStrechedSprite(Vexa::Image* image, int x, int y, int layer, int w, int h)
        : CSprite(image, x, y, layer), w(w), h(h) {}
    void Draw(Vexa::Graphics* g, int camX, int camY) override;

    int w, h;
};
