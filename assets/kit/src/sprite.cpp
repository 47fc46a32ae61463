// Sprite post-processing (shading, outlines, shadows, tints), transforms, blits and sheets.
#include <algorithm>
#include <cmath>

#include "kit/draw.h"
#include "kit/io.h"

namespace kit {

namespace {
inline bool solid(const Image& img, int x, int y) {
    return img.contains(x, y) && img.at(x, y).a >= 128;
}
inline uint8_t clamp8i(int v) {
    return uint8_t(std::clamp(v, 0, 255));
}
}  // namespace

void shade_volume(Image& img, float lx, float ly, float strength) {
    const float len = std::sqrt(lx * lx + ly * ly);
    if (len <= 0 || img.empty()) return;
    lx /= len, ly /= len;
    const Image src = img;
    constexpr int kDepth = 3;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            if (!solid(src, x, y)) continue;
            float amount = 0;
            for (int k = 1; k <= kDepth; ++k) {
                const float w = 1.0f - float(k - 1) / kDepth;
                if (!solid(src, x + int(std::lround(lx * k)), y + int(std::lround(ly * k)))) {
                    amount = strength * w;
                    break;
                }
                if (!solid(src, x - int(std::lround(lx * k)), y - int(std::lround(ly * k)))) {
                    amount = -strength * w;
                    break;
                }
            }
            if (amount != 0) img.at(x, y) = shade(src.at(x, y), amount);
        }
}

void shaded_ball(Image& img, float cx, float cy, float r, Rgba base, float lx, float ly) {
    if (r <= 0) return;
    float lz = 0.75f;
    const float ll = std::sqrt(lx * lx + ly * ly + lz * lz);
    lx /= ll, ly /= ll, lz /= ll;
    for (int y = std::max(0, int(cy - r - 1)); y < std::min(img.height, int(cy + r + 2)); ++y)
        for (int x = std::max(0, int(cx - r - 1)); x < std::min(img.width, int(cx + r + 2)); ++x) {
            const float dx = (x + 0.5f - cx) / r, dy = (y + 0.5f - cy) / r;
            const float d2 = dx * dx + dy * dy;
            const float cover = std::clamp(0.5f - (std::sqrt(d2) - 1.0f) * r, 0.0f, 1.0f);
            if (cover <= 0) continue;
            const float nz = std::sqrt(std::max(0.0f, 1 - d2));
            const float lambert = std::max(0.0f, dx * lx + dy * ly + nz * lz);
            float spec = std::pow(std::max(0.0f, 2 * lambert * nz - lz), 12.0f);
            Rgba c = shade(base, std::clamp((lambert - 0.6f) * 1.3f, -0.75f, 0.5f));
            c = mix(c, Rgba(255, 255, 240), spec * 0.6f);
            c.a = uint8_t(base.a * cover);
            img.blend(x, y, c);
        }
}

void outline(Image& img, Rgba c, bool corners) {
    const Image src = img;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            if (solid(src, x, y)) continue;
            bool edge = solid(src, x - 1, y) || solid(src, x + 1, y) || solid(src, x, y - 1) ||
                        solid(src, x, y + 1);
            if (!edge && corners)
                edge = solid(src, x - 1, y - 1) || solid(src, x + 1, y - 1) ||
                       solid(src, x - 1, y + 1) || solid(src, x + 1, y + 1);
            if (edge) img.at(x, y) = blend_over(c, src.at(x, y));
        }
}

void outline_aa(Image& img, Rgba c, float width) {
    if (width <= 0) return;
    const Image src = img;
    const int r = int(std::ceil(width)) + 1;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            if (src.at(x, y).a == 255) continue;
            float best = 1e9f;
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx) {
                    const int sx = x + dx, sy = y + dy;
                    if (!src.contains(sx, sy) || src.at(sx, sy).a < 128) continue;
                    best = std::min(best, std::sqrt(float(dx * dx + dy * dy)));
                }
            const float cover = std::clamp(width - best + 1.0f, 0.0f, 1.0f);
            if (cover <= 0) continue;
            img.at(x, y) = blend_over(c.with_alpha(uint8_t(c.a * cover)), src.at(x, y));
        }
}

