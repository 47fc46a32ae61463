// Drawing context requests: translate, clip and hand one call to the destination image.
#include "graphics/Graphics.h"

#include "graphics/PolygonScan.h"

namespace Vexa {

namespace {
Image& SharedEmptyImage() {
    static Image empty;
    return empty;
}
}  // namespace

Graphics::Graphics() : Graphics(nullptr) {}

Graphics::Graphics(Image* dest) : destImage(dest != nullptr ? dest : &SharedEmptyImage()) {
    clipRect = Rect(0, 0, destImage->width, destImage->height);
}

void Graphics::ClipRect(int x, int y, int w, int h) {
    clipRect = clipRect.Intersection(Rect(TransX(x), TransY(y), w, h));
}

void Graphics::FillRect(int x, int y, int w, int h) {
    if (color.a == 0) return;
    const Rect r = Rect(TransX(x), TransY(y), w, h).Intersection(clipRect);
    if (r.IsEmpty()) return;
    destImage->FillRect(r, color, drawMode);
}

void Graphics::DrawImage(Image* image, int x, int y) {
    if (image == nullptr) return;
    const Rect d(TransX(x), TransY(y), image->width, image->height);
    const Rect c = d.Intersection(clipRect);
    if (c.IsEmpty()) return;
    destImage->Blt(image, c.x, c.y, Rect(c.x - d.x, c.y - d.y, c.w, c.h), ImageColor(), drawMode);
}

void Graphics::DrawImageRect(Image* image, int x, int y, const Rect& s) {
    // A source rectangle reaching outside the picture (on any side) draws nothing.
    if (image == nullptr || s.x < 0 || s.y < 0 || int64_t(s.x) + s.w > image->width ||
        int64_t(s.y) + s.h > image->height)
        return;
    const Rect d(TransX(x), TransY(y), s.w, s.h);
    const Rect c = d.Intersection(clipRect);
    if (c.IsEmpty()) return;
    destImage->Blt(image, c.x, c.y, Rect(s.x + c.x - d.x, s.y + c.y - d.y, c.w, c.h), ImageColor(),
                   drawMode);
}

void Graphics::DrawCel(Image* image, int x, int y, int cel) {
    Rect r;
    if (image == nullptr || !image->CelRect(cel, r)) return;
    DrawImageRect(image, x, y, r);
}

void Graphics::DrawImageStretched(Image* image, int x, int y, int w, int h) {
    if (image == nullptr) return;
    destImage->StretchBlt(image, Rect(TransX(x), TransY(y), w, h),
                          Rect(0, 0, image->width, image->height), clipRect, ImageColor(), drawMode,
                          nearestStretch);
}

void Graphics::FillPolygon(const Point* points, int count, bool convex) {
    if (points == nullptr || count < 1) return;
    if (convex && destImage->FillPolygon(points, count, clipRect, color, drawMode, tx, ty, convex))
        return;
    const std::vector<Span> spans = ScanConvertPolygon(points, count, tx, ty, clipRect);
    if (!spans.empty()) destImage->FillSpans(spans.data(), int(spans.size()), color, drawMode);
}

}  // namespace Vexa
