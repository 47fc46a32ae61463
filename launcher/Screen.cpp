// Drawing the launcher in software: scaled screenshots, FreeType text, the lit choice.
#include "Screen.h"

#include <algorithm>

#include "host/automation.h"
#include "host/fonts.h"

namespace launcher {
namespace {

constexpr int kTileW = 248, kTileH = 256, kGap = 13, kTop = 52;
constexpr int kShotW = 236, kShotH = 177;
constexpr uint32_t kBackground = 0xFF16161Cu, kTile = 0xFF262630u, kLit = 0xFFE8B030u;

// Box-filtered shrink (or nearest growth) of an ARGB picture to w x h.
std::vector<uint32_t> scale_to(const std::vector<uint32_t>& src, int sw, int sh, int w, int h) {
    std::vector<uint32_t> out(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int x0 = x * sw / w, x1 = std::max(x0 + 1, (x + 1) * sw / w);
            const int y0 = y * sh / h, y1 = std::max(y0 + 1, (y + 1) * sh / h);
            uint32_t r = 0, g = 0, b = 0, n = 0;
            for (int yy = y0; yy < y1; ++yy)
                for (int xx = x0; xx < x1; ++xx) {
                    const uint32_t p = src[size_t(yy) * size_t(sw) + size_t(xx)];
                    r += (p >> 16) & 0xFF, g += (p >> 8) & 0xFF, b += p & 0xFF, ++n;
                }
            out[size_t(y) * size_t(w) + size_t(x)] =
                0xFF000000u | (r / n) << 16 | (g / n) << 8 | (b / n);
        }
    return out;
}

uint32_t blend(uint32_t dst, uint32_t rgb, int a) {
    auto ch = [&](int s) {
        const uint32_t d = (dst >> s) & 0xFF, c = (rgb >> s) & 0xFF;
        return ((c * uint32_t(a) + d * uint32_t(255 - a) + 127) / 255) << s;
    };
    return 0xFF000000u | ch(16) | ch(8) | ch(0);
}

}  // namespace

Rect tile_rect(int i) {
    return {kGap + (i % kColumns) * (kTileW + kGap), kTop + (i / kColumns) * (kTileH + kGap),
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

Screen::Screen(std::vector<Game> games)
    : games_(std::move(games)), px_(size_t(kScreenW) * kScreenH) {
    title_ = host::FontFace::open_family("Arial", 22, true);
    body_ = host::FontFace::open_family("Arial", 14);
    for (const Game& g : games_) {
        std::vector<uint32_t> argb;
        int w = 0, h = 0;
        if (!g.screenshot.empty() && host::read_png(g.screenshot.string(), argb, w, h) && w > 0 &&
            h > 0)
            shots_.push_back(scale_to(argb, w, h, kShotW, kShotH));
        else
            shots_.emplace_back();
    }
}

Screen::~Screen() = default;

void Screen::fill(int x, int y, int w, int h, uint32_t argb) {
    for (int yy = std::max(0, y); yy < std::min(kScreenH, y + h); ++yy)
        for (int xx = std::max(0, x); xx < std::min(kScreenW, x + w); ++xx)
            px_[size_t(yy) * kScreenW + size_t(xx)] = argb;
}

void Screen::text(int x, int y, const host::FontFace& f, const std::string& utf8, uint32_t rgb,
                  int max_w) {
    int pen = x;
    const int baseline = y + f.ascent();
    char32_t prev = 0;
    for (char32_t cp : host::utf8_decode(utf8)) {
        if (prev) pen += f.kerning(prev, cp);
        prev = cp;
        const host::Glyph g = f.render(cp);
        if (pen + g.advance > x + max_w) break;
        for (int gy = 0; gy < g.height; ++gy)
            for (int gx = 0; gx < g.width; ++gx) {
                const int a = g.coverage[size_t(gy) * size_t(g.width) + size_t(gx)];
                const int px = pen + g.left + gx, py = baseline - g.top + gy;
                if (a == 0 || px < 0 || py < 0 || px >= kScreenW || py >= kScreenH) continue;
                uint32_t& d = px_[size_t(py) * kScreenW + size_t(px)];
                d = blend(d, rgb, a);
            }
        pen += g.advance;
    }
}

const std::vector<uint32_t>& Screen::draw(int chosen, const char* status) {
    std::fill(px_.begin(), px_.end(), kBackground);
    if (title_) text(kGap, 14, *title_, "Arcade Quintet", 0xF0F0F0, kScreenW);
    for (size_t i = 0; i < games_.size(); ++i) {
        const Game& g = games_[i];
        const Rect r = tile_rect(int(i));
        if (int(i) == chosen) fill(r.x - 3, r.y - 3, r.w + 6, r.h + 6, kLit);
        fill(r.x, r.y, r.w, r.h, kTile);
        const int sx = r.x + 6, sy = r.y + 6;
        if (!shots_[i].empty()) {
            for (int y = 0; y < kShotH; ++y)
                std::copy_n(&shots_[i][size_t(y) * kShotW], kShotW,
                            &px_[size_t(sy + y) * kScreenW + size_t(sx)]);
        } else {
            fill(sx, sy, kShotW, kShotH, 0xFF101014u);
        }
        if (!g.built()) {
            // Greyed, with the reason over the picture.
            for (int y = sy; y < sy + kShotH; ++y)
                for (int x = sx; x < sx + kShotW; ++x) {
                    uint32_t& p = px_[size_t(y) * kScreenW + size_t(x)];
                    p = blend(p, 0x101014, 170);
                }
            if (body_)
                text(sx + 70, sy + kShotH / 2 - 8, *body_, "not built yet", 0xC0C0C0, kShotW);
        }
        if (title_)
            text(sx, sy + kShotH + 8, *title_, g.name, g.built() ? 0xFFFFFF : 0x909090, kShotW);
        if (body_) {
            // The line in up to two rows, broken at a space.
            std::string first = g.line, second;
            if (body_->text_width(first) > kShotW) {
                size_t cut = first.size();
                while (cut > 0 && (first[cut - 1] != ' ' ||
                                   body_->text_width(first.substr(0, cut - 1)) > kShotW))
                    --cut;
                if (cut > 0) {
                    second = first.substr(cut);
                    first.resize(cut - 1);
                }
            }
            text(sx, sy + kShotH + 35, *body_, first, 0xB8B8C0, kShotW);
            text(sx, sy + kShotH + 52, *body_, second, 0xB8B8C0, kShotW);
        }
    }
    // The free sixth place holds the keys.
    const Rect help = tile_rect(int(games_.size()));
    if (body_ && help.y + help.h <= kScreenH) {
        const char* lines[] = {"Arrow keys, mouse or gamepad:",    "choose a game.",     "",
                               "Enter, a click or A: play it.",    "Esc or Back: quit.", "",
                               "Each game: --help lists its keys."};
        int y = help.y + 20;
        for (const char* l : lines) {
            text(help.x + 12, y, *body_, l, 0xA0A0A8, help.w - 24);
            y += 22;
        }
    }
    if (status && *status && body_)
        text(kGap, kScreenH - 24, *body_, status, 0xE8B030, kScreenW - 2 * kGap);
    return px_;
}

}  // namespace launcher