void drop_shadow(Image& img, int dx, int dy, Rgba c) {
    const Image src = img;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const Rgba s = src.get(x - dx, y - dy);
            Rgba sh = c.with_alpha(uint8_t(c.a * s.a / 255));
            img.at(x, y) = blend_over(sh, src.at(x, y));
        }
}

void tint(Image& img, Rgba c, float amount) {
    for (Rgba& p : img.pixels) {
        const uint8_t a = p.a;
        p = mix(p, c, amount);
        p.a = a;
    }
}

void multiply(Image& img, Rgba c) {
    for (Rgba& p : img.pixels)
        p = {uint8_t(p.r * c.r / 255), uint8_t(p.g * c.g / 255), uint8_t(p.b * c.b / 255),
             uint8_t(p.a * c.a / 255)};
}

void replace_color(Image& img, Rgba from, Rgba to) {
    for (Rgba& p : img.pixels)
        if (p == from) p = to;
}

void set_alpha_from(Image& img, const Image& mask) {
    if (mask.width != img.width || mask.height != img.height)
        throw Error("set_alpha_from: size mismatch");
    for (size_t i = 0; i < img.pixels.size(); ++i) {
        const Rgba m = mask.pixels[i];
        img.pixels[i].a = uint8_t((m.r * 77 + m.g * 150 + m.b * 29) >> 8);
    }
}

void premultiply_black(Image& img) {
    for (Rgba& p : img.pixels)
        if (!p.a) p = kTransparent;
}

Image mirror_x(const Image& img) {
    Image out(img.width, img.height);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) out.at(img.width - 1 - x, y) = img.at(x, y);
    return out;
}

Image mirror_y(const Image& img) {
    Image out(img.width, img.height);
    for (int y = 0; y < img.height; ++y)
        std::copy_n(&img.at(0, y), img.width, &out.at(0, img.height - 1 - y));
    return out;
}

Image rotate(const Image& img, float radians) {
    Image out(img.width, img.height);
    const float c = std::cos(radians), s = std::sin(radians);
    const float cx = img.width / 2.0f, cy = img.height / 2.0f;
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            const float sx = c * dx + s * dy + cx, sy = -s * dx + c * dy + cy;
            out.at(x, y) = img.get(int(std::floor(sx)), int(std::floor(sy)));
        }
    return out;
}

Image scale_nearest(const Image& img, int w, int h) {
    Image out(w, h);
    if (img.empty()) return out;
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            out.at(x, y) =
                img.at(int(int64_t(x) * img.width / w), int(int64_t(y) * img.height / h));
    return out;
}

Image scale_smooth(const Image& img, int w, int h) {
    Image out(w, h);
    if (img.empty() || out.empty()) return out;
    const float sx = float(img.width) / w, sy = float(img.height) / h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Area average over the source footprint (at least one bilinear-ish tap).
            const float fx0 = x * sx, fy0 = y * sy;
            const float fx1 = std::max(fx0 + sx, fx0 + 1.0f), fy1 = std::max(fy0 + sy, fy0 + 1.0f);
            float r = 0, g = 0, b = 0, a = 0, wsum = 0;
            for (int yy = int(fy0); yy < int(std::ceil(fy1)) && yy < img.height; ++yy)
                for (int xx = int(fx0); xx < int(std::ceil(fx1)) && xx < img.width; ++xx) {
                    const float wx = std::min(fx1, float(xx + 1)) - std::max(fx0, float(xx));
                    const float wy = std::min(fy1, float(yy + 1)) - std::max(fy0, float(yy));
                    const float wt = std::max(0.0f, wx) * std::max(0.0f, wy);
                    const Rgba p = img.at(xx, yy);
                    const float pa = p.a / 255.0f * wt;
                    r += p.r * pa, g += p.g * pa, b += p.b * pa, a += pa, wsum += wt;
                }
            if (a > 0)
                out.at(x, y) = {clamp8i(int(r / a + 0.5f)), clamp8i(int(g / a + 0.5f)),
                                clamp8i(int(b / a + 0.5f)), clamp8i(int(a / wsum * 255 + 0.5f))};
        }
    return out;
}

