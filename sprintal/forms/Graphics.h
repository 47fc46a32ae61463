// Bitmaps and their canvas: software drawing into 32-bit pixels, as the form library offered it.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace forms {

// Colours as the form library packed them: 0x00BBGGRR.
using TColor = uint32_t;
constexpr TColor RGB(int r, int g, int b) {
    return TColor(r & 255) | TColor(g & 255) << 8 | TColor(b & 255) << 16;
}
constexpr TColor clBlack = RGB(0, 0, 0);
constexpr TColor clWhite = RGB(255, 255, 255);
constexpr TColor clSilver = RGB(192, 192, 192);
constexpr TColor clRed = RGB(255, 0, 0);
constexpr uint32_t ColorToArgb(TColor c) {
    return 0xFF000000u | (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
}
constexpr TColor ArgbToColor(uint32_t argb) {
    return RGB(int(argb >> 16 & 0xFF), int(argb >> 8 & 0xFF), int(argb & 0xFF));
}

struct TRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
};
constexpr TRect Rect(int l, int t, int r, int b) {
    return TRect{l, t, r, b};
}

enum class TBrushStyle { bsSolid, bsClear };

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = TBrushStyle::bsSolid;
};
struct TPen {
    TColor Color = clBlack;
};
struct TFont {
    std::string Name = "MS Sans Serif";
    int Size = 8;  // points at 96 dpi
    TColor Color = clBlack;
    bool Bold = false;
};

class TBitmap;

// The drawing surface of a bitmap or of a form's client area.
class TCanvas {
  public:
    TBrush Brush;
    TPen Pen;
    TFont Font;

    int Width() const { return w_; }
    int Height() const { return h_; }
    uint32_t* Bits() { return px_->data(); }
    const uint32_t* Bits() const { return px_->data(); }

    // Right and bottom edges are outside the rectangle, as with the window system.
    void FillRect(const TRect& r);
    void FrameRect(const TRect& r);                  // 1-pixel frame in the brush colour
    void Rectangle(int x1, int y1, int x2, int y2);  // pen outline, brush inside
    void MoveTo(int x, int y);
    void LineTo(int x, int y);            // the end point itself is not drawn
    TColor GetPixel(int x, int y) const;  // clBlack outside
    void SetPixel(int x, int y, TColor c);
    // UTF-8 text with its cell's top-left at (x, y); the background stays when Brush is bsClear.
    void TextOut(int x, int y, std::string_view utf8);
    int TextWidth(std::string_view utf8) const;
    int TextHeight(std::string_view utf8) const;
    // Bitmap at (x, y); pixels of its transparent colour are skipped when it is Transparent.
    void Draw(int x, int y, const TBitmap& bmp);
    void StretchDraw(const TRect& dest, const TBitmap& bmp);
    // Stretches the source rectangle of another canvas (or this one) into dest.
    void CopyRect(const TRect& dest, const TCanvas& src, const TRect& source);

  private:
    friend class TBitmap;
    friend class TForm;
    TCanvas() = default;
    void attach(std::vector<uint32_t>* px, int w, int h) { px_ = px, w_ = w, h_ = h; }
    void fillArgb(int x1, int y1, int x2, int y2, uint32_t argb);
    void stretch(const TRect& dest, const uint32_t* src, int srcPitch, const TRect& source,
                 bool transparent, uint32_t key);
    std::vector<uint32_t>* px_ = nullptr;
    int w_ = 0, h_ = 0;
    int penX_ = 0, penY_ = 0;
};

class TBitmap {
  public:
    TBitmap();
    TBitmap(const TBitmap& o);
    TBitmap& operator=(const TBitmap& o);

    TCanvas Canvas;
    bool Transparent = false;
    TColor TransparentColor = clWhite;

    int Width() const { return w_; }
    int Height() const { return h_; }
    void SetSize(int w, int h);  // new pixels are white
    // Loads a BMP file; false with *error naming the file and the reason.
    bool LoadFromFile(const std::filesystem::path& file, std::string* error);
    // Loads BMP bytes already in memory.
    bool LoadFromBytes(const uint8_t* data, size_t size, std::string* error);

  private:
    std::vector<uint32_t> px_;
    int w_ = 0, h_ = 0;
};

}  // namespace forms
