// A picture kept in memory that also lives on the display: its texture mirror and, for the
// screen image in 3D mode, drawing through the 3D device.
#pragma once

#include "graphics/MemoryImage.h"
#include "host/renderer.h"

namespace Vexa {

class DDInterface;
class VexaAppBase;

class DDImage : public MemoryImage {
  public:
    // Registers with the application's display images (RestoreImages / ReleaseImageSurfaces).
    explicit DDImage(VexaAppBase* app);
    ~DDImage() override;

    // Drawing: through the 3D device when 3D is on and this is the screen, else in memory.
    void FillRect(const Rect& rect, const Color& color, int mode) override;
    void ClearRect(const Rect& rect) override;
    void FillSpans(const Span* spans, int count, const Color& color, int mode) override;
    void Blt(Image* source, int x, int y, const Rect& srcRect, const Color& color,
             int mode) override;
    void BltSubpixel(Image* source, float x, float y, const Rect& srcRect, const Rect& clip,
                     const Color& color, int mode) override;
    void BltTurned(Image* source, float x, float y, const Rect& srcRect, const Rect& clip,
                   const Color& color, int mode, double angle, float centerX,
                   float centerY) override;
    void StretchBlt(Image* source, const Rect& destRect, const Rect& srcRect, const Rect& clip,
                    const Color& color, int mode, bool fast) override;
    void BltFlipped(Image* source, int x, int y, const Rect& srcRect, const Color& color,
                    int mode) override;
    void StretchBltFlipped(Image* source, const Rect& destRect, const Rect& srcRect,
                           const Rect& clip, const Color& color, int mode, bool fast) override;
    void DrawLine(double x1, double y1, double x2, double y2, const Color& color,
                  int mode) override;
    void PixelsChanged() override;

    // The texture mirror of the pixels on this renderer (made or refreshed when stale).
    host::TextureId Texture(host::Renderer* renderer);
    // Drops the display mirror; the pixels stay.
    void ReleaseSurfaces();
    // Rebuilds after a re-initialisation (the mirror is made again when next drawn).
    void RestoreSurfaces() { mirrorStale = true; }

    VexaAppBase* vexaApp;
    bool isScreen = false;
    bool drawsThrough3D() const;

  private:
    host::Renderer* textureRenderer = nullptr;
    host::TextureId texture = 0;
    bool mirrorStale = true;
};

}  // namespace Vexa
