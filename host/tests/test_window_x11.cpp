// Real X11 windows (run under xvfb-run with SDL_VIDEODRIVER=x11): fullscreen with no window manager.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "host/window.h"
#include "x11_placement.h"

namespace {

class X11Window : public ::testing::TestWithParam<host::Backend> {
protected:
    void SetUp() override {
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        if (!std::getenv("DISPLAY") || !driver || std::string(driver) != "x11")
            GTEST_SKIP() << "needs an X server and SDL_VIDEODRIVER=x11 (xvfb-run)";
    }
};

void expect_geometry(host::Window& w, const SDL_Rect& want, const char* when) {
    SDL_Rect got{};
    ASSERT_TRUE(host::x11_geometry(static_cast<SDL_Window*>(w.native_handle()), got)) << when;
    EXPECT_EQ(got.x, want.x) << when;
    EXPECT_EQ(got.y, want.y) << when;
    EXPECT_EQ(got.w, want.w) << when;
    EXPECT_EQ(got.h, want.h) << when;
    EXPECT_EQ(w.client_w(), want.w) << when;
    EXPECT_EQ(w.client_h(), want.h) << when;
    int dw = 0, dh = 0;
    w.drawable_size(dw, dh);
    EXPECT_EQ(dw, want.w) << when;  // what a GL viewport or the letterbox is computed from
    EXPECT_EQ(dh, want.h) << when;
}

// xvfb-run starts no window manager: nobody answers SDL's fullscreen request, so host places
// the window over the display itself and puts it back where and as large as it was.
TEST_P(X11Window, FullscreenCoversTheDisplayAndLeavingRestoresTheWindow) {
    host::WindowDesc d;
    d.title = "x11 test";
    d.logical_w = 320;
    d.logical_h = 240;
    d.client_w = 400;
    d.client_h = 300;
    d.backend = GetParam();
    d.vsync = false;
    std::string error;
    auto w = host::Window::create(d, &error);
    ASSERT_TRUE(w) << error;
    auto* sdl = static_cast<SDL_Window*>(w->native_handle());
    ASSERT_TRUE(host::x11_unmanaged_fullscreen(sdl)) << "a window manager is running";
    host::Event e;
    while (w->poll_event(e)) {
    }
    SDL_Rect windowed{};
    ASSERT_TRUE(host::x11_geometry(sdl, windowed));
    ASSERT_EQ(windowed.w, 400);
    SDL_Rect display{};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0);

    for (int round = 0; round < 2; ++round) {
        w->set_fullscreen(true);
        expect_geometry(*w, display, "fullscreen");
        w->set_fullscreen(false);
        expect_geometry(*w, windowed, "windowed again");
    }
    // Started fullscreen, it still returns to its own size.
    d.fullscreen = true;
    auto f = host::Window::create(d, &error);
    ASSERT_TRUE(f) << error;
    expect_geometry(*f, display, "created fullscreen");
    f->set_fullscreen(false);
    SDL_Rect back{};
    ASSERT_TRUE(host::x11_geometry(static_cast<SDL_Window*>(f->native_handle()), back));
    EXPECT_EQ(back.w, 400);
    EXPECT_EQ(back.h, 300);
}

INSTANTIATE_TEST_SUITE_P(Backends, X11Window,
                         ::testing::Values(host::Backend::Framebuffer, host::Backend::Renderer,
                                           host::Backend::OpenGL));

}  // namespace
