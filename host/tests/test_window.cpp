// Windows in their three backends: headless and off-screen, pixel read-back, events, scaling.
#include <SDL.h>
#include <SDL_opengl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "host/automation.h"
#include "host/renderer.h"
#include "host/window.h"
#include "scratch.h"
#include "video.h"

namespace {

host::WindowDesc desc(host::Backend b, bool headless, int w = 64, int h = 48) {
    host::WindowDesc d;
    d.title = "test";
    d.logical_w = w;
    d.logical_h = h;
    d.backend = b;
    d.headless = headless;
    d.vsync = false;
    return d;
}

uint32_t at(const std::vector<uint32_t>& px, int w, int x, int y) {
    return px[static_cast<size_t>(y) * w + x];
}

int channel(uint32_t c, int shift) {
    return static_cast<int>((c >> shift) & 0xFF);
}

// Draws a fixed scene touching each feature; returns the frame read back.
std::vector<uint32_t> draw_scene(host::Window& w) {
    w.set_frame_capture(true);
    host::Renderer* r = w.renderer();
    const uint32_t R = 0xFFFF0000, G = 0xFF00FF00, B = 0xFF0000FF, W = 0xFFFFFFFF;
    const uint32_t pair[2] = {R, G};
    const uint32_t column[2] = {R, B};
    std::vector<uint32_t> bar(8 * 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) bar[static_cast<size_t>(y) * 8 + x] = x < 4 ? R : B;
    const uint32_t white[1] = {W};
    const uint32_t half_white[1] = {0x80FFFFFF};
    host::TextureId tp = r->create_texture(2, 1, pair);
    host::TextureId tc = r->create_texture(1, 2, column);
    host::TextureId tb = r->create_texture(8, 4, bar.data());
    host::TextureId tw = r->create_texture(1, 1, white);
    host::TextureId th = r->create_texture(1, 1, half_white);
    r->clear(0xFF000000);
    host::Quad q;
    q.dst_x = 2, q.dst_y = 2, q.dst_w = 2, q.dst_h = 1;
    r->draw(tp, q);  // as it is: red, green
    q.dst_y = 4, q.flip_h = true;
    r->draw(tp, q);  // mirrored: green, red
    q = {};
    q.dst_x = 6, q.dst_y = 2, q.dst_w = 1, q.dst_h = 2, q.flip_v = true;
    r->draw(tc, q);  // upside down: blue over red
    q = {};
    q.dst_x = 40, q.dst_y = 20, q.dst_w = 8, q.dst_h = 4, q.angle_deg = 90;
    r->draw(tb, q);  // a quarter turn clockwise about (44, 22): red on top, blue below
    q = {};
    q.dst_x = -5, q.dst_y = 40, q.dst_w = 4, q.dst_h = 8, q.angle_deg = 90;
    r->draw(tb, q);  // off the surface unturned, turned it reaches column 0
    q = {};
    q.dst_x = 10, q.dst_y = 10, q.dst_w = 4, q.dst_h = 4, q.a = 128;
    r->draw(tw, q);  // half alpha over black
    q = {};
    q.dst_x = 16, q.dst_y = 10, q.dst_w = 4, q.dst_h = 4;
    r->draw(th, q);  // alpha from the texture itself
    q = {};
    q.dst_x = 22, q.dst_y = 10, q.dst_w = 4, q.dst_h = 4, q.g = 0, q.b = 0;
    r->draw(tw, q);  // colour modulation: white becomes red
    q = {};
    q.dst_x = 28, q.dst_y = 10, q.dst_w = 4, q.dst_h = 4, q.r = 0x40, q.g = 0x40, q.b = 0x40,
    q.blend = host::Blend::Add;
    r->draw(tw, q);
    r->draw(tw, q);  // added twice
    r->set_clip(2, 30, 3, 3);
    r->fill_rect(0, 28, 20, 20, 0xFF00FFFF, host::Blend::None);
    r->set_clip(0, 0, 0, 0);
    r->present();
    std::vector<uint32_t> px;
    int fw = 0, fh = 0;
    EXPECT_TRUE(w.read_frame(px, fw, fh));
    EXPECT_EQ(fw, w.logical_w());
    EXPECT_EQ(fh, w.logical_h());
    return px;
}

}  // namespace

