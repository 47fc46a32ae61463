// The title's name as a picture: each letter of a bold face swollen into a round body with a
// dark line and a cream rim (a sticker that stands out on the black title screen), a glossy
// top and a soft shadow, in turn carrot, leaf, sky, sun and berry colours, dancing up and down
// along the line.
#include "TitleArt.h"

#include <kit/draw.h>
#include <kit/font.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "BoArt.h"

namespace sprintal_art {
namespace {

// Pixels the letters swell by and their rim: little, so the counters of "e" and "o" stay open.
constexpr int kBody = 1, kRim = 2;

// Coverage (0..1) grown by a round brush of radius r.
std::vector<float> Grow(const std::vector<float>& m, int w, int h, int r) {
    std::vector<float> out(m.size(), 0.0f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float best = 0;
            for (int dy = -r - 1; dy <= r + 1; ++dy)
                for (int dx = -r - 1; dx <= r + 1; ++dx) {
                    const int sx = x + dx, sy = y + dy;
                    if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
                    // A soft edge one pixel wide keeps the swollen outline smooth.
                    const float reach =
                        std::clamp(float(r) + 0.5f - std::hypot(float(dx), float(dy)), 0.0f, 1.0f);
                    best = std::max(best, m[size_t(sy * w + sx)] * reach);
                }
            out[size_t(y * w + x)] = best;
        }
    return out;
}

kit::Rgba Over(kit::Rgba under, kit::Rgba c, float a) {
    a = std::clamp(a, 0.0f, 1.0f);
    auto ch = [&](uint8_t u, uint8_t o) { return uint8_t(std::lround(u + (o - u) * a)); };
    return {ch(under.r, c.r), ch(under.g, c.g), ch(under.b, c.b),
            uint8_t(std::max(float(under.a), 255 * a))};
}

}  // namespace

kit::Image TitlePicture() {
    kit::FontStyle st;
    st.family = "DejaVu Sans";
    st.bold = true;
    st.pixel_size = 100;
    st.extra_advance = 7;
    const std::string word = "Scroller";
    const kit::FontImage font =
        kit::render_font(st, std::vector<uint8_t>(word.begin(), word.end()));
    const int pad = kBody + kRim + 8;
    const int w = font.text_width(word) + 2 * pad, h = font.cell_height + 2 * pad + 12;
    kit::Image img(w, h, kit::kTransparent);
    const kit::Rgba colours[] = {kit::Rgba::hex(0xf07818), kit::Rgba::hex(0x4cae2c),
                                 kit::Rgba::hex(0x2e8ee6), kit::Rgba::hex(0xf4c21c),
                                 kit::Rgba::hex(0xe0487a)};
    const kit::Rgba rim = kit::Rgba::hex(0xfff0d8), line = kit::Rgba::hex(0x3a1c0c),
                    shadow = kit::Rgba(0, 0, 0, 255);
    int pen = pad;
    for (size_t i = 0; i < word.size(); ++i) {
        const kit::GlyphMetrics* g = font.find(uint8_t(word[i]));
        if (!g) continue;
        // The letter's own canvas, with room to swell.
        const int m = kBody + kRim + 4, lw = g->width + 2 * m, lh = g->height + 2 * m;
        std::vector<float> cover(size_t(lw * lh), 0.0f);
        for (int y = 0; y < g->height; ++y)
            for (int x = 0; x < g->width; ++x)
                cover[size_t((y + m) * lw + x + m)] = font.fill.at(g->x + x, g->y + y).a / 255.0f;
        const std::vector<float> body = Grow(cover, lw, lh, kBody), inner = Grow(body, lw, lh, 1),
                                 outer = Grow(body, lw, lh, kRim);
        const int bounce = int(std::lround(6 * std::sin(float(i) * 1.1f)));
        const int ox = pen + g->bearing_x - m, oy = pad + 6 + g->bearing_y - m + bounce;
        const kit::Rgba base = colours[i % std::size(colours)];
        // Shadow, rim, line, body; the gloss where the body continues a few pixels above.
        for (int pass = 0; pass < 4; ++pass)
            for (int y = 0; y < lh; ++y)
                for (int x = 0; x < lw; ++x) {
                    const int tx = ox + x + (pass == 0 ? 4 : 0), ty = oy + y + (pass == 0 ? 4 : 0);
                    if (tx < 0 || ty < 0 || tx >= w || ty >= h) continue;
                    const float o = outer[size_t(y * lw + x)], b = body[size_t(y * lw + x)];
                    kit::Rgba& d = img.at(tx, ty);
                    if (pass == 0) d = Over(d, shadow, o * 0.35f);
                    if (pass == 1) d = Over(d, rim, o);
                    if (pass == 2) d = Over(d, line, inner[size_t(y * lw + x)]);
                    if (pass == 3 && b > 0) {
                        const float t = float(y) / float(lh);  // lighter toward the top
                        kit::Rgba c =
                            kit::mix(kit::scale_rgb(base, 1.25f), kit::scale_rgb(base, 0.8f), t);
                        const bool gloss = y >= 6 && body[size_t((y - 6) * lw + x)] < 0.5f &&
                                           b > 0.9f &&
                                           (y < 8 || body[size_t((y - 8) * lw + x)] < 0.5f);
                        if (gloss) c = kit::mix(c, kit::kWhite, 0.55f);
                        d = Over(d, c, b);
                    }
                }
        pen += g->advance;
    }
    return OnWhite(img);
}

}  // namespace sprintal_art
