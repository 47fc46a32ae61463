// Drawing-context requests, cels, clipping, run-length table, alpha flags, polygons and stretching.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"
#include "graphics/PolygonScan.h"

namespace Vexa {
namespace {

// Records the primitive calls a Graphics makes on its destination.
class RecordingImage : public Image {
  public:
    struct BltCall {
        Image* source;
        int x, y;
        Rect src;
        Color color;
        int mode;
    };
    std::vector<BltCall> blts;
    std::vector<Rect> fills;
    std::vector<Span> spans;
    Rect stretchDest, stretchSrc, stretchClip;
    int stretches = 0;

    RecordingImage(int w, int h) {
        width = w;
        height = h;
    }
    void Blt(Image* source, int x, int y, const Rect& s, const Color& c, int mode) override {
        blts.push_back({source, x, y, s, c, mode});
    }
    void FillRect(const Rect& r, const Color&, int) override { fills.push_back(r); }
    void FillSpans(const Span* s, int n, const Color&, int) override {
        spans.insert(spans.end(), s, s + n);
    }
    void StretchBlt(Image*, const Rect& d, const Rect& s, const Rect& clip, const Color&, int,
                    bool) override {
        stretchDest = d;
        stretchSrc = s;
        stretchClip = clip;
        ++stretches;
    }
};

std::unique_ptr<Image> Sized(int w, int h, int rows = 1, int cols = 1) {
    auto img = std::make_unique<Image>();
    img->width = w;
    img->height = h;
    img->celRows = rows;
    img->celCols = cols;
    return img;
}

TEST(GraphicsDrawing, DrawImageIsCutByTheClip) {
    RecordingImage dest(100, 100);
    auto src = Sized(10, 10);
    Graphics g(&dest);
    g.DrawImage(src.get(), -5, -5);
    ASSERT_EQ(dest.blts.size(), 1u);
    EXPECT_EQ(dest.blts[0].x, 0);
    EXPECT_EQ(dest.blts[0].y, 0);
    EXPECT_EQ(dest.blts[0].src, Rect(5, 5, 5, 5));
    EXPECT_EQ(dest.blts[0].color, Color::White()) << "untinted images draw with opaque white";

    // Translation, a shrinking clip and tinting.
    Graphics h(&dest);
    h.Translate(10.7f, 20.2f);
    h.ClipRect(0, 0, 15, 15);
    EXPECT_EQ(h.GetClipRect(), Rect(10, 20, 15, 15));
    h.ClipRect(-100, -100, 1000, 1000);
    EXPECT_EQ(h.GetClipRect(), Rect(10, 20, 15, 15)) << "the clip never grows";
    h.SetTintImages(true);
    h.SetColor(Color(1, 2, 3, 4));
    h.DrawImage(src.get(), 8, 8);
    ASSERT_EQ(dest.blts.size(), 2u);
    EXPECT_EQ(dest.blts[1].x, 18);
    EXPECT_EQ(dest.blts[1].y, 28);
    EXPECT_EQ(dest.blts[1].src, Rect(0, 0, 7, 7));
    EXPECT_EQ(dest.blts[1].color, Color(1, 2, 3, 4));
    // Entirely outside: nothing.
    h.DrawImage(src.get(), 100, 0);
    h.FillRect(-50, -50, 10, 10);
    EXPECT_EQ(dest.blts.size(), 2u);
    EXPECT_TRUE(dest.fills.empty());
    // Changing a copy leaves the original alone.
    Graphics copy = h;
    copy.Translate(5, 5);
    copy.SetColor(Color::Black());
    EXPECT_EQ(h.tx, 10.7f);
    EXPECT_EQ(h.GetColor(), Color(1, 2, 3, 4));
}

TEST(GraphicsDrawing, TranslationTruncatesTowardZero) {
    RecordingImage dest(100, 100);
    auto src = Sized(4, 4);
    Graphics g(&dest);
    g.Translate(-0.5f, 2.9f);
    g.ClipRect(-10, -10, 200, 200);
    g.DrawImage(src.get(), 10, 10);  // 9.5 -> 9, 12.9 -> 12
    ASSERT_EQ(dest.blts.size(), 1u);
    EXPECT_EQ(dest.blts[0].x, 9);
    EXPECT_EQ(dest.blts[0].y, 12);
}

TEST(GraphicsDrawing, CelRectangles) {
    struct Case {
        int w, h, rows, cols, cel;
        bool drawn;
        Rect rect;
    };
    const Case cases[] = {
        {100, 20, 1, 4, 3, true, Rect(75, 0, 25, 20)},
        {100, 20, 1, 4, 0, true, Rect(0, 0, 25, 20)},
        {100, 20, 1, 4, 4, false, {}},
        {100, 20, 1, 4, -1, false, {}},
        {30, 90, 3, 1, 2, true, Rect(0, 60, 30, 30)},
        {30, 90, 3, 2, 2, true, Rect(0, 60, 15, 30)},  // top to bottom once rows >= 2
        {30, 90, 3, 1, 3, false, {}},
        {30, 90, 3, 0, 0, false, {}},
        {30, 90, 0, 3, 0, false, {}},
        {50, 50, 1, 1, 0, true, Rect(0, 0, 50, 50)},
    };
    for (const Case& c : cases) {
        RecordingImage dest(200, 200);
        auto src = Sized(c.w, c.h, c.rows, c.cols);
        Graphics g(&dest);
        g.DrawCel(src.get(), 5, 6, c.cel);
        ASSERT_EQ(dest.blts.size(), c.drawn ? 1u : 0u)
            << c.rows << "x" << c.cols << " cel " << c.cel;
        if (c.drawn) {
            EXPECT_EQ(dest.blts[0].src, c.rect);
            EXPECT_EQ(dest.blts[0].x, 5);
        }
    }
}

TEST(GraphicsDrawing, DrawImageRectOutsideThePictureDrawsNothing) {
    RecordingImage dest(100, 100);
    auto src = Sized(10, 10);
    Graphics g(&dest);
    g.DrawImageRect(src.get(), 0, 0, Rect(5, 5, 6, 5));
    g.DrawImageRect(src.get(), 0, 0, Rect(-1, 0, 5, 5));
    EXPECT_TRUE(dest.blts.empty());
    g.DrawImageRect(src.get(), -2, 3, Rect(4, 4, 6, 6));
    ASSERT_EQ(dest.blts.size(), 1u);
    EXPECT_EQ(dest.blts[0].src, Rect(6, 4, 4, 6));
    EXPECT_EQ(dest.blts[0].x, 0);
    EXPECT_EQ(dest.blts[0].y, 3);
}

TEST(GraphicsDrawing, StretchedDrawPassesTheWholePictureAndClip) {
    RecordingImage dest(100, 100);
    auto src = Sized(10, 20);
    Graphics g(&dest);
    g.Translate(3, 4);
    g.ClipRect(0, 0, 50, 50);
    g.DrawImageStretched(src.get(), 1, 1, 40, 30);
    ASSERT_EQ(dest.stretches, 1);
    EXPECT_EQ(dest.stretchDest, Rect(4, 5, 40, 30));
    EXPECT_EQ(dest.stretchSrc, Rect(0, 0, 10, 20));
    EXPECT_EQ(dest.stretchClip, Rect(3, 4, 50, 50));
}

TEST(GraphicsDrawing, ImageDefaultDrawRectIsFourFills) {
    RecordingImage dest(100, 100);
    dest.Image::DrawRect(Rect(10, 20, 5, 4), Color::White(), 0);
    const std::vector<Rect> expected = {Rect(10, 20, 6, 1), Rect(10, 24, 6, 1), Rect(10, 21, 1, 3),
                                        Rect(15, 21, 1, 3)};
    EXPECT_EQ(dest.fills, expected);
}

TEST(GraphicsDrawing, RunLengthTable) {
    const uint32_t T = 0, O = 0xFF000000u, P = 0x80000000u;
    std::vector<uint32_t> row = {T, T, T, O, O, P, T, O};
    MemoryImage img;
    img.SetPixels(row.data(), 8, 1);
    const uint8_t* rle = img.GetRunLengthTable();
    EXPECT_EQ(std::vector<uint8_t>(rle, rle + 8), (std::vector<uint8_t>{3, 2, 1, 2, 1, 1, 1, 1}));

    // Runs are capped at 255 and restart at every row.
    std::vector<uint32_t> wide(300 * 2, O);
    img.SetPixels(wide.data(), 300, 2);
    rle = img.GetRunLengthTable();
    EXPECT_EQ(rle[0], 255);
    EXPECT_EQ(rle[44], 255);
    EXPECT_EQ(rle[45], 255);
    EXPECT_EQ(rle[46], 254);
    EXPECT_EQ(rle[299], 1);
    EXPECT_EQ(rle[300], 255);

    // One pixel wide: every row is a run of 1.
    std::vector<uint32_t> column = {O, O, T};
    img.SetPixels(column.data(), 1, 3);
    rle = img.GetRunLengthTable();
    EXPECT_EQ(std::vector<uint8_t>(rle, rle + 3), (std::vector<uint8_t>{1, 1, 1}));
}

TEST(GraphicsDrawing, AlphaFlags) {
    MemoryImage img;
    const uint32_t opaque[2] = {0xFF000000u, 0xFFFFFFFFu};
    img.SetPixels(opaque, 2, 1);
    EXPECT_FALSE(img.HasTransparency());
    EXPECT_FALSE(img.HasAlpha());
    const uint32_t mixed[2] = {0x00000000u, 0x7F000000u};
    img.SetPixels(mixed, 2, 1);
    EXPECT_TRUE(img.HasTransparency());
    EXPECT_TRUE(img.HasAlpha());
    // Explicit flags survive later changes.
    img.SetAlphaFlags(false, false);
    img.PixelsChanged();
    EXPECT_FALSE(img.HasTransparency());
    EXPECT_FALSE(img.HasAlpha());
    // A created image without pixels counts as transparent.
    MemoryImage fresh;
    fresh.Create(4, 4);
    EXPECT_TRUE(fresh.HasTransparency());
    EXPECT_FALSE(fresh.HasAlpha());
    EXPECT_EQ(fresh.GetPixels()[15], 0u);
    const int before = fresh.GetChangeCount();
    fresh.Clear();
    EXPECT_EQ(fresh.GetChangeCount(), before + 1);
}

TEST(GraphicsDrawing, OpaqueScreenStaysOnTheFastPathAfterDrawing) {
    // Drawing a half-transparent sprite onto an opaque screen must leave it opaque.
    std::vector<uint32_t> screenPx(16 * 16, 0xFF102030u);
    MemoryImage screen;
    screen.SetPixels(screenPx.data(), 16, 16);
    const uint32_t sprite[2] = {0x80FFFFFFu, 0x00000000u};
    MemoryImage s;
    s.SetPixels(sprite, 2, 1);
    Graphics g(&screen);
    g.DrawImage(&s, 3, 3);
    EXPECT_FALSE(screen.HasTransparency());
    EXPECT_FALSE(screen.HasAlpha());
    g.SetColor(Color(0, 0, 0, 128));
    g.FillRect(0, 0, 4, 4);
    EXPECT_FALSE(screen.HasAlpha());
    screen.ClearRect(Rect(0, 0, 1, 1));
    EXPECT_TRUE(screen.HasTransparency());
}

TEST(GraphicsDrawing, PolygonSpans) {
    const Rect clip(0, 0, 100, 100);
    // A 4 x 4 square covers exactly the 16 pixel centres inside it.
    const Point square[4] = {{2, 2}, {6, 2}, {6, 6}, {2, 6}};
    std::vector<Span> spans = ScanConvertPolygon(square, 4, 0, 0, clip);
    ASSERT_EQ(spans.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(spans[size_t(i)], (Span{2, 2 + i, 4}));
    // A U shape: two spans on its upper rows.
    const Point u[8] = {{0, 0}, {3, 0}, {3, 5}, {7, 5}, {7, 0}, {10, 0}, {10, 8}, {0, 8}};
    spans = ScanConvertPolygon(u, 8, 0, 0, clip);
    ASSERT_EQ(spans.size(), 5u * 2 + 3u);
    EXPECT_EQ(spans[0], (Span{0, 0, 3}));
    EXPECT_EQ(spans[1], (Span{7, 0, 3}));
    EXPECT_EQ(spans.back(), (Span{0, 7, 10}));
    // Translation and the clip.
    spans = ScanConvertPolygon(square, 4, 10.0f, -3.0f, Rect(13, 0, 100, 100));
    ASSERT_EQ(spans.size(), 3u);
    EXPECT_EQ(spans[0], (Span{13, 0, 3}));
    // Wholly above the clip: nothing.
    const Point tri[3] = {{0, -20}, {10, -20}, {5, -5}};
    EXPECT_TRUE(ScanConvertPolygon(tri, 3, 0, 0, clip).empty());
    EXPECT_TRUE(ScanConvertPolygon(tri, 0, 0, 0, clip).empty());
    // At most 8192 spans.
    const Point tall[4] = {{0, 0}, {4, 0}, {4, 10000}, {0, 10000}};
    spans = ScanConvertPolygon(tall, 4, 0, 0, Rect(0, 0, 10, 20000));
    ASSERT_EQ(spans.size(), 8192u);
    EXPECT_EQ(spans.back(), (Span{0, 8191, 4}));
}

// The even-odd rule at a pixel centre; false with `onEdge` set when the centre lies on an edge.
bool InsidePolygon(const std::vector<Point>& poly, double px, double py, double tx, double ty,
                   bool& onEdge) {
    bool inside = false;
    onEdge = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const double xi = poly[i].x + tx, yi = poly[i].y + ty, xj = poly[j].x + tx,
                     yj = poly[j].y + ty;
        if ((yi > py) != (yj > py)) {
            const double x = xi + (py - yi) * (xj - xi) / (yj - yi);
            if (std::abs(x - px) < 1e-6) onEdge = true;
            if (x > px) inside = !inside;
        }
    }
    return inside;
}

TEST(GraphicsDrawing, PolygonSpansFollowTheEvenOddRuleAtPixelCentres) {
    uint32_t seed = 2024;
    auto next = [&](int n) {
        seed = seed * 1664525u + 1013904223u;
        return int((seed >> 8) % uint32_t(n));
    };
    const Rect clip(3, 2, 30, 25);
    for (int round = 0; round < 300; ++round) {
        // Random, often self-crossing polygons reaching past the clip; fractional translations.
        std::vector<Point> poly(size_t(3 + next(6)));
        for (Point& p : poly) p = Point{next(44) - 6, next(38) - 6};
        const float tx = float(next(5)) * 0.25f, ty = float(next(5)) * 0.25f - 0.5f;
        const std::vector<Span> spans =
            ScanConvertPolygon(poly.data(), int(poly.size()), tx, ty, clip);
        std::vector<uint8_t> covered(size_t(clip.w) * size_t(clip.h), 0);
        for (const Span& s : spans) {
            ASSERT_TRUE(s.w > 0 && s.y >= clip.y && s.y < clip.y + clip.h && s.x >= clip.x &&
                        s.x + s.w <= clip.x + clip.w);
            for (int x = s.x; x < s.x + s.w; ++x)
                ++covered[size_t(s.y - clip.y) * size_t(clip.w) + size_t(x - clip.x)];
        }
        for (int y = clip.y; y < clip.y + clip.h; ++y)
            for (int x = clip.x; x < clip.x + clip.w; ++x) {
                bool onEdge = false;
                const bool inside = InsidePolygon(poly, x + 0.5, y + 0.5, tx, ty, onEdge);
                const int times = covered[size_t(y - clip.y) * size_t(clip.w) + size_t(x - clip.x)];
                if (!onEdge) {
                    ASSERT_EQ(times, inside ? 1 : 0)
                        << "round " << round << " pixel " << x << "," << y;
                }
            }
    }
}

TEST(GraphicsDrawing, FillPolygonThroughGraphics) {
    RecordingImage dest(50, 50);
    Graphics g(&dest);
    g.Translate(1, 1);
    const Point tri[3] = {{0, 0}, {8, 0}, {0, 8}};
    g.FillPolygon(tri, 3, true);
    ASSERT_FALSE(dest.spans.empty());
    EXPECT_EQ(dest.spans[0], (Span{1, 1, 8}));
    dest.spans.clear();
    g.FillPolygon(tri, 0, false);
    EXPECT_TRUE(dest.spans.empty());

    MemoryImage img;
    std::vector<uint32_t> px(8 * 8, 0xFF000000u);
    img.SetPixels(px.data(), 8, 8);
    Graphics h(&img);
    h.SetColor(Color(255, 0, 0, 255));
    const Point sq[4] = {{1, 1}, {3, 1}, {3, 3}, {1, 3}};
    h.FillPolygon(sq, 4, false);
    EXPECT_EQ(img.GetPixels()[9], 0xFFFF0000u);
    EXPECT_EQ(img.GetPixels()[18], 0xFFFF0000u);
    EXPECT_EQ(img.GetPixels()[19], 0xFF000000u);
}

// Each channel within one unit (the stretch filter's rounding is free to that extent).
::testing::AssertionResult Near(uint32_t actual, uint32_t expected) {
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = int((actual >> shift) & 0xFF), e = int((expected >> shift) & 0xFF);
        if (a - e > 1 || e - a > 1)
            return ::testing::AssertionFailure() << std::hex << actual << " vs " << expected;
    }
    return ::testing::AssertionSuccess();
}

TEST(GraphicsDrawing, StretchFilter) {
    // The resampled pixels go through the general path, so opaque white-tinted pixels come out
    // as (c * 255 * 255) / 65536 + (d * 1) / 256: 0x33 -> 0x32, 0x66 -> 0x65, 0x99 -> 0x97.
    MemoryImage src;
    std::vector<uint32_t> px(4 * 4, 0xFF336699u);
    src.SetPixels(px.data(), 4, 4);
    MemoryImage dest;
    std::vector<uint32_t> black(16 * 16, 0xFF000000u);
    dest.SetPixels(black.data(), 16, 16);
    Graphics g(&dest);
    g.DrawImageStretched(&src, 0, 0, 12, 12);
    EXPECT_EQ(dest.GetPixels()[0], 0xFF326597u);
    EXPECT_EQ(dest.GetPixels()[11 * 16 + 11], 0xFF326597u)
        << "growing keeps a uniform picture uniform";
    EXPECT_EQ(dest.GetPixels()[12 * 16 + 12], 0xFF000000u);

    // Shrinking 4 -> 2 averages pairs: (0 + 200) / 2 = 100, then 100 * 65025 / 65536 = 99.
    const uint32_t stripes[4] = {0xFF000000u, 0xFFC80000u, 0xFF000000u, 0xFFC80000u};
    src.SetPixels(stripes, 4, 1);
    dest.SetPixels(black.data(), 16, 16);
    g.DrawImageStretched(&src, 0, 0, 2, 1);
    EXPECT_TRUE(Near(dest.GetPixels()[0], 0xFF630000u));
    EXPECT_TRUE(Near(dest.GetPixels()[1], 0xFF630000u));

    // Doubling interpolates between neighbours.
    const uint32_t two[2] = {0xFF000000u, 0xFFC80000u};
    src.SetPixels(two, 2, 1);
    dest.SetPixels(black.data(), 16, 16);
    g.DrawImageStretched(&src, 0, 0, 4, 1);
    const uint32_t* p = dest.GetPixels();
    EXPECT_TRUE(Near(p[0], 0xFF000000u));
    EXPECT_TRUE(Near(p[1], 0xFF310000u));
    EXPECT_TRUE(Near(p[2], 0xFF940000u));
    EXPECT_TRUE(Near(p[3], 0xFFC60000u));

    // The clip cuts the drawn area; the source area follows it.
    dest.SetPixels(black.data(), 16, 16);
    Graphics clipped(&dest);
    clipped.ClipRect(2, 0, 2, 1);
    clipped.DrawImageStretched(&src, 0, 0, 4, 1);
    EXPECT_EQ(dest.GetPixels()[1], 0xFF000000u);
    EXPECT_TRUE(Near(dest.GetPixels()[2], 0xFF940000u));
    EXPECT_TRUE(Near(dest.GetPixels()[3], 0xFFC60000u));

    // Transparent parts stay transparent over a transparent destination.
    const uint32_t holes[2] = {0x00000000u, 0xFF00FF00u};
    src.SetPixels(holes, 2, 1);
    MemoryImage clear;
    clear.Create(8, 1);
    Graphics c(&clear);
    c.DrawImageStretched(&src, 0, 0, 8, 1);
    EXPECT_EQ(clear.GetPixels()[0], 0u);
    EXPECT_EQ(clear.GetPixels()[7] >> 24, 255u);
}

TEST(GraphicsDrawing, GraphicsForNoImageIsEmpty) {
    Graphics g;
    EXPECT_EQ(g.GetClipRect(), Rect(0, 0, 0, 0));
    g.FillRect(0, 0, 10, 10);  // nothing to draw into, nothing happens
    auto src = Sized(2, 2);
    g.DrawImage(src.get(), 0, 0);
    std::unique_ptr<Graphics> copy(g.Create());
    EXPECT_EQ(copy->GetDestImage(), g.GetDestImage());
}

}  // namespace
}  // namespace Vexa

