// The desktop around a window: display and work area, refresh rate, screen saver, idle time,
// pointer shapes, mouse capture and the window frame; headless, off-screen and on X11.
#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "host/desktop.h"
#include "host/program.h"
#include "host/window.h"
#include "video.h"
#include "x11_desktop.h"

namespace {

host::WindowDesc small(bool headless) {
    host::WindowDesc d;
    d.title = "desktop test";
    d.logical_w = 64;
    d.logical_h = 48;
    d.headless = headless;
    d.vsync = false;
    return d;
}

bool cursor_visible() {
    return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE;
}

SDL_Event key(bool down, SDL_Scancode sc, SDL_Keycode sym, Uint16 mod) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = sc;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    return e;
}

void alt_enter(host::Window& w) {
    const SDL_Event seq[] = {key(true, SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT),
                             key(true, SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT),
                             key(false, SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT),
                             key(false, SDL_SCANCODE_LALT, SDLK_LALT, KMOD_NONE)};
    for (const SDL_Event& e : seq) w.inject_sdl_event_for_test(&e);
    host::Event e;
    while (w.poll_event(e)) {
    }
}

TEST(Desktop, HeadlessAnswersAreFixed) {
    auto w = host::Window::create(small(true));
    ASSERT_NE(w, nullptr);
    const host::DesktopInfo d = host::desktop_info(w.get());
    EXPECT_FALSE(d.from_system);
    EXPECT_EQ(d.screen.w, 1920);
    EXPECT_EQ(d.screen.h, 1080);
    EXPECT_EQ(d.work_area.x, 0);
    EXPECT_EQ(d.work_area.w, 1920);
    EXPECT_EQ(d.work_area.h, 1080);
    EXPECT_EQ(d.refresh_hz, 60);
    const host::ScreenSaverInfo s = host::screen_saver_info(w.get());
    EXPECT_FALSE(s.enabled);
    EXPECT_EQ(s.timeout_s, 0);
    EXPECT_FALSE(s.active);
    EXPECT_EQ(host::idle_ms(w.get()), -1);
    EXPECT_EQ(host::idle_ms(nullptr), -1);
    int l = 1, t = 1, r = 1, b = 1;
    w->frame_size(l, t, r, b);
    EXPECT_EQ(l + t + r + b, 0);
    // The pointer choices are remembered without a screen.
    EXPECT_EQ(w->cursor_shape(), host::CursorShape::Arrow);
    w->set_cursor_shape(host::CursorShape::Text);
    EXPECT_EQ(w->cursor_shape(), host::CursorShape::Text);
    EXPECT_TRUE(w->capture_mouse(true));
    EXPECT_TRUE(w->mouse_captured());
    EXPECT_TRUE(w->capture_mouse(false));
    EXPECT_FALSE(w->mouse_captured());
}

TEST(Desktop, OffscreenDisplayIsAskedWithOrWithoutAWindow) {
    // Without a window SDL's video is started just for the question and stopped again.
    const bool video_before = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    const host::DesktopInfo alone = host::desktop_info(nullptr);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO) != 0, video_before);
    EXPECT_TRUE(alone.from_system);
    EXPECT_GT(alone.screen.w, 0);
    EXPECT_GT(alone.screen.h, 0);

    std::string err;
    auto w = host::Window::create(small(false), &err);
    ASSERT_NE(w, nullptr) << err;
    const host::DesktopInfo d = host::desktop_info(w.get());
    EXPECT_TRUE(d.from_system);
    EXPECT_EQ(d.screen.w, alone.screen.w);
    EXPECT_EQ(d.screen.h, alone.screen.h);
    // The work area lies inside the display.
    EXPECT_GE(d.work_area.x, d.screen.x);
    EXPECT_GE(d.work_area.y, d.screen.y);
    EXPECT_LE(d.work_area.x + d.work_area.w, d.screen.x + d.screen.w);
    EXPECT_LE(d.work_area.y + d.work_area.h, d.screen.y + d.screen.h);
    EXPECT_GT(d.work_area.w, 0);
    EXPECT_GE(d.refresh_hz, 0);
    if (std::string(SDL_GetCurrentVideoDriver()) != "x11") {
        // Nothing to say about the screen saver or idle time off X11.
        EXPECT_FALSE(host::screen_saver_info(w.get()).enabled);
        EXPECT_EQ(host::idle_ms(w.get()), -1);
    }
}

TEST(Desktop, ScreenSaverIsHeldOffOnlyWhenAsked) {
    // A wish made before video starts holds when the window opens; later ones apply at once.
    host::allow_screen_saver(false);
    std::string err;
    auto w = host::Window::create(small(false), &err);
    ASSERT_NE(w, nullptr) << err;
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    host::allow_screen_saver(true);
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
    EXPECT_TRUE(host::screen_saver_allowed());
    host::allow_screen_saver(false);
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    host::allow_screen_saver(true);
}

TEST(Desktop, CursorShapesShowOrHideThePointer) {
    std::string err;
    auto w = host::Window::create(small(false), &err);
    ASSERT_NE(w, nullptr) << err;
    using S = host::CursorShape;
    const struct {
        S shape;
        bool visible;
    } cases[] = {{S::Hand, true},       {S::Hidden, false}, {S::Drag, true}, {S::Text, true},
                 {S::NotAllowed, true}, {S::Hidden, false}, {S::Arrow, true}};
    for (const auto& c : cases) {
        w->set_cursor_shape(c.shape);
        EXPECT_EQ(w->cursor_shape(), c.shape);
        EXPECT_EQ(cursor_visible(), c.visible) << static_cast<int>(c.shape);
    }
    // The off-screen driver has no pointer to capture: refused, and not remembered as on.
    const bool captured = w->capture_mouse(true);
    EXPECT_EQ(w->mouse_captured(), captured);
    EXPECT_TRUE(w->capture_mouse(false));
    EXPECT_FALSE(w->mouse_captured());
    int l = 1, t = 1, r = 1, b = 1;
    w->frame_size(l, t, r, b);
    EXPECT_EQ(l + t + r + b, 0);  // no window manager to frame it
}

