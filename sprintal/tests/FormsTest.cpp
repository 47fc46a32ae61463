// The form library's drawing: rectangles, lines, transparency, stretching, text and BMP reading.
#include <gtest/gtest.h>

#include "forms/BmpReader.h"
#include "forms/Graphics.h"
#include "forms/ImgList.h"

using namespace forms;

namespace {

TBitmap Blank(int w, int h, TColor c) {
    TBitmap b;
    b.SetSize(w, h);
    b.Canvas.Brush.Color = c;
    b.Canvas.FillRect(Rect(0, 0, w, h));
    return b;
}

// A 24-bit bottom-up BMP as the data kit writes it.
std::vector<uint8_t> Bmp24(int w, int h, const std::vector<uint32_t>& rgbTopDown) {
    const int stride = (w * 3 + 3) & ~3;
    std::vector<uint8_t> b(54 + size_t(stride) * h, 0);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
    };
    b[0] = 'B', b[1] = 'M';
    put32(2, uint32_t(b.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, uint32_t(w));
    put32(22, uint32_t(h));
    b[26] = 1, b[28] = 24;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t c = rgbTopDown[size_t(y * w + x)];
            uint8_t* p = &b[54 + size_t(h - 1 - y) * stride + size_t(x) * 3];
            p[0] = uint8_t(c), p[1] = uint8_t(c >> 8), p[2] = uint8_t(c >> 16);
        }
    return b;
}

}  // namespace

TEST(SprintalCanvas, RectanglesLeaveOutTheirRightAndBottomEdges) {
    TBitmap b = Blank(10, 10, clBlack);
    b.Canvas.Brush.Color = clRed;
    b.Canvas.FillRect(Rect(2, 2, 5, 4));
    EXPECT_EQ(b.Canvas.GetPixel(2, 2), clRed);
    EXPECT_EQ(b.Canvas.GetPixel(4, 3), clRed);
    EXPECT_EQ(b.Canvas.GetPixel(5, 3), clBlack);
    EXPECT_EQ(b.Canvas.GetPixel(4, 4), clBlack);
    b.Canvas.Pen.Color = clSilver;
    b.Canvas.Brush.Color = clBlack;
    b.Canvas.Rectangle(0, 0, 10, 10);
    EXPECT_EQ(b.Canvas.GetPixel(9, 9), clSilver);
    EXPECT_EQ(b.Canvas.GetPixel(0, 5), clSilver);
    EXPECT_EQ(b.Canvas.GetPixel(3, 3), clBlack);
    // Drawing outside the bitmap is clipped, never a fault.
    b.Canvas.FillRect(Rect(-50, -50, 500, 3));
    b.Canvas.SetPixel(-1, 20, clRed);
}

TEST(SprintalCanvas, LineToDrawsUpToButNotTheEndPoint) {
    TBitmap b = Blank(10, 40, clBlack);
    b.Canvas.Pen.Color = clRed;
    b.Canvas.MoveTo(3, 5);
    b.Canvas.LineTo(3, 9);
    for (int y = 5; y < 9; ++y) EXPECT_EQ(b.Canvas.GetPixel(3, y), clRed) << y;
    EXPECT_EQ(b.Canvas.GetPixel(3, 9), clBlack);
    b.Canvas.MoveTo(4, 20);
    b.Canvas.LineTo(4, 20);  // empty
    EXPECT_EQ(b.Canvas.GetPixel(4, 20), clBlack);
}

