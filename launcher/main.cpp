// quintet-launcher: a window with a tile per game; choose with keys, mouse or pad, and play.
#include <cstdio>
#include <string>
#include <system_error>
#include <vector>

#include "Catalogue.h"
#include "Launch.h"
#include "Screen.h"
#include "Settings.h"
#include "host/automation.h"
#include "host/clock.h"
#include "host/gamepad.h"
#include "host/install_paths.h"
#include "host/keys.h"
#include "host/program.h"
#include "host/system.h"
#include "host/window.h"
#include "quintet/program_icon.h"

namespace {

constexpr uint64_t kTickUs = 20000;

const host::GamepadMap& LauncherGamepad() {
    using host::PadInput;
    namespace vk = host::vk;
    static const host::GamepadMap map{{
        {PadInput::DpadLeft, vk::LEFT, 0, {}, "choose"},
        {PadInput::DpadRight, vk::RIGHT, 0, {}, "choose"},
        {PadInput::DpadUp, vk::UP, 0, {}, "choose"},
        {PadInput::DpadDown, vk::DOWN, 0, {}, "choose"},
        {PadInput::LeftStickLeft, vk::LEFT, 0, {}, "choose"},
        {PadInput::LeftStickRight, vk::RIGHT, 0, {}, "choose"},
        {PadInput::LeftStickUp, vk::UP, 0, {}, "choose"},
        {PadInput::LeftStickDown, vk::DOWN, 0, {}, "choose"},
        {PadInput::A, vk::RETURN, 0, {}, "play"},
        {PadInput::Start, vk::RETURN, 0, {}, "play"},
        {PadInput::Back, vk::ESCAPE, 0, {}, "quit"},
    }};
    return map;
}

struct Launcher {
    Launcher(launcher::Screen& s, host::Window& w) : screen(s), window(w), headless(w.headless()) {}
    launcher::Screen& screen;
    host::Window& window;
    bool headless = false;
    int chosen = 0;
    bool quit = false;
    bool dirty = true;
    std::string status;
    std::string launched;
    // The pointer chooses only once it moves: a window opening (or coming back) under it
    // keeps the game chosen before.
    bool pointer_known = false;
    int pointer_x = 0, pointer_y = 0;

    void remember(const launcher::Game& g) {
        std::string error;
        if (!launcher::save_last_game(launcher::settings_file(), g.id, &error))
            std::fprintf(stderr, "launcher: cannot remember the last game: %s\n", error.c_str());
    }

    void play() {
        const launcher::Game& g = screen.games()[size_t(chosen)];
        dirty = true;
        if (!g.built()) {
            status = g.name + " is not built yet: ./play " + g.id + " builds it.";
            return;
        }
        launched = g.id;
        remember(g);
        if (headless) {  // nothing to show a game on: the choice is only recorded
            status = "Would start " + g.name + ".";
            return;
        }
        window.hide();
        std::string error;
        bool stopped = false;
        const int rc = launcher::run_game(g.program, &error, &stopped);
        window.show();
        window.raise();
        pointer_known = false;
        // What piled up meanwhile was meant for the game, not for starting it again; a
        // request to close still holds.
        host::Event stale;
        while (window.poll_event(stale))
            if (stale.type == host::EventType::Close) quit = true;
        if (stopped) quit = true;  // the launcher was told to end while the game ran
        if (rc < 0)
            status = "Cannot start " + g.name + ": " + error;
        else if (rc != 0)
            status = g.name + " ended with exit code " + std::to_string(rc) + ".";
        else
            status.clear();
    }

