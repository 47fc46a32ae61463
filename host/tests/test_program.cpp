// The shared command line: the host's options leave the game's own untouched, help, version,
// errors.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "host/automation.h"
#include "host/gamepad.h"
#include "host/install_paths.h"
#include "host/keys.h"
#include "host/program.h"
#include "scratch.h"

namespace {

host::ProgramInfo info() {
    static const host::GamepadMap pad{
        {{host::PadInput::A, host::vk::SPACE, host::vk::RETURN, {}, "jump"},
         {host::PadInput::RightTrigger, 0, 0, host::MouseButton::Left, "shoot"}},
        true,
        900,
        "aim"};
    host::ProgramInfo i;
    i.name = "testgame";
    i.title = "Test Game";
    i.summary = "a game for the tests";
    i.controls = "Left/Right  walk\nSpace  jump\n";
    i.files = "data/level.txt\n";
    i.writes = "nothing\n";
    i.gamepad = &pad;
    return i;
}

// argv as main gets it: writable strings, nullptr after the last.
struct Args {
    std::vector<std::string> store;
    std::vector<char*> argv;
    int argc = 0;
    explicit Args(std::vector<std::string> a) : store(std::move(a)) {
        for (auto& s : store) argv.push_back(s.data());
        argv.push_back(nullptr);
        argc = int(store.size());
    }
    std::vector<std::string> left() const {
        std::vector<std::string> out;
        for (int i = 0; i < argc; ++i) out.push_back(argv[size_t(i)]);
        EXPECT_EQ(argv[size_t(argc)], nullptr);
        return out;
    }
};

class Program : public testing::Test {
  protected:
    void SetUp() override {
        host::program_reset_for_test();
        host::Automation::get().reset_for_test({}, {});
    }
    void TearDown() override { host::program_reset_for_test(); }
};

TEST_F(Program, HostOptionsAreTakenOutAndTheGamesOwnPassUntouched) {
    struct Case {
        std::vector<std::string> in, left;
        std::optional<bool> fullscreen;
    };
    const Case cases[] = {
        {{"game"}, {"game"}, std::nullopt},
        {{"game", "-play", "-record=demo 1.dmo", "--windowed"},
         {"game", "-play", "-record=demo 1.dmo"},
         false},
        {{"game", "--fullscreen", "-recnum=3"}, {"game", "-recnum=3"}, true},
        {{"game", "--windowed", "--fullscreen"}, {"game"}, true},  // the last one wins
        {{"game", "--", "--fullscreen", "-x"}, {"game", "--fullscreen", "-x"}, std::nullopt},
        {{"game", "-", "x"}, {"game", "-", "x"}, std::nullopt},
    };
    for (const Case& c : cases) {
        Args a(c.in);
        host::ProgramOptions o;
        EXPECT_EQ(host::program_start(a.argc, a.argv.data(), info(), o), -1);
        EXPECT_EQ(a.left(), c.left) << c.in.back();
        EXPECT_EQ(o.fullscreen, c.fullscreen) << c.in.back();
        EXPECT_EQ(host::program_options().fullscreen, c.fullscreen);
        ASSERT_NE(host::program_info(), nullptr);
        EXPECT_EQ(host::program_info()->name, "testgame");
        EXPECT_NE(host::gamepad_map(), nullptr);
    }
}

TEST_F(Program, UnknownOptionsAndModesTheGameLacksEndWithTwo) {
    host::ProgramInfo no_window = info();
    no_window.has_windowed_mode = false;
    struct Case {
        host::ProgramInfo i;
        std::vector<std::string> in;
    };
    const Case cases[] = {
        {info(), {"game", "--fulscreen"}},
        {info(), {"game", "-play", "--record"}},
        {no_window, {"game", "--windowed"}},
    };
    for (const Case& c : cases) {
        Args a(c.in);
        host::ProgramOptions o;
        testing::internal::CaptureStderr();
        EXPECT_EQ(host::program_start(a.argc, a.argv.data(), c.i, o), 2);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("quintet-testgame: unknown option " + c.in.back()), std::string::npos)
            << err;
        EXPECT_EQ(host::program_info(), nullptr);
    }
}

