// Automation variables, the input-script parser, scripted events, the state file and PNGs.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "host/automation.h"
#include "host/files.h"
#include "host/keys.h"
#include "host/window.h"
#include "scratch.h"

namespace {

void clear_env() {
    for (const char* v : {"QUINTET_HEADLESS", "QUINTET_FAST", "QUINTET_TICKS", "QUINTET_SEED",
                          "QUINTET_INPUT", "QUINTET_SHOT", "QUINTET_STATE"})
        unsetenv(v);
}

std::filesystem::path temp_path(const char* name) {
    static const std::filesystem::path dir = scenario::temp_dir("hostauto");
    return dir / name;
}

}  // namespace

TEST(AutomationEnv, ReadsEveryVariable) {
    clear_env();
    setenv("QUINTET_HEADLESS", "1", 1);
    setenv("QUINTET_FAST", "1", 1);
    setenv("QUINTET_TICKS", "600", 1);
    setenv("QUINTET_SEED", "4294967295", 1);
    setenv("QUINTET_INPUT", "in.txt", 1);
    setenv("QUINTET_SHOT", "10:a.png,600:/tmp/b:c.png", 1);
    setenv("QUINTET_STATE", "state.json", 1);
    host::AutomationConfig c;
    std::string err;
    ASSERT_TRUE(host::AutomationConfig::from_env(c, &err)) << err;
    EXPECT_TRUE(c.headless);
    EXPECT_TRUE(c.fast);
    EXPECT_EQ(c.ticks, 600u);
    EXPECT_EQ(c.seed, 4294967295u);
    // Relative paths are fixed against the starting folder: a game may change folder later.
    const std::string cwd = std::filesystem::current_path().string();
    EXPECT_EQ(c.input_file, cwd + "/in.txt");
    ASSERT_EQ(c.shots.size(), 2u);
    EXPECT_EQ(c.shots[0].tick, 10u);
    EXPECT_EQ(c.shots[0].path, cwd + "/a.png");
    EXPECT_EQ(c.shots[1].tick, 600u);
    EXPECT_EQ(c.shots[1].path, "/tmp/b:c.png");  // only the first colon splits
    EXPECT_EQ(c.state_file, cwd + "/state.json");
    clear_env();
    host::AutomationConfig empty;
    ASSERT_TRUE(host::AutomationConfig::from_env(empty, &err));
    EXPECT_FALSE(empty.headless);
    EXPECT_FALSE(empty.ticks.has_value());
    EXPECT_TRUE(empty.shots.empty());
}

TEST(AutomationEnv, RejectsBadValuesNamingTheVariable) {
    struct Case {
        const char* var;
        const char* value;
    };
    const Case cases[] = {
        {"QUINTET_HEADLESS", "maybe"},  {"QUINTET_FAST", "2"},
        {"QUINTET_TICKS", "-1"},        {"QUINTET_TICKS", "12x"},
        {"QUINTET_SEED", "4294967296"}, {"QUINTET_SEED", "abc"},
        {"QUINTET_SHOT", "a.png"},      {"QUINTET_SHOT", "10:"},
        {"QUINTET_SHOT", "10:a.png,"},  {"QUINTET_SHOT", "x:a.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.var) + "=" + c.value);
        clear_env();
        setenv(c.var, c.value, 1);
        host::AutomationConfig cfg;
        std::string err;
        EXPECT_FALSE(host::AutomationConfig::from_env(cfg, &err));
        EXPECT_NE(err.find(c.var), std::string::npos) << err;
    }
    clear_env();
}

// Automation::init runs once per process: each case runs it in a child and reports back.
struct InitResult {
    bool ok = false;
    std::string error;
    bool headless = false;
    bool stops_at_once = false;
};

InitResult init_in_child(const std::vector<std::pair<const char*, std::string>>& vars) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        clear_env();
        for (const auto& [k, v] : vars) setenv(k, v.c_str(), 1);
        std::string err;
        bool ok = host::Automation::init(&err);
        std::string again;
        bool ok2 = host::Automation::init(&again);  // the first answer stays
        const auto& a = host::Automation::get();
        std::string msg = std::string(ok ? "1" : "0") + (ok2 == ok && again == err ? "1" : "0") +
                          (a.headless() ? "1" : "0") + (a.should_stop(0) ? "1" : "0") +
                          (a.init_error() == err ? "1" : "0") + err;
        ssize_t n = write(fds[1], msg.data(), msg.size());
        _exit(n == static_cast<ssize_t>(msg.size()) ? 0 : 1);
    }
    close(fds[1]);
    std::string msg;
    char buf[512];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) msg.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    InitResult r;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || msg.size() < 5) return r;
    EXPECT_EQ(msg[1], '1') << "a second init gave another answer";
    EXPECT_EQ(msg[4], '1') << "init_error differs from init's message";
    r.ok = msg[0] == '1';
    r.headless = msg[2] == '1';
    r.stops_at_once = msg[3] == '1';
    r.error = msg.substr(5);
    return r;
}

