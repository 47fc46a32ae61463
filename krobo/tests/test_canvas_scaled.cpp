// Stretched pictures copied from their once-scaled texture must draw exactly what the
// renderer's own stretching draws: the same scenes with the cache on and off.
#include <functional>
#include <vector>

#include "Fixture.h"
#include "host/renderer.h"
#include "host/window.h"

using krobo_test::Game;

namespace {

std::unique_ptr<host::Window> Surface() {
    host::WindowDesc d;
    d.logical_w = 640;
    d.logical_h = 480;
    d.backend = host::Backend::Renderer;
    d.headless = true;
    auto w = host::Window::create(d);
    if (w) w->set_frame_capture(true);
    return w;
}

std::vector<uint32_t> Frame(host::Window& w, pack::TCanvas& c, bool cache,
                            const std::function<void()>& draw) {
    c.SetScaleCache(cache);
    w.renderer()->clear(0xFF203040);
    draw();
    w.renderer()->present();
    std::vector<uint32_t> px;
    int fw = 0, fh = 0;
    EXPECT_TRUE(w.read_frame(px, fw, fh));
    return px;
}

}  // namespace

TEST(CanvasScaled, StretchedPicturesDrawTheSameFromTheirScaledCopy) {
    auto w = Surface();
    ASSERT_NE(w, nullptr);
    // Two patterns with a transparent margin, soft alpha and colour that changes per texel.
    pack::ArchiveImage a;
    a.name = "probe";
    a.width = 80;
    a.height = 24;
    a.patternWidth = 40;
    a.patternHeight = 24;
    a.patternCount = 2;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 80; ++x) {
            const int lx = x % 40;
            const bool margin = lx < 5 || lx > 36 || y < 3 || y > 21;
            const uint32_t alpha = margin ? 0 : uint32_t(40 + (lx * 7 + y * 11) % 216);
            a.argb.push_back(alpha << 24 | uint32_t(x * 3) << 16 | uint32_t(y * 10) << 8 |
                             uint32_t(255 - x * 3));
        }
    pack::TImage img(a);
    pack::TCanvas c;
    c.SetRenderer(w->renderer());
    c.SetTargetSize(640, 480);
    struct Case {
        float x, y, w, h;
        uint32_t color;
        pack::TBlendMode blend;
    };
    std::vector<Case> cases;
    const uint32_t colors[] = {0xFFE0E0E0u, 0x80FFC040u, 0xFFFFFFFFu, 0x60FFFFFFu};
    const float sizes[][2] = {{97.3f, 51.8f}, {13, 7}, {40, 48}, {300, 181}, {41.9f, 24}};
    int k = 0;
    for (float x : {-150.5f, -20.7f, -0.4f, 3.6f, 250.0f, 560.2f, 630.9f})
        for (float y : {-60.2f, -5.5f, 100.0f, 430.7f, 470.1f}) {
            const float* s = sizes[k % 5];
            const uint32_t col = colors[k % 4];
            const auto blend = k % 3 == 2 ? pack::TBlendMode::Add : pack::TBlendMode::Normal;
            cases.push_back({x, y, s[0], s[1], col, blend});
            ++k;
        }
    auto draw = [&] {
        int i = 0;
        for (const Case& b : cases) c.DrawBox(&img, i++ % 2, b.x, b.y, b.w, b.h, b.color, b.blend);
    };
    const auto direct = Frame(*w, c, false, draw);
    const auto copied = Frame(*w, c, true, draw);
    EXPECT_GT(c.ScaledCount(), 5u);  // the copies were used
    EXPECT_EQ(direct, copied);
    // Drawn again from the made copies.
    EXPECT_EQ(direct, Frame(*w, c, true, draw));
    c.SetRenderer(nullptr);
}

class LevelScaled : public Game {};

// The game's own clouds at the sizes and tints they take, fading in, across every edge.
TEST_F(LevelScaled, CloudsDrawTheSame) {
    auto w = Surface();
    ASSERT_NE(w, nullptr);
    pack::TCanvas c;
    c.SetRenderer(w->renderer());
    c.SetTargetSize(640, 480);
    pack::TImage* cloud = form->Images.Find("cloud");
    ASSERT_NE(cloud, nullptr);
    auto draw = [&] {
        for (int i = 0; i < 40; ++i) {
            const float speed = float(i % 10) / 100 + 0.1f, sx = speed * 20,
                        sy = (float(i % 4) / 10 + 0.3f) * sx;
            const uint32_t grey = uint32_t(223 + (i * 7) % 32), alpha = i % 5 == 0 ? 90 : 255;
            const float x = float(i * 37 % 900) - 250.3f + float(i) * 0.17f,
                        y = float(i * 53 % 600) - 80.6f;
            c.DrawBox(cloud, 0, x, y, float(cloud->Width()) * sx, float(cloud->Height()) * sy,
                      alpha << 24 | grey << 16 | grey << 8 | grey);
        }
    };
    const auto direct = Frame(*w, c, false, draw);
    const auto copied = Frame(*w, c, true, draw);
    EXPECT_GT(c.ScaledCount(), 10u);
    EXPECT_EQ(direct, copied);
    form->Images.Forget(w->renderer());
    c.SetRenderer(nullptr);
}
