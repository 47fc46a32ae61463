// Real X11 windows (run under xvfb-run with SDL_VIDEODRIVER=x11): fullscreen with no window
// manager.
#include <SDL.h>
#include <SDL_opengl.h>
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host/renderer.h"
#include "host/system.h"
#include "host/window.h"
#include "video.h"
#include "x11_placement.h"

extern char** environ;

namespace {

bool on_x11() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return std::getenv("DISPLAY") && driver && std::string(driver) == "x11";
}

class X11Window : public ::testing::TestWithParam<host::Backend> {
  protected:
    // One X connection for the whole suite: windows come and go without SDL's video
    // starting again each time.
    static void SetUpTestSuite() {
        std::string error;
        held_ = on_x11() && host::video_acquire(false, &error);
    }
    static void TearDownTestSuite() {
        if (held_) host::video_release();
        held_ = false;
    }
    void SetUp() override {
        if (!on_x11()) GTEST_SKIP() << "needs an X server and SDL_VIDEODRIVER=x11 (xvfb-run)";
    }
    static inline bool held_ = false;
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
    // Started fullscreen, it returns to its own size, or the one asked for meanwhile.
    d.fullscreen = true;
    auto f = host::Window::create(d, &error);
    ASSERT_TRUE(f) << error;
    expect_geometry(*f, display, "created fullscreen");
    f->set_client_size(480, 360);  // asked for while fullscreen: the size to return to
    expect_geometry(*f, display, "resized while fullscreen");
    f->set_fullscreen(false);
    SDL_Rect back{};
    ASSERT_TRUE(host::x11_geometry(static_cast<SDL_Window*>(f->native_handle()), back));
    EXPECT_EQ(back.w, 480);
    EXPECT_EQ(back.h, 360);
}

// What the X server shows is the frame the game made, in its own colours, at 1:1 and scaled.
TEST_P(X11Window, TheScreenShowsTheFrameInItsColours) {
    const uint32_t kColours[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF80};  // quadrants
    std::vector<std::unique_ptr<host::Window>> keep;  // one video start-up for both windows
    for (int scale : {1, 2}) {
        host::WindowDesc d;
        d.title = "x11 colours";
        d.logical_w = 64;
        d.logical_h = 48;
        d.client_w = 64 * scale;
        d.client_h = 48 * scale;
        d.backend = GetParam();
        d.vsync = false;
        std::string error;
        auto w = host::Window::create(d, &error);
        ASSERT_TRUE(w) << error << " (scale " << scale << ")";
        host::Event e;
        for (int i = 0; i < 3; ++i) {  // the first frames may land before the window is mapped
            SDL_Delay(50);
            while (w->poll_event(e)) {
            }
            if (GetParam() == host::Backend::OpenGL) {
                // One colour per quadrant through scissored clears.
                glEnable(GL_SCISSOR_TEST);
                for (int q = 0; q < 4; ++q) {
                    const int qx = q % 2, qy = q / 2;
                    glScissor(qx * 32 * scale, (1 - qy) * 24 * scale, 32 * scale, 24 * scale);
                    glClearColor(((kColours[q] >> 16) & 0xFF) / 255.f,
                                 ((kColours[q] >> 8) & 0xFF) / 255.f, (kColours[q] & 0xFF) / 255.f,
                                 1.f);
                    glClear(GL_COLOR_BUFFER_BIT);
                }
                glDisable(GL_SCISSOR_TEST);
                w->gl_swap();
                continue;
            }
            std::vector<uint32_t> px(64 * 48);
            for (int y = 0; y < 48; ++y)
                for (int x = 0; x < 64; ++x)
                    px[size_t(y) * 64 + x] = 0xFF000000u | kColours[(y / 24) * 2 + x / 32];
            if (GetParam() == host::Backend::Framebuffer) {
                w->present(px.data(), 64, 48, 64);
            } else {
                host::Renderer* r = w->renderer();
                host::TextureId t = r->create_texture(64, 48, px.data());
                host::Quad q;
                q.blend = host::Blend::None;
                r->draw(t, q);
                r->present();
                r->destroy_texture(t);
            }
        }
        auto* sdl = static_cast<SDL_Window*>(w->native_handle());
        for (int q = 0; q < 4; ++q) {
            uint32_t rgb = 0;
            const int x = (q % 2 * 32 + 16) * scale, y = (q / 2 * 24 + 12) * scale;
            ASSERT_TRUE(host::x11_pixel(sdl, x, y, rgb));
            EXPECT_EQ(rgb, kColours[q]) << "scale " << scale << " quadrant " << q;
        }
        keep.push_back(std::move(w));
    }
}