TEST(Letterbox, KeepsTheAspectRatioCentred) {
    struct Row {
        int lw, lh, ow, oh;
        host::Letterbox want;
    };
    const Row rows[] = {
        {640, 480, 640, 480, {0, 0, 640, 480}},   {640, 480, 1280, 480, {320, 0, 640, 480}},
        {640, 480, 800, 800, {0, 100, 800, 600}}, {640, 480, 1920, 1080, {240, 0, 1440, 1080}},
        {640, 480, 1280, 960, {0, 0, 1280, 960}}, {640, 480, 0, 0, {0, 0, 0, 0}},
    };
    for (const auto& r : rows) {
        host::Letterbox b = host::letterbox(r.lw, r.lh, r.ow, r.oh);
        EXPECT_EQ(b.x, r.want.x);
        EXPECT_EQ(b.y, r.want.y);
        EXPECT_EQ(b.w, r.want.w);
        EXPECT_EQ(b.h, r.want.h);
    }
}

TEST(PresentPath, SoftwareRenderersAndSoftwareGLDriversAreToldApart) {
    struct Row {
        const char* name;
        unsigned flags;
        const char* gl;
        bool software;
    };
    const Row rows[] = {
        {"software", SDL_RENDERER_SOFTWARE, nullptr, true},
        {"opengl", SDL_RENDERER_ACCELERATED, "llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"opengl", SDL_RENDERER_ACCELERATED, "softpipe", true},
        {"opengles2", SDL_RENDERER_ACCELERATED, "Software Rasterizer", true},
        {"opengl", SDL_RENDERER_ACCELERATED, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"opengl", SDL_RENDERER_ACCELERATED, nullptr, false},
        {"vulkan", SDL_RENDERER_ACCELERATED, nullptr, false},
    };
    for (const Row& r : rows)
        EXPECT_EQ(host::renderer_is_software(r.name, r.flags, r.gl), r.software)
            << r.name << " " << (r.gl ? r.gl : "");
}

// Only where nothing says where the session bus is would libdbus fork to start one.
TEST(Video, SessionBusIsUnknownOnlyWithoutAddressOrRuntimeSocket) {
    const std::filesystem::path dir = scenario::temp_dir("host-bus");
    std::filesystem::create_directories(dir / "socket");
    std::filesystem::create_directories(dir / "file");
    std::FILE* f = std::fopen((dir / "file" / "bus").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::string path = (dir / "socket" / "bus").string();
    ASSERT_LT(path.size(), sizeof addr.sun_path);
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    const std::string with_socket = (dir / "socket").string(), with_file = (dir / "file").string();
    struct Row {
        const char* address;
        const char* runtime_dir;
        bool unknown;
    };
    const Row rows[] = {
        {nullptr, nullptr, true},
        {"", "", true},
        {"unix:path=/run/user/1000/bus", nullptr, false},
        {nullptr, with_socket.c_str(), false},
        {"", with_socket.c_str(), false},
        {nullptr, with_file.c_str(), true},  // a plain file is no bus
        {nullptr, "/no/such/folder", true},
    };
    for (const Row& r : rows)
        EXPECT_EQ(host::session_bus_unknown(r.address, r.runtime_dir), r.unknown)
            << (r.address ? r.address : "(unset)") << " / "
            << (r.runtime_dir ? r.runtime_dir : "(unset)");
    close(fd);
    std::filesystem::remove_all(dir);
}

TEST(Window, HeadlessFramebufferNeedsNoVideoAndReadsBack) {
    auto w = host::Window::create(desc(host::Backend::Framebuffer, true));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->headless());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    std::vector<uint32_t> frame(70 * 48, 0);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            frame[static_cast<size_t>(y) * 70 + x] = 0x00010203u * static_cast<uint32_t>(x + y);
    std::vector<uint32_t> back;
    int fw = 0, fh = 0;
    // Without capture a present copies nothing, and no older frame is handed out later.
    w->present(frame.data(), 64, 48, 70);
    EXPECT_FALSE(w->read_frame(back, fw, fh));
    w->set_frame_capture(true);
    w->present(frame.data(), 64, 48, 70);
    ASSERT_TRUE(w->read_frame(back, fw, fh));
    w->set_frame_capture(false);
    w->present(frame.data(), 64, 48, 70);
    EXPECT_FALSE(w->read_frame(back, fw, fh));
    std::string why;
    EXPECT_FALSE(w->save_frame_png("/nonexistent/x.png", &why));
    EXPECT_EQ(why, "the last frame was shown without capture");
    ASSERT_EQ(fw, 64);
    ASSERT_EQ(fh, 48);
    EXPECT_EQ(at(back, 64, 5, 7), (0x00010203u * 12) | 0xFF000000u);  // alpha is ignored
    host::Event e;
    EXPECT_FALSE(w->poll_event(e));
    host::Event c;
    c.type = host::EventType::Close;
    w->push_event(c);
    ASSERT_TRUE(w->poll_event(e));
    EXPECT_EQ(e.type, host::EventType::Close);
    w->set_fullscreen(true);
    EXPECT_TRUE(w->fullscreen());
}

TEST(Window, HeadlessRendererPixelsMatchWhatWasDrawn) {
    auto w = host::Window::create(desc(host::Backend::Renderer, true));
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->renderer(), nullptr);
    auto px = draw_scene(*w);
    const int W = 64;
    EXPECT_EQ(at(px, W, 2, 2), 0xFFFF0000u);
    EXPECT_EQ(at(px, W, 3, 2), 0xFF00FF00u);
    EXPECT_EQ(at(px, W, 2, 4), 0xFF00FF00u);  // flipped left-right
    EXPECT_EQ(at(px, W, 3, 4), 0xFFFF0000u);
    EXPECT_EQ(at(px, W, 6, 2), 0xFF0000FFu);  // flipped top-bottom
    EXPECT_EQ(at(px, W, 6, 3), 0xFFFF0000u);
    // Rotated bar: upright 4 wide and 8 tall about its centre.
    EXPECT_EQ(at(px, W, 43, 19), 0xFFFF0000u);
    EXPECT_EQ(at(px, W, 44, 20), 0xFFFF0000u);
    EXPECT_EQ(at(px, W, 43, 23), 0xFF0000FFu);
    EXPECT_EQ(at(px, W, 44, 24), 0xFF0000FFu);
    EXPECT_EQ(at(px, W, 40, 22), 0xFF000000u);  // where the unturned bar's end would be
    EXPECT_EQ(at(px, W, 47, 22), 0xFF000000u);
    EXPECT_NE(at(px, W, 0, 44), 0xFF000000u);  // the turned bar that pokes in from the left
    for (int x : {11, 17}) {                   // half alpha, from the quad or from the texture
        uint32_t c = at(px, W, x, 11);
        EXPECT_NEAR(channel(c, 16), 128, 1);
        EXPECT_NEAR(channel(c, 8), 128, 1);
        EXPECT_NEAR(channel(c, 0), 128, 1);
    }
    EXPECT_EQ(at(px, W, 23, 11), 0xFFFF0000u);  // colour modulation
    EXPECT_EQ(at(px, W, 29, 11), 0xFF808080u);  // additive
    EXPECT_EQ(at(px, W, 3, 31), 0xFF00FFFFu);   // inside the clip
    EXPECT_EQ(at(px, W, 1, 31), 0xFF000000u);   // outside it
    EXPECT_EQ(at(px, W, 5, 31), 0xFF000000u);
    int tw = 0, th = 0;
    EXPECT_FALSE(w->renderer()->texture_size(999, tw, th));
}

