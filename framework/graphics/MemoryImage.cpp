// MemoryImage state: pixels and palette form, alpha flags, run-length table, fills.
#include "graphics/MemoryImage.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "graphics/BlendMath.h"

namespace Vexa {

MemoryImage::MemoryImage() = default;

MemoryImage::MemoryImage(AppCore* application) : app(application) {}

MemoryImage::~MemoryImage() = default;

void MemoryImage::PixelsChanged() {
    ++changeCount;
    flagsNeedRecompute = true;
    runLengthValid = false;
    additiveValid = false;
    stretched.clear();
}

bool MemoryImage::IsKnownOpaque() const {
    return !flagsNeedRecompute && !hasTransparency && !hasAlpha;
}

void MemoryImage::DrawingDone(bool stillOpaque) {
    PixelsChanged();
    // The drawing kept every alpha at 255, so a fresh scan would find what we know already.
    if (stillOpaque && !flagsExplicit) {
        hasTransparency = false;
        hasAlpha = false;
        flagsNeedRecompute = false;
    }
}

void MemoryImage::RefreshAlphaFlags() {
    if (!flagsNeedRecompute || flagsExplicit) {
        flagsNeedRecompute = false;
        return;
    }
    flagsNeedRecompute = false;
    hasTransparency = false;
    hasAlpha = false;
    const uint32_t* p = nullptr;
    size_t n = 0;
    if (!colorIndices.empty()) {
        p = palette.data();
        n = palette.size();
    } else if (!pixels.empty()) {
        p = pixels.data();
        n = pixels.size();
    } else {
        hasTransparency = true;
        return;
    }
    for (size_t i = 0; i < n; ++i) {
        const uint32_t a = p[i] >> 24;
        if (a == 0)
            hasTransparency = true;
        else if (a != 255)
            hasAlpha = true;
        if (hasTransparency && hasAlpha) break;
    }
}

void MemoryImage::SetAlphaFlags(bool transparency, bool alpha) {
    hasTransparency = transparency;
    hasAlpha = alpha;
    flagsExplicit = true;
    flagsNeedRecompute = false;
}

void MemoryImage::SetImageFlags(uint32_t flags) {
    imageFlags = flags;
}

const uint8_t* MemoryImage::GetRunLengthTable() {
    if (runLengthValid) return runLengthTable.data();
    RefreshAlphaFlags();
    const int w = width, h = height;
    runLengthTable.resize(size_t(w) * size_t(h));
    visibleExtents.resize(size_t(h) * 2);
    auto classOf = [](uint32_t argb) -> int {
        const uint32_t a = argb >> 24;
        return a == 0 ? 0 : (a == 255 ? 1 : 2);
    };
    const bool usePalette = !colorIndices.empty();
    if (!usePalette) GetPixels();
    for (int y = 0; y < h; ++y) {
        uint8_t* out = runLengthTable.data() + size_t(y) * size_t(w);
        const size_t base = size_t(y) * size_t(w);
        auto pixelAt = [&](int x) {
            return usePalette ? palette[colorIndices[base + size_t(x)]] : pixels[base + size_t(x)];
        };
        int runLength = 0;
        int prevClass = -1;
        int first = w, end = 0;
        for (int x = w - 1; x >= 0; --x) {
            const int c = classOf(pixelAt(x));
            runLength = (c == prevClass) ? runLength + 1 : 1;
            prevClass = c;
            out[x] = uint8_t(std::min(runLength, 255));
            if (c != 0) {
                first = x;
                if (end == 0) end = x + 1;
            }
        }
        visibleExtents[size_t(y) * 2] = end == 0 ? 0 : first;
        visibleExtents[size_t(y) * 2 + 1] = end;
    }
    runLengthValid = true;
    return runLengthTable.data();
}

const int32_t* MemoryImage::GetVisibleExtents() {
    GetRunLengthTable();
    return visibleExtents.data();
}

const uint32_t* MemoryImage::GetAdditiveAmounts() {
    if (additiveValid) return additiveAmounts.data();
    const size_t n = size_t(width) * size_t(height);
    additiveAmounts.resize(n);
    const bool usePalette = !colorIndices.empty();
    const uint32_t* p = usePalette ? nullptr : GetPixels();
    for (size_t i = 0; i < n; ++i)
        additiveAmounts[i] = Blend::AddWhite(usePalette ? palette[colorIndices[i]] : p[i], 0, true);
    additiveValid = true;
    return additiveAmounts.data();
}

void MemoryImage::Clear() {
    std::fill(GetPixels(), GetPixels() + size_t(width) * size_t(height), 0u);
    PixelsChanged();
}

void MemoryImage::SetPixels(const uint32_t* src, int w, int h) {
    width = std::max(w, 0);
    height = std::max(h, 0);
    colorIndices.clear();
    palette.clear();
    pixels.assign(src, src + size_t(width) * size_t(height));
    PixelsChanged();
    RefreshAlphaFlags();
}

void MemoryImage::SetPalettePixels(const uint32_t* palette256, const uint8_t* indices, int w,
                                   int h) {
    width = std::max(w, 0);
    height = std::max(h, 0);
    pixels.clear();
    palette.assign(palette256, palette256 + 256);
    colorIndices.assign(indices, indices + size_t(width) * size_t(height));
    PixelsChanged();
    RefreshAlphaFlags();
}

void MemoryImage::Create(int w, int h) {
    pixels.clear();
    pixels.shrink_to_fit();
    palette.clear();
    colorIndices.clear();
    width = std::max(w, 0);
    height = std::max(h, 0);
    hasTransparency = true;
    hasAlpha = true;
    PixelsChanged();
}

uint32_t* MemoryImage::GetPixels() {
    const size_t n = size_t(width) * size_t(height);
    if (!colorIndices.empty()) {
        pixels.resize(n);
        for (size_t i = 0; i < n; ++i) pixels[i] = palette[colorIndices[i]];
        colorIndices.clear();
        colorIndices.shrink_to_fit();
        palette.clear();
    } else if (pixels.size() != n) {
        pixels.assign(n, 0u);
    }
    return pixels.data();
}

bool MemoryImage::Palletize() {
    if (!colorIndices.empty()) return true;
    const uint32_t* p = GetPixels();
    const size_t n = size_t(width) * size_t(height);
    std::unordered_map<uint32_t, uint8_t> index;
    std::vector<uint32_t> table;
    std::vector<uint8_t> indices(n);
    for (size_t i = 0; i < n; ++i) {
        auto it = index.find(p[i]);
        if (it == index.end()) {
            if (table.size() == 256) return false;
            it = index.emplace(p[i], uint8_t(table.size())).first;
            table.push_back(p[i]);
        }
        indices[i] = it->second;
    }
    table.resize(256, 0u);
    palette = std::move(table);
    colorIndices = std::move(indices);
    pixels.clear();
    pixels.shrink_to_fit();
    // The picture is unchanged; only its storage form is, so caches stay valid.
    return true;
}

void MemoryImage::FillRect(const Rect& rect, const Color& color, int) {
    const Rect r = rect.Intersection(Rect(0, 0, width, height));
    if (r.IsEmpty() || color.a <= 0) return;
    const bool wasOpaque = IsKnownOpaque();
    uint32_t* p = GetPixels();
    const uint32_t packed = color.ToARGB();
    if (color.a >= 255) {
        for (int y = r.y; y < r.y + r.h; ++y)
            std::fill_n(p + size_t(y) * size_t(width) + size_t(r.x), size_t(r.w), packed);
    } else {
        const uint32_t kr = uint32_t(color.r & 0xFF), kg = uint32_t(color.g & 0xFF),
                       kb = uint32_t(color.b & 0xFF);
        const uint32_t ka = uint32_t(color.a);
        for (int y = r.y; y < r.y + r.h; ++y) {
            uint32_t* row = p + size_t(y) * size_t(width) + size_t(r.x);
            for (int x = 0; x < r.w; ++x) row[x] = Blend::FillOver(row[x], kr, kg, kb, ka);
        }
    }
    DrawingDone(wasOpaque);
}

void MemoryImage::ClearRect(const Rect& rect) {
    const Rect r = rect.Intersection(Rect(0, 0, width, height));
    if (r.IsEmpty()) return;
    uint32_t* p = GetPixels();
    for (int y = r.y; y < r.y + r.h; ++y)
        std::fill_n(p + size_t(y) * size_t(width) + size_t(r.x), size_t(r.w), 0u);
    PixelsChanged();
}

void MemoryImage::FillSpans(const Span* spans, int count, const Color& color, int mode) {
    for (int i = 0; i < count; ++i)
        FillRect(Rect(spans[i].x, spans[i].y, spans[i].w, 1), color, mode);
}

}  // namespace Vexa
