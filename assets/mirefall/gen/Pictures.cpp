// Statue marble, the glowing soul, the title picture, the clock and score icons, the digits.
#include <cmath>

#include "Gen.h"
#include "host/fonts.h"

namespace mirefall_gen {
namespace {

using kit::Image;
using kit::Rgba;

constexpr float kPi = 3.14159265f;

uint8_t Clip(float v) {
    return uint8_t(std::fmin(std::fmax(v, 0.0f), 255.0f));
}

// Adds light of colour c around (cx, cy): intensity falls off as a Gaussian of radius r.
void Glow(Image& img, float cx, float cy, float r, Rgba c, float intensity) {
    const int x0 = std::max(0, int(cx - 3 * r)), x1 = std::min(img.width - 1, int(cx + 3 * r));
    const int y0 = std::max(0, int(cy - 3 * r)), y1 = std::min(img.height - 1, int(cy + 3 * r));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const float d2 = ((x - cx) * (x - cx) + (y - cy) * (y - cy)) / (r * r);
            const float k = intensity * std::exp(-d2);
            Rgba& p = img.at(x, y);
            p = {Clip(p.r + c.r * k), Clip(p.g + c.g * k), Clip(p.b + c.b * k), p.a};
        }
}

// A full moon as a lit sphere: darker toward the limb, grey seas, craters with a shadowed
// and a sunlit rim, the light coming a little from the upper left.
void Moon(Image& img, float cx, float cy, float r) {
    struct Crater {
        float x, y, r;
    };
    const Crater craters[] = {{-0.42f, 0.48f, 0.13f}, {0.18f, -0.55f, 0.09f}, {0.5f, 0.2f, 0.07f},
                              {-0.1f, 0.1f, 0.06f},   {0.3f, 0.62f, 0.05f},   {-0.6f, -0.2f, 0.06f},
                              {0.05f, -0.2f, 0.04f}};
    const int x0 = int(cx - r - 2), x1 = int(cx + r + 2), y0 = int(cy - r - 2),
              y1 = int(cy + r + 2);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const float u = (x + 0.5f - cx) / r, v = (y + 0.5f - cy) / r;
            const float d = std::sqrt(u * u + v * v);
            const float cover = Clamp01((1.0f - d) * r + 0.5f);  // antialiased edge
            if (cover <= 0) continue;
            const float nz = std::sqrt(std::fmax(0.0f, 1 - u * u - v * v));
            // Lambert light from the upper left and the front, soft at the limb.
            const float lit = 0.55f + 0.45f * Clamp01(-0.35f * u - 0.3f * v + 0.88f * nz);
            const float sea = kit::fbm(u * 2.2f + 3, v * 2.2f + 3, 131, 4, 0);
            float tone = 1.0f - 0.28f * Clamp01((sea - 0.45f) * 3.0f);
            tone *= 0.94f + 0.06f * kit::value_noise(u * 40, v * 40, 132, 0);
            for (const Crater& c : craters) {
                const float du = u - c.x, dv = v - c.y, dc = std::sqrt(du * du + dv * dv) / c.r;
                if (dc > 1.25f) continue;
                if (dc < 1.0f) {
                    // The floor: shadow under the rim that faces the light, light on the other.
                    tone *= 0.86f + 0.1f * Clamp01((du + dv) / c.r);
                } else {
                    tone *= 1.0f + 0.18f * Clamp01(-(du + dv) / c.r) * (1.25f - dc) * 4;
                }
            }
            const Rgba face = kit::scale_rgb(Rgba::hex(0xf2eedc), lit * tone);
            img.at(x, y) = Lerp(img.at(x, y), face, cover);
        }
}

// Weathered grey stone for the statue: mottled limestone with fine grit and pits, darker
// streaks where rain has run down it, lichen in patches; granite for the plinth rows.
Image Marble() {
    return Paint(256, 256, [](int x, int y) {
        const float n = kit::fbm(x / 48.0f, y / 48.0f, 101, 5, 256 / 48);
        const float grit = kit::value_noise(x / 1.5f, y / 1.5f, 102, 0);
        if (y >= 200) {  // the plinth rows: speckled grey granite
            const float g = kit::value_noise(x / 2.0f, y / 2.0f, 103, 128);
            return Lerp(Rgba::hex(0x505058), Rgba::hex(0x9a9aa4), 0.3f + 0.5f * n + 0.3f * g);
        }
        Rgba c = Lerp(Rgba::hex(0x9a968c), Rgba::hex(0xd8d4c8), 0.25f + 0.7f * n);
        // Rain streaks: narrow across (u), long down the figure (v).
        const float streak = kit::fbm(x / 5.0f, y / 70.0f, 104, 3, 0);
        if (streak > 0.55f) c = Lerp(c, Rgba::hex(0x5e5a54), (streak - 0.55f) * 1.6f);
        const float lichen = kit::fbm(x / 14.0f, y / 14.0f, 105, 4, 0);
        if (lichen > 0.68f) c = Lerp(c, Rgba::hex(0x8a9a5a), (lichen - 0.68f) * 2.5f);
        if (grit < 0.12f) c = kit::scale_rgb(c, 0.75f);  // pits
        return kit::scale_rgb(c, 0.92f + 0.16f * grit);
    });
}

