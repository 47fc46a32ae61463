// Full screen by the player: Alt+Enter, the --fullscreen / --windowed start, a game's own key.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/automation.h"
#include "host/keys.h"
#include "host/program.h"
#include "host/window.h"

namespace {

using host::EventType;

SDL_Event key(bool down, SDL_Scancode sc, SDL_Keycode sym, Uint16 mod = KMOD_NONE,
              bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = sc;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// Alt down, Enter down (and a repeat), Enter up, Alt up; what the game sees of it.
std::vector<std::string> alt_enter(host::Window& w) {
    const SDL_Event seq[] = {
        key(true, SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT),
        key(true, SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT),
        key(true, SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT, true),
        key(false, SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT),
        key(false, SDL_SCANCODE_LALT, SDLK_LALT),
    };
    for (const SDL_Event& e : seq) w.inject_sdl_event_for_test(&e);
    std::vector<std::string> seen;
    host::Event e;
    while (w.poll_event(e)) {
        if (e.type == EventType::KeyDown)
            seen.push_back("down " + std::string(host::vk_name(e.vk)));
        if (e.type == EventType::KeyUp) seen.push_back("up " + std::string(host::vk_name(e.vk)));
        if (e.type == EventType::Char) seen.push_back("char " + std::to_string(e.ch));
    }
    return seen;
}

host::WindowDesc headless_desc() {
    host::WindowDesc d;
    d.headless = true;
    d.logical_w = 64;
    d.logical_h = 48;
    return d;
}

class WindowModes : public testing::Test {
  protected:
    void SetUp() override {
        host::program_reset_for_test();
        host::Automation::get().reset_for_test({}, {});
    }
    void TearDown() override { host::program_reset_for_test(); }
    void start(const std::vector<std::string>& args, const host::ProgramInfo& info) {
        store = args;
        std::vector<char*> argv;
        for (auto& s : store) argv.push_back(s.data());
        argv.push_back(nullptr);
        int argc = int(store.size());
        host::ProgramOptions o;
        ASSERT_EQ(host::program_start(argc, argv.data(), info, o), -1);
    }
    std::vector<std::string> store;
};

using Seen = std::vector<std::string>;

TEST_F(WindowModes, AltEnterSwitchesFullScreenAndTheGameNeverSeesTheEnter) {
    auto w = host::Window::create(headless_desc());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(alt_enter(*w), (Seen{"down MENU", "up MENU"}));
    EXPECT_TRUE(w->fullscreen());
    alt_enter(*w);
    EXPECT_FALSE(w->fullscreen());
    // A plain Enter is the game's, character and all.
    const SDL_Event down = key(true, SDL_SCANCODE_RETURN, SDLK_RETURN);
    const SDL_Event up = key(false, SDL_SCANCODE_RETURN, SDLK_RETURN);
    w->inject_sdl_event_for_test(&down);
    w->inject_sdl_event_for_test(&up);
    host::Event e;
    ASSERT_TRUE(w->poll_event(e));
    EXPECT_EQ(e.vk, host::vk::RETURN);
    ASSERT_TRUE(w->poll_event(e));
    EXPECT_EQ(e.type, EventType::Char);
    ASSERT_TRUE(w->poll_event(e));
    EXPECT_EQ(e.type, EventType::KeyUp);
    EXPECT_FALSE(w->fullscreen());
}

TEST_F(WindowModes, WindowsThatOptOutAndGamesWithoutAWindowGetTheEnter) {
    host::WindowDesc d = headless_desc();
    d.alt_enter = false;
    auto w = host::Window::create(d);
    const Seen plain{"down MENU", "down RETURN", "char 13", "down RETURN",
                     "char 13",   "up RETURN",   "up MENU"};
    EXPECT_EQ(alt_enter(*w), plain);
    EXPECT_FALSE(w->fullscreen());

    host::ProgramInfo info;
    info.name = "nowindow";
    info.has_windowed_mode = false;
    start({"game"}, info);
    auto v = host::Window::create(headless_desc());
    EXPECT_EQ(alt_enter(*v), plain);
    EXPECT_FALSE(v->fullscreen());
}

TEST_F(WindowModes, AGameWithItsOwnFullScreenKeyGetsThatKeyPressed) {
    host::ProgramInfo info;
    info.name = "ownkey";
    info.fullscreen_key = 'F';
    start({"game"}, info);
    auto w = host::Window::create(headless_desc());
    EXPECT_EQ(alt_enter(*w), (Seen{"down MENU", "down F", "up F", "up MENU"}));
    EXPECT_FALSE(w->fullscreen());  // the game switches itself when it reads its key
}

TEST_F(WindowModes, StartModeFromTheCommandLineReachesTheFirstWindow) {
    host::ProgramInfo info;
    info.name = "modes";
    start({"game", "--fullscreen"}, info);
    host::WindowDesc d = headless_desc();
    d.headless = false;
    d.vsync = false;
    std::string err;
    auto first = host::Window::create(d, &err);
    ASSERT_NE(first, nullptr) << err;
    EXPECT_TRUE(first->fullscreen());
    auto second = host::Window::create(d, &err);  // an editor or dialog window keeps its own
    ASSERT_NE(second, nullptr) << err;
    EXPECT_FALSE(second->fullscreen());
}

TEST_F(WindowModes, StartModeOfAGameWithItsOwnKeyIsOnePressOfIt) {
    host::ProgramInfo info;
    info.name = "ownkey";
    info.fullscreen_key = 'F';
    start({"game", "--fullscreen"}, info);
    host::WindowDesc d = headless_desc();
    d.headless = false;
    d.vsync = false;
    std::string err;
    auto w = host::Window::create(d, &err);
    ASSERT_NE(w, nullptr) << err;
    EXPECT_FALSE(w->fullscreen());
    std::vector<std::string> seen;
    host::Event e;
    while (w->poll_event(e))
        if (e.type == EventType::KeyDown || e.type == EventType::KeyUp)
            seen.push_back(std::string(host::vk_name(e.vk)));
    EXPECT_EQ(seen, (Seen{"F", "F"}));
}

}  // namespace