namespace Vexa {
namespace {

TEST(GraphicsDrawing, ExtremeCoordinatesStayDefined) {
    MemoryImage dest;
    std::vector<uint32_t> px(8 * 8, 0xFF000000u);
    dest.SetPixels(px.data(), 8, 8);
    MemoryImage src;
    src.SetPixels(px.data(), 8, 8);
    const int big = std::numeric_limits<int>::max() - 3;
    Graphics g(&dest);
    g.SetColor(Color(255, 0, 0, 255));
    g.FillRect(big, big, big, big);
    g.FillRect(-big, -big, big, big);
    g.DrawImage(&src, big, -big);
    g.DrawImageRect(&src, 0, 0, Rect(big, 0, big, 1));
    g.DrawImageStretched(&src, -big, -big, big, big);
    Graphics far(&dest);
    far.Translate(1e30f, -1e30f);
    far.DrawImage(&src, 0, 0);
    dest.Blt(&src, big, big, Rect(-big, -big, big, big), Color::White(), 0);
    dest.FillRect(Rect(-big, -big, big, big), Color(1, 2, 3, 255), 0);
    EXPECT_EQ(dest.GetPixels()[0], 0xFF000000u);
    // A huge fill still covers exactly the picture.
    g.FillRect(-1000, -1000, 1 << 30, 1 << 30);
    EXPECT_EQ(dest.GetPixels()[63], 0xFFFF0000u);
}

}  // namespace
}  // namespace Vexa