Image Soul() {
    Image img = Paint(64, 64, [](int x, int y) {
        const float d = std::hypot(x - 31.5f, y - 31.5f) / 32.0f;
        const float a = std::atan2(y - 31.5f, x - 31.5f);
        const float swirl = 0.5f + 0.5f * std::sin(a * 3 + d * 9);
        const Rgba edge = Rgba::hex(0x081040), mid = Rgba::hex(0x2a8cff),
                   core = Rgba::hex(0xe8ffff);
        Rgba c = d < 0.45f ? Lerp(core, mid, d / 0.45f) : Lerp(mid, edge, (d - 0.45f) / 0.55f);
        return Lerp(c, Rgba::hex(0x9ff6ff), swirl * 0.25f * (1 - std::fmin(d, 1.0f)));
    });
    kit::Rng rng(111);
    for (int i = 0; i < 14; ++i)
        Glow(img, float(rng.range(8, 56)), float(rng.range(8, 56)), 1.6f, Rgba::hex(0xffffff),
             0.7f);
    return img;
}

Image Title() {
    Image img(1024, 768);
    // Night sky over the mire.
    for (int y = 0; y < 768; ++y) {
        const float t = std::fmin(y / 520.0f, 1.0f);
        const Rgba sky = Lerp(Rgba::hex(0x05061a), Rgba::hex(0x3a1f52), t * t);
        kit::hline(img, 0, 1023, y, sky);
    }
    kit::Rng rng(121);
    for (int i = 0; i < 420; ++i) {
        const int x = rng.range(0, 1023), y = rng.range(0, 500);
        const uint8_t b = uint8_t(rng.range(90, 255));
        img.set(x, y, Rgba(b, b, uint8_t(std::min(255, b + 20)), 255));
    }
    // The moon.
    Glow(img, 900, 330, 90, Rgba::hex(0x4a5080), 0.6f);
    Moon(img, 900, 330, 50);
    // Far hills and the mire with fog.
    for (int x = 0; x < 1024; ++x) {
        const float h = 480 - 40 * kit::fbm(x / 160.0f, 0.5f, 123, 4, 0);
        kit::vline(img, x, int(h), 767, Rgba::hex(0x140e24));
    }
    for (int y = 500; y < 768; ++y)
        for (int x = 0; x < 1024; ++x) {
            const float n = kit::fbm(x / 90.0f, y / 30.0f, 125, 4, 0);
            const Rgba mud = Lerp(Rgba::hex(0x0a140e), Rgba::hex(0x1e3424), n);
            const float fog = std::exp(-std::pow((y - 520.0f) / 70.0f, 2.0f)) * (0.4f + 0.6f * n);
            img.at(x, y) = Lerp(mud, Rgba::hex(0x6a6a90), fog * 0.7f);
        }
    DrawGraves(img);
    // The moon on the right throws the statue's shadow to the left across the mire.
    for (int y = 620; y < 680; ++y)
        for (int x = 20; x < 300; ++x) {
            const float u = (x - 150.0f) / 130.0f, v = (y - 648.0f) / 16.0f;
            const float k = std::exp(-(u * u + v * v) * 2.0f) * 0.55f;
            Rgba& p = img.at(x, y);
            p = {Clip(p.r * (1 - k)), Clip(p.g * (1 - k)), Clip(p.b * (1 - k)), p.a};
        }
    DrawStatueFigure(img, Marble(), 210, 646, 350);
    // Souls floating over the mire.
    const float souls[][3] = {{120, 420, 14}, {360, 360, 18}, {520, 470, 12}, {640, 380, 16},
                              {300, 560, 10}, {960, 560, 10}, {700, 520, 9},  {990, 200, 8}};
    for (const auto& s : souls) {
        Glow(img, s[0], s[1], s[2] * 2.5f, Rgba::hex(0x2060ff), 0.8f);
        Glow(img, s[0], s[1], s[2], Rgba::hex(0x80f0ff), 1.2f);
        Glow(img, s[0], s[1], s[2] * 0.35f, Rgba::hex(0xffffff), 1.5f);
    }
    // The game's name.
    kit::FontStyle title;
    title.family = "DejaVu Serif";
    title.pixel_size = 132;
    title.bold = true;
    title.top = Rgba::hex(0xfff4b0);
    title.bottom = Rgba::hex(0xd86a10);
    title.outline = 4;
    title.outline_color = Rgba::hex(0x2a0c04);
    title.shadow_dx = 6;
    title.shadow_dy = 6;
    title.shadow_color = Rgba(0, 0, 0, 190);
    const kit::FontImage big = kit::render_font(title);
    const std::string name = "MIREFALL";
    const int w = big.text_width(name);
    Glow(img, 512, 120, 240, Rgba::hex(0x402060), 0.5f);
    kit::draw_text(img, big, (1024 - w) / 2, 40, name);
    kit::FontStyle sub;
    sub.family = "DejaVu Serif";
    sub.pixel_size = 34;
    sub.bold = true;
    sub.charset = kit::Charset::Cp1251;
    sub.top = Rgba::hex(0xd0ffff);
    sub.bottom = Rgba::hex(0x60c0f0);
    sub.outline = 2;
    sub.outline_color = Rgba::hex(0x081828);
    const kit::FontImage small = kit::render_font(sub);
    const std::string tagline = host::utf8_to_cp1251("Собиратель душ");
    kit::draw_text(img, small, (1024 - small.text_width(tagline)) / 2, 200, tagline);
    return img;
}