Box opaque_bounds(const Image& img) {
    int x0 = img.width, y0 = img.height, x1 = -1, y1 = -1;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (img.at(x, y).a)
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x),
                y1 = std::max(y1, y);
    if (x1 < 0) return {};
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

void blit_rect(Image& dst, const Image& src, int sx, int sy, int sw, int sh, int x, int y,
               const BlitOptions& o) {
    const bool plain_tint = o.tint == kWhite && o.opacity >= 1.0f;
    for (int yy = 0; yy < sh; ++yy) {
        const int dy = y + yy;
        if (dy < 0 || dy >= dst.height) continue;
        const int syy = sy + (o.flip_y ? sh - 1 - yy : yy);
        for (int xx = 0; xx < sw; ++xx) {
            const int dx = x + xx;
            if (dx < 0 || dx >= dst.width) continue;
            const int sxx = sx + (o.flip_x ? sw - 1 - xx : xx);
            if (!src.contains(sxx, syy)) continue;
            Rgba p = src.at(sxx, syy);
            if (!plain_tint)
                p = {uint8_t(p.r * o.tint.r / 255), uint8_t(p.g * o.tint.g / 255),
                     uint8_t(p.b * o.tint.b / 255),
                     uint8_t(std::clamp(p.a * o.tint.a / 255.0f * o.opacity, 0.0f, 255.0f))};
            dst.at(dx, dy) = o.blend ? blend_over(dst.at(dx, dy), p) : p;
        }
    }
}

void blit(Image& dst, const Image& src, int x, int y, const BlitOptions& o) {
    blit_rect(dst, src, 0, 0, src.width, src.height, x, y, o);
}

Image make_sheet(const std::vector<Image>& cels, SheetLayout layout, int columns, int gap) {
    if (cels.empty()) return {};
    int cw = 0, ch = 0;
    for (const Image& c : cels) cw = std::max(cw, c.width), ch = std::max(ch, c.height);
    const int n = int(cels.size());
    int cols = layout == SheetLayout::Row ? n : layout == SheetLayout::Column ? 1 : columns;
    if (cols <= 0) cols = int(std::ceil(std::sqrt(double(n))));
    const int rows = (n + cols - 1) / cols;
    Image sheet(cols * cw + (cols - 1) * gap, rows * ch + (rows - 1) * gap);
    for (int i = 0; i < n; ++i) {
        const Image& c = cels[size_t(i)];
        const int x = (i % cols) * (cw + gap) + (cw - c.width) / 2,
                  y = (i / cols) * (ch + gap) + (ch - c.height);
        blit(sheet, c, x, y, BlitOptions{.blend = false});
    }
    return sheet;
}

std::vector<Image> split_sheet(const Image& sheet, int cw, int ch) {
    std::vector<Image> out;
    if (cw <= 0 || ch <= 0) return out;
    for (int y = 0; y + ch <= sheet.height; y += ch)
        for (int x = 0; x + cw <= sheet.width; x += cw) out.push_back(sheet.crop(x, y, cw, ch));
    return out;
}