TEST(Window, TwoHeadlessRunsGiveIdenticalPngBytes) {
    std::vector<uint8_t> png[2];
    for (auto& out : png) {
        auto w = host::Window::create(desc(host::Backend::Renderer, true, 320, 240));
        ASSERT_NE(w, nullptr);
        auto px = draw_scene(*w);
        ASSERT_TRUE(host::encode_png(px.data(), 320, 240, 320, out));
    }
    EXPECT_FALSE(png[0].empty());
    EXPECT_EQ(png[0], png[1]);
}

TEST(Window, OffscreenWindowPresentsAndTranslatesEvents) {
    // A real SDL window (on the off-screen driver under test), wider than the picture.
    host::WindowDesc d = desc(host::Backend::Framebuffer, false, 640, 480);
    d.client_w = 1280;
    d.client_h = 480;
    d.codepage = 1251;
    std::string err;
    auto w = host::Window::create(d, &err);
    ASSERT_NE(w, nullptr) << err;
    EXPECT_FALSE(w->headless());
    EXPECT_EQ(w->client_w(), 1280);
    w->set_frame_capture(true);
    std::vector<uint32_t> frame(640 * 480, 0xFF123456);
    w->present(frame.data(), 640, 480, 640);
    std::vector<uint32_t> back;
    int fw = 0, fh = 0;
    ASSERT_TRUE(w->read_frame(back, fw, fh));
    EXPECT_EQ(fw, 640);
    EXPECT_EQ(back[1000], 0xFF123456u);

    host::Event e;
    while (w->poll_event(e)) {
    }
    SDL_Event se{};
    se.type = SDL_KEYDOWN;
    se.key.keysym.scancode = SDL_SCANCODE_LSHIFT;
    se.key.keysym.sym = SDLK_LSHIFT;
    w->inject_sdl_event_for_test(&se);
    se.key.repeat = 1;
    w->inject_sdl_event_for_test(&se);  // auto-repeat: another key-down
    se.key.keysym.scancode = SDL_SCANCODE_RETURN;
    se.key.keysym.sym = SDLK_RETURN;
    se.key.repeat = 0;
    w->inject_sdl_event_for_test(&se);  // Enter also types a character, as on Windows
    SDL_Event te{};
    te.type = SDL_TEXTINPUT;
    std::strcpy(te.text.text, "\xD0\x96z");
    w->inject_sdl_event_for_test(&te);
    SDL_Event me{};
    me.type = SDL_MOUSEMOTION;
    me.motion.x = 330;  // 320 pixels of black bar on the left
    me.motion.y = 10;
    w->inject_sdl_event_for_test(&me);
    SDL_Event we{};
    we.type = SDL_MOUSEWHEEL;
    we.wheel.y = -2;
    w->inject_sdl_event_for_test(&we);
    SDL_Event ce{};
    ce.type = SDL_WINDOWEVENT;
    for (auto kind : {SDL_WINDOWEVENT_EXPOSED, SDL_WINDOWEVENT_LEAVE, SDL_WINDOWEVENT_CLOSE}) {
        ce.window.event = kind;
        w->inject_sdl_event_for_test(&ce);
    }

    std::vector<host::Event> got;
    while (w->poll_event(e)) got.push_back(e);
    ASSERT_EQ(got.size(), 11u);
    using T = host::EventType;
    EXPECT_EQ(got[0].type, T::KeyDown);
    EXPECT_EQ(got[0].vk, 16);
    EXPECT_EQ(got[0].scan, 42);
    EXPECT_FALSE(got[0].repeat);
    EXPECT_EQ(got[1].type, T::KeyDown);
    EXPECT_TRUE(got[1].repeat);
    EXPECT_EQ(got[2].vk, 13);
    EXPECT_EQ(got[3].type, T::Char);
    EXPECT_EQ(got[3].ch, 13);
    EXPECT_EQ(got[4].type, T::Char);
    EXPECT_EQ(got[4].ch, 0xC6);  // Zhe in code page 1251
    EXPECT_EQ(got[4].unicode, U'\u0416');
    EXPECT_EQ(got[5].ch, 'z');
    EXPECT_EQ(got[6].type, T::MouseMove);
    EXPECT_EQ(got[6].x, 10);
    EXPECT_EQ(got[6].y, 10);
    EXPECT_EQ(got[7].type, T::Wheel);
    EXPECT_EQ(got[7].wheel, -2);
    EXPECT_EQ(got[8].type, T::Exposed);
    EXPECT_EQ(got[9].type, T::MouseLeft);
    EXPECT_EQ(got[10].type, T::Close);

    w->set_key_repeat(false);
    se.key.repeat = 1;
    w->inject_sdl_event_for_test(&se);
    EXPECT_FALSE(w->poll_event(e));  // repeats dropped when switched off
}

