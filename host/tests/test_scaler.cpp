// The full-screen stretch against SDL's own linear stretch, which it replaces.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/window.h"
#include "scaler.h"
#include "video.h"
#include "x11_placement.h"

namespace {

// Noise, smooth ramps, hard edges and one-pixel lines, alpha varied too.
std::vector<uint32_t> test_picture(int w, int h) {
    std::vector<uint32_t> px(static_cast<size_t>(w) * h);
    uint32_t seed = 12345;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            seed = seed * 1103515245u + 12345u;
            uint32_t p;
            if (y < h / 3)
                p = seed >> 1;
            else if (y < 2 * h / 3)
                p = 0x80000000u | uint32_t(x * 255 / w) << 16 | uint32_t(y * 255 / h) << 8 |
                    uint32_t((x + y) & 255);
            else
                p = ((x / 7 + y / 5) & 1) || x % 13 == 0 ? 0xFFFFFFFFu : 0xFF000000u;
            px[static_cast<size_t>(y) * w + x] = p;
        }
    return px;
}

std::vector<uint32_t> sdl_stretch(const std::vector<uint32_t>& src, int sw, int sh, int dw,
                                  int dh) {
    std::vector<uint32_t> out(static_cast<size_t>(dw) * dh, 0);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(src.data()), sw, sh,
                                                        32, sw * 4, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* d = SDL_CreateRGBSurfaceWithFormatFrom(out.data(), dw, dh, 32, dw * 4,
                                                        SDL_PIXELFORMAT_ARGB8888);
    EXPECT_TRUE(s && d);
    if (s && d) {
        EXPECT_EQ(SDL_SoftStretchLinear(s, nullptr, d, nullptr), 0) << SDL_GetError();
    }
    SDL_FreeSurface(s);
    SDL_FreeSurface(d);
    return out;
}

struct Diff {
    int max = 0;
    double mean = 0;
};

Diff compare(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    Diff d;
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i)
        for (int c = 0; c < 32; c += 8) {
            const int e = std::abs(int((a[i] >> c) & 255) - int((b[i] >> c) & 255));
            d.max = std::max(d.max, e);
            sum += e;
        }
    d.mean = a.empty() ? 0 : sum / (4.0 * a.size());
    return d;
}

struct Case {
    int sw, sh, dw, dh;
};

TEST(Scaler, EveryKernelMatchesSdlLinearStretch) {
    const Case cases[] = {
        {640, 480, 1440, 1080},  // full screen at 1920 x 1080
        {640, 480, 1920, 1080},  // stretched unevenly
        {800, 600, 1440, 1080}, {800, 600, 1280, 960},
        {640, 480, 1280, 1024}, {640, 480, 1001, 757},  // odd, neither width a multiple of 8
        {800, 600, 523, 389},                           // smaller than the frame
        {5, 3, 37, 11},                                 // tiny: mostly edge clamping
        {4, 4, 4, 4},                                   // same size
    };
    const host::StretchKernel kernels[] = {host::StretchKernel::Scalar, host::StretchKernel::Sse2,
                                           host::StretchKernel::Avx2};
    for (const Case& c : cases) {
        const auto src = test_picture(c.sw, c.sh);
        const auto want = sdl_stretch(src, c.sw, c.sh, c.dw, c.dh);
        std::vector<uint32_t> scalar;
        for (host::StretchKernel k : kernels) {
            if (!host::stretch_kernel_available(k)) continue;
            SCOPED_TRACE(testing::Message() << c.sw << "x" << c.sh << " -> " << c.dw << "x" << c.dh
                                            << " kernel " << int(k));
            // A wider destination pitch: pixels past the row stay untouched.
            const int pitch = c.dw + 3;
            std::vector<uint32_t> got(static_cast<size_t>(pitch) * c.dh, 0x12345678u);
            host::stretch_linear(src.data(), c.sw, c.sh, c.sw, got.data(), c.dw, c.dh, pitch, k);
            std::vector<uint32_t> rows;
            bool margin_kept = true;
            for (int y = 0; y < c.dh; ++y) {
                rows.insert(rows.end(), got.begin() + size_t(y) * pitch,
                            got.begin() + size_t(y) * pitch + c.dw);
                for (int x = c.dw; x < pitch; ++x)
                    margin_kept = margin_kept && got[size_t(y) * pitch + x] == 0x12345678u;
            }
            if (k == host::StretchKernel::Scalar)
                scalar = rows;
            else
                EXPECT_TRUE(rows == scalar) << "not the scalar kernel's bytes";
            const Diff d = compare(rows, want);
            EXPECT_LE(d.max, 2);
            EXPECT_LT(d.mean, 0.5);
            EXPECT_TRUE(margin_kept);
        }
    }
}

