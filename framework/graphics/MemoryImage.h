// Picture kept in memory as 32-bit 0xAARRGGBB pixels (or a 256-entry palette), drawn in software.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/Image.h"
#include "graphics/Rect.h"

namespace Vexa {

class AppCore;

// Texture hints passed on to a display-backed image.
enum ImageFlags : uint32_t {
    IMAGE_FLAG_MINIMIZE_SUBDIVISION = 1,
    IMAGE_FLAG_USE_A4R4G4B4 = 4,
    IMAGE_FLAG_USE_A8R8G8B8 = 8,
};

class MemoryImage : public Image {
  public:
    MemoryImage();
    explicit MemoryImage(AppCore* app);
    ~MemoryImage() override;

    // Software primitives (slots 1-10; lines and mirrored drawing exist only on display images).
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

    // Converts to palette form when the picture has at most 256 distinct colours; false otherwise.
    virtual bool Palletize();
    // One byte per pixel: the distance to the end of its run of equal alpha class, capped at 255.
    virtual const uint8_t* GetRunLengthTable();
    // Two values per row, made with the run-length table: the first pixel that is not transparent
    // and one past the last (0, 0 for an all-transparent row).
    const int32_t* GetVisibleExtents();
    // Per pixel the amount an untinted additive draw adds: (c * alpha) / 256 per channel, alpha 0.
    const uint32_t* GetAdditiveAmounts();

    // This picture's srcRect resampled to w x h, as StretchBlt filters it, with the visible
    // extents of its rows (as GetVisibleExtents). Kept until the pixels change; null on the first
    // request of a size (a size used once costs no more than drawing it) and for huge sizes.
    struct Stretched {
        Rect source;
        int width = 0, height = 0;
        bool nearest = false;
        bool built = false;
        uint64_t lastUse = 0;
        std::vector<uint32_t> pixels;
        std::vector<int32_t> extents;
    };
    const Stretched* GetStretched(const Rect& srcRect, int w, int h, bool nearest);
    static constexpr int64_t kMaxStretchedPixels = int64_t(1) << 21;
    static constexpr size_t kMaxStretchedSizes = 4;
    virtual void PixelsChanged();
    virtual void RefreshAlphaFlags();
    virtual void Clear();
    virtual void SetPixels(const uint32_t* pixels, int w, int h);
    virtual void Create(int w, int h);
    virtual uint32_t* GetPixels();
    virtual void SetAlphaFlags(bool transparency, bool alpha);
    // Display-side texture hints (ImageFlags); kept here for the display back-end.
    virtual void SetImageFlags(uint32_t flags);

    // Palette form: 256 colours plus one index per pixel; drops any 32-bit pixels.
    void SetPalettePixels(const uint32_t* palette256, const uint8_t* indices, int w, int h);
    bool HasPalette() const { return !colorIndices.empty(); }
    bool HasPixels() const { return !pixels.empty(); }
    const uint32_t* GetPalette() const { return palette.data(); }
    const uint8_t* GetColorIndices() const { return colorIndices.data(); }

    // Flags after RefreshAlphaFlags.
    bool HasTransparency() {
        RefreshAlphaFlags();
        return hasTransparency;
    }
    bool HasAlpha() {
        RefreshAlphaFlags();
        return hasAlpha;
    }
    uint32_t GetImageFlags() const { return imageFlags; }
    int GetChangeCount() const { return changeCount; }
    AppCore* GetApp() const { return app; }

  protected:
    AppCore* app = nullptr;
    std::vector<uint32_t> pixels;
    std::vector<uint32_t> palette;
    std::vector<uint8_t> colorIndices;
    bool hasTransparency = true;
    bool hasAlpha = true;
    bool flagsExplicit = false;
    bool flagsNeedRecompute = true;
    int changeCount = 0;
    uint32_t imageFlags = 0;
    std::vector<uint8_t> runLengthTable;
    std::vector<int32_t> visibleExtents;
    std::vector<uint32_t> additiveAmounts;
    bool additiveValid = false;
    bool runLengthValid = false;
    std::vector<Stretched> stretched;
    uint64_t stretchUses = 0;

    // After our own drawing: PixelsChanged, then keep the flags when the result is known opaque.
    void DrawingDone(bool stillOpaque);
    bool IsKnownOpaque() const;
    // Source pixels of one row segment, expanding a palette source into scratch when needed.
    friend struct BltSource;
};

}  // namespace Vexa
