// The program started full screen on a real X server with no window manager (xvfb-run with
// SDL_VIDEODRIVER=x11, at a display size other than 1024 x 768): the screen itself, read back
// from the X server without any key or screenshot forcing a frame, shows the whole menu.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Fixture.h"
#include "scenario.h"

// Last: Xlib's macros (None, Bool, Status ...) would clash with the headers above.
// clang-format off
#include <X11/Xlib.h>
#include <X11/Xutil.h>
// clang-format on

namespace mirefall::test {
namespace {

bool OnX11() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return std::getenv("DISPLAY") && driver && std::string(driver) == "x11";
}

struct Screenful {
    int w = 0, h = 0;
    std::vector<uint32_t> rgb;  // top row first
    uint32_t at(int x, int y) const { return rgb[size_t(y) * size_t(w) + size_t(x)]; }
    bool operator==(const Screenful&) const = default;
};

Screenful GrabRoot(Display* d) {
    Screenful s;
    const Window root = DefaultRootWindow(d);
    XWindowAttributes a{};
    if (!XGetWindowAttributes(d, root, &a)) return s;
    XImage* img =
        XGetImage(d, root, 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap);
    if (!img) return s;
    s.w = a.width;
    s.h = a.height;
    s.rgb.resize(size_t(s.w) * size_t(s.h));
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x)
            s.rgb[size_t(y) * size_t(s.w) + size_t(x)] = uint32_t(XGetPixel(img, x, y)) & 0xFFFFFF;
    XDestroyImage(img);
    return s;
}

double LitShare(const Screenful& s, int x0, int y0, int x1, int y1) {
    size_t lit = 0, all = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++all)
            if (s.at(x, y) != 0) ++lit;
    return all ? double(lit) / double(all) : 0.0;
}

// The program run_game started for this test: a child of this process with that name.
void EndChildProgram(const std::string& name) {
    for (const auto& e : std::filesystem::directory_iterator("/proc")) {
        const std::string pid = e.path().filename().string();
        if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat(e.path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        const size_t open = line.find('('), close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos) continue;
        std::istringstream rest(line.substr(close + 2));
        char state = 0;
        long ppid = 0;
        rest >> state >> ppid;
        if (line.substr(open + 1, close - open - 1) == name && ppid == long(getpid()))
            kill(pid_t(std::stol(pid)), SIGTERM);
    }
}

TEST(X11Fullscreen, TheFirstMenuFillsThePictureWithoutAKey) {
    if (!OnX11()) GTEST_SKIP() << "needs an X server and SDL_VIDEODRIVER=x11 (xvfb-run)";
    Display* d = XOpenDisplay(nullptr);
    ASSERT_NE(d, nullptr);
    const int sw = DisplayWidth(d, DefaultScreen(d)), sh = DisplayHeight(d, DefaultScreen(d));
    // The 4:3 picture the menu must fill, between bars.
    int pw = sw, ph = sh;
    if (sw * 3 > sh * 4)
        pw = sh * 4 / 3;
    else
        ph = sw * 3 / 4;
    const int px = (sw - pw) / 2, py = (sh - ph) / 2;

    scenario::RunOptions o;
    o.game = "mirefall";
    o.headless = false;
    o.fast = false;
    o.state = false;
    o.ticks = 1920;  // at the latest half a minute on; it is ended once the screen is read
    o.args = {"--fullscreen"};
    o.env = {{"SDL_VIDEODRIVER", "x11"}, {"SDL_AUDIODRIVER", "dummy"}};
    o.timeout_ms = 30000;
    scenario::RunResult r;
    std::thread run([&] { r = scenario::run_game(o); });

    // The screen once the program has drawn and nothing changes any more.
    Screenful settled, last;
    int same = 0;
    for (int i = 0; i < 150 && same < 4; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        Screenful now = GrabRoot(d);
        if (now.rgb.empty() || LitShare(now, 0, 0, now.w, now.h) < 0.2) continue;
        same = now == last ? same + 1 : 0;
        last = std::move(now);
    }
    settled = last;
    EndChildProgram("mirefall");
    run.join();
    XCloseDisplay(d);
    ASSERT_EQ(same, 4) << "the menu never settled on the screen; " << r.describe();
    EXPECT_FALSE(r.timed_out) << r.describe();
    EXPECT_EQ(r.signal, 0) << r.describe();  // a SIGTERM ends it normally

    // The picture's every corner is drawn (the first frame of a window made full screen once
    // went into the old 1024 x 768 drawable: the top left only, zoomed and cropped) ...
    const int m = 8;
    EXPECT_GT(LitShare(settled, px + pw - 120, py + ph - 120, px + pw - m, py + ph - m), 0.9);
    EXPECT_GT(LitShare(settled, px + m, py + ph - 120, px + 120, py + ph - m), 0.9);
    EXPECT_GT(LitShare(settled, px + pw - 120, py + m, px + pw - m, py + 120), 0.9);
    // ... the bars stay black ...
    if (px > 0) {
        EXPECT_EQ(LitShare(settled, 0, 0, px, sh), 0.0);
    }
    if (py > 0) {
        EXPECT_EQ(LitShare(settled, 0, 0, sw, py), 0.0);
    }
    // ... and the highlighted menu line is where the 1024 x 768 menu puts it, scaled.
    int rx0 = sw, ry0 = sh, rx1 = -1;
    for (int y = 0; y < sh; ++y)
        for (int x = 0; x < sw; ++x) {
            const uint32_t c = settled.at(x, y);
            if (((c >> 16) & 0xFF) > 200 && ((c >> 8) & 0xFF) < 60 && (c & 0xFF) < 60) {
                rx0 = std::min(rx0, x);
                ry0 = std::min(ry0, y);
                rx1 = std::max(rx1, x);
            }
        }
    const double k = double(ph) / 768.0;
    ASSERT_GE(rx1, 0) << "no highlighted menu line on the screen";
    EXPECT_NEAR(rx0, px + 800 * k, 6 * k);
    EXPECT_NEAR(ry0, py + 487 * k, 8 * k);
}

}  // namespace
}  // namespace mirefall::test
