// Frames only where needed: menus drawn again only on a change or a paint, fast runs nobody
// watches draw only their screenshots, and a game frame left undrawn plays as a drawn one.
#include <GL/gl.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include "Fixture.h"
#include "gl/GLWindow.h"
#include "host/automation.h"
#include "host/window.h"

namespace mirefall::test {
namespace {

std::unique_ptr<host::Window> GLContext() {
    host::WindowDesc wd;
    wd.backend = host::Backend::OpenGL;
    wd.headless = true;
    wd.logical_w = 1024;
    wd.logical_h = 768;
    auto w = host::Window::create(wd);
    if (w && !w->gl_make_current()) w.reset();
    return w;
}

// Automation as a test wants it, back to none afterwards.
struct AutomationScope {
    explicit AutomationScope(const host::AutomationConfig& cfg) {
        host::Automation::get().reset_for_test(cfg, {});
    }
    ~AutomationScope() { host::Automation::get().reset_for_test(host::AutomationConfig{}, {}); }
};

class Frames : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        window = GLContext();
        if (!window) GTEST_SKIP() << "no GL context";
        SoundOn = 0;
        SetProjection(1024, 768);
    }
    std::unique_ptr<host::Window> window;
};

TEST_F(Frames, MenusAreDrawnAgainOnlyWhenTheyChangeOrArePainted) {
    struct Case {
        const char* what;
        uint8_t screen;
        void (*change)();
        bool wanted;
    };
    const Case cases[] = {
        {"menu as drawn", ScreenMenu, [] {}, false},
        {"menu line moved", ScreenMenu, [] { MenuIndex = 2; }, true},
        {"settings as drawn", ScreenSettings, [] {}, false},
        {"sound switched", ScreenSettings, [] { SoundOn = 1; }, true},
        {"credits as drawn", ScreenCredits, [] {}, false},
        {"other screen", ScreenCredits, [] { Screen = ScreenMenu; }, true},
        {"paint asked for", ScreenMenu, [] { InvalidateFrame(); }, true},
        {"game screen", ScreenGame, [] {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Screen = c.screen;
        MenuIndex = 0;
        SoundOn = 0;
        while (FrameWanted(false, false) && Screen != ScreenGame) DrawFrame();
        DrawFrame();
        c.change();
        EXPECT_EQ(FrameWanted(false, false), c.wanted);
        // A screenshot due is always drawn; in a fast run nobody watches, nothing else is.
        EXPECT_TRUE(FrameWanted(true, true));
        EXPECT_FALSE(FrameWanted(false, true));
    }
    // A resize or a paint asks for two frames through the window procedure: the driver takes
    // a drawable's new size only at the swap after it changed.
    Screen = ScreenMenu;
    for (unsigned message : {gl::WM_SIZE, gl::WM_PAINT}) {
        while (FrameWanted(false, false)) DrawFrame();
        MainWndProc(message, 0, intptr_t(768) << 16 | 1024);
        EXPECT_TRUE(FrameWanted(false, false));
        DrawFrame();
        EXPECT_TRUE(FrameWanted(false, false));
        DrawFrame();
        EXPECT_FALSE(FrameWanted(false, false));
    }
}

struct Played {
    std::vector<TSoul> souls;
    int score = 0;
    int next_random = 0;
};

// 300 ticks of rolling forward with a soul put under the figure; drawn or left undrawn.
Played Play(bool drawn) {
    ResetGame();
    SoundOn = 0;
    Screen = ScreenGame;
    Souls[0].X = Player->X;
    Souls[0].Y = Player->Y;
    host::AutomationConfig cfg;
    cfg.headless = cfg.fast = !drawn;
    AutomationScope automation(cfg);
    for (int i = 0; i < 300; ++i) {
        Keys[kKeyUp] = 1;
        if (drawn) {
            UpdateFrame();
            DrawFrame();
        } else {
            FrameTick();
        }
    }
    Played p;
    p.souls.assign(std::begin(Souls), std::end(Souls));
    p.score = Player->Score;
    p.next_random = gl::Random(1 << 30);
    return p;
}

TEST_F(Frames, AnUndrawnGameFramePlaysAsADrawnOne) {
    const Played drawn = Play(true);
    const Played undrawn = Play(false);
    ASSERT_GT(drawn.score, 0) << "the soul under the figure was not taken";
    EXPECT_EQ(undrawn.score, drawn.score);
    EXPECT_EQ(undrawn.next_random, drawn.next_random);
    for (size_t i = 0; i < drawn.souls.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(undrawn.souls[i].Active, drawn.souls[i].Active);
        EXPECT_EQ(undrawn.souls[i].X, drawn.souls[i].X);
        EXPECT_EQ(undrawn.souls[i].Y, drawn.souls[i].Y);
        EXPECT_EQ(undrawn.souls[i].Z, drawn.souls[i].Z);
        EXPECT_EQ(undrawn.souls[i].Spin, drawn.souls[i].Spin);
    }

    // Nothing of an undrawn frame reaches the picture or the GL state.
    auto picture = [] {
        std::vector<uint32_t> px(size_t(1024) * 768);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, 1024, 768, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, px.data());
        return px;
    };
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    while (glGetError() != GL_NO_ERROR) {
    }
    const std::vector<uint32_t> before = picture();
    GLint depth_before = 0, depth_after = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth_before);
    host::AutomationConfig cfg;
    cfg.headless = cfg.fast = true;
    AutomationScope automation(cfg);
    FrameTick();
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth_after);
    EXPECT_EQ(depth_after, depth_before);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_TRUE(picture() == before);
}

