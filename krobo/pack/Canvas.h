// The canvas of the device: rectangles, gradient quads, pictures (patterns, scaling,
// mirroring, rotation, repeating texture windows) and text, over host's Renderer.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "host/renderer.h"
#include "pack/Images.h"

namespace pack {

enum class TBlendMode { Normal, Add, None };

class TCanvas {
  public:
    void SetRenderer(host::Renderer* r) {
        ClearScaled();
        renderer_ = r;
        gradients_.clear();
    }
    ~TCanvas() { ClearScaled(); }
    host::Renderer* Renderer() const { return renderer_; }
    // Size of the surface drawn on; with it known, pictures wholly outside it are not handed
    // to the renderer at all (0 x 0: everything is).
    void SetTargetSize(int w, int h) {
        targetW_ = w;
        targetH_ = h;
    }
    uint64_t DrawCalls() const { return calls_; }
    // Stretched pictures the renderer blends with its general per-pixel code (tinted or
    // added) are scaled once into a texture of their own, cut to their visible part, and
    // copied from then on: the same pixels, without rescaling every frame or the renderer's
    // scratch surfaces at the edges. Off: every stretch reaches the renderer.
    void SetScaleCache(bool on);
    size_t ScaledCount() const { return scaled_.size(); }

    // Colours are 0xAABBGGRR.
    void FillRect(float x, float y, float w, float h, uint32_t color,
                  TBlendMode blend = TBlendMode::Normal);
    void FrameRect(float x, float y, float w, float h, uint32_t color,
                   TBlendMode blend = TBlendMode::Normal);
    // Corners top-left, top-right, bottom-right, bottom-left.
    void FillQuad(float x, float y, float w, float h, const uint32_t colors[4],
                  TBlendMode blend = TBlendMode::Normal);
    // Pattern at (x, y), its own size.
    void Draw(TImage* img, int pattern, float x, float y, uint32_t color = 0xFFFFFFFFu,
              TBlendMode blend = TBlendMode::Normal);
    // Pattern into a box (w, h may be negative: mirrored), optionally flipped vertically and
    // rotated (radians, clockwise on screen) about the box centre.
    void DrawBox(TImage* img, int pattern, float x, float y, float w, float h, uint32_t color,
                 TBlendMode blend = TBlendMode::Normal, bool flipV = false, float angle = 0.0f);
    // Pattern rotated and scaled about its centre placed at (cx, cy).
    void DrawRotated(TImage* img, int pattern, float cx, float cy, float angle, float scale,
                     uint32_t color = 0xFFFFFFFFu, TBlendMode blend = TBlendMode::Normal);
    // Textured quad of one pattern whose texture window (texels within the pattern) repeats;
    // the corner colours (as in FillQuad) tint the picture, interpolated over the quad.
    void TexMap(TImage* img, int pattern, float x, float y, float w, float h, float srcX,
                float srcY, float srcW, float srcH, const uint32_t colors[4],
                TBlendMode blend = TBlendMode::Normal);
    // Text with a vertical gradient from top to bottom colour; scaleX narrows (or widens) it
    // from its left end.
    void TextOut(TFont* font, const std::string& utf8, float x, float y, uint32_t top,
                 uint32_t bottom, TBlendMode blend = TBlendMode::Normal, float scaleX = 1.0f);

  private:
    // Big gradients (the sky) are drawn once into a texture and then copied: the software
    // rasteriser's coloured triangles cost more than a copy.
    struct Gradient {
        int w, h;
        uint32_t colors[4];
        host::TextureId texture;
    };
    host::TextureId GradientTexture(int w, int h, const uint32_t colors[4]);
    bool Outside(float x, float y, float w, float h, float angle) const;
    // A pattern scaled to w x h texels the way the renderer samples it, drawn as bands of a
    // few rows, each cut to its not wholly transparent texels (none: nothing to draw).
    struct Piece {
        int x, y, w, h;
    };
    struct Scaled {
        const TImage* image;
        int pattern, w, h;
        host::TextureId texture;
        std::vector<Piece> pieces;
        uint64_t used;
    };
    const Scaled* ScaledPicture(TImage* img, int pattern, int w, int h);
    void ClearScaled();
    std::vector<Scaled> scaled_;
    bool scaleCache_ = true;
    uint64_t uses_ = 0;
    std::vector<Gradient> gradients_;
    host::Renderer* renderer_ = nullptr;
    uint64_t calls_ = 0;
    int targetW_ = 0, targetH_ = 0;
};

}  // namespace pack
