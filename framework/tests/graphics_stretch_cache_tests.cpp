// Stretched drawing from a picture's kept resampled copy gives exactly the pixels of filtering
// it afresh, wherever it is cut by the clip, and the copy follows size and pixel changes.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"

namespace Vexa {
namespace {

uint32_t Next(uint32_t& seed) {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
}

// A picture like the game's vehicles: transparent margins, a soft rim, an opaque body.
std::vector<uint32_t> Picture(int w, int h, uint32_t seed) {
    std::vector<uint32_t> px(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int edge = std::min(std::min(x, w - 1 - x), std::min(y, h - 1 - y));
            const uint32_t a = edge < 2 ? 0 : edge < 4 ? 1 + Next(seed) % 254 : 255;
            px[size_t(y) * size_t(w) + size_t(x)] = (a << 24) | (Next(seed) & 0xFFFFFF);
        }
    return px;
}

std::unique_ptr<MemoryImage> Screen(int w, int h) {
    auto img = std::make_unique<MemoryImage>();
    std::vector<uint32_t> px(size_t(w) * size_t(h));
    for (size_t i = 0; i < px.size(); ++i) px[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
    img->SetPixels(px.data(), w, h);
    return img;
}

struct Draw {
    int x, y, w, h;
    bool nearest;
    Color tint;
    int mode;
};

// The picture drawn once onto a fresh screen; `source` may be fresh or already hold its copy.
std::vector<uint32_t> DrawOnce(MemoryImage& source, const Draw& d, const Rect* clip = nullptr) {
    auto screen = Screen(96, 64);
    Graphics g(screen.get());
    if (clip != nullptr) g.ClipRect(clip->x, clip->y, clip->w, clip->h);
    g.SetTintImages(true);
    g.SetColor(d.tint);
    g.SetDrawMode(d.mode);
    g.SetNearestStretch(d.nearest);
    g.DrawImageStretched(&source, d.x, d.y, d.w, d.h);
    const uint32_t* p = screen->GetPixels();
    return {p, p + 96 * 64};
}

TEST(StretchCache, KeptCopyDrawsTheSamePixelsAsFilteringAfresh) {
    const int sw = 23, sh = 17;
    const std::vector<uint32_t> px = Picture(sw, sh, 7);
    // Growing, shrinking and both at once, smooth and nearest, placed inside, across every
    // edge and nearly off the screen; tinted, translucent and additive.
    const Draw draws[] = {
        {10, 8, 60, 40, false, Color::White(), DRAWMODE_NORMAL},
        {-31, -5, 77, 45, false, Color::White(), DRAWMODE_NORMAL},
        {50, 30, 70, 50, false, Color(255, 200, 120, 255), DRAWMODE_NORMAL},
        {-40, 40, 200, 13, false, Color(30, 255, 90, 128), DRAWMODE_NORMAL},
        {3, -9, 11, 7, false, Color::White(), DRAWMODE_NORMAL},
        {90, 58, 31, 29, false, Color::White(), DRAWMODE_NORMAL},
        {-7, 2, 100, 61, false, Color::White(), DRAWMODE_ADDITIVE},
        {5, 5, 41, 33, false, Color(200, 100, 50, 200), DRAWMODE_ADDITIVE},
        {-12, -12, 57, 39, true, Color::White(), DRAWMODE_NORMAL},
        {20, 20, 9, 70, true, Color::White(), DRAWMODE_ADDITIVE},
    };
    for (const Draw& d : draws) {
        SCOPED_TRACE(::testing::Message() << d.x << "," << d.y << " " << d.w << "x" << d.h
                                          << (d.nearest ? " nearest" : "") << " mode " << d.mode);
        MemoryImage fresh;
        fresh.SetPixels(px.data(), sw, sh);
        const std::vector<uint32_t> filtered = DrawOnce(fresh, d);
        MemoryImage kept;
        kept.SetPixels(px.data(), sw, sh);
        EXPECT_EQ(kept.GetStretched(Rect(0, 0, sw, sh), d.w, d.h, d.nearest), nullptr)
            << "a first request keeps nothing";
        ASSERT_NE(kept.GetStretched(Rect(0, 0, sw, sh), d.w, d.h, d.nearest), nullptr);
        for (int i = 0; i < 2; ++i) ASSERT_EQ(DrawOnce(kept, d), filtered);
        // Cut by a clip, from the copy and afresh, the part shown is the same.
        const Rect clip(d.x + d.w / 3, d.y + 1, d.w / 2, d.h - 3);
        MemoryImage freshCut;
        freshCut.SetPixels(px.data(), sw, sh);
        ASSERT_EQ(DrawOnce(kept, d, &clip), DrawOnce(freshCut, d, &clip));
    }
}

TEST(StretchCache, AClippedDrawShowsThePixelsOfTheWholeOne) {
    // The same stretch drawn whole and shifted partly off the screen: the pixels that remain on
    // screen are the whole picture's (uniform background, so only the filter decides).
    const std::vector<uint32_t> px = Picture(37, 29, 3);
    std::vector<uint32_t> black(size_t(300) * 300, 0xFF000000u);
    for (const bool nearest : {false, true})
        for (const auto& [w, h] : {std::pair{200, 150}, std::pair{19, 13}, std::pair{111, 7}}) {
            MemoryImage src;
            src.SetPixels(px.data(), 37, 29);
            MemoryImage whole;
            whole.SetPixels(black.data(), 300, 300);
            Graphics gw(&whole);
            gw.SetNearestStretch(nearest);
            gw.DrawImageStretched(&src, 0, 0, w, h);
            for (int shift = 1; shift < w; shift += 1 + w / 9) {
                for (int pass = 0; pass < 2; ++pass) {  // the first from the filter, then kept
                    MemoryImage cut;
                    cut.SetPixels(black.data(), 300, 300);
                    Graphics gc(&cut);
                    gc.SetNearestStretch(nearest);
                    gc.DrawImageStretched(&src, -shift, -(shift % h), w, h);
                    for (int y = 0; y < h - shift % h; ++y)
                        for (int x = 0; x < w - shift; ++x)
                            ASSERT_EQ(cut.GetPixels()[y * 300 + x],
                                      whole.GetPixels()[(y + shift % h) * 300 + x + shift])
                                << w << "x" << h << " shift " << shift << " at " << x << "," << y;
                }
            }
        }
}

TEST(StretchCache, NewSizesAndChangedPixelsAreFilteredAgain) {
    const std::vector<uint32_t> first = Picture(16, 12, 1), second = Picture(16, 12, 2);
    MemoryImage src;
    src.SetPixels(first.data(), 16, 12);
    const Draw a{4, 4, 50, 30, false, Color::White(), DRAWMODE_NORMAL};
    const Draw b{4, 4, 30, 50, false, Color::White(), DRAWMODE_NORMAL};
    auto afresh = [](const std::vector<uint32_t>& px, const Draw& d) {
        MemoryImage img;
        img.SetPixels(px.data(), 16, 12);
        return DrawOnce(img, d);
    };
    for (int i = 0; i < 3; ++i) ASSERT_EQ(DrawOnce(src, a), afresh(first, a));
    for (int i = 0; i < 3; ++i) ASSERT_EQ(DrawOnce(src, b), afresh(first, b));
    ASSERT_EQ(DrawOnce(src, a), afresh(first, a)) << "both sizes are kept";

    // Pixels changed in place and announced: the copy is made again from the new picture.
    std::copy(second.begin(), second.end(), src.GetPixels());
    src.PixelsChanged();
    EXPECT_EQ(src.GetStretched(Rect(0, 0, 16, 12), 50, 30, false), nullptr);
    for (int i = 0; i < 3; ++i) ASSERT_EQ(DrawOnce(src, a), afresh(second, a));
    // A picture drawn on is a changed picture too.
    Graphics onto(&src);
    onto.SetColor(Color(255, 0, 0, 255));
    onto.FillRect(0, 0, 8, 6);
    std::vector<uint32_t> painted(src.GetPixels(), src.GetPixels() + 16 * 12);
    for (int i = 0; i < 3; ++i) ASSERT_EQ(DrawOnce(src, a), afresh(painted, a));

    // More sizes than are kept: the least recently used goes, every draw stays right.
    for (int round = 0; round < 2; ++round)
        for (int s = 0; s < int(MemoryImage::kMaxStretchedSizes) + 2; ++s) {
            const Draw d{0, 0, 20 + s, 20 + s, false, Color::White(), DRAWMODE_NORMAL};
            ASSERT_EQ(DrawOnce(src, d), afresh(painted, d)) << s;
        }
}

TEST(StretchCache, HugeStretchesAndSelfDrawsAreNotKept) {
    const std::vector<uint32_t> px = Picture(8, 8, 5);
    MemoryImage src;
    src.SetPixels(px.data(), 8, 8);
    const int big = 1 << 16;
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(src.GetStretched(Rect(0, 0, 8, 8), big, big, false), nullptr);
    const Draw d{-big / 2, -big / 2, big, big, false, Color::White(), DRAWMODE_NORMAL};
    MemoryImage other;
    other.SetPixels(px.data(), 8, 8);
    EXPECT_EQ(DrawOnce(src, d), DrawOnce(other, d));
    // A picture stretched onto itself reads itself as it is at each draw, never a kept copy.
    MemoryImage self, expected;
    self.SetPixels(px.data(), 8, 8);
    expected.SetPixels(px.data(), 8, 8);
    Graphics gs(&self), ge(&expected);
    for (int i = 0; i < 3; ++i) {
        gs.DrawImageStretched(&self, 2, 1, 5, 6);
        MemoryImage before;
        before.SetPixels(expected.GetPixels(), 8, 8);
        ge.DrawImageStretched(&before, 2, 1, 5, 6);
        ASSERT_EQ(std::vector<uint32_t>(self.GetPixels(), self.GetPixels() + 64),
                  std::vector<uint32_t>(expected.GetPixels(), expected.GetPixels() + 64))
            << i;
    }
}

}  // namespace
}  // namespace Vexa