// The real window procedure and message loop in a fast headless run: the two screenshots are
// the only frames drawn, and both are written.
TEST(FastRun, DrawsOnlyTheScreenshotFrames) {
    ResetGame();
    SoundOn = 0;
    Screen = ScreenGame;
    TempDir dir;
    host::AutomationConfig cfg;
    cfg.headless = cfg.fast = true;
    cfg.ticks = 40;
    cfg.shots = {{10, (dir.path() / "a.png").string()}, {30, (dir.path() / "b.png").string()}};
    AutomationScope automation(cfg);
    gl::WindowDesc desc;
    desc.caption = "mirefall test";
    if (!gl::CreateGLWindow(desc, MainWndProc)) GTEST_SKIP() << "no GL window";
    const uint64_t shown = gl::FramesShown(), ticks = gl::FrameTicks();
    EXPECT_EQ(RunMessageLoop(), 0);
    EXPECT_EQ(gl::FrameTicks() - ticks, 40u);
    EXPECT_EQ(gl::FramesShown() - shown, 2u);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "a.png"));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "b.png"));
    EXPECT_FALSE(host::Automation::get().shot_failed());
    ShutDown();
}

// The window asks for a paint when its picture was lost (uncovered, restored), never on the
// clock: a static menu is drawn once.
TEST(PaintMessages, ComeOnExposesNotOnTheClock) {
    host::AutomationConfig cfg;
    cfg.headless = cfg.fast = true;
    AutomationScope automation(cfg);
    static int paints, ticks;
    paints = ticks = 0;
    const gl::WNDPROC proc = [](unsigned message, uintptr_t, intptr_t) -> intptr_t {
        if (message == gl::WM_CREATE) gl::SetTimer(kFrameTimer, 0);
        if (message == gl::WM_PAINT) ++paints;
        if (message == gl::WM_TIMER) ++ticks;
        return 0;
    };
    gl::WindowDesc desc;
    desc.caption = "mirefall test";
    if (!gl::CreateGLWindow(desc, proc)) GTEST_SKIP() << "no GL window";
    auto run = [](int n) {
        const int until = ticks + n;
        gl::MSG msg;
        while (ticks < until)
            if (gl::PeekMessage(msg)) gl::DispatchMessage(msg);
    };
    auto send = [](host::EventType type) {
        host::Event e;
        e.type = type;
        gl::HostWindow()->push_event(e);
    };
    run(130);  // two seconds
    EXPECT_EQ(paints, 0);
    send(host::EventType::Exposed);
    send(host::EventType::Exposed);  // waiting together: one paint
    run(1);
    EXPECT_EQ(paints, 1);
    send(host::EventType::Restored);
    run(1);
    EXPECT_EQ(paints, 2);
    send(host::EventType::FocusGained);
    send(host::EventType::Moved);
    run(70);
    EXPECT_EQ(paints, 2);
    gl::DestroyGLWindow();
}

}  // namespace
}  // namespace mirefall::test
