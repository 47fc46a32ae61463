// Drawing the launcher in software: the logo, the screenshots or title cards, FreeType text
// and the lit choice.
#include "Screen.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "host/automation.h"
#include "host/files.h"
#include "host/fonts.h"
#include "host/program.h"

namespace launcher {

namespace {

constexpr int kTileW = 248, kTileH = 246, kGap = 13, kRowGap = 10, kTop = 76;
constexpr int kShotW = 236, kShotH = 177, kInset = 6, kRadius = 8;
constexpr uint32_t kLit = 0xFFE8B030u;
// A screenshot is a few hundred kilobytes; a file many times that is no picture of ours.
constexpr uint64_t kPictureFileLimit = 16u << 20;

uint32_t channel_mix(uint32_t a, uint32_t b, int t) {  // t of 255 towards b
    auto ch = [&](int s) {
        const uint32_t x = (a >> s) & 0xFF, y = (b >> s) & 0xFF;
        return ((y * uint32_t(t) + x * uint32_t(255 - t) + 127) / 255) << s;
    };
    return 0xFF000000u | ch(16) | ch(8) | ch(0);
}

uint32_t grey_of(uint32_t p) {
    const uint32_t l = (((p >> 16) & 0xFF) * 77 + ((p >> 8) & 0xFF) * 150 + (p & 0xFF) * 29) >> 8;
    return 0xFF000000u | l << 16 | l << 8 | l;
}

uint32_t be32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

}  // namespace

// A picture in 0xAARRGGBB pixels that the launcher draws into.
struct Screen::Canvas {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    Canvas() = default;
    Canvas(int cw, int ch, uint32_t argb) : w(cw), h(ch), px(size_t(cw) * size_t(ch), argb) {}
    bool empty() const { return px.empty(); }
    uint32_t& at(int x, int y) { return px[size_t(y) * size_t(w) + size_t(x)]; }