TEST_F(Program, HelpListsControlsGamepadFilesAndVariables) {
    Args a({"game", "-play", "--help"});
    host::ProgramOptions o;
    testing::internal::CaptureStdout();
    EXPECT_EQ(host::program_start(a.argc, a.argv.data(), info(), o), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    for (const char* want :
         {"Usage: quintet-testgame [OPTION]...", "Test Game: a game for the tests", "--fullscreen",
          "--windowed", "Alt+Enter", "  Left/Right  walk", "Gamepad:", "SPACE+RETURN", "jump",
          "left mouse button", "right stick", "aim", "data/level.txt", "share/quintet/testgame/",
          "QUINTET_HEADLESS=1", "QUINTET_SHOT=T:FILE", "QUINTET_STATE=FILE"})
        EXPECT_NE(out.find(want), std::string::npos) << want << "\n" << out;

    host::ProgramInfo plain = info();
    plain.has_windowed_mode = false;
    plain.gamepad = nullptr;
    const std::string h = host::program_help(plain);
    EXPECT_EQ(h.find("--fullscreen"), std::string::npos);
    EXPECT_EQ(h.find("Gamepad:"), std::string::npos);
}

TEST_F(Program, VersionIsOneLine) {
    Args a({"game", "--version"});
    host::ProgramOptions o;
    testing::internal::CaptureStdout();
    EXPECT_EQ(host::program_start(a.argc, a.argv.data(), info(), o), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              std::string("quintet-testgame ") + host::program_version() + "\n");
    EXPECT_STRNE(host::program_version(), "");
}

TEST_F(Program, AFailedStateFileTurnsSuccessIntoTwo) {
    EXPECT_EQ(host::program_exit(0), 0);
    EXPECT_EQ(host::program_exit(1), 1);
    host::AutomationConfig cfg;
    cfg.state_file = "/nonexistent-folder/state.json";
    host::Automation::get().reset_for_test(cfg, {});
    testing::internal::CaptureStderr();
    EXPECT_FALSE(host::Automation::get().write_state({{"x", 1}}));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(host::program_exit(0), 2);
    EXPECT_EQ(host::program_exit(1), 1);  // the game's own failure code stays
    host::Automation::get().reset_for_test({}, {});
}

TEST(InstallPaths, DataBesideTheProgramOrUnderTheInstallPrefix) {
    namespace fs = std::filesystem;
    const fs::path root = scenario::temp_dir("quintet-paths");
    fs::remove_all(root);
    // A run folder: the program beside its data.
    fs::create_directories(root / "run" / "zintar" / "Levels");
    EXPECT_EQ(host::find_data_dir(root / "run" / "zintar", "zintar"), root / "run" / "zintar");
    // Installed: <prefix>/bin/quintet-zintar and <prefix>/share/quintet/zintar/.
    fs::create_directories(root / "prefix" / "bin");
    fs::create_directories(root / "prefix" / "share" / "quintet" / "zintar");
    EXPECT_EQ(host::find_data_dir(root / "prefix" / "bin", "zintar"),
              root / "prefix" / "share" / "quintet" / "zintar");
    // Another game's data is not this one's.
    EXPECT_EQ(host::find_data_dir(root / "prefix" / "bin", "mirefall"), root / "prefix" / "bin");
    EXPECT_EQ(host::find_data_dir(root / "prefix" / "bin", ""), root / "prefix" / "bin");
    fs::remove_all(root);
}

TEST(InstallPaths, WritesGoBesideARunFolderOrToTheXdgFolders) {
    namespace fs = std::filesystem;
    // The test program's folder is a writable folder without installed data: like a run folder.
    std::error_code ec;
    const fs::path exe_dir = fs::read_symlink("/proc/self/exe", ec).parent_path();
    EXPECT_FALSE(host::game_data_installed());
    EXPECT_EQ(host::game_data_dir(), exe_dir);
    EXPECT_EQ(host::game_write_dir(host::WriteKind::State), exe_dir);
    EXPECT_EQ(host::program_game_name(), "host_tests");
}

}  // namespace

// A message to a stderr whose reader is gone fails quietly instead of killing the program.
TEST_F(Program, AClosedStderrPipeDoesNotKill) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    close(fds[0]);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        std::signal(SIGPIPE, SIG_DFL);
        dup2(fds[1], 2);
        Args a({"game", "--no-such-option"});
        host::ProgramOptions o;
        const int rc = host::program_start(a.argc, a.argv.data(), info(), o);  // says so on stderr
        std::fputs("and more\n", stderr);
        std::fflush(stderr);
        _exit(rc);
    }
    close(fds[1]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 2);
}
