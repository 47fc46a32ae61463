// mirefall's data generators: each writes its files under the run folder.
#pragma once
#include <kit/kit.h>

#include <cmath>
#include <string>

namespace mirefall_gen {

void WriteTiles(const std::string& gfx);     // 000.jpg ... 009.jpg
void WritePictures(const std::string& gfx);  // Statua.jpg, soul.jpg, Titul.jpg, time.tga, num*.tga
void WriteAudio(const std::string& run);     // data/music/*, data/sound/*

// The title picture's graveyard and its statue, drawn from the game's statue mesh with the
// marble texture; the figure's plinth stands on `ground`, `height` pixels tall in all.
void DrawGraves(kit::Image& img);
void DrawStatueFigure(kit::Image& img, const kit::Image& marble, float cx, float ground,
                      float height);

// Shared drawing helpers.
inline float Clamp01(float v) {
    return std::fmin(std::fmax(v, 0.0f), 1.0f);
}
inline kit::Rgba Lerp(kit::Rgba a, kit::Rgba b, float t) {
    return kit::mix(a, b, Clamp01(t));
}
// Raised-block edge: lighter top-left, darker bottom-right, width pixels.
void Bevel(kit::Image& img, int width, float strength);
// Image from a per-pixel function returning a colour.
template <class F>
kit::Image Paint(int w, int h, F&& f) {
    kit::Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.at(x, y) = f(x, y);
    return img;
}

}  // namespace mirefall_gen