    void blend(int x, int y, uint32_t rgb, int a) {
        if (x < 0 || y < 0 || x >= w || y >= h || a <= 0) return;
        uint32_t& d = at(x, y);
        d = channel_mix(d, rgb, std::min(a, 255));
    }
    void fill(int x, int y, int fw, int fh, uint32_t rgb, int a = 255) {
        for (int yy = std::max(0, y); yy < std::min(h, y + fh); ++yy)
            for (int xx = std::max(0, x); xx < std::min(w, x + fw); ++xx) blend(xx, yy, rgb, a);
    }
    // A rectangle with anti-aliased round corners.
    void round_rect(int x, int y, int fw, int fh, int r, uint32_t rgb, int a = 255) {
        for (int yy = std::max(0, y); yy < std::min(h, y + fh); ++yy)
            for (int xx = std::max(0, x); xx < std::min(w, x + fw); ++xx) {
                const float cx = std::clamp(xx + 0.5f, float(x + r), float(x + fw - r));
                const float cy = std::clamp(yy + 0.5f, float(y + r), float(y + fh - r));
                const float d = std::hypot(xx + 0.5f - cx, yy + 0.5f - cy);
                const float cover = std::clamp(float(r) - d + 0.5f, 0.0f, 1.0f);
                blend(xx, yy, rgb, int(std::lround(a * cover)));
            }
    }
    void vgradient(int x, int y, int fw, int fh, uint32_t top, uint32_t bottom) {
        for (int yy = 0; yy < fh; ++yy)
            fill(x, y + yy, fw, 1, channel_mix(top, bottom, fh > 1 ? yy * 255 / (fh - 1) : 0));
    }
    void blit(const Canvas& src, int x, int y) {
        for (int yy = 0; yy < src.h; ++yy)
            for (int xx = 0; xx < src.w; ++xx) {
                const uint32_t p = src.px[size_t(yy) * size_t(src.w) + size_t(xx)];
                blend(x + xx, y + yy, p, int(p >> 24));
            }
    }
    // Text from its top edge; the colour runs from top to bottom over the line.
    void text(int x, int y, const host::FontFace& f, const std::string& utf8, uint32_t top,
              int max_w, uint32_t bottom = 0, int alpha = 255) {
        if (!bottom) bottom = top;
        int pen = x;
        const int baseline = y + f.ascent(), height = std::max(1, f.ascent() + f.descent());
        char32_t prev = 0;
        for (char32_t cp : host::utf8_decode(utf8)) {
            if (prev) pen += f.kerning(prev, cp);
            prev = cp;
            const host::Glyph g = f.render(cp);
            if (pen + g.advance > x + max_w) break;
            for (int gy = 0; gy < g.height; ++gy) {
                const int py = baseline - g.top + gy;
                const uint32_t rgb =
                    channel_mix(top, bottom, std::clamp((py - y) * 255 / height, 0, 255));
                for (int gx = 0; gx < g.width; ++gx) {
                    const int a = g.coverage[size_t(gy) * size_t(g.width) + size_t(gx)];
                    blend(pen + g.left + gx, py, rgb, a * alpha / 255);
                }
            }
            pen += g.advance;
        }
    }
    void shadowed(int x, int y, const host::FontFace& f, const std::string& s, uint32_t top,
                  int max_w, uint32_t bottom = 0) {
        text(x + 1, y + 2, f, s, 0x000000, max_w, 0, 150);
        text(x, y, f, s, top, max_w, bottom);
    }
};

namespace {

using Canvas = Screen::Canvas;

// Box-filtered shrink (or nearest growth) of the part (cx, cy, cw, ch) of a picture to w x h.
Canvas scale_part(const std::vector<uint32_t>& src, int sw, int cx, int cy, int cw, int ch, int w,
                  int h) {
    Canvas out(w, h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int x0 = cx + x * cw / w, x1 = std::max(x0 + 1, cx + (x + 1) * cw / w);
            const int y0 = cy + y * ch / h, y1 = std::max(y0 + 1, cy + (y + 1) * ch / h);
            uint32_t a = 0, r = 0, g = 0, b = 0, n = 0;
            for (int yy = y0; yy < y1; ++yy)
                for (int xx = x0; xx < x1; ++xx) {
                    const uint32_t p = src[size_t(yy) * size_t(sw) + size_t(xx)];
                    const uint32_t pa = p >> 24;
                    a += pa, r += ((p >> 16) & 0xFF) * pa, g += ((p >> 8) & 0xFF) * pa,
                        b += (p & 0xFF) * pa, ++n;
                }
            out.at(x, y) = a == 0 ? 0u : (a / n) << 24 | (r / a) << 16 | (g / a) << 8 | (b / a);
        }
    return out;
}

// The picture scaled to cover w x h, its middle kept where the shapes differ.
Canvas cover(const std::vector<uint32_t>& src, int sw, int sh, int w, int h) {
    if (int64_t(sw) * h > int64_t(sh) * w) {
        const int cw = int(int64_t(sh) * w / h);
        return scale_part(src, sw, (sw - cw) / 2, 0, cw, sh, w, h);
    }
    const int ch = int(int64_t(sw) * h / w);
    return scale_part(src, sw, 0, (sh - ch) / 2, sw, ch, w, h);
}

// A game without a screenshot: its icon and name on a card in its colour.
Canvas title_card(const Game& g, const std::vector<uint32_t>* icon, int iw, int ih,
                  const host::FontFace* font) {
    Canvas c(kShotW, kShotH, 0xFF000000u);
    const uint32_t top = channel_mix(g.accent, 0xFFFFFF, 60),
                   bottom = channel_mix(g.accent, 0x000000, 150);
    c.vgradient(0, 0, kShotW, kShotH, top, bottom);
    for (int y = 0; y < kShotH; ++y)  // faint diagonal bands
        for (int x = 0; x < kShotW; ++x)
            if ((x + y) % 22 < 7) c.blend(x, y, 0xFFFFFF, 12);
    const int cx = kShotW / 2, cy = icon ? 68 : kShotH / 2;
    for (int y = 0; y < kShotH; ++y)  // a soft light behind the icon
        for (int x = 0; x < kShotW; ++x) {
            const float d = std::hypot(float(x - cx), float(y - cy) * 1.3f) / 90.0f;
            if (d < 1) c.blend(x, y, 0xFFFFFF, int(70 * (1 - d) * (1 - d)));
        }
    if (icon) c.blit(scale_part(*icon, iw, 0, 0, iw, ih, 104, 104), cx - 52, cy - 52);
    if (font) {
        const int tw = font->text_width(g.name);
        const int ty = icon ? 128 : cy - font->ascent() / 2 - 2;
        c.shadowed(cx - tw / 2, ty, *font, g.name, 0xFFFFFF, kShotW, 0xE0E0E8);
    }
    return c;
}

// The help text at the free sixth place.
constexpr const char* kHelp[] = {"Arrow keys, mouse or gamepad:",
                                 "choose a game.",
                                 "Enter, a click or A: play it.",
                                 "Esc or Back: quit.",
                                 "",
                                 "The launcher comes back when",
                                 "the game ends.",
                                 "",
                                 "Each game: --help lists its keys."};

}  // namespace

Rect tile_rect(int i) {
    return {kGap + (i % kColumns) * (kTileW + kGap), kTop + (i / kColumns) * (kTileH + kRowGap),
            kTileW, kTileH};
}

int tile_at(int x, int y, int count) {
    for (int i = 0; i < count; ++i)
        if (tile_rect(i).contains(x, y)) return i;
    return -1;
}

int move_choice(int current, int vk, int count) {
    if (count <= 0) return 0;
    int next = current;
    switch (vk) {
        case 37:
            next = current - 1;
            break;
        case 39:
            next = current + 1;
            break;
        case 38:
            next = current - kColumns;
            break;
        case 40:
            next = current + kColumns;
            break;
        default:
            return current;
    }
    if (vk == 37 || vk == 39) return (next + count) % count;  // left and right wrap around
    return next >= 0 && next < count ? next : current;
}

bool load_picture(const fs::path& png, std::vector<uint32_t>& argb, int& w, int& h,
                  std::string* error) {
    // The header first: the size a picture claims is what decoding it would cost.
    std::string why;
    const auto bytes = host::read_file(png, &why, kPictureFileLimit);
    if (!bytes) {
        if (error) *error = why;
        return false;
    }
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const uint8_t* b = bytes->data();
    if (bytes->size() < 24 || std::memcmp(b, kSignature, 8) != 0 ||
        std::memcmp(b + 12, "IHDR", 4) != 0) {
        if (error) *error = png.string() + ": not a PNG picture";
        return false;
    }
    const uint32_t cw = be32(b + 16), ch = be32(b + 20);
    if (cw == 0 || ch == 0 || cw > uint32_t(kMaxPictureSide) || ch > uint32_t(kMaxPictureSide)) {
        if (error)
            *error = png.string() + ": " + std::to_string(cw) + " x " + std::to_string(ch) +
                     " pixels, at most " + std::to_string(kMaxPictureSide) + " a side";
        return false;
    }
    if (!host::read_png(png.string(), argb, w, h, &why)) {
        if (error) *error = png.string() + ": " + why;
        return false;
    }
    if (w != int(cw) || h != int(ch)) {  // changed since the header was read
        if (error) *error = png.string() + ": changed while it was read";
        return false;
    }
    return true;
}

Screen::Screen(std::vector<Game> games, const host::ProgramIcon* logo)
    : games_(std::move(games)),
      backdrop_(std::make_unique<Canvas>(kScreenW, kScreenH, 0xFF000000u)),
      screen_(std::make_unique<Canvas>(kScreenW, kScreenH, 0xFF000000u)) {
    logo_font_ = host::FontFace::open_family("Arial", 34, true);
    name_ = host::FontFace::open_family("Arial", 20, true);
    body_ = host::FontFace::open_family("Arial", 13);
    badge_ = host::FontFace::open_family("Arial", 12, true);
    card_ = host::FontFace::open_family("Arial", 26, true);
    head_ = host::FontFace::open_family("Arial", 16, true);

    for (const Game& g : games_) {
        std::vector<uint32_t> argb;
        int w = 0, h = 0;
        std::string error;
        if (!g.screenshot.empty()) {
            if (load_picture(g.screenshot, argb, w, h, &error)) {
                pictures_.push_back(cover(argb, w, h, kShotW, kShotH));
                from_shot_.push_back(true);
                continue;
            }
            notes_.push_back(error);
        }
        bool icon = false;
        if (!g.icon.empty()) {
            icon = load_picture(g.icon, argb, w, h, &error);
            if (!icon) notes_.push_back(error);
        }
        pictures_.push_back(title_card(g, icon ? &argb : nullptr, w, h, card_.get()));
        from_shot_.push_back(false);
    }

    // What stays the same from draw to draw: the backdrop, the logo and the help.
    Canvas& b = *backdrop_;
    b.vgradient(0, 0, kScreenW, kScreenH, 0x1E1C2E, 0x0A0A12);
    for (int y = 2; y < kScreenH; y += 6)  // a fine dot screen, as on an arcade bezel
        for (int x = (y / 6) % 2 * 3; x < kScreenW; x += 6) b.blend(x, y, 0xFFFFFF, 9);
    b.vgradient(0, 0, kScreenW, 66, 0x2C2740, 0x17151F);
    for (int x = 0; x < kScreenW; ++x) {  // a gold rule under the header, fading out
        const int a = int(230 * (1.0 - double(x) / kScreenW));
        b.blend(x, 66, 0xE8B030, a);
        b.blend(x, 67, 0x8A6418, a);
    }
    int title_x = 18;
    if (logo && logo->argb && logo->size > 0) {
        const std::vector<uint32_t> icon(logo->argb,
                                         logo->argb + size_t(logo->size) * size_t(logo->size));
        b.blit(scale_part(icon, logo->size, 0, 0, logo->size, logo->size, 52, 52), 16, 7);
        title_x = 80;
    }
    if (logo_font_)
        b.shadowed(title_x, 5, *logo_font_, "ARCADE QUINTET", 0xFFEDB0, kScreenW, 0xE89420);
    if (body_) {
        b.text(title_x + 2, 44, *body_, "Five arcade games in one collection", 0xA8A4C0, kScreenW);
        int built = 0;
        for (const Game& g : games_) built += g.built() ? 1 : 0;
        const std::string count =
            built == int(games_.size())
                ? std::to_string(built) + " games ready"
                : std::to_string(built) + " of " + std::to_string(games_.size()) + " games built";
        b.text(kScreenW - 18 - body_->text_width(count), 44, *body_, count, 0xA8A4C0, kScreenW);
    }
    const Rect help = tile_rect(int(games_.size()));
    if (help.y + help.h <= kScreenH) {
        b.round_rect(help.x, help.y, help.w, help.h, kRadius, 0x000000, 60);
        b.round_rect(help.x + 1, help.y + 1, help.w - 2, help.h - 2, kRadius - 1, 0x1A1A26);
        int y = help.y + 16;
        if (head_) {
            b.text(help.x + 16, y, *head_, "How to play", 0xE8B030, help.w - 32);
            y += 30;
        }
        if (body_)
            for (const char* l : kHelp) {
                b.text(help.x + 16, y, *body_, l, 0xB0B0BC, help.w - 32);
                y += 19;
            }
    }
}

Screen::~Screen() = default;

const std::vector<uint32_t>& Screen::draw(int chosen, const char* status) {
    Canvas& s = *screen_;
    s.px = backdrop_->px;
    for (size_t i = 0; i < games_.size(); ++i) {
        const Game& g = games_[i];
        const Rect r = tile_rect(int(i));
        const bool lit = int(i) == chosen;
        if (lit) {
            // A glow fading out around a solid gold frame.
            for (int k = 9; k >= 1; --k)
                s.round_rect(r.x - 3 - k, r.y - 3 - k, r.w + 6 + 2 * k, r.h + 6 + 2 * k,
                             kRadius + 3 + k, 0xFFB830, 26 - 2 * k);
            s.round_rect(r.x - 3, r.y - 3, r.w + 6, r.h + 6, kRadius + 3, kLit & 0xFFFFFF);
            s.round_rect(r.x, r.y, r.w, r.h, kRadius, 0x342C1C);
        } else {
            s.round_rect(r.x + 2, r.y + 4, r.w, r.h, kRadius, 0x000000, 90);
            s.round_rect(r.x, r.y, r.w, r.h, kRadius, 0x34344A);
            s.round_rect(r.x + 1, r.y + 1, r.w - 2, r.h - 2, kRadius - 1, 0x22222F);
        }
        const int px = r.x + kInset, py = r.y + kInset;
        const Canvas& pic = pictures_[i];
        for (int y = 0; y < kShotH; ++y)
            for (int x = 0; x < kShotW; ++x) {
                uint32_t p = pic.px[size_t(y) * kShotW + size_t(x)] | 0xFF000000u;
                if (!g.built())
                    p = channel_mix(grey_of(p), 0x101014, 150);
                else if (!lit)
                    p = channel_mix(p, 0x000000, 70);
                s.at(px + x, py + y) = p;
            }
        s.fill(px, py, kShotW, 1, 0x000000, 90);  // a thin edge sets the picture in the tile
        s.fill(px, py + kShotH - 1, kShotW, 1, 0x000000, 90);
        if (!g.built() && body_) {
            const std::string why = "not built yet";
            const int bw = body_->text_width(why) + 24;
            s.round_rect(px + 8, py + 8, bw, 24, 12, 0x000000, 180);
            s.text(px + 20, py + 13, *body_, why, 0xD0D0D8, kShotW);
        }
        if (lit && g.built() && badge_) {
            // "PLAY" on a gold tab at the picture's corner.
            const int bw = 64, bh = 22, bx = px + kShotW - bw - 8, by = py + kShotH - bh - 8;
            s.round_rect(bx + 1, by + 2, bw, bh, 6, 0x000000, 120);
            s.round_rect(bx, by, bw, bh, 6, 0xF0BC38);
            for (int y = 0; y < 11; ++y)  // the play triangle
                for (int x = 0; x <= std::min(y, 10 - y); ++x)
                    s.blend(bx + 10 + x, by + 6 + y, 0x1E1608, 255);
            s.text(bx + 22, by + 4, *badge_, "PLAY", 0x1E1608, bw);
        }
        const int ty = py + kShotH + 6;
        if (name_) {
            const uint32_t colour = !g.built() ? 0x8A8A94 : lit ? 0xFFD060 : 0xF2F2F6;
            s.shadowed(px + 4, ty, *name_, g.name, colour, kShotW - 8);
        }
        if (body_) {
            // The line in up to two rows, broken at a space.
            std::string first = g.line, second;
            const int room = kShotW - 8;
            if (body_->text_width(first) > room) {
                size_t cut = first.size();
                while (cut > 0 && (first[cut - 1] != ' ' ||
                                   body_->text_width(first.substr(0, cut - 1)) > room))
                    --cut;
                if (cut > 0) {
                    second = first.substr(cut);
                    first.resize(cut - 1);
                }
            }
            const uint32_t colour = lit ? 0xD8D0BC : 0xA4A4B4;
            s.text(px + 4, ty + 25, *body_, first, colour, room);
            s.text(px + 4, ty + 41, *body_, second, colour, room);
        }
    }
    if (status && *status && body_)
        s.text(kGap, kScreenH - 18, *body_, status, 0xE8B030, kScreenW - 2 * kGap);
    return s.px;
}

}  // namespace launcher
