// Software drawing of the canvas: rectangles, lines, pixels, stretched copies and system-font text.
#include "Graphics.h"

#include <algorithm>
#include <map>
#include <memory>
#include <system_error>
#include <tuple>

#include "BmpReader.h"
#include "host/files.h"
#include "host/fonts.h"

namespace forms {
namespace {

// One opened face per name, size and weight, with its rendered glyphs.
struct CachedFace {
    std::unique_ptr<host::FontFace> face;
    std::map<char32_t, host::Glyph> glyphs;
    const host::Glyph& glyph(char32_t cp) {
        auto it = glyphs.find(cp);
        if (it == glyphs.end()) it = glyphs.emplace(cp, face->render(cp, true)).first;
        return it->second;
    }
};

CachedFace* FaceFor(const TFont& f) {
    // Kept for the whole run and never destroyed, so no face outlives the font library at exit.
    static auto& cache =
        *new std::map<std::tuple<std::string, int, bool>, std::unique_ptr<CachedFace>>;
    const int px = std::max(1, (f.Size * 96 + 36) / 72);
    auto key = std::make_tuple(f.Name, px, f.Bold);
    auto it = cache.find(key);
    if (it == cache.end()) {
        auto cf = std::make_unique<CachedFace>();
        cf->face = host::FontFace::open_family(f.Name, px, f.Bold, false);
        it = cache.emplace(key, std::move(cf)).first;
    }
    return it->second->face ? it->second.get() : nullptr;
}

uint32_t Blend(uint32_t dst, uint32_t src, int a) {
    auto mix = [&](int shift) {
        const int d = int(dst >> shift & 0xFF), s = int(src >> shift & 0xFF);
        return uint32_t(d + ((s - d) * a + 127) / 255) << shift;
    };
    return 0xFF000000u | mix(16) | mix(8) | mix(0);
}

}  // namespace

void TCanvas::fillArgb(int x1, int y1, int x2, int y2, uint32_t argb) {
    x1 = std::max(x1, 0), y1 = std::max(y1, 0);
    x2 = std::min(x2, w_), y2 = std::min(y2, h_);
    for (int y = y1; y < y2; ++y)
        std::fill(px_->begin() + y * w_ + x1, px_->begin() + y * w_ + x2, argb);
}

void TCanvas::FillRect(const TRect& r) {
    fillArgb(r.Left, r.Top, r.Right, r.Bottom, ColorToArgb(Brush.Color));
}

void TCanvas::FrameRect(const TRect& r) {
    if (r.Right <= r.Left || r.Bottom <= r.Top) return;
    const uint32_t c = ColorToArgb(Brush.Color);
    fillArgb(r.Left, r.Top, r.Right, r.Top + 1, c);
    fillArgb(r.Left, r.Bottom - 1, r.Right, r.Bottom, c);
    fillArgb(r.Left, r.Top, r.Left + 1, r.Bottom, c);
    fillArgb(r.Right - 1, r.Top, r.Right, r.Bottom, c);
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    if (Brush.Style == TBrushStyle::bsSolid) fillArgb(x1, y1, x2, y2, ColorToArgb(Brush.Color));
    const TColor keep = Brush.Color;
    Brush.Color = Pen.Color;
    FrameRect(Rect(x1, y1, x2, y2));
    Brush.Color = keep;
}

void TCanvas::MoveTo(int x, int y) {
    penX_ = x, penY_ = y;
}

void TCanvas::LineTo(int x, int y) {
    // Bresenham from the pen to (x, y), leaving out the last point.
    int x0 = penX_, y0 = penY_;
    const int dx = std::abs(x - x0), dy = -std::abs(y - y0);
    const int sx = x0 < x ? 1 : -1, sy = y0 < y ? 1 : -1;
    int err = dx + dy;
    const TColor c = Pen.Color;
    while (x0 != x || y0 != y) {
        SetPixel(x0, y0, c);
        const int e2 = 2 * err;
        if (e2 >= dy) err += dy, x0 += sx;
        if (e2 <= dx) err += dx, y0 += sy;
    }
    penX_ = x, penY_ = y;
}

TColor TCanvas::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return clBlack;
    return ArgbToColor((*px_)[size_t(y) * w_ + x]);
}