TEST(SprintalCanvas, TransparentDrawStretchAndCopy) {
    TBitmap sprite = Blank(2, 2, clWhite);
    sprite.Canvas.SetPixel(1, 1, clRed);
    sprite.Transparent = true;
    TBitmap b = Blank(8, 8, clBlack);
    b.Canvas.Draw(3, 3, sprite);
    EXPECT_EQ(b.Canvas.GetPixel(3, 3), clBlack);
    EXPECT_EQ(b.Canvas.GetPixel(4, 4), clRed);
    // Nearest-neighbour stretch doubles every pixel.
    sprite.Transparent = false;
    b.Canvas.StretchDraw(Rect(0, 0, 4, 4), sprite);
    EXPECT_EQ(b.Canvas.GetPixel(1, 1), clWhite);
    EXPECT_EQ(b.Canvas.GetPixel(2, 2), clRed);
    EXPECT_EQ(b.Canvas.GetPixel(3, 3), clRed);
    // CopyRect from the same canvas, enlarged (the title picture's trick).
    b.Canvas.CopyRect(Rect(4, 4, 8, 8), b.Canvas, Rect(2, 2, 4, 4));
    EXPECT_EQ(b.Canvas.GetPixel(4, 4), clRed);
    EXPECT_EQ(b.Canvas.GetPixel(7, 7), clRed);
    // A source partly outside the canvas copies only what exists.
    TBitmap c = Blank(4, 4, clBlack);
    c.Canvas.CopyRect(Rect(0, 0, 4, 4), b.Canvas, Rect(6, 6, 10, 10));
    EXPECT_EQ(c.Canvas.GetPixel(0, 0), clRed);
    EXPECT_EQ(c.Canvas.GetPixel(3, 3), clBlack);
}

TEST(SprintalImageList, WhiteMaskIsLeftOutWhenDrawing) {
    TImageList list;
    list.Width = 3, list.Height = 3;
    TBitmap pic = Blank(3, 3, clWhite);
    pic.Canvas.SetPixel(1, 1, clSilver);
    EXPECT_EQ(list.AddMasked(pic, clWhite), 0);
    TBitmap dst = Blank(3, 3, clBlack);
    list.Draw(dst.Canvas, 0, 0, 0);
    list.Draw(dst.Canvas, 0, 0, 7);  // no such picture: nothing
    EXPECT_EQ(dst.Canvas.GetPixel(0, 0), clBlack);
    EXPECT_EQ(dst.Canvas.GetPixel(1, 1), clSilver);
}

TEST(SprintalCanvas, TextOutDrawsCyrillicInTheFontColourOnly) {
    TBitmap b = Blank(300, 60, clBlack);
    b.Canvas.Font.Name = "Arial Black";
    b.Canvas.Font.Size = 20;
    b.Canvas.Font.Color = clSilver;
    b.Canvas.Brush.Style = TBrushStyle::bsClear;
    b.Canvas.TextOut(5, 5, "Новая игра");
    int lit = 0, outside = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 300; ++x) {
            const TColor c = b.Canvas.GetPixel(x, y);
            if (c == clBlack) continue;
            ++lit;
            if (x < 5 || y < 5) ++outside;
            EXPECT_EQ(c & 0xFF, (c >> 8) & 0xFF);  // grey levels of silver only
        }
    EXPECT_GT(lit, 200);
    EXPECT_EQ(outside, 0);
    EXPECT_GT(b.Canvas.TextWidth("Новая игра"), 100);
}

TEST(SprintalBmpReader, ReadsBottomUpRowsAndRejectsBrokenFiles) {
    const auto bytes = Bmp24(3, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0x111111, 0x222222, 0x333333});
    TBmpPixels pic;
    std::string error;
    ASSERT_TRUE(ReadBmp(bytes.data(), bytes.size(), pic, &error)) << error;
    EXPECT_EQ(pic.Width, 3);
    EXPECT_EQ(pic.Height, 2);
    EXPECT_EQ(pic.Argb[0], 0xFFFF0000u);
    EXPECT_EQ(pic.Argb[2], 0xFF0000FFu);
    EXPECT_EQ(pic.Argb[5], 0xFF333333u);

    auto broken = [&](std::vector<uint8_t> b) { return !ReadBmp(b.data(), b.size(), pic, &error); };
    EXPECT_TRUE(broken({}));
    EXPECT_TRUE(broken(std::vector<uint8_t>(bytes.begin(), bytes.end() - 4)));  // truncated
    auto huge = bytes;
    huge[18] = 0xFF, huge[19] = 0xFF, huge[20] = 0xFF, huge[21] = 0x7F;  // absurd width
    EXPECT_TRUE(broken(huge));
    auto packed = bytes;
    packed[30] = 1;  // run-length compressed
    EXPECT_TRUE(broken(packed));
    auto offset = bytes;
    offset[10] = 0xFF, offset[11] = 0xFF, offset[12] = 0xFF, offset[13] = 0xFF;
    EXPECT_TRUE(broken(offset));
}
