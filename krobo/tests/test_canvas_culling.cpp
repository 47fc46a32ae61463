// Leaving out pictures that lie wholly off the surface must not change a pixel: the same
// scenes are drawn with the surface size unknown (everything reaches the renderer) and known.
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

std::vector<uint32_t> Frame(host::Window& w, pack::TCanvas& c, bool known,
                            const std::function<void()>& draw) {
    c.SetTargetSize(known ? 640 : 0, known ? 480 : 0);
    w.renderer()->clear(0xFF000000);
    draw();
    w.renderer()->present();
    std::vector<uint32_t> px;
    int fw = 0, fh = 0;
    EXPECT_TRUE(w.read_frame(px, fw, fh));
    return px;
}

size_t Lit(const std::vector<uint32_t>& px) {
    size_t n = 0;
    for (uint32_t p : px) n += (p & 0xFFFFFF) != 0;
    return n;
}

}  // namespace

TEST(CanvasCulling, BoxesAtAndBeyondTheEdgesDrawTheSame) {
    auto w = Surface();
    ASSERT_NE(w, nullptr);
    pack::ArchiveImage a;
    a.name = "probe";
    a.width = 64;
    a.height = 32;
    a.patternWidth = a.patternHeight = 32;
    a.patternCount = 2;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x)
            a.argb.push_back(uint32_t((x * 4 + y * 3) & 0xFF) << 24 | uint32_t(x * 4) << 16 |
                             uint32_t(y * 8) << 8 | 0x40);
    pack::TImage img(a);
    pack::TCanvas c;
    c.SetRenderer(w->renderer());
    // Boxes just inside, touching and just beyond every edge; turned, stretched, mirrored,
    // flipped; and far away.
    struct Box {
        float x, y, w, h, angle;
        bool flipV;
    };
    std::vector<Box> boxes;
    for (float d : {-40.0f, -33.0f, -32.5f, -31.7f, -20.0f, -1.0f, 0.0f, 0.6f})
        for (float angle : {0.0f, 0.7f, 2.4f}) {
            boxes.push_back({d, 100, 32, 32, angle, false});
            boxes.push_back({200, d, 48, 20, angle, true});
            boxes.push_back({640 - 32 - d, 200, -32, 32, angle, false});
            boxes.push_back({300, 480 - 16 - d, 16, -40, angle, false});
        }
    boxes.push_back({2000, 300, 32, 32, 1.0f, false});
    boxes.push_back({-900, -900, 8, 8, 0.0f, false});
    auto draw = [&] {
        int i = 0;
        for (const Box& b : boxes)
            c.DrawBox(&img, i++ % 2, b.x, b.y, b.w, b.h, 0xC0FFE0FFu, pack::TBlendMode::Normal,
                      b.flipV, b.angle);
        c.DrawRotated(&img, 1, -22.0f, 240.0f, 0.8f, 1.0f, 0xFFFFFFFFu, pack::TBlendMode::Add);
        c.DrawRotated(&img, 0, 662.0f, 240.0f, 0.8f, 1.0f, 0xFFFFFFFFu, pack::TBlendMode::Add);
    };
    const auto all = Frame(*w, c, false, draw);
    const uint64_t calls = c.DrawCalls();
    const auto culled = Frame(*w, c, true, draw);
    EXPECT_GT(Lit(all), 1000u);
    EXPECT_EQ(all, culled);
    EXPECT_EQ(c.DrawCalls() - calls, calls);  // left-out pictures still count as drawn
    c.SetRenderer(nullptr);
}

class LevelCulling : public Game {};

TEST_F(LevelCulling, BusiestLevelFramesDrawTheSame) {
    auto w = Surface();
    ASSERT_NE(w, nullptr);
    pack::TCanvas c;
    c.SetRenderer(w->renderer());
    form->Canvas = &c;
    form->NewGame();
    ASSERT_FALSE(form->Levels->empty());
    form->LoadLevel(int(form->Levels->size()) - 1);
    form->State = TGameState::playing;
    for (int shot = 0; shot < 3; ++shot) {
        for (int i = 0; i < 100; ++i) form->TimerProcess();
        const auto all = Frame(*w, c, false, [&] { form->DeviceRender(); });
        const auto culled = Frame(*w, c, true, [&] { form->DeviceRender(); });
        EXPECT_GT(Lit(all), 10000u);
        EXPECT_EQ(all, culled) << "after " << (shot + 1) * 100 << " ticks";
    }
    form->Images.Forget(w->renderer());
    form->Fonts.Forget(w->renderer());
    form->Canvas = nullptr;
    c.SetRenderer(nullptr);
}