// A frame pitch wider than its width (the Renderer's surface) and a source row read at its end.
TEST(Scaler, SourcePitchAndLastColumnAreRespected) {
    const int sw = 640, sh = 480, spitch = 700, dw = 1440, dh = 1080;
    std::vector<uint32_t> src(size_t(spitch) * sh, 0xFFFF00FFu);  // magenta outside the frame
    const auto pic = test_picture(sw, sh);
    for (int y = 0; y < sh; ++y)
        std::copy(pic.begin() + size_t(y) * sw, pic.begin() + size_t(y + 1) * sw,
                  src.begin() + size_t(y) * spitch);
    const auto want = sdl_stretch(pic, sw, sh, dw, dh);
    std::vector<uint32_t> got(size_t(dw) * dh);
    host::stretch_linear(src.data(), sw, sh, spitch, got.data(), dw, dh, dw);
    const Diff d = compare(got, want);
    EXPECT_LE(d.max, 2);
    EXPECT_LT(d.mean, 0.5);
}

// Restretching only what changed tiles of the frame reach, over the picture of the frame
// before, gives the picture of the new frame, in every kernel.
TEST(Scaler, RestretchingWhatChangedGivesTheWholeStretch) {
    struct Change {
        Case c;
        std::vector<host::PixelArea> areas;  // of the source, changed
    };
    const Change changes[] = {
        {{640, 480, 1440, 1080}, {{100, 200, 101, 201}}},                      // one pixel
        {{640, 480, 1440, 1080}, {{0, 0, 640, 1}, {637, 470, 640, 480}}},      // edges
        {{640, 480, 1440, 1080}, {{15, 15, 17, 17}, {300, 31, 420, 33}}},      // tile corners
        {{800, 600, 1440, 1080}, {{13, 55, 299, 310}, {500, 590, 800, 600}}},  // 1.8 times
        {{640, 480, 1001, 757}, {{5, 7, 9, 479}, {630, 0, 631, 1}}},
        {{650, 490, 1300, 980}, {{641, 481, 650, 490}}},  // the partial last tiles
        {{5, 3, 37, 11}, {{4, 2, 5, 3}}},
    };
    const host::StretchKernel kernels[] = {host::StretchKernel::Scalar, host::StretchKernel::Sse2,
                                           host::StretchKernel::Avx2};
    for (const Change& ch : changes) {
        const Case& c = ch.c;
        const auto before = test_picture(c.sw, c.sh);
        auto after = before;
        for (const host::PixelArea& a : ch.areas)
            for (int y = a.y0; y < a.y1; ++y)
                for (int x = a.x0; x < a.x1; ++x) after[size_t(y) * c.sw + x] ^= 0x5A3C96E1u;
        std::vector<uint32_t> last;
        host::FrameChanges fc;
        host::find_changes(before.data(), c.sw, c.sh, c.sw, last, fc);
        EXPECT_TRUE(fc.any && last == before);
        host::find_changes(after.data(), c.sw, c.sh, c.sw, last, fc);
        EXPECT_TRUE(fc.any && last == after);
        size_t flagged = 0;
        for (uint8_t f : fc.changed) flagged += f;
        EXPECT_LE(flagged, std::max<size_t>(1, fc.changed.size() / 2));
        host::FrameChanges none;
        host::find_changes(after.data(), c.sw, c.sh, c.sw, last, none);
        EXPECT_FALSE(none.any);
        for (host::StretchKernel k : kernels) {
            if (!host::stretch_kernel_available(k)) continue;
            SCOPED_TRACE(testing::Message() << c.sw << "x" << c.sh << " -> " << c.dw << "x" << c.dh
                                            << " kernel " << int(k));
            std::vector<uint32_t> want(size_t(c.dw) * c.dh), got(want.size());
            host::stretch_linear(after.data(), c.sw, c.sh, c.sw, want.data(), c.dw, c.dh, c.dw, k);
            host::stretch_linear(before.data(), c.sw, c.sh, c.sw, got.data(), c.dw, c.dh, c.dw, k);
            std::vector<host::PixelArea> written;
            host::stretch_changes(after.data(), c.sw, c.sh, c.sw, got.data(), c.dw, c.dh, c.dw, fc,
                                  written, k);
            EXPECT_TRUE(got == want);
            // What was written is reported: outside it the old picture is the new one.
            std::vector<uint32_t> old_pic(want.size());
            host::stretch_linear(before.data(), c.sw, c.sh, c.sw, old_pic.data(), c.dw, c.dh, c.dw,
                                 k);
            for (const host::PixelArea& a : written)
                for (int y = a.y0; y < a.y1; ++y)
                    for (int x = a.x0; x < a.x1; ++x)
                        old_pic[size_t(y) * c.dw + x] = want[size_t(y) * c.dw + x];
            EXPECT_TRUE(old_pic == want) << "a change outside the areas reported";
            host::stretch_changes(after.data(), c.sw, c.sh, c.sw, got.data(), c.dw, c.dh, c.dw,
                                  none, written, k);
            EXPECT_TRUE(written.empty());
        }
    }
}

