// Image list: stores fixed-size copies and draws them with their mask colour left out.
#include "ImgList.h"

namespace forms {

int TImageList::AddMasked(const TBitmap& bmp, TColor mask) {
    TBitmap copy;
    copy.SetSize(Width, Height);
    copy.Canvas.Brush.Color = mask;
    copy.Canvas.FillRect(Rect(0, 0, Width, Height));
    copy.Canvas.Draw(0, 0, bmp);
    copy.Transparent = true;
    copy.TransparentColor = mask;
    images_.push_back(std::move(copy));
    return Count() - 1;
}

void TImageList::Draw(TCanvas& canvas, int x, int y, int index) const {
    if (const TBitmap* p = Picture(index)) canvas.Draw(x, y, *p);
}

const TBitmap* TImageList::Picture(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return &images_[size_t(index)];
}

}  // namespace forms
