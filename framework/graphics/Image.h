// The abstract picture: size, cel grid, animation description and the drawing entry points.
#pragma once

#include <memory>
#include <vector>

#include "graphics/Color.h"
#include "graphics/Rect.h"

namespace Vexa {

// Draw modes passed to the image primitives.
enum DrawMode { DRAWMODE_NORMAL = 0, DRAWMODE_ADDITIVE = 1 };

// Animation types as the manifest stores them.
enum AnimType { ANIM_NONE = 0, ANIM_ONCE = 1, ANIM_PINGPONG = 2, ANIM_LOOP = 3 };

// Animation description read from the manifest; the drawing code never uses it.
struct AnimInfo {
    int animType = ANIM_NONE;
    int frameDelay = 1;
    int beginDelay = 0;
    int endDelay = 0;
    std::vector<int> perFrameDelays;
    std::vector<int> frameMap;
};

// All rectangles handed to these primitives are already translated and clipped by Graphics.
class Image {
  public:
    int width = 0;
    int height = 0;
    int celRows = 1;
    int celCols = 1;
    std::unique_ptr<AnimInfo> animInfo;

    Image() = default;
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    virtual ~Image();

    int GetWidth() const { return width; }
    int GetHeight() const { return height; }
    int GetCelWidth() const { return celCols > 0 ? width / celCols : 0; }
    int GetCelHeight() const { return celRows > 0 ? height / celRows : 0; }
    int GetCelCount() const { return celRows < 2 ? celCols : celRows; }
    // The rectangle of one cel; false (and nothing to draw) for a cel out of range.
    bool CelRect(int cel, Rect& out) const;

    virtual bool FillPolygon(const Point* points, int count, const Rect& clip, const Color& color,
                             int mode, float tx, float ty, bool convex);
    virtual void FillRect(const Rect& rect, const Color& color, int mode);
    virtual void DrawRect(const Rect& rect, const Color& color, int mode);
    virtual void ClearRect(const Rect& rect);
    virtual void DrawLine(double x1, double y1, double x2, double y2, const Color& color, int mode);
    virtual void FillSpans(const Span* spans, int count, const Color& color, int mode);
    virtual void Blt(Image* source, int x, int y, const Rect& srcRect, const Color& color,
                     int mode);
    virtual void BltSubpixel(Image* source, float x, float y, const Rect& srcRect, const Rect& clip,
                             const Color& color, int mode);
    // Rotated drawing by angle (radians) around (centerX, centerY) of the source rectangle.
    virtual void BltTurned(Image* source, float x, float y, const Rect& srcRect, const Rect& clip,
                           const Color& color, int mode, double angle, float centerX,
                           float centerY);
    virtual void StretchBlt(Image* source, const Rect& destRect, const Rect& srcRect,
                            const Rect& clip, const Color& color, int mode, bool fast);
    virtual void BltFlipped(Image* source, int x, int y, const Rect& srcRect, const Color& color,
                            int mode);
    virtual void StretchBltFlipped(Image* source, const Rect& destRect, const Rect& srcRect,
                                   const Rect& clip, const Color& color, int mode, bool fast);
};

}  // namespace Vexa
