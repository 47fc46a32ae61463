// Blending rules of software drawing: the worked examples and the division-free forms.
#include <gtest/gtest.h>

#include <algorithm>

#include "graphics/BlendMath.h"
#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"

namespace Vexa {
namespace {

uint32_t Argb(int a, int r, int g, int b) {
    return Color(r, g, b, a).ToARGB();
}

std::unique_ptr<MemoryImage> Solid(int w, int h, uint32_t argb) {
    auto img = std::make_unique<MemoryImage>();
    std::vector<uint32_t> px(size_t(w) * size_t(h), argb);
    img->SetPixels(px.data(), w, h);
    return img;
}

// One source pixel drawn onto one destination pixel through Graphics.
uint32_t DrawOne(uint32_t src, uint32_t dst, const Color* tint, int mode = DRAWMODE_NORMAL) {
    auto s = Solid(1, 1, src);
    auto d = Solid(1, 1, dst);
    Graphics g(d.get());
    if (tint != nullptr) {
        g.SetTintImages(true);
        g.SetColor(*tint);
    }
    g.SetDrawMode(mode);
    g.DrawImage(s.get(), 0, 0);
    return d->GetPixels()[0];
}

TEST(GraphicsBlend, WorkedExamples) {
    // Alpha 128, red 200 over opaque black: (200 * 128) / 256 = 100, alpha 255 (fast path).
    EXPECT_EQ(DrawOne(Argb(128, 200, 0, 0), Argb(255, 0, 0, 0), nullptr), Argb(255, 100, 0, 0));
    // Over a fully transparent pixel: alpha 128 and red (200 * 255 * 255) / 65536 = 198.
    EXPECT_EQ(DrawOne(Argb(128, 200, 0, 0), Argb(0, 0, 0, 0), nullptr), Argb(128, 198, 0, 0));
    // Colourised with (255, 0, 0, 128): opaque white over opaque black gives (127, 0, 0).
    const Color red(255, 0, 0, 128);
    EXPECT_EQ(DrawOne(Argb(255, 255, 255, 255), Argb(255, 0, 0, 0), &red), Argb(255, 127, 0, 0));
    // Additive (200, 200, 200) onto (100, 0, 0) saturates to (255, 200, 200), alpha kept.
    EXPECT_EQ(DrawOne(Argb(255, 200, 200, 200), Argb(255, 100, 0, 0), nullptr, DRAWMODE_ADDITIVE),
              Argb(255, 255, 200, 200));
    EXPECT_EQ(DrawOne(Argb(255, 200, 200, 200), Argb(77, 100, 0, 0), nullptr, DRAWMODE_ADDITIVE),
              Argb(77, 255, 200, 200));
}

TEST(GraphicsBlend, AdditiveWithAlphaAndTint) {
    // A source with partial alpha scales by it: 100 + (200 * 128) / 256 = 200.
    EXPECT_EQ(DrawOne(Argb(128, 200, 0, 0), Argb(255, 100, 0, 0), nullptr, DRAWMODE_ADDITIVE),
              Argb(255, 200, 0, 0));
    // Without partial alpha the alpha is ignored: a transparent pixel still adds its colour.
    EXPECT_EQ(DrawOne(Argb(0, 50, 60, 70), Argb(255, 1, 2, 3), nullptr, DRAWMODE_ADDITIVE),
              Argb(255, 51, 62, 73));
    // Tint (255, 128, 0, 128): k' = (255*128)/255 = 128, (128*128)/255 = 64, 0.
    const Color tint(255, 128, 0, 128);
    EXPECT_EQ(DrawOne(Argb(255, 200, 200, 200), Argb(255, 10, 10, 10), &tint, DRAWMODE_ADDITIVE),
              Argb(255, 10 + (200 * 128) / 256, 10 + (200 * 64) / 256, 10));
}

TEST(GraphicsBlend, DivisionFreeFormsMatchTheFormulas) {
    for (uint32_t x = 0; x <= 65535; ++x) ASSERT_EQ(Blend::Div255(x), x / 255) << x;
    for (uint32_t a = 1; a < 256; ++a)
        for (uint32_t n = 0; n <= 65025; ++n)
            ASSERT_EQ(Blend::DivSmall(n, a), n / a) << n << " / " << a;
}

// The general path written literally, divisions included.
uint32_t GeneralFormula(uint32_t s, uint32_t d, uint32_t kr, uint32_t kg, uint32_t kb,
                        uint32_t ka) {
    const uint32_t sa = s >> 24, da = d >> 24;
    const uint32_t v = (ka * sa) / 255;
    if (v == 0) return d;
    const uint32_t A = da + ((255 - da) * v) / 255;
    const uint32_t w = (v * 255) / A;
    auto ch = [&](int shift, uint32_t k) {
        const uint32_t sc = (s >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
        return (sc * k * w) / 65536 + (dc * (256 - w)) / 256;
    };
    return (A << 24) | (ch(16, kr) << 16) | (ch(8, kg) << 8) | ch(0, kb);
}

TEST(GraphicsBlend, GeneralPathEqualsFormulaForEveryAlphaTriple) {
    uint32_t seed = 12345;
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (uint32_t ka = 0; ka < 256; ++ka)
        for (uint32_t sa = 0; sa < 256; ++sa)
            for (uint32_t da = 0; da < 256; ++da) {
                const uint32_t s = (sa << 24) | (next() & 0xFFFFFF),
                               d = (da << 24) | (next() & 0xFFFFFF);
                const uint32_t k = next();
                const uint32_t kr = k & 0xFF, kg = (k >> 8) & 0xFF, kb = (k >> 16) & 0xFF;
                ASSERT_EQ(Blend::GeneralOver(s, d, kr, kg, kb, ka),
                          GeneralFormula(s, d, kr, kg, kb, ka))
                    << std::hex << s << " " << d << " k " << k << " ka " << ka;
            }
}

// Literal per-pixel forms of the other rules, for checking the vector kernels on wide pictures.
uint32_t FastFormula(uint32_t s, uint32_t d) {
    const uint32_t sa = s >> 24;
    switch (sa) {
        case 0:
            return d;
        case 255:
            return s;
        default:
            break;
    }
    auto ch = [&](int shift) {
        return (((s >> shift) & 0xFF) * sa) / 256 + (((d >> shift) & 0xFF) * (256 - sa)) / 256;
    };
    return 0xFF000000u | (ch(16) << 16) | (ch(8) << 8) | ch(0);
}

uint32_t AddFormula(uint32_t s, uint32_t d, const Color& k, bool hasAlpha) {
    const uint32_t sa = s >> 24;
    const bool white = k.IsOpaqueWhite();
    auto ch = [&](int shift, int kc) {
        const uint32_t sc = (s >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
        uint32_t add;
        if (white)
            add = hasAlpha ? (sc * sa) / 256 : sc;
        else {
            const uint32_t kk = uint32_t(kc * k.a) / 255;
            add = hasAlpha ? (((sc * kk) / 256) * sa) / 256 : (sc * kk) / 256;
        }
        return std::min(dc + add, 255u);
    };
    return (d & 0xFF000000u) | (ch(16, k.r) << 16) | (ch(8, k.g) << 8) | ch(0, k.b);
}

TEST(GraphicsBlend, WideBlitsEqualThePerPixelFormulas) {
    uint32_t seed = 99;
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    // A sprite with runs of every class and of every length from 1 to 40, 61 pixels wide.
    const int w = 61, h = 9;
    std::vector<uint32_t> sprite;
    while (sprite.size() < size_t(w * h)) {
        const uint32_t cls = next() % 3, len = 1 + next() % 40;
        for (uint32_t i = 0; i < len && sprite.size() < size_t(w * h); ++i) {
            const uint32_t a = cls == 0 ? 0 : (cls == 1 ? 255 : 1 + next() % 254);
            sprite.push_back((a << 24) | (next() & 0xFFFFFF));
        }
    }
    MemoryImage src;
    src.SetPixels(sprite.data(), w, h);
    const Color tints[] = {Color::White(), Color(255, 200, 120, 255), Color(30, 255, 90, 128),
                           Color(255, 255, 255, 77)};
    for (bool opaqueDest : {true, false})
        for (const Color& k : tints)
            for (int mode : {DRAWMODE_NORMAL, DRAWMODE_ADDITIVE}) {
                std::vector<uint32_t> back(size_t(w + 7) * size_t(h + 2));
                for (uint32_t& p : back) {
                    const uint32_t a = opaqueDest ? 255 : (next() % 4 == 0 ? 255 : next() % 256);
                    p = (a << 24) | (next() & 0xFFFFFF);
                }
                MemoryImage dest;
                dest.SetPixels(back.data(), w + 7, h + 2);
                Graphics g(&dest);
                g.SetTintImages(true);
                g.SetColor(k);
                g.SetDrawMode(mode);
                g.DrawImage(&src, 3, 1);
                const bool fast = opaqueDest && k.IsOpaqueWhite() && mode == DRAWMODE_NORMAL;
                for (int y = 0; y < h + 2; ++y)
                    for (int x = 0; x < w + 7; ++x) {
                        const uint32_t d = back[size_t(y * (w + 7) + x)];
                        uint32_t expected = d;
                        if (x >= 3 && x < 3 + w && y >= 1 && y < 1 + h) {
                            const uint32_t sp = sprite[size_t((y - 1) * w + (x - 3))];
                            if (mode == DRAWMODE_ADDITIVE)
                                expected = AddFormula(sp, d, k, true);
                            else if (fast)
                                expected = FastFormula(sp, d);
                            else
                                expected = GeneralFormula(sp, d, uint32_t(k.r), uint32_t(k.g),
                                                          uint32_t(k.b), uint32_t(k.a));
                        }
                        ASSERT_EQ(dest.GetPixels()[y * (w + 7) + x], expected)
                            << "at " << x << "," << y << " mode " << mode << " opaque "
                            << opaqueDest << " tint " << k.r << "," << k.g << "," << k.b << ","
                            << k.a;
                    }
            }
    // Additive with a source without partial alpha: colours add whatever the alpha.
    std::vector<uint32_t> hard(sprite);
    for (uint32_t& p : hard) p = (p >> 24) >= 128 ? (p | 0xFF000000u) : (p & 0x00FFFFFFu);
    src.SetPixels(hard.data(), w, h);
    for (const Color& k : tints) {
        std::vector<uint32_t> back(size_t(w) * size_t(h));
        for (uint32_t& p : back) p = next() | 0xFF000000u;
        MemoryImage dest;
        dest.SetPixels(back.data(), w, h);
        Graphics g(&dest);
        g.SetTintImages(true);
        g.SetColor(k);
        g.SetDrawMode(DRAWMODE_ADDITIVE);
        g.DrawImage(&src, 0, 0);
        for (size_t i = 0; i < back.size(); ++i)
            ASSERT_EQ(dest.GetPixels()[i], AddFormula(hard[i], back[i], k, false)) << i;
    }
}

TEST(GraphicsBlend, FastAndFillFormulas) {
    for (uint32_t sa = 0; sa < 256; ++sa)
        for (uint32_t c = 0; c < 256; ++c) {
            const uint32_t s = (sa << 24) | (c << 16) | ((255 - c) << 8) | (c / 2);
            const uint32_t d = 0xFF000000u | ((255 - c) << 16) | (c << 8) | 17;
            const uint32_t r = (c * sa) / 256 + ((255 - c) * (256 - sa)) / 256;
            const uint32_t g = ((255 - c) * sa) / 256 + (c * (256 - sa)) / 256;
            const uint32_t b = ((c / 2) * sa) / 256 + (17 * (256 - sa)) / 256;
            ASSERT_EQ(Blend::FastOver(s, d), 0xFF000000u | (r << 16) | (g << 8) | b);
        }
    for (uint32_t ka = 1; ka < 256; ++ka)
        for (uint32_t da = 0; da < 256; ++da) {
            const uint32_t d = (da << 24) | 0x405060, kr = 200, kg = 10, kb = 255;
            const uint32_t A = da + ((255 - da) * ka) / 255, w = (ka * 255) / A;
            auto ch = [&](uint32_t k, uint32_t dc) {
                return (k * w) / 256 + (dc * (256 - w)) / 256;
            };
            ASSERT_EQ(Blend::FillOver(d, kr, kg, kb, ka),
                      (A << 24) | (ch(kr, 0x40) << 16) | (ch(kg, 0x50) << 8) | ch(kb, 0x60));
        }
}

TEST(GraphicsBlend, FillRectOpaqueAndTranslucent) {
    auto d = Solid(4, 4, 0);
    Graphics g(d.get());
    g.SetColor(Color(10, 20, 30, 255));
    g.FillRect(1, 1, 2, 2);
    EXPECT_EQ(d->GetPixels()[5], Argb(255, 10, 20, 30));
    EXPECT_EQ(d->GetPixels()[0], 0u);
    // Alpha 128 over transparent: A = 128, w = 255, c = (kc * 255) / 256.
    g.SetColor(Color(200, 100, 0, 128));
    g.FillRect(0, 0, 1, 1);
    EXPECT_EQ(d->GetPixels()[0], Argb(128, 199, 99, 0));
    // Alpha 0 draws nothing.
    g.SetColor(Color(1, 2, 3, 0));
    g.FillRect(0, 0, 4, 4);
    EXPECT_EQ(d->GetPixels()[5], Argb(255, 10, 20, 30));
}

TEST(GraphicsBlend, FastPathSkipsCopiesAndBlendsRuns) {
    // One row: transparent, opaque, partial, partial, opaque.
    const uint32_t row[5] = {Argb(0, 255, 255, 255), Argb(255, 1, 2, 3), Argb(128, 200, 0, 0),
                             Argb(64, 0, 200, 0), Argb(255, 9, 9, 9)};
    MemoryImage s;
    s.SetPixels(row, 5, 1);
    auto d = Solid(5, 1, Argb(255, 0, 0, 0));
    Graphics g(d.get());
    g.DrawImage(&s, 0, 0);
    const uint32_t* p = d->GetPixels();
    EXPECT_EQ(p[0], Argb(255, 0, 0, 0));
    EXPECT_EQ(p[1], Argb(255, 1, 2, 3));
    EXPECT_EQ(p[2], Argb(255, 100, 0, 0));
    EXPECT_EQ(p[3], Argb(255, 0, 50, 0));
    EXPECT_EQ(p[4], Argb(255, 9, 9, 9));
}

TEST(GraphicsBlend, PaletteSourceBlendsLikeItsPixels) {
    std::vector<uint32_t> px;
    for (int i = 0; i < 64; ++i)
        px.push_back(Argb((i * 37) % 256 < 80 ? 0 : ((i * 37) % 256 > 200 ? 255 : (i * 37) % 256),
                          i * 4, 255 - i, 7));
    MemoryImage plain, pal;
    plain.SetPixels(px.data(), 8, 8);
    pal.SetPixels(px.data(), 8, 8);
    ASSERT_TRUE(pal.Palletize());
    ASSERT_TRUE(pal.HasPalette());
    for (int mode : {DRAWMODE_NORMAL, DRAWMODE_ADDITIVE})
        for (uint32_t background : {Argb(255, 30, 60, 90), Argb(100, 30, 60, 90)}) {
            auto d1 = Solid(10, 10, background), d2 = Solid(10, 10, background);
            Graphics g1(d1.get()), g2(d2.get());
            g1.SetDrawMode(mode);
            g2.SetDrawMode(mode);
            g1.DrawImage(&plain, 1, 2);
            g2.DrawImage(&pal, 1, 2);
            EXPECT_EQ(std::vector<uint32_t>(d1->GetPixels(), d1->GetPixels() + 100),
                      std::vector<uint32_t>(d2->GetPixels(), d2->GetPixels() + 100));
        }
    EXPECT_TRUE(pal.HasPalette()) << "drawing from a palette image keeps its palette form";
}

TEST(GraphicsBlend, DrawingAnImageIntoItself) {
    std::vector<uint32_t> px(16);
    for (size_t i = 0; i < px.size(); ++i) px[i] = 0xFF000000u | uint32_t(i);
    MemoryImage img;
    img.SetPixels(px.data(), 4, 4);
    Graphics g(&img);
    g.DrawImage(&img, 1, 1);
    const uint32_t* p = img.GetPixels();
    EXPECT_EQ(p[5], 0xFF000000u);
    EXPECT_EQ(p[15], 0xFF00000Au);
    EXPECT_EQ(p[3], 0xFF000003u);
}

}  // namespace
}  // namespace Vexa

namespace Vexa {
namespace {

TEST(GraphicsBlend, AdditiveCacheFollowsPixelChanges) {
    // 16 pixels wide so the vector kernels run; partial alpha so the per-image cache is used.
    std::vector<uint32_t> px(16, 0x80C80000u);  // alpha 128, red 200: adds 100
    MemoryImage src;
    src.SetPixels(px.data(), 16, 1);
    auto drawInto = [&](uint32_t background) {
        std::vector<uint32_t> back(16, background);
        MemoryImage dest;
        dest.SetPixels(back.data(), 16, 1);
        Graphics g(&dest);
        g.SetDrawMode(DRAWMODE_ADDITIVE);
        g.DrawImage(&src, 0, 0);
        return dest.GetPixels()[15];
    };
    EXPECT_EQ(drawInto(0xFF0A0000u), 0xFF6E0000u);
    // Drawing into the source changes what it adds.
    Graphics onto(&src);
    onto.SetColor(Color(0, 0, 200, 255));
    onto.FillRect(0, 0, 16, 1);
    src.SetAlphaFlags(false, true);                 // keep the additive path that honours alpha
    EXPECT_EQ(drawInto(0xFF0A0000u), 0xFF0A00C7u);  // 10 + 0, blue (200 * 255) / 256 = 199
    // Palette form gives the same amounts.
    src.SetPixels(px.data(), 16, 1);
    ASSERT_TRUE(src.Palletize());
    EXPECT_EQ(drawInto(0xFF0A0000u), 0xFF6E0000u);
}

}  // namespace
}  // namespace Vexa
