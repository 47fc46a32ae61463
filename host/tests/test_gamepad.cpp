// Pads through SDL's virtual joystick: the table's keys, sticks with hysteresis, hot-plug, pointer.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "host/gamepad.h"
#include "host/keys.h"
#include "host/virtual_pad.h"
#include "host/window.h"

namespace {

using host::EventType;
using host::PadInput;
namespace vk = host::vk;

const host::GamepadMap& table() {
    static const host::GamepadMap map{
        {
            {PadInput::A, vk::SPACE, vk::RETURN, {}, "jump; choose"},
            {PadInput::DpadLeft, vk::LEFT, 0, {}, "left"},
            {PadInput::LeftStickLeft, vk::LEFT, 0, {}, "left"},
            {PadInput::LeftStickUp, vk::UP, 0, {}, "up"},
            {PadInput::RightTrigger, 0, 0, host::MouseButton::Left, "shoot"},
            {PadInput::Start, vk::ESCAPE, 0, {}, "menu"},
        },
        true,
        1000,
        "aim"};
    return map;
}

class Gamepad : public testing::Test {
  protected:
    void SetUp() override {
        // The off-screen window never has focus; pads still speak to it here.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        host::set_gamepad_map(&table());
        host::WindowDesc d;
        d.logical_w = 320;
        d.logical_h = 240;
        d.vsync = false;
        std::string err;
        window = host::Window::create(d, &err);
        ASSERT_NE(window, nullptr) << err;
        pad = host::VirtualPad::attach(&err);
        ASSERT_NE(pad, nullptr) << err;
        drain();
    }
    void TearDown() override {
        pad.reset();
        window.reset();
        host::set_gamepad_map(nullptr);
    }
    std::vector<host::Event> drain() {
        std::vector<host::Event> got;
        host::Event e;
        while (window->poll_event(e))
            if (e.type != EventType::FocusGained && e.type != EventType::FocusLost)
                got.push_back(e);
        return got;
    }
    // "down 32", "up 13", "mdown 1", "move" for each event.
    std::vector<std::string> step() {
        std::vector<std::string> out;
        for (const host::Event& e : drain()) {
            switch (e.type) {
                case EventType::KeyDown:
                    out.push_back("down " + std::to_string(e.vk));
                    break;
                case EventType::KeyUp:
                    out.push_back("up " + std::to_string(e.vk));
                    break;
                case EventType::MouseDown:
                    out.push_back("mdown " + std::to_string(int(e.button)));
                    break;
                case EventType::MouseUp:
                    out.push_back("mup " + std::to_string(int(e.button)));
                    break;
                case EventType::MouseMove:
                    out.push_back("move");
                    break;
                default:
                    break;
            }
        }
        return out;
    }
    std::unique_ptr<host::Window> window;
    std::unique_ptr<host::VirtualPad> pad;
};

using Steps = std::vector<std::string>;

TEST_F(Gamepad, ButtonsPressTheirKeysAndScanCodes) {
    pad->set(PadInput::A, true);
    std::vector<host::Event> got = drain();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].type, EventType::KeyDown);
    EXPECT_EQ(got[0].vk, vk::SPACE);
    EXPECT_EQ(got[0].scan, host::dik::SPACE);
    EXPECT_EQ(got[1].vk, vk::RETURN);
    pad->set(PadInput::A, false);
    EXPECT_EQ(step(), (Steps{"up 32", "up 13"}));
    pad->set(PadInput::B, true);  // not in the table
    pad->set(PadInput::Start, true);
    EXPECT_EQ(step(), (Steps{"down 27"}));
    pad->set(PadInput::Start, false);
    EXPECT_EQ(step(), (Steps{"up 27"}));
    pad->triggers(0, 32767);
    EXPECT_EQ(step(), (Steps{"mdown 1"}));
    pad->triggers(0, 0);
    EXPECT_EQ(step(), (Steps{"mup 1"}));
}

