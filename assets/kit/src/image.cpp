// Image canvas basics: construction, blending, cropping and pixel packing conversions.
#include "kit/image.h"

#include <algorithm>

namespace kit {

Image::Image(int w, int h, Rgba fill_) : width(std::max(w, 0)), height(std::max(h, 0)) {
    pixels.assign(size_t(width) * size_t(height), fill_);
}

Rgba blend_over(Rgba d, Rgba s) {
    if (s.a == 255) return s;
    if (s.a == 0) return d;
    if (d.a == 255) {
        const int a = s.a, ia = 255 - a;
        return {uint8_t((s.r * a + d.r * ia + 127) / 255),
                uint8_t((s.g * a + d.g * ia + 127) / 255),
                uint8_t((s.b * a + d.b * ia + 127) / 255), 255};
    }
    // General case in integer arithmetic (0..255*255 scale).
    const int sa = s.a, da = d.a * (255 - sa) / 255;
    const int oa = sa + da;
    if (oa == 0) return kTransparent;
    return {uint8_t((s.r * sa + d.r * da + oa / 2) / oa),
            uint8_t((s.g * sa + d.g * da + oa / 2) / oa),
            uint8_t((s.b * sa + d.b * da + oa / 2) / oa), uint8_t(oa)};
}

void Image::blend(int x, int y, Rgba c) {
    if (!contains(x, y)) return;
    Rgba& p = at(x, y);
    p = blend_over(p, c);
}

void Image::fill(Rgba c) {
    std::fill(pixels.begin(), pixels.end(), c);
}

Image Image::crop(int x, int y, int w, int h) const {
    Image out(w, h);
    for (int yy = 0; yy < out.height; ++yy)
        for (int xx = 0; xx < out.width; ++xx) out.at(xx, yy) = get(x + xx, y + yy);
    return out;
}

std::vector<uint32_t> Image::to_argb() const {
    std::vector<uint32_t> out(pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i) out[i] = pixels[i].argb();
    return out;
}

Image Image::from_argb(int w, int h, const uint32_t* argb) {
    Image img(w, h);
    for (size_t i = 0; i < img.pixels.size(); ++i) img.pixels[i] = Rgba::from_argb(argb[i]);
    return img;
}

std::vector<uint8_t> Image::to_rgba_bytes() const {
    std::vector<uint8_t> out(pixels.size() * 4);
    for (size_t i = 0; i < pixels.size(); ++i) {
        out[i * 4] = pixels[i].r;
        out[i * 4 + 1] = pixels[i].g;
        out[i * 4 + 2] = pixels[i].b;
        out[i * 4 + 3] = pixels[i].a;
    }
    return out;
}

Image Image::from_rgba_bytes(int w, int h, const uint8_t* p) {
    Image img(w, h);
    for (size_t i = 0; i < img.pixels.size(); ++i)
        img.pixels[i] = {p[i * 4], p[i * 4 + 1], p[i * 4 + 2], p[i * 4 + 3]};
    return img;
}

}  // namespace kit
