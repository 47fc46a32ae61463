// Drawing context: translation, clip, colour, font and modes; turns requests into clipped image
// calls.
#pragma once

#include <string>

#include "graphics/Color.h"
#include "graphics/Image.h"
#include "graphics/Rect.h"

namespace Vexa {

class Font;

class Graphics {
  public:
    Image* destImage;  // never owned; a shared empty 0 x 0 image when made for none
    float tx = 0.0f;
    float ty = 0.0f;
    Rect clipRect;
    Color color;
    Font* font = nullptr;
    int drawMode = DRAWMODE_NORMAL;
    bool tintImages = false;
    bool nearestStretch = false;
    bool colorCodes = true;

    Graphics();
    explicit Graphics(Image* dest);
    Graphics(const Graphics&) = default;
    Graphics& operator=(const Graphics&) = default;
    // Heap copy for callers that drop it later.
    Graphics* Create() const { return new Graphics(*this); }

    Image* GetDestImage() const { return destImage; }
    void SetColor(const Color& c) { color = c; }
    const Color& GetColor() const { return color; }
    void SetFont(Font* f) { font = f; }
    Font* GetFont() const { return font; }
    void SetDrawMode(int mode) { drawMode = mode; }
    int GetDrawMode() const { return drawMode; }
    void SetTintImages(bool b) { tintImages = b; }
    bool GetTintImages() const { return tintImages; }
    void SetNearestStretch(bool b) { nearestStretch = b; }
    void SetColorCodes(bool b) { colorCodes = b; }
    bool GetColorCodes() const { return colorCodes; }

    void Translate(float dx, float dy) {
        tx += dx;
        ty += dy;
    }
    // clip = clip ∩ the translated rectangle; it only ever shrinks.
    void ClipRect(int x, int y, int w, int h);
    void ClipRect(const Rect& r) { ClipRect(r.x, r.y, r.w, r.h); }
    const Rect& GetClipRect() const { return clipRect; }

    void FillRect(int x, int y, int w, int h);
    void FillRect(const Rect& r) { FillRect(r.x, r.y, r.w, r.h); }
    void DrawImage(Image* image, int x, int y);
    void DrawImageRect(Image* image, int x, int y, const Rect& srcRect);
    void DrawCel(Image* image, int x, int y, int cel);
    void DrawImageStretched(Image* image, int x, int y, int w, int h);
    void FillPolygon(const Point* points, int count, bool convex);

    // Text writers; they live with the fonts (framework/fonts/).
    void DrawString(const std::string& text, int x, int y);
    int DrawCodedString(const std::string& text, int x, int y, int width, int justification,
                        bool draw = true, int first = 0, int count = -1);
    int DrawWrapped(const Rect& rect, const std::string& text, int lineSpacing = -1,
                    int justification = -1, int* widest = nullptr);
    int MeasureWrappedHeight(int width, const std::string& text, int lineSpacing = -1,
                             int* widest = nullptr);

  private:
    // Truncation toward zero, kept defined for translations beyond the int range.
    static int Trunc(float v) {
        return v > -2e9f && v < 2e9f ? int(v) : (v > 0 ? 2000000000 : -2000000000);
    }
    int TransX(int x) const { return Trunc(float(x) + tx); }
    int TransY(int y) const { return Trunc(float(y) + ty); }
    Color ImageColor() const { return tintImages ? color : Color::White(); }
};

}  // namespace Vexa