    void handle(const host::Event& e) {
        const int count = int(screen.games().size());
        switch (e.type) {
            case host::EventType::KeyDown:
                if (e.vk >= host::vk::LEFT && e.vk <= host::vk::DOWN) {
                    chosen = launcher::move_choice(chosen, e.vk, count);
                    dirty = true;
                } else if (e.vk == host::vk::RETURN && !e.repeat) {
                    play();
                } else if (e.vk == host::vk::ESCAPE) {
                    quit = true;
                }
                break;
            case host::EventType::MouseMove: {
                const bool moved = pointer_known && (e.x != pointer_x || e.y != pointer_y);
                pointer_known = true;
                pointer_x = e.x, pointer_y = e.y;
                if (int t = launcher::tile_at(e.x, e.y, count); moved && t >= 0 && t != chosen) {
                    chosen = t;
                    dirty = true;
                }
                break;
            }
            case host::EventType::MouseLeft:
                pointer_known = false;
                break;
            case host::EventType::MouseDown:
                if (int t = launcher::tile_at(e.x, e.y, count);
                    e.button == host::MouseButton::Left && t >= 0) {
                    chosen = t;
                    play();
                }
                break;
            case host::EventType::Close:
                quit = true;
                break;
            case host::EventType::Resized:
            case host::EventType::Restored:
            case host::EventType::FocusGained:
                dirty = true;
                break;
            default:
                break;
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    host::ProgramInfo info;
    info.name = "launcher";
    info.title = "Arcade Quintet";
    info.summary = "choose one of the five games and play it";
    info.controls =
        "Arrow keys or the mouse  choose a game\n"
        "Enter or a click         play it (the launcher comes back when it ends)\n"
        "Esc                      quit\n";
    info.files =
        "the games beside it (run/<game>/<game> or bin/quintet-<game>), their screenshots and "
        "icons\n";
    info.writes =
        "the game started last, in $XDG_CONFIG_HOME/arcade-quintet/launcher/launcher.conf\n";
    info.gamepad = &LauncherGamepad();
    info.icon = quintet_program_icon();
    host::ProgramOptions options;
    if (int rc = host::program_start(argc, argv, info, options); rc >= 0) return rc;

    host::Automation& am = host::Automation::get();
    launcher::Screen screen(launcher::find_games(host::program_file_dir()), quintet_program_icon());
    for (const std::string& note : screen.notes())
        std::fprintf(stderr, "launcher: picture left out: %s\n", note.c_str());

    host::WindowDesc d;
    d.title = "Arcade Quintet";
    d.logical_w = launcher::kScreenW;
    d.logical_h = launcher::kScreenH;
    d.backend = host::Backend::Framebuffer;
    d.headless = am.headless();
    std::string error;
    auto window = host::Window::create(d, &error);
    if (!window) {
        host::message_box("Arcade Quintet", "Cannot open the window: " + error,
                          host::MsgButtons::Ok, host::MsgIcon::Error, host::MsgResult::Ok);
        return 1;
    }
    Launcher l(screen, *window);
    // The game started last, else the first one built.
    std::string note;
    const std::string last = launcher::load_last_game(launcher::settings_file(), &note);
    if (!note.empty()) std::fprintf(stderr, "launcher: settings not read: %s\n", note.c_str());
    if (int i = launcher::game_index(screen.games(), last);
        i >= 0 && screen.games()[size_t(i)].built())
        l.chosen = i;
    else
        for (size_t g = 0; g < screen.games().size(); ++g)
            if (screen.games()[g].built()) {
                l.chosen = int(g);
                break;
            }

    host::Clock clock(am.fast());
    const uint64_t start = clock.now_us();
    for (uint64_t tick = 0; !l.quit && !am.should_stop(tick); ++tick) {
        am.feed(tick, *window);
        const uint64_t due = start + (tick + 1) * kTickUs;
        host::Event e;
        for (;;) {
            while (window->poll_event(e)) l.handle(e);
            const uint64_t now = clock.now_us();
            if (am.fast() || now >= due || l.quit) break;
            if (window->wait_event(e, int((due - now + 999) / 1000)))
                l.handle(e);
            else if (window->headless())
                clock.sleep_us(due - clock.now_us());
        }
        if (!am.shots_at(tick).empty()) l.dirty = true;
        if (l.dirty) {
            am.prepare_frame(tick, *window);
            const auto& px = screen.draw(l.chosen, l.status.c_str());
            window->present(px.data(), launcher::kScreenW, launcher::kScreenH, launcher::kScreenW);
            l.dirty = false;
        }
        am.take_shots(tick, *window);
        if (am.fast()) clock.advance_us(kTickUs);
    }
    nlohmann::json games = nlohmann::json::array();
    for (size_t i = 0; i < screen.games().size(); ++i) {
        const launcher::Game& g = screen.games()[i];
        games.push_back(
            {{"id", g.id}, {"built", g.built()}, {"screenshot", screen.shows_screenshot(i)}});
    }
    am.write_state({{"chosen", screen.games()[size_t(l.chosen)].id},
                    {"launched", l.launched},
                    {"status", l.status},
                    {"games", games}});
    return host::program_exit(0);
}
