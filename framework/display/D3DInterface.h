// 3D drawing: display images as textured quads through the window's renderer.
#pragma once

#include "graphics/Color.h"
#include "graphics/Rect.h"
#include "host/renderer.h"

namespace Vexa {

class DDInterface;
class Image;
class MemoryImage;

class D3DInterface {
  public:
    D3DInterface(DDInterface* display, host::Renderer* renderer);
    ~D3DInterface();

    // Largest texture piece; bigger pictures are drawn in pieces of this size.
    static constexpr int kMaxTextureSize = 2048;

    bool BeginScene();
    void EndScene();
    void FillRect(const Rect& rect, const Color& color, int mode);
    void FillSpans(const Span* spans, int count, const Color& color, int mode);
    // Draws srcRect of the source with its top-left at (x, y), scaled to w x h (0: source size).
    void DrawImage(Image* source, float x, float y, float w, float h, const Rect& srcRect,
                   const Color& color, int mode, const Rect* clip, bool flipped);
    // srcRect placed at (x, y), turned by angle (radians, clockwise on screen) about
    // (x + centerX, y + centerY).
    void DrawTurned(Image* source, float x, float y, const Rect& srcRect, const Rect& clip,
                    const Color& color, int mode, double angle, float centerX, float centerY);
    void DrawLine(double x1, double y1, double x2, double y2, const Color& color, int mode);
    void Present();

    DDInterface* display;
    host::Renderer* renderer;
    bool inScene = false;

  private:
    host::TextureId scratch = 0;  // for sources that are plain memory images
    int scratchW = 0, scratchH = 0;
    host::TextureId TextureOf(MemoryImage* image);
};

}  // namespace Vexa