// A game that hides the pointer for full screen and knows nothing of Alt+Enter (mirefall):
// leaving full screen brings the pointer back, entering it again hides it again.
TEST(Desktop, AltEnterGivesThePointerTheStateOfTheModeEntered) {
    host::program_reset_for_test();
    host::WindowDesc d = small(false);
    d.fullscreen = true;
    std::string err;
    auto w = host::Window::create(d, &err);
    ASSERT_NE(w, nullptr) << err;
    w->show_cursor(false);
    ASSERT_FALSE(cursor_visible());
    alt_enter(*w);
    EXPECT_FALSE(w->fullscreen());
    EXPECT_TRUE(cursor_visible());
    alt_enter(*w);
    EXPECT_TRUE(w->fullscreen());
    EXPECT_FALSE(cursor_visible());
    // Hidden while windowed too: it stays hidden in both modes.
    alt_enter(*w);
    w->show_cursor(false);
    alt_enter(*w);
    EXPECT_FALSE(cursor_visible());
    alt_enter(*w);
    EXPECT_FALSE(cursor_visible());
    w->show_cursor(true);
}

TEST(Desktop, AGameWithItsOwnFullScreenKeyKeepsItsPointer) {
    host::program_reset_for_test();
    host::ProgramInfo info;
    info.name = "desktoptest";
    info.fullscreen_key = 'F';
    std::string a0 = "desktoptest";
    char* argv[] = {a0.data(), nullptr};
    int argc = 1;
    host::ProgramOptions o;
    ASSERT_EQ(host::program_start(argc, argv, info, o), -1);
    std::string err;
    auto w = host::Window::create(small(false), &err);
    ASSERT_NE(w, nullptr) << err;
    w->show_cursor(false);
    alt_enter(*w);  // presses F: the game decides
    EXPECT_FALSE(cursor_visible());
    w->show_cursor(true);
    w.reset();
    host::program_reset_for_test();
}

// On a real X server (xvfb-run, no window manager).
bool on_x11() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return std::getenv("DISPLAY") && driver && std::string(driver) == "x11";
}

using SetSaver = int (*)(void*, int, int, int, int);

TEST(X11WindowDesktop, DisplaySaverIdleTimeAndPointer) {
    if (!on_x11()) GTEST_SKIP() << "needs an X server and SDL_VIDEODRIVER=x11 (xvfb-run)";
    host::WindowDesc d = small(false);
    d.client_w = 320;
    d.client_h = 240;
    std::string err;
    auto w = host::Window::create(d, &err);
    ASSERT_NE(w, nullptr) << err;
    SDL_Rect bounds{};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &bounds), 0);
    const host::DesktopInfo info = host::desktop_info(w.get());
    EXPECT_TRUE(info.from_system);
    EXPECT_EQ(info.screen.w, bounds.w);  // 1280 x 1024 under the tests' xvfb-run
    EXPECT_EQ(info.screen.h, bounds.h);
    EXPECT_EQ(info.work_area.w, bounds.w);  // no panels without a desktop
    EXPECT_EQ(info.work_area.h, bounds.h);

    // The server's time-out as set through Xlib, then off again.
    void* display = host::x11_display(static_cast<SDL_Window*>(w->native_handle()));
    ASSERT_NE(display, nullptr);
    auto set_saver = reinterpret_cast<SetSaver>(dlsym(RTLD_DEFAULT, "XSetScreenSaver"));
    ASSERT_NE(set_saver, nullptr);
    set_saver(display, 300, 600, 1, 1);
    host::ScreenSaverInfo s = host::screen_saver_info(w.get());
    EXPECT_TRUE(s.enabled);
    EXPECT_EQ(s.timeout_s, 300);
    EXPECT_FALSE(s.active);
    set_saver(display, 0, 600, 1, 1);
    s = host::screen_saver_info(w.get());
    EXPECT_FALSE(s.enabled);
    EXPECT_EQ(s.timeout_s, 0);
    set_saver(display, -1, -1, 2, 2);  // the server's defaults back

    // Idle time grows without input and starts again at a mouse move.
    const int64_t idle = host::idle_ms(w.get());
    if (idle < 0) GTEST_SKIP() << "no screen-saver extension (libXss.so.1)";
    SDL_Delay(120);
    EXPECT_GE(host::idle_ms(w.get()), idle + 100);
    if (std::system("command -v xdotool >/dev/null 2>&1") == 0) {
        ASSERT_EQ(std::system("xdotool mousemove 10 10 mousemove 20 20"), 0);
        EXPECT_LT(host::idle_ms(w.get()), 100);
    }

    // A pointer shape is a real X cursor of this window.
    w->set_cursor_shape(host::CursorShape::Hand);
    EXPECT_NE(SDL_GetCursor(), SDL_GetDefaultCursor());
    EXPECT_TRUE(cursor_visible());
    w->set_cursor_shape(host::CursorShape::Hidden);
    EXPECT_FALSE(cursor_visible());
    w->set_cursor_shape(host::CursorShape::Arrow);
    int l = 1, t = 1, r = 1, b = 1;
    w->frame_size(l, t, r, b);
    EXPECT_EQ(l + t + r + b, 0);  // no window manager, no frame
}

}  // namespace
