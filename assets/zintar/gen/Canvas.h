// Supersampled drawing surface for the zintar pictures: shaded shapes with smooth edges.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "kit/image.h"

namespace zgen {

struct Col {
    float r = 0, g = 0, b = 0, a = 1;  // 0..1, straight alpha
};
Col hex(uint32_t rgb, float a = 1);
Col mix(Col x, Col y, float t);
Col lit(Col c, float f);  // f > 1 lighter, < 1 darker (alpha kept)

// Coordinates are in target pixels; the surface keeps 4 x 4 samples per pixel.
class Canvas {
  public:
    Canvas(int w, int h);
    int width() const { return w_; }
    int height() const { return h_; }
    // Paints every sample inside the shape with colour(x, y) blended over.
    void fill(float x0, float y0, float x1, float y1,
              const std::function<bool(float, float)>& inside,
              const std::function<Col(float, float)>& colour);
    void ellipse(float cx, float cy, float rx, float ry, Col c, float shade = 0.35f);
    void circle(float cx, float cy, float r, Col c, float shade = 0.35f) {
        ellipse(cx, cy, r, r, c, shade);
    }
    // Limb: a segment with radius r0 at its start and r1 at its end, shaded as a cylinder.
    void limb(float x0, float y0, float x1, float y1, float r0, float r1, Col c,
              float shade = 0.35f);
    void polygon(const std::vector<float>& xy, Col c);
    void rect(float x, float y, float w, float h, Col c);
    kit::Image image() const;
    // Darkens a 1-pixel ring around the opaque shape (the sprites' ink line).
    static void ink(kit::Image& img, kit::Rgba c, int threshold = 100);

  private:
    int w_, h_;
    std::vector<Col> s_;  // premultiplied samples
};

// Periodic value noise in 0..1 (tileable with the given period in cells).
float noise(float x, float y, uint32_t seed, int period);
float fbm(float x, float y, uint32_t seed, int period, int octaves = 3);

}  // namespace zgen