// ---- tiny 3x5 font ----------------------------------------------------------------------
namespace {
struct TinyGlyph {
    char c;
    const char* bits;  // 15 chars, rows of 3
};
constexpr TinyGlyph kTiny[] = {
    {'A', "010101111101101"}, {'B', "110101110101110"},  {'C', "011100100100011"},
    {'D', "110101101101110"}, {'E', "111100110100111"},  {'F', "111100110100100"},
    {'G', "011100101101011"}, {'H', "101101111101101"},  {'I', "111010010010111"},
    {'J', "001001001101010"}, {'K', "101101110101101"},  {'L', "100100100100111"},
    {'M', "101111111101101"}, {'N', "110101101101101"},  {'O', "010101101101010"},
    {'P', "110101110100100"}, {'Q', "010101101110011"},  {'R', "110101110101101"},
    {'S', "011100010001110"}, {'T', "111010010010010"},  {'U', "101101101101111"},
    {'V', "101101101101010"}, {'W', "101101111111101"},  {'X', "101101010101101"},
    {'Y', "101101010010010"}, {'Z', "111001010100111"},  {'0', "111101101101111"},
    {'1', "010110010010111"}, {'2', "110001010100111"},  {'3', "110001010001110"},
    {'4', "101101111001001"}, {'5', "111100110001110"},  {'6', "011100111101111"},
    {'7', "111001010010010"}, {'8', "111101111101111"},  {'9', "111101111001110"},
    {'.', "000000000000010"}, {',', "000000000010100"},  {':', "000010000010000"},
    {'-', "000000111000000"}, {'_', "000000000000111"},  {'/', "001001010100100"},
    {'(', "010100100100010"}, {')', "010001001001010"},  {'!', "010010010000010"},
    {'?', "110001010000010"}, {'\'', "010010000000000"}, {'+', "000010111010000"},
    {'=', "000111000111000"}, {'#', "101111101111101"},  {'*', "101010101000000"},
};
const char* tiny_bits(char c) {
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    for (const TinyGlyph& g : kTiny)
        if (g.c == c) return g.bits;
    return nullptr;
}
}  // namespace

int tiny_text_width(std::string_view text, int scale) {
    return text.empty() ? 0 : int(text.size()) * 4 * scale - scale;
}

void draw_tiny_text(Image& img, int x, int y, std::string_view text, Rgba c, int scale) {
    for (size_t i = 0; i < text.size(); ++i) {
        const char* bits = tiny_bits(text[i]);
        if (!bits) continue;
        for (int r = 0; r < 5; ++r)
            for (int k = 0; k < 3; ++k)
                if (bits[r * 3 + k] == '1')
                    fill_rect(img, x + (int(i) * 4 + k) * scale, y + r * scale, scale, scale, c);
    }
}

Image contact_sheet(const std::vector<std::pair<std::string, Image>>& items, int columns, int scale,
                    Rgba bg) {
    if (items.empty()) return Image(1, 1, bg);
    columns = std::max(columns, 1);
    scale = std::max(scale, 1);
    int tw = 0, th = 0;
    for (const auto& [name, img] : items) {
        tw = std::max({tw, img.width * scale, tiny_text_width(name, 1)});
        th = std::max(th, img.height * scale);
    }
    const int pad = 6, cap = 8;
    const int cellw = tw + 2 * pad, cellh = th + 2 * pad + cap;
    const int rows = (int(items.size()) + columns - 1) / columns;
    Image sheet(columns * cellw, rows * cellh, bg);
    for (size_t i = 0; i < items.size(); ++i) {
        const auto& [name, img] = items[i];
        const int cx = int(i % size_t(columns)) * cellw + pad,
                  cy = int(i / size_t(columns)) * cellh + pad;
        const int w = img.width * scale, h = img.height * scale;
        const int ox = cx + (tw - w) / 2, oy = cy + (th - h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const bool dark = ((x / 4) + (y / 4)) & 1;
                sheet.at(ox + x, oy + y) = dark ? Rgba(58, 58, 68) : Rgba(74, 74, 86);
            }
        blit(sheet, scale_nearest(img, w, h), ox, oy);
        draw_tiny_text(sheet, cx + (tw - tiny_text_width(name, 1)) / 2, cy + th + 2, name,
                       Rgba(220, 220, 200));
    }
    return sheet;
}

}  // namespace kit
