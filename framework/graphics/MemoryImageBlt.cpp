// MemoryImage's software blits: normal (fast and general path), additive, stretched, turned.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "graphics/BlendMath.h"
#include "graphics/BltKernels.h"
#include "graphics/MemoryImage.h"

namespace Vexa {

// Read access to a source picture's rows, whether it holds 32-bit pixels or a palette.
struct BltSource {
    const uint32_t* pixels = nullptr;
    const uint32_t* palette = nullptr;
    const uint8_t* indices = nullptr;
    const uint8_t* rle = nullptr;
    const int32_t* extents = nullptr;
    int width = 0;
    bool hasTransparency = true;
    bool hasAlpha = true;
    std::vector<uint32_t> scratch;
    std::vector<uint32_t> ownCopy;  // used when drawing an image into itself

    BltSource(MemoryImage* src, bool needRle, bool copy) {
        src->RefreshAlphaFlags();
        hasTransparency = src->hasTransparency;
        hasAlpha = src->hasAlpha;
        width = src->width;
        if (needRle) {
            rle = src->GetRunLengthTable();
            extents = src->GetVisibleExtents();
        }
        if (!src->colorIndices.empty() && !copy) {
            palette = src->palette.data();
            indices = src->colorIndices.data();
        } else {
            pixels = src->GetPixels();
            if (copy) {
                ownCopy.assign(pixels, pixels + size_t(src->width) * size_t(src->height));
                pixels = ownCopy.data();
            }
        }
        if (copy && rle != nullptr) {
            rleCopy.assign(rle, rle + size_t(src->width) * size_t(src->height));
            rle = rleCopy.data();
            extentsCopy.assign(extents, extents + size_t(src->height) * 2);
            extents = extentsCopy.data();
        }
    }

    const uint32_t* Row(int sx, int sy, int n) {
        const size_t at = size_t(sy) * size_t(width) + size_t(sx);
        if (pixels != nullptr) return pixels + at;
        scratch.resize(size_t(n));
        for (int i = 0; i < n; ++i) scratch[size_t(i)] = palette[indices[at + size_t(i)]];
        return scratch.data();
    }
    const uint8_t* RleRow(int sx, int sy) const {
        return rle != nullptr ? rle + size_t(sy) * size_t(width) + size_t(sx) : nullptr;
    }

    // The part of source row sy within [sx, sx + n) that holds visible pixels, as offsets.
    bool VisiblePart(int sx, int sy, int n, int& from, int& to) const {
        from = std::max(extents[size_t(sy) * 2] - sx, 0);
        to = std::min(extents[size_t(sy) * 2 + 1] - sx, n);
        return from < to;
    }