// Through a real window: the letterboxed picture on the X server is the stretched frame, the
// bars black (run under xvfb-run with SDL_VIDEODRIVER=x11, as host_tests_x11 does).
TEST(X11WindowStretch, TheScreenShowsTheSmoothLetterbox) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (!std::getenv("DISPLAY") || !driver || std::string(driver) != "x11")
        GTEST_SKIP() << "needs an X server and SDL_VIDEODRIVER=x11 (xvfb-run)";
    std::string error;
    ASSERT_TRUE(host::video_acquire(false, &error)) << error;
    {
        const int lw = 64, lh = 48, cw = 160, ch = 108;  // 2.25 times, 8-pixel bars
        host::WindowDesc d;
        d.title = "x11 stretch";
        d.logical_w = lw;
        d.logical_h = lh;
        d.client_w = cw;
        d.client_h = ch;
        d.backend = host::Backend::Framebuffer;
        d.vsync = false;
        host::set_present_path(host::PresentPath::Surface);
        auto w = host::Window::create(d, &error);
        host::set_present_path(host::PresentPath::Auto);
        ASSERT_TRUE(w) << error;
        const auto pic = test_picture(lw, lh);
        host::Event e;
        for (int i = 0; i < 3; ++i) {  // the first frames may land before the window is mapped
            SDL_Delay(50);
            while (w->poll_event(e)) {
            }
            w->present(pic.data(), lw, lh, lw);
        }
        const auto want = sdl_stretch(pic, lw, lh, 144, ch);
        auto* sdl = static_cast<SDL_Window*>(w->native_handle());
        int worst = 0;
        for (int y = 1; y < ch; y += 13)
            for (int x = 0; x < cw; x += 7) {
                uint32_t rgb = 0;
                ASSERT_TRUE(host::x11_pixel(sdl, x, y, rgb));
                const uint32_t expect =
                    x < 8 || x >= 152 ? 0u : want[size_t(y) * 144 + (x - 8)] & 0xFFFFFFu;
                for (int c = 0; c < 24; c += 8)
                    worst =
                        std::max(worst, std::abs(int((rgb >> c) & 255) - int((expect >> c) & 255)));
            }
        EXPECT_LE(worst, 2);
    }
    host::video_release();
}

}  // namespace