TEST(AutomationInit, FailsWithoutEndingTheProcessAndNamesTheCause) {
    auto dir = temp_path("init");
    std::filesystem::create_directories(dir / "folder");
    { std::ofstream(dir / "bad.txt") << "0 key down SPACE\n3 jump\n"; }
    { std::ofstream(dir / "good.txt") << "0 key down SPACE\n"; }
    struct Case {
        std::vector<std::pair<const char*, std::string>> vars;
        const char* names;  // "" for a good set
    };
    const Case cases[] = {
        {{{"QUINTET_HEADLESS", "1"}, {"QUINTET_TICKS", "abc"}}, "QUINTET_TICKS"},
        {{{"QUINTET_SEED", "-4"}}, "QUINTET_SEED"},
        {{{"QUINTET_INPUT", (dir / "bad.txt").string()}}, "bad.txt: line 2: unknown event"},
        {{{"QUINTET_INPUT", (dir / "missing.txt").string()}}, "missing.txt"},
        {{{"QUINTET_INPUT", (dir / "folder").string()}}, "is a folder"},
        {{{"QUINTET_INPUT", "/dev/zero"}}, "not a regular file"},
        {{{"QUINTET_INPUT", (dir / "good.txt").string()}, {"QUINTET_TICKS", "5"}}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.names);
        InitResult r = init_in_child(c.vars);
        if (*c.names == 0) {
            EXPECT_TRUE(r.ok) << r.error;
            EXPECT_TRUE(r.error.empty());
            EXPECT_FALSE(r.stops_at_once);
            continue;
        }
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.error.find(c.names), std::string::npos) << r.error;
        // What a program that ignores the failure still runs is harmless: no window, no tick.
        EXPECT_TRUE(r.headless);
        EXPECT_TRUE(r.stops_at_once);
    }
    std::filesystem::remove_all(dir);
}

TEST(InputScript, ParsesEveryEventKind) {
    const char* text =
        "# a comment line\n"
        "\n"
        "100 key down RIGHT\n"
        "160 key up right   # trailing comment\n"
        "170 key down 65\n"
        "200 char A\n"
        "200 char \xD0\x96\n"  // Cyrillic Zhe
        "201 char SPACE\n"
        "210 mouse move 320 -5\n"
        "211 mouse down left\n"
        "212 mouse up right 10 20\n"
        "300 wheel -1\n"
        "310 focus lost\n"
        "311 focus gained\r\n"
        "400 close";
    std::vector<host::ScriptEvent> ev;
    host::ScriptError err;
    ASSERT_TRUE(host::parse_input_script(text, ev, &err)) << err.message();
    ASSERT_EQ(ev.size(), 13u);
    using T = host::EventType;
    EXPECT_EQ(ev[0].tick, 100u);
    EXPECT_EQ(ev[0].event.type, T::KeyDown);
    EXPECT_EQ(ev[0].event.vk, host::vk::RIGHT);
    EXPECT_EQ(ev[0].event.scan, host::dik::RIGHT);
    EXPECT_EQ(ev[1].event.type, T::KeyUp);
    EXPECT_EQ(ev[1].event.vk, host::vk::RIGHT);
    EXPECT_EQ(ev[2].event.vk, 'A');
    EXPECT_EQ(ev[2].event.scan, host::dik::A);
    EXPECT_EQ(ev[3].event.type, T::Char);
    EXPECT_EQ(ev[3].event.ch, 'A');
    EXPECT_EQ(ev[4].event.unicode, U'\u0416');
    EXPECT_EQ(ev[5].event.ch, ' ');
    EXPECT_EQ(ev[6].event.type, T::MouseMove);
    EXPECT_EQ(ev[6].event.x, 320);
    EXPECT_EQ(ev[6].event.y, -5);
    // A button without a position happens where the mouse last moved.
    EXPECT_EQ(ev[7].event.type, T::MouseDown);
    EXPECT_EQ(ev[7].event.button, host::MouseButton::Left);
    EXPECT_EQ(ev[7].event.x, 320);
    EXPECT_EQ(ev[8].event.type, T::MouseUp);
    EXPECT_EQ(ev[8].event.button, host::MouseButton::Right);
    EXPECT_EQ(ev[8].event.x, 10);
    EXPECT_EQ(ev[8].event.y, 20);
    EXPECT_EQ(ev[9].event.type, T::Wheel);
    EXPECT_EQ(ev[9].event.wheel, -1);
    EXPECT_EQ(ev[10].event.type, T::FocusLost);
    EXPECT_EQ(ev[11].event.type, T::FocusGained);
    EXPECT_EQ(ev[12].event.type, T::Close);
    EXPECT_EQ(ev[12].tick, 400u);
}