  private:
    std::vector<uint8_t> rleCopy;
    std::vector<int32_t> extentsCopy;
};

namespace {

// Cuts the source rectangle to its picture and the destination to ours, moving both together.
bool ClipBlt(int& x, int& y, Rect& s, int srcW, int srcH, int dstW, int dstH) {
    // In 64 bits, so that no position near the int limits can overflow.
    auto cut = [](int& posOut, int& startOut, int& lenOut, int limitSrc, int limitDst) {
        int64_t pos = posOut, start = startOut, len = lenOut;
        if (start < 0) {
            pos -= start;
            len += start;
            start = 0;
        }
        if (pos < 0) {
            start -= pos;
            len += pos;
            pos = 0;
        }
        len = std::min(len, int64_t(limitSrc) - start);
        len = std::min(len, int64_t(limitDst) - pos);
        if (len <= 0) return false;
        posOut = int(pos);
        startOut = int(start);
        lenOut = int(len);
        return true;
    };
    return cut(x, s.x, s.w, srcW, dstW) && cut(y, s.y, s.h, srcH, dstH);
}

struct Tint {
    uint32_t r, g, b, a;
    explicit Tint(const Color& c)
        : r(uint32_t(c.r & 0xFF)),
          g(uint32_t(c.g & 0xFF)),
          b(uint32_t(c.b & 0xFF)),
          a(uint32_t(c.a & 0xFF)) {}
};

// Blends a block of ready source rows (stride srcStride) into dst with the general or additive
// rules.
void BlendBlock(const uint32_t* src, int srcStride, uint32_t* dst, int dstStride, int w, int h,
                const Color& color, int mode, bool srcHasAlpha) {
    const Tint k(color);
    if (mode == DRAWMODE_ADDITIVE) {
        const bool white = color.IsOpaqueWhite();
        const uint32_t kr = Blend::Div255(k.r * k.a), kg = Blend::Div255(k.g * k.a),
                       kb = Blend::Div255(k.b * k.a);
        for (int row = 0; row < h; ++row)
            Kernels::AddRow(src + size_t(row) * size_t(srcStride), nullptr,
                            dst + size_t(row) * size_t(dstStride), w, white, srcHasAlpha, kr, kg,
                            kb);
        return;
    }
    for (int row = 0; row < h; ++row)
        Kernels::GeneralRow(src + size_t(row) * size_t(srcStride), nullptr,
                            dst + size_t(row) * size_t(dstStride), w, k.r, k.g, k.b, k.a);
}

}  // namespace

void MemoryImage::Blt(Image* source, int x, int y, const Rect& srcRect, const Color& color,
                      int mode) {
    auto* src = dynamic_cast<MemoryImage*>(source);
    Rect s = srcRect;
    if (src == nullptr || !ClipBlt(x, y, s, src->width, src->height, width, height)) return;
    RefreshAlphaFlags();
    const bool wasOpaque = IsKnownOpaque();
    const bool white = color.IsOpaqueWhite();
    const bool fast = mode != DRAWMODE_ADDITIVE && white && !hasTransparency && !hasAlpha;
    BltSource in(src, true, src == this);
    uint32_t* dst = GetPixels() + size_t(y) * size_t(width) + size_t(x);
    const size_t stride = size_t(width);

    if (mode == DRAWMODE_ADDITIVE && white && in.hasAlpha && src != this) {
        // Untinted with alpha: what each pixel adds depends on the source alone and is cached.
        const uint32_t* amounts = src->GetAdditiveAmounts();
        for (int row = 0; row < s.h; ++row) {
            int from = 0, to = 0;
            if (!in.VisiblePart(s.x, s.y + row, s.w, from, to)) continue;
            Kernels::AddRow(amounts + size_t(s.y + row) * size_t(src->width) + size_t(s.x + from),
                            nullptr, dst + size_t(row) * stride + size_t(from), to - from, true,
                            false, 255, 255, 255);
        }
    } else if (mode == DRAWMODE_ADDITIVE) {
        const Tint k(color);
        const uint32_t kr = Blend::Div255(k.r * k.a), kg = Blend::Div255(k.g * k.a),
                       kb = Blend::Div255(k.b * k.a);
        for (int row = 0; row < s.h; ++row) {
            // With alpha in use transparent pixels add nothing: only the visible part of the row.
            int from = 0, to = s.w;
            if (in.hasAlpha && !in.VisiblePart(s.x, s.y + row, s.w, from, to)) continue;
            Kernels::AddRow(in.Row(s.x + from, s.y + row, to - from), nullptr,
                            dst + size_t(row) * stride + size_t(from), to - from, white,
                            in.hasAlpha, kr, kg, kb);
        }
    } else if (fast && !in.hasTransparency && !in.hasAlpha) {
        // An opaque picture: every row is one opaque run; whole-width rows are one block.
        if (in.pixels != nullptr && s.w == width && s.w == src->width)
            std::memmove(dst, in.Row(s.x, s.y, s.w), size_t(s.w) * size_t(s.h) * sizeof(uint32_t));
        else
            for (int row = 0; row < s.h; ++row)
                std::memmove(dst + size_t(row) * stride, in.Row(s.x, s.y + row, s.w),
                             size_t(s.w) * sizeof(uint32_t));
    } else if (fast) {
        for (int row = 0; row < s.h; ++row) {
            int from = 0, to = 0;
            if (!in.VisiblePart(s.x, s.y + row, s.w, from, to)) continue;
            Kernels::FastRow(in.Row(s.x + from, s.y + row, to - from),
                             in.RleRow(s.x + from, s.y + row),
                             dst + size_t(row) * stride + size_t(from), to - from);
        }
    } else {
        const Tint k(color);
        for (int row = 0; row < s.h; ++row) {
            // Transparent pixels leave the destination alone: only the visible part of the row.
            int from = 0, to = 0;
            if (!in.VisiblePart(s.x, s.y + row, s.w, from, to)) continue;
            Kernels::GeneralRow(in.Row(s.x + from, s.y + row, to - from), nullptr,
                                dst + size_t(row) * stride + size_t(from), to - from, k.r, k.g, k.b,
                                k.a);
        }
    }
    DrawingDone(wasOpaque);
}

void MemoryImage::BltSubpixel(Image* source, float x, float y, const Rect& srcRect,
                              const Rect& clip, const Color& color, int mode) {
    if (source == nullptr || !std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > 1e9f ||
        std::fabs(y) > 1e9f)
        return;
    // Software drawing has no sub-pixel placement: the nearest whole pixel, cut to the clip.
    const Rect d(int(std::floor(x + 0.5f)), int(std::floor(y + 0.5f)), srcRect.w, srcRect.h);
    const Rect c = d.Intersection(clip);
    if (c.IsEmpty()) return;
    Blt(source, c.x, c.y, Rect(srcRect.x + c.x - d.x, srcRect.y + c.y - d.y, c.w, c.h), color,
        mode);
}

void MemoryImage::BltTurned(Image* source, float x, float y, const Rect& srcRect, const Rect& clip,
                            const Color& color, int mode, double angle, float centerX,
                            float centerY) {
    auto* src = dynamic_cast<MemoryImage*>(source);
    if (src == nullptr || srcRect.IsEmpty() || !std::isfinite(angle) || !std::isfinite(x) ||
        !std::isfinite(y))
        return;
    const Rect s = srcRect.Intersection(Rect(0, 0, src->width, src->height));
    if (s.IsEmpty()) return;
    // Turn the placed source rectangle about (x + centerX, y + centerY); sample the nearest pixel.
    const double px = double(x) + centerX, py = double(y) + centerY;
    const double cs = std::cos(angle), sn = std::sin(angle);
    double minX = 1e18, minY = 1e18, maxX = -1e18, maxY = -1e18;
    const double cx[4] = {0, double(s.w), 0, double(s.w)}, cy[4] = {0, 0, double(s.h), double(s.h)};
    for (int i = 0; i < 4; ++i) {
        const double ox = x + cx[i] - px, oy = y + cy[i] - py;
        const double rx = px + ox * cs - oy * sn, ry = py + ox * sn + oy * cs;
        minX = std::min(minX, rx);
        maxX = std::max(maxX, rx);
        minY = std::min(minY, ry);
        maxY = std::max(maxY, ry);
    }
    if (maxX - minX > 1e6 || maxY - minY > 1e6) return;
    const Rect box(int(std::floor(minX)), int(std::floor(minY)),
                   int(std::ceil(maxX)) - int(std::floor(minX)) + 1,
                   int(std::ceil(maxY)) - int(std::floor(minY)) + 1);
    const Rect c = box.Intersection(clip).Intersection(Rect(0, 0, width, height));
    if (c.IsEmpty()) return;
    std::vector<uint32_t> block(size_t(c.w) * size_t(c.h), 0u);
    BltSource in(src, false, false);
    for (int row = 0; row < c.h; ++row)
        for (int col = 0; col < c.w; ++col) {
            const double ox = c.x + col + 0.5 - px, oy = c.y + row + 0.5 - py;
            const double lx = px + ox * cs + oy * sn - x, ly = py - ox * sn + oy * cs - y;
            const int sx = int(std::floor(lx)), sy = int(std::floor(ly));
            if (sx >= 0 && sy >= 0 && sx < s.w && sy < s.h)
                block[size_t(row) * size_t(c.w) + size_t(col)] = *in.Row(s.x + sx, s.y + sy, 1);
        }
    const bool wasOpaque = (RefreshAlphaFlags(), IsKnownOpaque());
    BlendBlock(block.data(), c.w, GetPixels() + size_t(c.y) * size_t(width) + size_t(c.x), width,
               c.w, c.h, color, mode, in.hasAlpha);
    DrawingDone(wasOpaque);
}

namespace {

// One output sample of a resampling pass: source indices [first, first + weights.size()).
struct Tap {
    int first = 0;
    std::vector<int> weights;  // in 1/256 steps
    int total = 0;
};

// Resampling weights for one dimension of a stretch of the source span [start, start + length)
// onto `size` pixels: the n outputs from output index `first` on, source indices limited to
// [lo, hi). Each output depends on its own index alone, so a clipped draw shows exactly the
// pixels of the whole one.
std::vector<Tap> MakeTaps(double start, double length, int size, int64_t first, int n, int lo,
                          int hi, bool nearest) {
    std::vector<Tap> taps(static_cast<size_t>(n));
    const double f = length / size;
    auto clampIndex = [&](long i) { return int(std::clamp<long>(i, lo, hi - 1)); };
    for (int i = 0; i < n; ++i) {
        Tap& t = taps[size_t(i)];
        const double a = start + double(first + i) * f;
        if (nearest) {
            t.first = clampIndex(long(std::floor(a + f * 0.5)));
            t.weights = {256};
        } else if (f > 1.0) {
            // Shrinking: average of the covered pixels, partial ones by the covered fraction.
            const double b = a + f;
            const long j0 = long(std::floor(a)), j1 = long(std::ceil(b));
            t.first = clampIndex(j0);
            for (long j = j0; j < j1; ++j) {
                const double cover = std::min(b, double(j + 1)) - std::max(a, double(j));
                const int w = int(cover * 256.0 + 0.5);
                const int idx = clampIndex(j);
                if (idx - t.first >= int(t.weights.size()))
                    t.weights.resize(size_t(idx - t.first + 1), 0);
                t.weights[size_t(idx - t.first)] += w;
            }
        } else {
            // Growing: linear between the two nearest source pixels.
            const double p = a + f * 0.5 - 0.5;
            const long j = long(std::floor(p));
            const int w = int((p - double(j)) * 256.0);
            const int i0 = clampIndex(j), i1 = clampIndex(j + 1);
            t.first = i0;
            if (i1 == i0 || w == 0) {
                t.weights = {256};
            } else {
                t.weights = {256 - w, w};
            }
        }
        for (int w : t.weights) t.total += w;
        if (t.total <= 0) {
            t.weights = {256};
            t.total = 256;
        }
    }
    return taps;
}

// The resampled picture of the source rectangle `bounds` stretched to destW x destH, for the
// window of it that starts at (wx, wy) and is ww x wh pixels; out holds ww * wh pixels.
void Resample(BltSource& in, const Rect& bounds, int destW, int destH, int64_t wx, int64_t wy,
              int ww, int wh, bool nearest, uint32_t* out) {
    const std::vector<Tap> tapsX =
        MakeTaps(bounds.x, bounds.w, destW, wx, ww, bounds.x, bounds.x + bounds.w, nearest);
    const std::vector<Tap> tapsY =
        MakeTaps(bounds.y, bounds.h, destH, wy, wh, bounds.y, bounds.y + bounds.h, nearest);
    int rowLo = bounds.y + bounds.h, rowHi = bounds.y;
    for (const Tap& t : tapsY) {
        rowLo = std::min(rowLo, t.first);
        rowHi = std::max(rowHi, t.first + int(t.weights.size()));
    }
    // Horizontal pass over the rows in use, four channels each.
    const size_t rows = size_t(rowHi - rowLo);
    std::vector<uint32_t> mid(rows * size_t(ww));
    for (size_t r = 0; r < rows; ++r) {
        const uint32_t* line = in.Row(bounds.x, rowLo + int(r), bounds.w);
        for (int i = 0; i < ww; ++i) {
            const Tap& t = tapsX[size_t(i)];
            uint64_t acc[4] = {0, 0, 0, 0};
            for (size_t k = 0; k < t.weights.size(); ++k) {
                const uint32_t p = line[t.first - bounds.x + int(k)];
                const uint64_t w = uint64_t(t.weights[k]);
                acc[0] += (p >> 24) * w;
                acc[1] += ((p >> 16) & 0xFF) * w;
                acc[2] += ((p >> 8) & 0xFF) * w;
                acc[3] += (p & 0xFF) * w;
            }
            const uint64_t tot = uint64_t(t.total);
            mid[r * size_t(ww) + size_t(i)] =
                (uint32_t(std::min<uint64_t>(acc[0] / tot, 255)) << 24) |
                (uint32_t(std::min<uint64_t>(acc[1] / tot, 255)) << 16) |
                (uint32_t(std::min<uint64_t>(acc[2] / tot, 255)) << 8) |
                uint32_t(std::min<uint64_t>(acc[3] / tot, 255));
        }
    }
    // Vertical pass.
    for (int j = 0; j < wh; ++j) {
        const Tap& t = tapsY[size_t(j)];
        for (int i = 0; i < ww; ++i) {
            uint64_t acc[4] = {0, 0, 0, 0};
            for (size_t k = 0; k < t.weights.size(); ++k) {
                const uint32_t p = mid[size_t(t.first - rowLo + int(k)) * size_t(ww) + size_t(i)];
                const uint64_t w = uint64_t(t.weights[k]);
                acc[0] += (p >> 24) * w;
                acc[1] += ((p >> 16) & 0xFF) * w;
                acc[2] += ((p >> 8) & 0xFF) * w;
                acc[3] += (p & 0xFF) * w;
            }
            const uint64_t tot = uint64_t(t.total);
            const uint32_t a = uint32_t(std::min<uint64_t>(acc[0] / tot, 255));
            out[size_t(j) * size_t(ww) + size_t(i)] =
                (a << 24) | (uint32_t(std::min<uint64_t>(acc[1] / tot, 255)) << 16) |
                (uint32_t(std::min<uint64_t>(acc[2] / tot, 255)) << 8) |
                uint32_t(std::min<uint64_t>(acc[3] / tot, 255));
        }
    }
}

}  // namespace

const MemoryImage::Stretched* MemoryImage::GetStretched(const Rect& srcRect, int w, int h,
                                                        bool nearest) {
    if (w <= 0 || h <= 0 || int64_t(w) * h > kMaxStretchedPixels || srcRect.IsEmpty() ||
        srcRect.x < 0 || srcRect.y < 0 || int64_t(srcRect.x) + srcRect.w > width ||
        int64_t(srcRect.y) + srcRect.h > height)
        return nullptr;
    ++stretchUses;
    auto it = std::find_if(stretched.begin(), stretched.end(), [&](const Stretched& s) {
        return s.source == srcRect && s.width == w && s.height == h && s.nearest == nearest;
    });
    if (it == stretched.end()) {
        // A first request only notes the size: a picture drawn once, or at a size changing
        // every frame, is filtered for the visible part alone, as before.
        if (stretched.size() >= kMaxStretchedSizes)
            stretched.erase(std::min_element(
                stretched.begin(), stretched.end(),
                [](const Stretched& a, const Stretched& b) { return a.lastUse < b.lastUse; }));
        Stretched s;
        s.source = srcRect;
        s.width = w;
        s.height = h;
        s.nearest = nearest;
        s.lastUse = stretchUses;
        stretched.push_back(std::move(s));
        return nullptr;
    }
    it->lastUse = stretchUses;
    if (!it->built) {
        BltSource in(this, false, false);
        it->pixels.resize(size_t(w) * size_t(h));
        Resample(in, srcRect, w, h, 0, 0, w, h, nearest, it->pixels.data());
        it->extents.assign(size_t(h) * 2, 0);
        for (int y = 0; y < h; ++y) {
            const uint32_t* row = it->pixels.data() + size_t(y) * size_t(w);
            int first = 0, end = w;
            while (first < w && (row[first] >> 24) == 0) ++first;
            while (end > first && (row[end - 1] >> 24) == 0) --end;
            it->extents[size_t(y) * 2] = first < end ? first : 0;
            it->extents[size_t(y) * 2 + 1] = first < end ? end : 0;
        }
        it->built = true;
    }
    return &*it;
}

void MemoryImage::StretchBlt(Image* source, const Rect& destRect, const Rect& srcRect,
                             const Rect& clip, const Color& color, int mode, bool fast) {
    auto* src = dynamic_cast<MemoryImage*>(source);
    if (src == nullptr || destRect.IsEmpty() || srcRect.IsEmpty()) return;
    const Rect c = destRect.Intersection(clip).Intersection(Rect(0, 0, width, height));
    if (c.IsEmpty()) return;
    // A source rectangle reaching outside its picture draws nothing.
    if (srcRect.x < 0 || srcRect.y < 0 || int64_t(srcRect.x) + srcRect.w > src->width ||
        int64_t(srcRect.y) + srcRect.h > src->height)
        return;
    // Where the drawn part lies in the whole stretched picture.
    const int64_t offX = int64_t(c.x) - destRect.x, offY = int64_t(c.y) - destRect.y;
    const Stretched* kept =
        src == this ? nullptr : src->GetStretched(srcRect, destRect.w, destRect.h, fast);
    src->RefreshAlphaFlags();
    const bool srcHasAlpha = src->hasAlpha;
    RefreshAlphaFlags();
    const bool wasOpaque = IsKnownOpaque();
    uint32_t* dst = GetPixels() + size_t(c.y) * size_t(width) + size_t(c.x);
    if (kept == nullptr) {
        std::vector<uint32_t> out(size_t(c.w) * size_t(c.h));
        BltSource in(src, false, src == this);
        Resample(in, srcRect, destRect.w, destRect.h, offX, offY, c.w, c.h, fast, out.data());
        BlendBlock(out.data(), c.w, dst, width, c.w, c.h, color, mode, srcHasAlpha);
        DrawingDone(wasOpaque);
        return;
    }
    // Transparent pixels change nothing under the general rule, nor additively when alpha is
    // used: only the visible part of each row is blended.
    const bool additive = mode == DRAWMODE_ADDITIVE;
    const bool wholeRows = additive && !srcHasAlpha;
    const Tint k(color);
    const bool white = color.IsOpaqueWhite();
    const uint32_t akr = Blend::Div255(k.r * k.a), akg = Blend::Div255(k.g * k.a),
                   akb = Blend::Div255(k.b * k.a);
    for (int row = 0; row < c.h; ++row) {
        const size_t sy = size_t(offY) + size_t(row);
        int from = 0, to = c.w;
        if (!wholeRows) {
            from = std::max(kept->extents[sy * 2] - int(offX), 0);
            to = std::min(kept->extents[sy * 2 + 1] - int(offX), c.w);
            if (from >= to) continue;
        }
        const uint32_t* in = kept->pixels.data() + sy * size_t(kept->width) + size_t(offX) + from;
        uint32_t* out = dst + size_t(row) * size_t(width) + size_t(from);
        if (additive)
            Kernels::AddRow(in, nullptr, out, to - from, white, srcHasAlpha, akr, akg, akb);
        else
            Kernels::GeneralRow(in, nullptr, out, to - from, k.r, k.g, k.b, k.a);
    }
    DrawingDone(wasOpaque);
}

}  // namespace Vexa
