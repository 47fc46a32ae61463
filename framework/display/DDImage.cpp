// Display-backed pictures: memory pixels, a texture mirror, and 3D drawing for the screen.
#include "display/DDImage.h"

#include <cmath>
#include <vector>

#include "app/VexaAppBase.h"
#include "display/D3DInterface.h"
#include "display/DDInterface.h"

namespace Vexa {

namespace {

// A left-right mirrored copy of the source rectangle (software mirrored drawing reads it).
bool MirroredCopy(Image* source, const Rect& srcRect, MemoryImage& out) {
    auto* src = dynamic_cast<MemoryImage*>(source);
    if (!src) return false;
    const Rect s = srcRect.Intersection(Rect(0, 0, src->width, src->height));
    if (s.IsEmpty() || s != srcRect) return false;
    const uint32_t* p = src->GetPixels();
    std::vector<uint32_t> flipped(size_t(s.w) * size_t(s.h));
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x)
            flipped[size_t(y) * size_t(s.w) + size_t(x)] =
                p[size_t(s.y + y) * size_t(src->width) + size_t(s.x + s.w - 1 - x)];
    out.SetPixels(flipped.data(), s.w, s.h);
    return true;
}

}  // namespace

DDImage::DDImage(VexaAppBase* owner) : MemoryImage(owner), vexaApp(owner) {
    if (vexaApp) vexaApp->RegisterDisplayImage(this);
}

DDImage::~DDImage() {
    ReleaseSurfaces();
    if (vexaApp) vexaApp->UnregisterDisplayImage(this);
}

bool DDImage::drawsThrough3D() const {
    if (!isScreen || !vexaApp || !vexaApp->display) return false;
    const DDInterface* d = vexaApp->display.get();
    return d->initialized && d->Is3D() && d->d3d;
}

void DDImage::PixelsChanged() {
    mirrorStale = true;
    MemoryImage::PixelsChanged();
}

host::TextureId DDImage::Texture(host::Renderer* renderer) {
    if (renderer != textureRenderer) ReleaseSurfaces();
    if (width <= 0 || height <= 0 || !renderer) return 0;
    const uint32_t* p = GetPixels();
    int tw = 0, th = 0;
    if (texture && (!renderer->texture_size(texture, tw, th) || tw != width || th != height)) {
        renderer->destroy_texture(texture);
        texture = 0;
    }
    if (!texture) {
        texture = renderer->create_texture(width, height, p);
        textureRenderer = renderer;
    } else if (mirrorStale) {
        renderer->update_texture(texture, p);
    }
    mirrorStale = false;
    return texture;
}

void DDImage::ReleaseSurfaces() {
    if (texture && textureRenderer) textureRenderer->destroy_texture(texture);
    texture = 0;
    textureRenderer = nullptr;
    mirrorStale = true;
}

void DDImage::FillRect(const Rect& rect, const Color& color, int mode) {
    if (drawsThrough3D()) return vexaApp->display->d3d->FillRect(rect, color, mode);
    MemoryImage::FillRect(rect, color, mode);
}

void DDImage::ClearRect(const Rect& rect) {
    if (drawsThrough3D()) return vexaApp->display->d3d->FillRect(rect, Color(0, 0, 0, 0), -1);
    MemoryImage::ClearRect(rect);
}

void DDImage::FillSpans(const Span* spans, int count, const Color& color, int mode) {
    if (drawsThrough3D()) return vexaApp->display->d3d->FillSpans(spans, count, color, mode);
    MemoryImage::FillSpans(spans, count, color, mode);
}

void DDImage::Blt(Image* source, int x, int y, const Rect& srcRect, const Color& color, int mode) {
    if (drawsThrough3D())
        return vexaApp->display->d3d->DrawImage(source, float(x), float(y), 0, 0, srcRect, color,
                                                mode, nullptr, false);
    MemoryImage::Blt(source, x, y, srcRect, color, mode);
}

void DDImage::BltSubpixel(Image* source, float x, float y, const Rect& srcRect, const Rect& clip,
                          const Color& color, int mode) {
    if (drawsThrough3D())
        return vexaApp->display->d3d->DrawImage(source, x, y, 0, 0, srcRect, color, mode, &clip,
                                                false);
    MemoryImage::BltSubpixel(source, x, y, srcRect, clip, color, mode);
}

void DDImage::BltTurned(Image* source, float x, float y, const Rect& srcRect, const Rect& clip,
                        const Color& color, int mode, double angle, float centerX, float centerY) {
    if (drawsThrough3D())
        return vexaApp->display->d3d->DrawTurned(source, x, y, srcRect, clip, color, mode, angle,
                                                 centerX, centerY);
    MemoryImage::BltTurned(source, x, y, srcRect, clip, color, mode, angle, centerX, centerY);
}

void DDImage::StretchBlt(Image* source, const Rect& destRect, const Rect& srcRect, const Rect& clip,
                         const Color& color, int mode, bool fast) {
    if (drawsThrough3D())
        return vexaApp->display->d3d->DrawImage(source, float(destRect.x), float(destRect.y),
                                                float(destRect.w), float(destRect.h), srcRect,
                                                color, mode, &clip, false);
    MemoryImage::StretchBlt(source, destRect, srcRect, clip, color, mode, fast);
}

void DDImage::BltFlipped(Image* source, int x, int y, const Rect& srcRect, const Color& color,
                         int mode) {
    if (drawsThrough3D())
        return vexaApp->display->d3d->DrawImage(source, float(x), float(y), 0, 0, srcRect, color,
                                                mode, nullptr, true);
    MemoryImage mirrored;
    if (MirroredCopy(source, srcRect, mirrored))
        MemoryImage::Blt(&mirrored, x, y, Rect(0, 0, mirrored.width, mirrored.height), color, mode);
}

void DDImage::StretchBltFlipped(Image* source, const Rect& destRect, const Rect& srcRect,
                                const Rect& clip, const Color& color, int mode, bool fast) {
    if (drawsThrough3D())
        return vexaApp->display->d3d->DrawImage(source, float(destRect.x), float(destRect.y),
                                                float(destRect.w), float(destRect.h), srcRect,
                                                color, mode, &clip, true);
    MemoryImage mirrored;
    if (MirroredCopy(source, srcRect, mirrored))
        MemoryImage::StretchBlt(&mirrored, destRect, Rect(0, 0, mirrored.width, mirrored.height),
                                clip, color, mode, fast);
}

void DDImage::DrawLine(double x1, double y1, double x2, double y2, const Color& color, int mode) {
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2))
        return;
    if (drawsThrough3D()) return vexaApp->display->d3d->DrawLine(x1, y1, x2, y2, color, mode);
    // One pixel per step along the longer axis, cut to the picture.
    const double dx = x2 - x1, dy = y2 - y1;
    const double steps = std::min(std::max(std::fabs(dx), std::fabs(dy)), 65536.0);
    const int n = int(steps);
    std::vector<Span> spans;
    for (int i = 0; i <= n; ++i) {
        const double t = n ? double(i) / n : 0.0;
        const int px = int(std::floor(x1 + dx * t + 0.5)), py = int(std::floor(y1 + dy * t + 0.5));
        if (px >= 0 && py >= 0 && px < width && py < height) spans.push_back(Span{px, py, 1});
    }
    if (!spans.empty()) MemoryImage::FillSpans(spans.data(), int(spans.size()), color, mode);
}

}  // namespace Vexa