TEST(InputScript, RejectsBadLinesWithLineNumberAndReason) {
    struct Case {
        const char* text;
        int line;
        const char* reason_part;
    };
    const Case cases[] = {
        {"abc key down LEFT", 1, "bad tick"},
        {"-5 key down LEFT", 1, "bad tick"},
        {"10 key down LEFT\n5 key up LEFT", 2, "before tick 10"},
        {"# c\n10", 2, "missing event"},
        {"10 jump", 1, "unknown event"},
        {"10 key press LEFT", 1, "key down NAME"},
        {"\n\n10 key down", 3, "missing key name"},
        {"10 key down LEFTT", 1, "unknown key \"LEFTT\""},
        {"10 key down LEFT RIGHT", 1, "unexpected \"RIGHT\""},
        {"10 char", 1, "missing character"},
        {"10 char AB", 1, "not one character"},
        {"10 char \xFF", 1, "not one character"},
        {"10 mouse move 1", 1, "mouse move X Y"},
        {"10 mouse move 1 y", 1, "bad mouse position"},
        {"10 mouse down thumb", 1, "unknown mouse button"},
        {"10 mouse down", 1, "missing mouse button"},
        {"10 mouse click left", 1, "unknown mouse action"},
        {"10 mouse", 1, "missing mouse action"},
        {"10 wheel up", 1, "bad wheel notches"},
        {"10 wheel", 1, "missing wheel notches"},
        {"10 close now", 1, "unexpected \"now\""},
        {"10 focus", 1, "focus lost"},
        {"99999999999999999999999 close", 1, "bad tick"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<host::ScriptEvent> ev{{1, {}}};
        host::ScriptError err;
        EXPECT_FALSE(host::parse_input_script(c.text, ev, &err));
        EXPECT_EQ(err.line, c.line);
        EXPECT_NE(err.reason.find(c.reason_part), std::string::npos) << err.reason;
        EXPECT_EQ(err.message().rfind("line " + std::to_string(c.line) + ": ", 0), 0u);
        EXPECT_EQ(ev.size(), 1u);  // the output is untouched on failure
    }
}

TEST(AutomationRun, DeliversScriptEventsByTickAndStops) {
    host::AutomationConfig cfg;
    cfg.ticks = 50;
    cfg.shots = {{10, "a.png"}, {20, "b.png"}, {10, "c.png"}};
    std::vector<host::ScriptEvent> script;
    host::ScriptError err;
    ASSERT_TRUE(host::parse_input_script(
        "5 key down SPACE\n5 char \xD0\x96\n7 key up SPACE\n9 close", script, &err));
    host::Automation& a = host::Automation::get();
    a.reset_for_test(cfg, script);
    a.set_codepage(1251);
    std::vector<host::Event> out;
    a.events_for_tick(4, out);
    EXPECT_TRUE(out.empty());
    a.events_for_tick(5, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[1].ch, 0xC6);  // Zhe in code page 1251
    out.clear();
    // A tick the game skipped still delivers its events, late rather than never.
    a.events_for_tick(8, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].type, host::EventType::KeyUp);
    out.clear();
    a.events_for_tick(9, out);
    a.events_for_tick(9, out);
    EXPECT_EQ(out.size(), 1u);
    EXPECT_FALSE(a.should_stop(49));
    EXPECT_TRUE(a.should_stop(50));
    EXPECT_EQ(a.shots_at(10), (std::vector<std::string>{"a.png", "c.png"}));
    EXPECT_TRUE(a.shots_at(11).empty());
    a.set_codepage(1252);
    a.reset_for_test({}, {});
}