TEST_F(Gamepad, SticksPressPastHalfWayAndLetGoBelowALowerMark) {
    const struct {
        int y;
        Steps want;
    } moves[] = {
        {-10000, {}},                         // resting a little forward: nothing
        {-20000, {"down 38"}}, {-13000, {}},  // back under half way, still above the release mark
        {-20000, {}},          {-11000, {"up 38"}}, {-32768, {"down 38"}}, {0, {"up 38"}},
    };
    for (const auto& m : moves) {
        pad->left_stick(0, m.y);
        EXPECT_EQ(step(), m.want) << m.y;
    }
}

TEST_F(Gamepad, AKeyHeldByTwoInputsIsReleasedByTheLast) {
    pad->set(PadInput::DpadLeft, true);
    EXPECT_EQ(step(), (Steps{"down 37"}));
    pad->set(PadInput::LeftStickLeft, true);
    EXPECT_EQ(step(), Steps{});
    pad->set(PadInput::DpadLeft, false);
    EXPECT_EQ(step(), Steps{});
    pad->set(PadInput::LeftStickLeft, false);
    EXPECT_EQ(step(), (Steps{"up 37"}));
}

TEST_F(Gamepad, PullingThePadOutReleasesWhatItHeldAndANewOneWorks) {
    pad->set(PadInput::A, true);
    pad->set(PadInput::DpadLeft, true);
    EXPECT_EQ(step(), (Steps{"down 32", "down 13", "down 37"}));
    pad.reset();
    Steps gone = step();
    std::sort(gone.begin(), gone.end());
    EXPECT_EQ(gone, (Steps{"up 13", "up 32", "up 37"}));
    std::string err;
    pad = host::VirtualPad::attach(&err);
    ASSERT_NE(pad, nullptr) << err;
    step();
    pad->set(PadInput::Start, true);
    EXPECT_EQ(step(), (Steps{"down 27"}));
}

TEST_F(Gamepad, RightStickMovesThePointerInsideThePicture) {
    pad->right_stick(32767, 0);
    int x = -1, y = -1;
    for (int i = 0; i < 40; ++i) {
        SDL_Delay(10);
        for (const host::Event& e : drain())
            if (e.type == EventType::MouseMove) x = e.x, y = e.y;
    }
    EXPECT_EQ(x, 319);  // pushed to the right edge and held there
    EXPECT_EQ(y, 120);
    pad->right_stick(0, 0);
    drain();
    SDL_Delay(20);
    EXPECT_EQ(step(), Steps{});  // centred: no movement
    // Mouse buttons from the pad fall where the pointer is.
    pad->triggers(0, 32767);
    std::vector<host::Event> got = drain();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].type, EventType::MouseDown);
    EXPECT_EQ(got[0].x, 319);
}

TEST_F(Gamepad, ScriptedWindowsAndWindowsThatOptOutGetNothing) {
    window->set_input_enabled(false);
    pad->set(PadInput::Start, true);
    EXPECT_EQ(step(), Steps{});
    pad->set(PadInput::Start, false);
    step();

    host::WindowDesc d;
    d.gamepad = false;
    auto other = host::Window::create(d);
    ASSERT_NE(other, nullptr);
    window.reset();  // only the window that opted out is left
    pad->set(PadInput::Start, true);
    host::Event e;
    bool key = false;
    while (other->poll_event(e)) key = key || e.type == EventType::KeyDown;
    EXPECT_FALSE(key);
}

TEST(GamepadHelp, ListsEachBindingWithItsKeys) {
    const std::string h = host::describe_gamepad(table());
    EXPECT_NE(h.find("  A                   SPACE+RETURN        jump; choose\n"), std::string::npos)
        << h;
    EXPECT_NE(h.find("right trigger       left mouse button   shoot"), std::string::npos) << h;
    EXPECT_NE(h.find("right stick         mouse pointer       aim"), std::string::npos) << h;
    // A binding with a key and a mouse button names both.
    host::GamepadMap both;
    both.bindings.push_back({PadInput::B, 0x11, 0, host::MouseButton::Right, "aim"});
    EXPECT_NE(host::describe_gamepad(both).find("CONTROL+right mouse button  aim"),
              std::string::npos)
        << host::describe_gamepad(both);
}

}  // namespace