void TCanvas::SetPixel(int x, int y, TColor c) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    (*px_)[size_t(y) * w_ + x] = ColorToArgb(c);
}

void TCanvas::TextOut(int x, int y, std::string_view utf8) {
    CachedFace* cf = FaceFor(Font);
    if (!cf) return;
    const std::u32string text = host::utf8_decode(utf8);
    if (Brush.Style == TBrushStyle::bsSolid)
        fillArgb(x, y, x + TextWidth(utf8), y + TextHeight(utf8), ColorToArgb(Brush.Color));
    const uint32_t ink = ColorToArgb(Font.Color);
    const int baseline = y + cf->face->ascent();
    int pen = x;
    for (size_t i = 0; i < text.size(); ++i) {
        if (i > 0) pen += cf->face->kerning(text[i - 1], text[i]);
        const host::Glyph& g = cf->glyph(text[i]);
        for (int gy = 0; gy < g.height; ++gy) {
            const int py = baseline - g.top + gy;
            if (py < 0 || py >= h_) continue;
            for (int gx = 0; gx < g.width; ++gx) {
                const int pxl = pen + g.left + gx;
                const int a = g.coverage[size_t(gy) * g.width + gx];
                if (pxl < 0 || pxl >= w_ || a == 0) continue;
                uint32_t& d = (*px_)[size_t(py) * w_ + pxl];
                d = Blend(d, ink, a);
            }
        }
        pen += g.advance;
    }
}

int TCanvas::TextWidth(std::string_view utf8) const {
    CachedFace* cf = FaceFor(Font);
    return cf ? cf->face->text_width(utf8) : 0;
}

int TCanvas::TextHeight(std::string_view) const {
    CachedFace* cf = FaceFor(Font);
    return cf ? cf->face->ascent() + cf->face->descent() : 0;
}

void TCanvas::stretch(const TRect& dest, const uint32_t* src, int srcPitch, const TRect& source,
                      bool transparent, uint32_t key) {
    const int dw = dest.Width(), dh = dest.Height();
    const int sw = source.Width(), sh = source.Height();
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
    // Nearest neighbour, the window system's default stretch mode for colour pictures.
    std::vector<uint32_t> copy;
    if (src == px_->data()) {  // source and destination overlap: read from a copy
        copy = *px_;
        src = copy.data();
    }
    const int x0 = std::max(0, dest.Left), x1 = std::min(w_, dest.Right);
    if (x0 >= x1) return;
    std::vector<int> sxOf(size_t(x1 - x0));
    for (int x = x0; x < x1; ++x)
        sxOf[size_t(x - x0)] = source.Left + int(int64_t(x - dest.Left) * sw / dw);
    const bool oneToOne = sw == dw;
    const uint32_t keyRgb = key & 0xFFFFFF;
    int lastSy = -1;
    for (int y = std::max(0, dest.Top); y < std::min(h_, dest.Bottom); ++y) {
        const int sy = source.Top + int(int64_t(y - dest.Top) * sh / dh);
        const uint32_t* srow = src + size_t(sy) * srcPitch;
        uint32_t* drow = px_->data() + size_t(y) * w_;
        // An opaque row made from the same source row as the one above is that row again
        // (a picture stretched to full screen repeats most of its rows).
        if (!transparent && sy == lastSy) {
            std::copy(drow - w_ + x0, drow - w_ + x1, drow + x0);
            continue;
        }
        lastSy = sy;
        if (oneToOne && !transparent) {
            std::copy(srow + sxOf[0], srow + sxOf[0] + (x1 - x0), drow + x0);
            continue;
        }
        for (int x = x0; x < x1; ++x) {
            const uint32_t p = srow[sxOf[size_t(x - x0)]];
            if (transparent && (p & 0xFFFFFF) == keyRgb) continue;
            drow[x] = p;
        }
    }
}

