// Image list: pictures of one size, each with a mask colour drawn as transparent.
#pragma once
#include <vector>

#include "Graphics.h"

namespace forms {

class TImageList {
  public:
    int Width = 16, Height = 16;

    int Count() const { return int(images_.size()); }
    void Clear() { images_.clear(); }
    // Adds a copy of the picture (cut or padded with white to the list's size); pixels of
    // mask become transparent. Returns its index.
    int AddMasked(const TBitmap& bmp, TColor mask);
    // Draws picture index with its transparency; an index out of range draws nothing.
    void Draw(TCanvas& canvas, int x, int y, int index) const;
    // The picture itself (transparent pixels in their mask colour).
    const TBitmap* Picture(int index) const;

  private:
    std::vector<TBitmap> images_;
};

}  // namespace forms
