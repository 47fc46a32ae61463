// Defaults of the abstract picture's drawing slots and the cel grid.
#include "graphics/Image.h"

namespace Vexa {

Image::~Image() = default;

bool Image::CelRect(int cel, Rect& out) const {
    if (celRows < 2) {
        if (celRows < 1 || cel < 0 || cel >= celCols) return false;
        const int cw = width / celCols;
        out = Rect(cel * cw, 0, cw, height / celRows);
    } else {
        if (celCols < 1 || cel < 0 || cel >= celRows) return false;
        const int ch = height / celRows;
        out = Rect(0, cel * ch, width / celCols, ch);
    }
    return true;
}

bool Image::FillPolygon(const Point*, int, const Rect&, const Color&, int, float, float, bool) {
    return false;
}

void Image::FillRect(const Rect&, const Color&, int) {}

void Image::DrawRect(const Rect& r, const Color& color, int mode) {
    FillRect(Rect(r.x, r.y, r.w + 1, 1), color, mode);
    FillRect(Rect(r.x, r.y + r.h, r.w + 1, 1), color, mode);
    FillRect(Rect(r.x, r.y + 1, 1, r.h - 1), color, mode);
    FillRect(Rect(r.x + r.w, r.y + 1, 1, r.h - 1), color, mode);
}

void Image::ClearRect(const Rect&) {}

void Image::DrawLine(double, double, double, double, const Color&, int) {}

void Image::FillSpans(const Span* spans, int count, const Color& color, int mode) {
    for (int i = 0; i < count; ++i)
        FillRect(Rect(spans[i].x, spans[i].y, spans[i].w, 1), color, mode);
}

void Image::Blt(Image*, int, int, const Rect&, const Color&, int) {}

void Image::BltSubpixel(Image*, float, float, const Rect&, const Rect&, const Color&, int) {}

void Image::BltTurned(Image*, float, float, const Rect&, const Rect&, const Color&, int, double,
                      float, float) {}

void Image::StretchBlt(Image*, const Rect&, const Rect&, const Rect&, const Color&, int, bool) {}

void Image::BltFlipped(Image*, int, int, const Rect&, const Color&, int) {}

void Image::StretchBltFlipped(Image*, const Rect&, const Rect&, const Rect&, const Color&, int,
                              bool) {}

}  // namespace Vexa