void TCanvas::Draw(int x, int y, const TBitmap& bmp) {
    stretch(Rect(x, y, x + bmp.Width(), y + bmp.Height()), bmp.Canvas.Bits(), bmp.Width(),
            Rect(0, 0, bmp.Width(), bmp.Height()), bmp.Transparent,
            ColorToArgb(bmp.TransparentColor));
}

void TCanvas::StretchDraw(const TRect& dest, const TBitmap& bmp) {
    stretch(dest, bmp.Canvas.Bits(), bmp.Width(), Rect(0, 0, bmp.Width(), bmp.Height()),
            bmp.Transparent, ColorToArgb(bmp.TransparentColor));
}

void TCanvas::CopyRect(const TRect& dest, const TCanvas& src, const TRect& source) {
    // Parts of the source outside its canvas are clipped away, scaling the rest alike.
    TRect s = source, d = dest;
    const int sw = source.Width(), sh = source.Height();
    if (sw <= 0 || sh <= 0) return;
    auto clipEdge = [](int& sEdge, int limit, int& dEdge, int dLen, int sLen, bool low) {
        const int over = low ? limit - sEdge : sEdge - limit;
        if (over <= 0) return;
        sEdge = limit;
        const int dOver = int(int64_t(over) * dLen / sLen);
        dEdge += low ? dOver : -dOver;
    };
    clipEdge(s.Left, 0, d.Left, dest.Width(), sw, true);
    clipEdge(s.Top, 0, d.Top, dest.Height(), sh, true);
    clipEdge(s.Right, src.Width(), d.Right, dest.Width(), sw, false);
    clipEdge(s.Bottom, src.Height(), d.Bottom, dest.Height(), sh, false);
    stretch(d, src.Bits(), src.Width(), s, false, 0);
}

TBitmap::TBitmap() {
    Canvas.attach(&px_, 0, 0);
}

TBitmap::TBitmap(const TBitmap& o)
    : Transparent(o.Transparent),
      TransparentColor(o.TransparentColor),
      px_(o.px_),
      w_(o.w_),
      h_(o.h_) {
    Canvas.Brush = o.Canvas.Brush;
    Canvas.Pen = o.Canvas.Pen;
    Canvas.Font = o.Canvas.Font;
    Canvas.attach(&px_, w_, h_);
}

TBitmap& TBitmap::operator=(const TBitmap& o) {
    if (this == &o) return *this;
    Transparent = o.Transparent;
    TransparentColor = o.TransparentColor;
    px_ = o.px_, w_ = o.w_, h_ = o.h_;
    Canvas.Brush = o.Canvas.Brush;
    Canvas.Pen = o.Canvas.Pen;
    Canvas.Font = o.Canvas.Font;
    Canvas.attach(&px_, w_, h_);
    return *this;
}

void TBitmap::SetSize(int w, int h) {
    w_ = std::max(0, w), h_ = std::max(0, h);
    px_.assign(size_t(w_) * size_t(h_), 0xFFFFFFFFu);
    Canvas.attach(&px_, w_, h_);
}

bool TBitmap::LoadFromBytes(const uint8_t* data, size_t size, std::string* error) {
    TBmpPixels pic;
    if (!ReadBmp(data, size, pic, error)) return false;
    w_ = pic.Width, h_ = pic.Height;
    px_ = std::move(pic.Argb);
    Canvas.attach(&px_, w_, h_);
    return true;
}

bool TBitmap::LoadFromFile(const std::filesystem::path& file, std::string* error) {
    std::string reason;
    auto bytes = host::read_file(file, &reason);
    if (!bytes) {
        // "File not found" only when it is not there: a folder or a FIFO says what it is.
        std::error_code ec;
        const bool missing = !std::filesystem::exists(file, ec) && !ec;
        if (error)
            *error = "Cannot open file \"" + file.string() + "\". " +
                     (missing ? std::string("File not found.") : reason + ".");
        return false;
    }
    std::string why;
    if (!LoadFromBytes(bytes->data(), bytes->size(), &why)) {
        if (error) *error = "Bitmap image is not valid: \"" + file.string() + "\" (" + why + ").";
        return false;
    }
    return true;
}

}  // namespace forms