// Real X input through a letterboxed window, typed by xdotool: auto-repeat as repeated
// KeyDowns, a Cyrillic letter as its cp1251 byte, the mouse in logical pixels.
TEST_P(X11Window, TypedKeysRepeatCyrillicAndMouseThroughTheLetterbox) {
    if (std::system("command -v xdotool >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xdotool is not installed";
    host::WindowDesc d;
    d.title = "x11 input";
    d.logical_w = 320;
    d.logical_h = 240;
    d.client_w = 800;  // picture 640x480 with 80-pixel bars left and right
    d.client_h = 480;
    d.backend = GetParam();
    d.codepage = 1251;
    d.vsync = false;
    std::string error;
    auto w = host::Window::create(d, &error);
    ASSERT_TRUE(w) << error;
    const unsigned long xid = host::x11_window_id(static_cast<SDL_Window*>(w->native_handle()));
    ASSERT_NE(xid, 0u);
    const std::string id = std::to_string(xid);
    std::vector<host::Event> got;
    auto drain = [&](int ms) {
        host::Event e;
        const Uint32 until = SDL_GetTicks() + static_cast<Uint32>(ms);
        while (static_cast<Sint32>(until - SDL_GetTicks()) > 0)
            if (w->wait_event(e, 10)) got.push_back(e);
    };
    auto xdo = [&](const std::string& args) {
        ASSERT_EQ(std::system(("xdotool " + args).c_str()), 0) << args;
        drain(150);
    };
    drain(200);
    xdo("windowfocus --sync " + id);
    got.clear();

    xdo("mousemove --window " + id + " 80 0");
    xdo("mousemove --window " + id + " 401 241");
    xdo("mousemove --window " + id + " 719 479");
    std::vector<std::pair<int, int>> moves;
    for (const auto& e : got)
        if (e.type == host::EventType::MouseMove) moves.emplace_back(e.x, e.y);
    const std::vector<std::pair<int, int>> want_moves{{0, 0}, {160, 120}, {319, 239}};
    EXPECT_EQ(moves, want_moves);

    got.clear();
    xdo("keydown a");
    drain(1200);  // past the X server's auto-repeat delay
    xdo("keyup a");
    int first = 0, repeats = 0, ups = 0;
    for (const auto& e : got) {
        if (e.type == host::EventType::KeyDown && e.vk == 'A') (e.repeat ? repeats : first)++;
        if (e.type == host::EventType::KeyUp && e.vk == 'A') ++ups;
    }
    EXPECT_EQ(first, 1);
    EXPECT_GE(repeats, 2);
    EXPECT_EQ(ups, 1);

    // A Russian layout on the server, as a player's would be; the keys are typed only after
    // SDL has seen the new keyboard map.
    if (std::system("setxkbmap ru") != 0) GTEST_SKIP() << "setxkbmap cannot switch the layout";
    struct Back {
        ~Back() { (void)std::system("setxkbmap us"); }
    } back;
    drain(300);
    got.clear();
    xdo("key --delay 50 Cyrillic_ef Cyrillic_YA");
    std::vector<int> chars, vks;
    for (const auto& e : got) {
        if (e.type == host::EventType::Char) chars.push_back(e.ch);
        if (e.type == host::EventType::KeyDown) vks.push_back(e.vk);
    }
    EXPECT_EQ(vks, (std::vector<int>{'A', 16, 'Z'}));  // keys by their place, as Windows names them
    EXPECT_EQ(chars, (std::vector<int>{0xF4, 0xDF}));
}

// Xvfb has no GPU: its GL is always a software one, so the frames go through the window
// surface, scaled by the X server.
TEST_P(X11Window, SoftwareGLPresentsThroughTheWindowSurface) {
    host::WindowDesc d;
    d.backend = GetParam();
    d.vsync = false;
    std::string error;
    auto w = host::Window::create(d, &error);
    ASSERT_TRUE(w) << error;
    EXPECT_STREQ(w->present_path(), GetParam() == host::Backend::OpenGL ? "gl" : "x11-render");
}

// The window surface, the GPU renderer and the X server's scaling (chosen on software GL) show
// the same pixels: 1:1, whole-number scales, letterbox bars and a smoothed in-between scale.
TEST_P(X11Window, SurfaceRendererAndServerPresentsShowIdenticalPixels) {
    if (GetParam() == host::Backend::OpenGL) GTEST_SKIP() << "the game's GL presents itself";
    std::vector<uint32_t> pattern(64 * 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            pattern[size_t(y) * 64 + x] = 0xFF000000u | uint32_t(x * 4) << 16 |
                                          uint32_t(y * 5) << 8 | ((x ^ y) & 1 ? 0xF0u : 0x10u);
    struct Size {
        int w, h;
    };
    for (Size s : {Size{64, 48}, Size{128, 96}, Size{160, 96}, Size{96, 72}}) {
        std::vector<uint32_t> shown[3];
        const host::PresentPath paths[3] = {host::PresentPath::Surface, host::PresentPath::Renderer,
                                            host::PresentPath::Auto};
        const char* names[3] = {"surface", "renderer", "x11-render"};
        for (int p = 0; p < 3; ++p) {
            host::set_present_path(paths[p]);
            host::WindowDesc d;
            d.title = "x11 paths";
            d.logical_w = 64;
            d.logical_h = 48;
            d.client_w = s.w;
            d.client_h = s.h;
            d.backend = GetParam();
            d.vsync = false;
            std::string error;
            auto w = host::Window::create(d, &error);
            host::set_present_path(host::PresentPath::Auto);
            ASSERT_TRUE(w) << error;
            EXPECT_STREQ(w->present_path(), names[p]);
            host::Event e;
            for (int i = 0; i < 3; ++i) {  // the first frames may land before the window is mapped
                SDL_Delay(40);
                while (w->poll_event(e)) {
                }
                if (GetParam() == host::Backend::Framebuffer) {
                    w->present(pattern.data(), 64, 48, 64);
                } else {
                    host::Renderer* r = w->renderer();
                    host::TextureId t = r->create_texture(64, 48, pattern.data());
                    host::Quad q;
                    q.blend = host::Blend::None;
                    r->draw(t, q);
                    r->present();
                    r->destroy_texture(t);
                }
            }
            ASSERT_TRUE(
                host::x11_image(static_cast<SDL_Window*>(w->native_handle()), s.w, s.h, shown[p]));
        }
        const bool whole = s.w % 64 == 0 && s.h % 48 == 0 && s.w / 64 == s.h / 48;
        for (int p = 1; p < 3; ++p) {
            int worst = 0;
            size_t differ = 0;
            for (size_t i = 0; i < shown[0].size(); ++i) {
                if (shown[0][i] == shown[p][i]) continue;
                ++differ;
                for (int c = 0; c < 24; c += 8)
                    worst = std::max(worst, std::abs(int((shown[0][i] >> c) & 0xFF) -
                                                     int((shown[p][i] >> c) & 0xFF)));
            }
            if (whole || (s.w == 160 && s.h == 96))
                EXPECT_EQ(differ, 0u) << names[p] << " " << s.w << "x" << s.h
                                      << ": worst channel difference " << worst;
            else  // smoothing: the GPU, the server and our stretch round their weights apart
                EXPECT_LE(worst, 2)
                    << names[p] << " " << s.w << "x" << s.h << " (" << differ << " pixels differ)";
        }
    }
}

// A filled client: the frame covers the whole window, shape not kept, and pixel (x, y) shows
// frame pixel (x * w / client w, y * h / client h), as a plain stretch picks them.
TEST_P(X11Window, FilledClientRepeatsFramePixelsOverTheWholeWindow) {
    if (GetParam() != host::Backend::Framebuffer) GTEST_SKIP() << "one backend is enough";
    std::vector<uint32_t> pattern(64 * 48);
    for (size_t i = 0; i < pattern.size(); ++i)
        pattern[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8 & 0xFFFFFF);
    const host::PresentPath paths[2] = {host::PresentPath::Auto, host::PresentPath::Surface};
    for (host::PresentPath path : paths) {
        host::set_present_path(path);
        host::WindowDesc d;
        d.title = "x11 fill";
        d.logical_w = 64;
        d.logical_h = 48;
        d.client_w = 150;
        d.client_h = 100;
        d.vsync = false;
        std::string error;
        auto w = host::Window::create(d, &error);
        host::set_present_path(host::PresentPath::Auto);
        ASSERT_TRUE(w) << error;
        w->set_fill_client(true);
        host::Event e;
        for (int i = 0; i < 3; ++i) {  // the first frames may land before the window is mapped
            SDL_Delay(40);
            while (w->poll_event(e)) {
            }
            w->present(pattern.data(), 64, 48, 64);
        }
        std::vector<uint32_t> shown;
        ASSERT_TRUE(host::x11_image(static_cast<SDL_Window*>(w->native_handle()), 150, 100, shown));
        size_t differ = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 150; ++x)
                differ += shown[size_t(y) * 150 + x] !=
                          (pattern[size_t(y * 48 / 100) * 64 + size_t(x * 64 / 150)] & 0xFFFFFF);
        EXPECT_EQ(differ, 0u) << w->present_path();
    }
}

// Alt+Enter typed on the server: the window covers the display and comes back, and the game
// never sees the Enter of it.
TEST_P(X11Window, AltEnterTypedSwitchesFullScreenAndBack) {
    if (std::system("command -v xdotool >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xdotool is not installed";
    host::WindowDesc d;
    d.title = "x11 alt enter";
    d.logical_w = 320;
    d.logical_h = 240;
    d.client_w = 320;
    d.client_h = 240;
    d.backend = GetParam();
    d.vsync = false;
    std::string error;
    auto w = host::Window::create(d, &error);
    ASSERT_TRUE(w) << error;
    auto* sdl = static_cast<SDL_Window*>(w->native_handle());
    const std::string id = std::to_string(host::x11_window_id(sdl));
    int returns = 0;
    auto drain = [&](int ms) {
        host::Event e;
        const Uint32 until = SDL_GetTicks() + static_cast<Uint32>(ms);
        while (static_cast<Sint32>(until - SDL_GetTicks()) > 0)
            if (w->wait_event(e, 10) &&
                (e.type == host::EventType::KeyDown || e.type == host::EventType::KeyUp) &&
                e.vk == 13)
                ++returns;
    };
    drain(200);
    ASSERT_EQ(std::system(("xdotool windowfocus --sync " + id).c_str()), 0);
    drain(100);
    SDL_Rect before{};
    ASSERT_TRUE(host::x11_geometry(sdl, before));
    SDL_Rect display{};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0);

    ASSERT_EQ(std::system("xdotool key alt+Return"), 0);
    drain(300);
    EXPECT_TRUE(w->fullscreen());
    SDL_Rect full{};
    ASSERT_TRUE(host::x11_geometry(sdl, full));
    EXPECT_EQ(full.w, display.w);
    EXPECT_EQ(full.h, display.h);

    ASSERT_EQ(std::system(("xdotool windowfocus --sync " + id + " key alt+Return").c_str()), 0);
    drain(300);
    EXPECT_FALSE(w->fullscreen());
    SDL_Rect back{};
    ASSERT_TRUE(host::x11_geometry(sdl, back));
    EXPECT_EQ(back.w, before.w);
    EXPECT_EQ(back.h, before.h);
    EXPECT_EQ(returns, 0);
}

// A window destroyed from outside (xdotool windowclose, no window manager) is a close request:
// the X errors about it no longer end the process, and the game gets Close to save and end.
TEST_P(X11Window, AWindowDestroyedFromOutsideAsksToClose) {
    if (std::system("command -v xdotool >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xdotool is not installed";
    auto open = [&] {
        host::WindowDesc d;
        d.title = "x11 destroyed";
        d.logical_w = 64;
        d.logical_h = 48;
        d.client_w = 64;
        d.client_h = 48;
        d.backend = GetParam();
        d.vsync = false;
        std::string error;
        auto w = host::Window::create(d, &error);
        EXPECT_TRUE(w) << error;
        return w;
    };
    // A frame and the events, as a game's loop makes them.
    auto frame = [&](host::Window& w) {
        bool closed = false;
        host::Event e;
        while (w.poll_event(e)) closed = closed || e.type == host::EventType::Close;
        if (GetParam() == host::Backend::OpenGL) {
            glClear(GL_COLOR_BUFFER_BIT);
            w.gl_swap();
        } else {
            std::vector<uint32_t> px(64 * 48, 0xFF204060u);
            w.present(px.data(), 64, 48, 64);
        }
        SDL_Delay(10);
        return closed;
    };
    auto w = open();
    ASSERT_TRUE(w);
    for (int i = 0; i < 5; ++i) frame(*w);
    const std::string id =
        std::to_string(host::x11_window_id(static_cast<SDL_Window*>(w->native_handle())));
    ASSERT_EQ(std::system(("xdotool windowclose " + id).c_str()), 0);
    bool closed = false;
    for (int i = 0; i < 200 && !closed; ++i) closed = frame(*w);
    EXPECT_TRUE(closed);
    for (int i = 0; i < 20; ++i) EXPECT_FALSE(frame(*w)) << "one Close only";
    w.reset();  // destroying the window that is gone is harmless too
    // The next window lives as usual.
    auto next = open();
    ASSERT_TRUE(next);
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(frame(*next));
}

INSTANTIATE_TEST_SUITE_P(Backends, X11Window,
                         ::testing::Values(host::Backend::Framebuffer, host::Backend::Renderer,
                                           host::Backend::OpenGL),
                         [](const ::testing::TestParamInfo<host::Backend>& i) {
                             return i.param == host::Backend::Framebuffer
                                        ? std::string("Framebuffer")
                                    : i.param == host::Backend::Renderer ? std::string("Renderer")
                                                                         : std::string("OpenGL");
                         });

// ---- message boxes on a real server ----------------------------------------------------
//
// A box blocks its program, so each case runs it in a helper: this test program again, started
// with HOST_BOX_HELPER=1 and only the helper case.

bool has_child(pid_t parent) {
    DIR* d = opendir("/proc");
    if (!d) return false;
    bool found = false;
    while (const dirent* e = readdir(d)) {
        if (e->d_name[0] < '1' || e->d_name[0] > '9') continue;
        std::ifstream f(std::string("/proc/") + e->d_name + "/stat");
        std::string line;
        std::getline(f, line);
        const size_t paren = line.rfind(')');
        if (paren == std::string::npos) continue;
        std::istringstream rest(line.substr(paren + 1));
        char state = 0;
        long ppid = 0;
        if (rest >> state >> ppid && ppid == parent) found = true;
    }
    closedir(d);
    return found;
}

struct Helper {
    pid_t pid = -1;
    std::string err_file;
    ~Helper() {
        if (pid > 0) {
            kill(-pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (!err_file.empty()) std::remove(err_file.c_str());
    }
    bool start(const std::vector<std::string>& extra_env) {
        err_file = "/tmp/host-box-" + std::to_string(getpid()) + ".err";
        std::vector<std::string> env = {"HOST_BOX_HELPER=1"};
        for (char** e = environ; *e; ++e)
            if (std::strncmp(*e, "QUINTET_", 8) != 0) env.push_back(*e);
        for (const auto& e : extra_env) env.push_back(e);
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string exe = "/proc/self/exe", filter = "--gtest_filter=X11WindowBox.Helper";
        char* argv[] = {exe.data(), filter.data(), nullptr};
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&fa, 2, err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawnattr_t attr;
        posix_spawnattr_init(&attr);
        posix_spawnattr_setpgroup(&attr, 0);  // its box process can be ended with it
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
        const int rc = posix_spawn(&pid, exe.c_str(), &fa, &attr, argv, envp.data());
        posix_spawnattr_destroy(&attr);
        posix_spawn_file_actions_destroy(&fa);
        if (rc != 0) pid = -1;
        return rc == 0;
    }
    // The exit code, or -1 when it is still running after the time.
    int wait_for(int ms) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        for (;;) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            if (std::chrono::steady_clock::now() >= until) return -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    std::string err() const {
        std::ifstream f(err_file);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
};

// Exit code of the helper: 10 + the answer, + 20 when a quit was queued for the game.
constexpr int kHelperBase = 10, kHelperQuit = 20;

TEST(X11WindowBox, Helper) {
    if (!std::getenv("HOST_BOX_HELPER")) GTEST_SKIP() << "runs only as the box tests' helper";
    std::string error;
    if (!host::video_acquire(false, &error)) _exit(99);  // SDL's quit on SIGTERM, as in a game
    const host::MsgResult r =
        host::message_box("host box test", "Close me?", host::MsgButtons::YesNo,
                          host::MsgIcon::Question, host::MsgResult::No);
    SDL_PumpEvents();
    SDL_Event e;
    const bool quit = SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_QUIT, SDL_QUIT) == 1;
    _exit(kHelperBase + static_cast<int>(r) + (quit ? kHelperQuit : 0));
}

// A SIGTERM while the box is open closes it, and the game gets its quit as at any other time.
TEST(X11WindowBox, ASigtermClosesTheBoxAndQuits) {
    if (!on_x11()) GTEST_SKIP() << "needs an X server and SDL_VIDEODRIVER=x11 (xvfb-run)";
    Helper h;
    ASSERT_TRUE(h.start({}));
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!has_child(h.pid) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(has_child(h.pid)) << "no box process: " << h.err();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the box is on the screen
    if (const int early = h.wait_for(0); early >= 0) {
        // SDL's X11 box needs the server's core fonts (xfonts-base).
        if (early == kHelperBase + int(host::MsgResult::No)) GTEST_SKIP() << "no box: " << h.err();
        FAIL() << "the helper ended with " << early << ": " << h.err();
    }
    kill(h.pid, SIGTERM);
    EXPECT_EQ(h.wait_for(5000), kHelperBase + int(host::MsgResult::No) + kHelperQuit) << h.err();
}

// Under automation nobody answers a box, even with a display there: it is printed and the
// default answer returned at once.
TEST(X11WindowBox, AScriptedRunPrintsTheBoxInstead) {
    if (!on_x11()) GTEST_SKIP() << "needs an X server and SDL_VIDEODRIVER=x11 (xvfb-run)";
    for (const char* var :
         {"QUINTET_TICKS=1", "QUINTET_INPUT=/dev/null", "QUINTET_FAST=1", "QUINTET_HEADLESS=1"}) {
        SCOPED_TRACE(var);
        Helper h;
        ASSERT_TRUE(h.start({var}));
        EXPECT_EQ(h.wait_for(5000), kHelperBase + int(host::MsgResult::No)) << h.err();
        EXPECT_NE(h.err().find("host box test: Close me?\n"), std::string::npos) << h.err();
    }
}

}  // namespace