namespace {

// What a fresh window of that client size shows for the frame.
std::vector<uint32_t> fresh_window_image(const std::vector<uint32_t>& pic, int lw, int lh, int cw,
                                         int ch) {
    host::WindowDesc d;
    d.title = "x11 fresh";
    d.logical_w = lw;
    d.logical_h = lh;
    d.client_w = cw;
    d.client_h = ch;
    d.backend = host::Backend::Framebuffer;
    d.vsync = false;
    std::string error;
    host::set_present_path(host::PresentPath::Surface);
    auto w = host::Window::create(d, &error);
    host::set_present_path(host::PresentPath::Auto);
    std::vector<uint32_t> shown;
    EXPECT_TRUE(w) << error;
    if (!w) return shown;
    host::Event e;
    for (int i = 0; i < 3; ++i) {
        SDL_Delay(40);
        while (w->poll_event(e)) {
        }
        w->present(pic.data(), lw, lh, lw);
    }
    EXPECT_TRUE(host::x11_image(static_cast<SDL_Window*>(w->native_handle()), cw, ch, shown));
    return shown;
}

}  // namespace

// The window surface keeps its bars and picture between frames and redraws what changed: a
// small change, a wider window and full screen and back each show what a fresh window shows,
// with no bar or picture of before left over.
TEST(X11WindowStretch, ChangedFramesAndSizesLeaveNothingOfBefore) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (!std::getenv("DISPLAY") || !driver || std::string(driver) != "x11")
        GTEST_SKIP() << "needs an X server and SDL_VIDEODRIVER=x11 (xvfb-run)";
    std::string error;
    ASSERT_TRUE(host::video_acquire(false, &error)) << error;
    {
        const int lw = 64, lh = 48;
        const auto a = test_picture(lw, lh);
        auto b = a;  // a few pixels changed
        for (int y = 20; y < 23; ++y)
            for (int x = 30; x < 41; ++x) b[size_t(y) * lw + x] = 0xFF20C040u;
        host::WindowDesc d;
        d.title = "x11 changes";
        d.logical_w = lw;
        d.logical_h = lh;
        d.client_w = 160;
        d.client_h = 108;
        d.backend = host::Backend::Framebuffer;
        d.vsync = false;
        host::set_present_path(host::PresentPath::Surface);
        auto w = host::Window::create(d, &error);
        host::set_present_path(host::PresentPath::Auto);
        ASSERT_TRUE(w) << error;
        auto* sdl = static_cast<SDL_Window*>(w->native_handle());
        host::Event e;
        const auto show = [&](const std::vector<uint32_t>& pic, int times) {
            for (int i = 0; i < times; ++i) {
                SDL_Delay(40);
                while (w->poll_event(e)) {
                }
                w->present(pic.data(), lw, lh, lw);
            }
        };
        show(a, 3);
        show(b, 1);
        std::vector<uint32_t> got;
        ASSERT_TRUE(host::x11_image(sdl, 160, 108, got));
        EXPECT_TRUE(got == fresh_window_image(b, lw, lh, 160, 108)) << "a small change";

        w->set_client_size(220, 108);  // wider bars
        show(a, 3);
        ASSERT_TRUE(host::x11_image(sdl, 220, 108, got));
        EXPECT_TRUE(got == fresh_window_image(a, lw, lh, 220, 108)) << "a wider window";

        w->set_fullscreen(true);
        show(b, 3);
        w->set_fullscreen(false);
        show(a, 3);
        ASSERT_TRUE(host::x11_image(sdl, w->client_w(), w->client_h(), got));
        EXPECT_TRUE(got == fresh_window_image(a, lw, lh, w->client_w(), w->client_h()))
            << "full screen and back";
    }
    host::video_release();
}
