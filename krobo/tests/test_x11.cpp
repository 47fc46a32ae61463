// The real program in a real X window (xvfb-run, no window manager): the main form keeps the
// keyboard when the editor's settings window appears.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "scenario.h"

namespace {

namespace fs = std::filesystem;

bool OnX11() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const char* display = std::getenv("DISPLAY");
    return driver && std::string(driver) == "x11" && display && *display;
}

std::string Shell(const std::string& command) {
    std::string out;
    if (FILE* p = ::popen((command + " 2>/dev/null").c_str(), "r")) {
        char buf[256];
        while (std::fgets(buf, sizeof buf, p)) out += buf;
        ::pclose(p);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

// Asks until the answer is not empty (and, with `want`, equals it) or some seconds pass.
std::string WaitFor(const std::string& command, const std::string& want = "", int seconds = 20) {
    std::string got;
    for (int i = 0; i < seconds * 20; ++i) {
        got = Shell(command);
        if (!got.empty() && (want.empty() || got == want)) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return got;
}

}  // namespace

TEST(KroboX11, TheMainFormKeepsTheKeyboardWhenTheSettingsAppear) {
    if (!OnX11()) GTEST_SKIP() << "needs an X server and SDL_VIDEODRIVER=x11 (xvfb-run)";
    if (std::system("command -v xdotool >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xdotool is not installed";
    if (!fs::exists(scenario::run_dir() / "krobo")) GTEST_SKIP() << "no run folder";
    scenario::RunOptions o;
    o.game = "krobo";
    o.headless = false;
    o.fast = false;
    o.ticks = 60 * 20;  // a backstop: Escape typed twice ends the program long before
    o.args = {"--windowed"};
    o.env = {{"SDL_VIDEODRIVER", "x11"}};
    scenario::RunResult r;
    std::thread game([&] { r = scenario::run_game(o); });
    const std::string main =
        WaitFor("xdotool search --onlyvisible --name '^Krobo Rulezzz!$' | head -1");
    std::string settings, focus;
    if (!main.empty()) {
        // РЕДАКТОР, clicked again until the menu is up to take it.
        for (int i = 0; i < 20 && settings.empty(); ++i) {
            Shell("xdotool mousemove --window " + main + " 320 238 click 1");
            // The program's other visible window (xdotool matches no Cyrillic names).
            settings = WaitFor("xdotool search --onlyvisible --classname '^krobo$' | grep -vx " +
                                   main + " | head -1",
                               "", 1);
        }
        focus = WaitFor("xdotool getwindowfocus", main, 5);
        for (int i = 0; i < 2; ++i) {  // to the menu, then out
            WaitFor("xdotool getwindowfocus", main, 5);
            Shell("xdotool key Escape");
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
    }
    game.join();
    ASSERT_FALSE(main.empty()) << r.describe();
    ASSERT_FALSE(settings.empty()) << r.describe();
    EXPECT_EQ(focus, main) << "the settings window " << settings << " took the keyboard";
    ASSERT_EQ(r.exit_code, 0) << r.describe();
    EXPECT_EQ(r.state["State"], "menu");
    EXPECT_LT(r.state["TickCount"].get<int>(), 60 * 20 - 1) << "Escape did not reach the game";
}