Image ClockAndScore() {
    Image img(128, 128, kit::kTransparent);
    // Clock (rows 0..63).
    kit::fill_circle_aa(img, 64, 32, 29, Rgba::hex(0x5a3a08));
    kit::fill_circle_aa(img, 64, 32, 26, Rgba::hex(0xf0c040));
    kit::fill_circle_aa(img, 64, 32, 22, Rgba::hex(0xfff8e4));
    for (int i = 0; i < 12; ++i) {
        const float a = i * kPi / 6;
        const float r0 = i % 3 ? 18.0f : 15.0f;
        kit::line_aa(img, 64 + r0 * std::cos(a), 32 + r0 * std::sin(a), 64 + 21 * std::cos(a),
                     32 + 21 * std::sin(a), i % 3 ? 1.2f : 2.2f, Rgba::hex(0x3a2a10));
    }
    kit::line_aa(img, 64, 32, 64, 16, 2.5f, Rgba::hex(0x202020));
    kit::line_aa(img, 64, 32, 76, 36, 2.0f, Rgba::hex(0x202020));
    kit::fill_circle_aa(img, 64, 32, 2.5f, Rgba::hex(0xc02020));
    kit::fill_rect(img, 60, 0, 8, 3, Rgba::hex(0x5a3a08));
    // Score: a glowing soul (rows 66..127).
    for (int y = 66; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            const float d = std::hypot(x - 64.0f, y - 97.0f);
            const float core = std::fmax(0.0f, 1.0f - d / 22.0f);
            const float halo = std::exp(-std::pow(d / 26.0f, 2.0f));
            const float a = std::fmin(1.0f, core * 1.4f + halo * 0.7f);
            if (a <= 0.01f) continue;
            const Rgba c = Lerp(Rgba::hex(0x2a70ff), Rgba::hex(0xf0ffff), core);
            img.at(x, y) = c.with_alpha(Clip(a * 255));
        }
    return img;
}

std::vector<Image> Digits() {
    kit::FontStyle st;
    st.family = "DejaVu Sans";
    st.pixel_size = 54;
    st.bold = true;
    st.top = Rgba::hex(0xfffad0);
    st.bottom = Rgba::hex(0xf08a18);
    st.outline = 3;
    st.outline_color = Rgba::hex(0x301404);
    st.shadow_dx = 2;
    st.shadow_dy = 2;
    st.shadow_color = Rgba(0, 0, 0, 170);
    const std::vector<uint8_t> codes = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', ':'};
    const kit::FontImage f = kit::render_font(st, codes);
    std::vector<Image> out;
    for (uint8_t c : codes) {
        const kit::GlyphMetrics* g = f.find(c);
        Image cel(64, 64, kit::kTransparent);
        if (g) {
            const Image glyph = f.combined.crop(g->x, g->y, g->width, g->height);
            const kit::Box b = kit::opaque_bounds(glyph);
            kit::blit_rect(cel, glyph, b.x, b.y, b.w, b.h, (64 - b.w) / 2, (64 - b.h) / 2);
        }
        out.push_back(cel);
    }
    return out;
}

}  // namespace

void WritePictures(const std::string& gfx) {
    kit::write_file(gfx + "/Statua.jpg", kit::encode_jpeg(Marble(), 92));
    kit::write_file(gfx + "/soul.jpg", kit::encode_jpeg(Soul(), 92));
    kit::write_file(gfx + "/Titul.jpg", kit::encode_jpeg(Title(), 90));
    kit::TgaOptions tga;
    tga.bits = 32;
    tga.top_origin = true;
    kit::write_file(gfx + "/time.tga", kit::encode_tga(ClockAndScore(), tga));
    const std::vector<Image> digits = Digits();
    for (size_t i = 0; i < digits.size(); ++i)
        kit::write_file(gfx + "/num" + std::to_string(i) + ".tga", kit::encode_tga(digits[i], tga));
}

}  // namespace mirefall_gen