TEST(Window, OffscreenRendererWindowShowsItsFrame) {
    std::string err;
    auto w = host::Window::create(desc(host::Backend::Renderer, false), &err);
    ASSERT_NE(w, nullptr) << err;
    auto px = draw_scene(*w);
    EXPECT_EQ(at(px, 64, 3, 4), 0xFFFF0000u);
    w->set_fullscreen(true);
    w->set_fullscreen(false);
    w->set_title("other");
    w->raise();
}

TEST(Window, VideoStartedAheadIsSharedByTheWindowAndEndsWithItsStop) {
    ASSERT_FALSE(SDL_WasInit(SDL_INIT_VIDEO));
    std::string err;
    ASSERT_TRUE(host::start_video(true, &err)) << err;
    EXPECT_STREQ(SDL_GetCurrentVideoDriver(), "offscreen");
    {
        auto w = host::Window::create(desc(host::Backend::OpenGL, true), &err);
        if (!w) {
            host::stop_video();
            GTEST_SKIP() << "no OpenGL here: " << err;
        }
    }
    EXPECT_TRUE(SDL_WasInit(SDL_INIT_VIDEO));  // the window's end leaves the early start
    host::stop_video();
    EXPECT_FALSE(SDL_WasInit(SDL_INIT_VIDEO));
}