TEST(AutomationRun, WritesStateAtomically) {
    auto path = temp_path("state.json");
    host::AutomationConfig cfg;
    cfg.state_file = path.string();
    host::Automation& a = host::Automation::get();
    a.reset_for_test(cfg, {});
    ASSERT_TRUE(a.write_state({{"score", 120}, {"lives", 3}, {"level", "Level1"}}));
    auto text = host::read_text(path);
    ASSERT_TRUE(text.has_value());
    auto j = nlohmann::json::parse(*text);
    EXPECT_EQ(j["score"], 120);
    EXPECT_EQ(j["level"], "Level1");
    cfg.state_file = "/nonexistent-dir/state.json";
    a.reset_for_test(cfg, {});
    EXPECT_FALSE(a.state_failed());
    EXPECT_FALSE(a.write_state({{"x", 1}}));
    EXPECT_TRUE(a.state_failed());  // the program ends with exit code 2
    a.reset_for_test({}, {});
    EXPECT_TRUE(a.write_state({{"x", 1}}));  // nothing asked for: nothing to do
    std::filesystem::remove(path);
}

TEST(AutomationRun, ShotsOfAWindowFrameAndOfAFacadesPixels) {
    host::WindowDesc d;
    d.headless = true;
    d.logical_w = 4;
    d.logical_h = 2;
    auto window = host::Window::create(d);
    ASSERT_NE(window, nullptr);
    const auto a_png = temp_path("a.png"), b_png = temp_path("b.png");
    host::AutomationConfig cfg;
    cfg.shots = {{3, a_png.string()}, {5, b_png.string()}, {7, "/nonexistent-dir/c.png"}};
    host::Automation& a = host::Automation::get();
    a.reset_for_test(cfg, {});
    const std::vector<uint32_t> frame = {1, 2, 3, 4, 5, 6, 7, 0xFF123456u};
    a.prepare_frame(3, *window);  // a shot is due after tick 3: this frame is copied
    window->present(frame.data(), 4, 2, 4);
    EXPECT_TRUE(a.take_shots(2, *window));  // nothing due: nothing written
    EXPECT_FALSE(std::filesystem::exists(a_png));
    EXPECT_TRUE(a.take_shots(3, *window));
    std::vector<uint32_t> back;
    int w = 0, h = 0;
    ASSERT_TRUE(host::read_png(a_png.string(), back, w, h));
    EXPECT_EQ(back[7], 0xFF123456u);
    // A facade with its own pixels hands them over directly.
    EXPECT_TRUE(a.take_shots(5, frame.data(), 2, 2, 4));
    ASSERT_TRUE(host::read_png(b_png.string(), back, w, h));
    EXPECT_EQ(w, 2);
    EXPECT_EQ(back[2], 0xFF000005u);
    EXPECT_FALSE(a.shot_failed());
    EXPECT_FALSE(a.take_shots(7, frame.data(), 4, 2, 4));
    EXPECT_TRUE(a.shot_failed());  // the program ends with exit code 2
    a.reset_for_test({}, {});
    std::filesystem::remove(a_png);
    std::filesystem::remove(b_png);
}

TEST(Png, RoundTripIsExactAndDeterministic) {
    const int w = 7, h = 5, pitch = 9;
    std::vector<uint32_t> px(static_cast<size_t>(pitch) * h, 0xDEADBEEF);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px[static_cast<size_t>(y) * pitch + x] =
                0x7F000000u | static_cast<uint32_t>(x * 36) << 16 |
                static_cast<uint32_t>(y * 60) << 8 | static_cast<uint32_t>((x + y) * 20);
    std::vector<uint8_t> a, b;
    ASSERT_TRUE(host::encode_png(px.data(), w, h, pitch, a));
    ASSERT_TRUE(host::encode_png(px.data(), w, h, pitch, b));
    EXPECT_EQ(a, b);
    auto path = temp_path("shot.png");
    ASSERT_TRUE(host::write_png(path.string(), px.data(), w, h, pitch));
    EXPECT_EQ(host::read_file(path).value(), a);
    std::vector<uint32_t> back;
    int bw = 0, bh = 0;
    std::string err;
    ASSERT_TRUE(host::read_png(path.string(), back, bw, bh, &err)) << err;
    ASSERT_EQ(bw, w);
    ASSERT_EQ(bh, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)  // RGB is kept, alpha is not stored
            EXPECT_EQ(back[static_cast<size_t>(y) * w + x],
                      px[static_cast<size_t>(y) * pitch + x] | 0xFF000000u);
    std::filesystem::remove(path);
    EXPECT_FALSE(host::read_png(path.string(), back, bw, bh, &err));
    EXPECT_FALSE(host::encode_png(px.data(), 0, h, pitch, a));
    auto junk = temp_path("junk.png");
    ASSERT_TRUE(host::atomic_replace(junk, std::string_view("not a png at all")));
    EXPECT_FALSE(host::read_png(junk.string(), back, bw, bh, &err));
    std::filesystem::remove(junk);
}