TEST(Window, HeadlessOpenGLDrawsAndReadsBack) {
    std::string err;
    host::WindowDesc d = desc(host::Backend::OpenGL, true);
    auto w = host::Window::create(d, &err);
    if (!w) GTEST_SKIP() << "no OpenGL here: " << err;
    ASSERT_TRUE(w->gl_make_current());
    w->set_frame_capture(true);
    EXPECT_NE(w->gl_proc("glClear"), nullptr);
    int dw = 0, dh = 0;
    w->drawable_size(dw, dh);
    ASSERT_EQ(dw, 64);
    ASSERT_EQ(dh, 48);
    GLint depth = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depth);
    EXPECT_GE(depth, 16);
    glViewport(0, 0, dw, dh);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);  // fixed-function pipeline: the compatibility profile
    glLoadIdentity();
    glOrtho(0, dw, dh, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor3f(1, 0, 0);
    glBegin(GL_QUADS);  // top-left quarter in red
    glVertex2f(0, 0);
    glVertex2f(32, 0);
    glVertex2f(32, 24);
    glVertex2f(0, 24);
    glEnd();
    w->gl_swap();
    std::vector<uint32_t> px;
    int fw = 0, fh = 0;
    ASSERT_TRUE(w->read_frame(px, fw, fh));
    EXPECT_EQ(at(px, fw, 1, 1), 0xFFFF0000u);  // rows come top first
    EXPECT_EQ(at(px, fw, 40, 40), 0xFF0000FFu);
    int vx, vy, vw, vh;
    w->gl_viewport(vx, vy, vw, vh);
    EXPECT_EQ(vw, 64);
    EXPECT_EQ(vh, 48);
}

TEST(Window, EventsReachTheirOwnWindowAndQuitReachesAll) {
    host::WindowDesc main_desc = desc(host::Backend::Framebuffer, false);
    host::WindowDesc top_desc = desc(host::Backend::Framebuffer, false, 32, 32);
    top_desc.always_on_top = true;
    std::string err;
    auto a = host::Window::create(main_desc, &err);
    ASSERT_NE(a, nullptr) << err;
    auto b = host::Window::create(top_desc, &err);
    ASSERT_NE(b, nullptr) << err;
    host::Event e;
    while (a->poll_event(e)) {
    }
    while (b->poll_event(e)) {
    }
    SDL_Event q{};
    q.type = SDL_QUIT;
    SDL_PushEvent(&q);
    // Polling one window pumps SDL for both.
    ASSERT_TRUE(a->poll_event(e));
    EXPECT_EQ(e.type, host::EventType::Close);
    ASSERT_TRUE(b->poll_event(e));
    EXPECT_EQ(e.type, host::EventType::Close);
    EXPECT_FALSE(b->poll_event(e));
}

TEST(Window, AutomationFeedsTheScriptAndTakesShots) {
    auto path = scenario::temp_dir("hostshot") / "shot.png";
    host::AutomationConfig cfg;
    cfg.input_file = "script";  // marks the run as scripted
    cfg.shots = {{1, path.string()}};
    std::vector<host::ScriptEvent> script;
    host::ScriptError serr;
    ASSERT_TRUE(host::parse_input_script("0 key down A\n0 char \xD0\x96\n1 mouse move 5 6\n1 close",
                                         script, &serr));
    host::Automation& a = host::Automation::get();
    a.reset_for_test(cfg, script);

    host::WindowDesc d = desc(host::Backend::Framebuffer, true);
    d.codepage = 1251;
    auto w = host::Window::create(d);
    ASSERT_NE(w, nullptr);
    SDL_Event real{};
    real.type = SDL_KEYDOWN;
    real.key.keysym.scancode = SDL_SCANCODE_B;
    real.key.keysym.sym = SDLK_b;
    std::vector<host::Event> got;
    host::Event e;
    for (uint64_t tick = 0; tick < 2; ++tick) {
        a.feed(tick, *w);
        w->inject_sdl_event_for_test(&real);  // the real keyboard is ignored while scripted
        while (w->poll_event(e)) got.push_back(e);
        std::vector<uint32_t> frame(64 * 48, 0xFF000000u + static_cast<uint32_t>(tick));
        a.prepare_frame(tick, *w);
        w->present(frame.data(), 64, 48, 64);
        ASSERT_TRUE(a.take_shots(tick, *w));
    }
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].vk, 'A');
    EXPECT_EQ(got[1].ch, 0xC6);  // Zhe, in the window's code page 1251
    EXPECT_EQ(got[2].x, 5);
    EXPECT_EQ(got[3].type, host::EventType::Close);
    std::vector<uint32_t> png;
    int pw = 0, ph = 0;
    ASSERT_TRUE(host::read_png(path.string(), png, pw, ph));
    EXPECT_EQ(pw, 64);
    EXPECT_EQ(png[0], 0xFF000001u);  // the frame drawn after tick 1
    std::filesystem::remove(path);
    a.reset_for_test({}, {});
}
