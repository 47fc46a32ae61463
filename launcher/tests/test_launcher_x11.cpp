// The launcher in a real X window (run under xvfb-run with SDL_VIDEODRIVER=x11): a SIGTERM
// while its game runs ends the game and then the launcher.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "scenario.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

bool on_x11() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return std::getenv("DISPLAY") && driver && std::string(driver) == "x11";
}

// Waits up to the deadline for the file to hold something; false when it never does.
bool wait_for_file(const fs::path& p, std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        std::error_code ec;
        if (fs::file_size(p, ec) > 0 && !ec) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// The exit status, or -1 when it did not end within the limit (it is then killed).
int wait_for_exit(pid_t pid, std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (std::chrono::steady_clock::now() < end) {
        if (::waitpid(pid, &status, WNOHANG) == pid) return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return -1;
}

TEST(LauncherX11, ASigtermWhileTheGameRunsEndsTheGameAndTheLauncher) {
    if (!on_x11()) GTEST_SKIP() << "needs an X server and SDL_VIDEODRIVER=x11 (xvfb-run)";
    const fs::path dir = scenario::temp_dir("launcher-x11");
    const fs::path run = dir / "run";
    fs::create_directories(run / "sprintal");
    fs::copy_file(QUINTET_LAUNCHER, run / "quintet-launcher");
    const fs::path started = dir / "started", ended = dir / "ended";
    // The game stays until it is told to end (or half a minute has gone).
    std::ofstream(run / "sprintal" / "sprintal")
        << "#!/bin/sh\ntrap 'echo term > \"" << ended.string() << "\"; kill $p; exit 0' TERM\n"
        << "sleep 30 & p=$!\necho $$ > \"" << started.string() << "\"\nwait $p\n";
    fs::permissions(run / "sprintal" / "sprintal", fs::perms::owner_all);
    std::ofstream(dir / "input.txt") << "3 key down RETURN\n4 key up RETURN\n";

    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "QUINTET_", 8) != 0 && std::strncmp(*e, "XDG_CONFIG_HOME=", 16) != 0)
            env.emplace_back(*e);
    env.push_back("QUINTET_INPUT=" + (dir / "input.txt").string());
    env.push_back("XDG_CONFIG_HOME=" + (dir / "config").string());
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string exe = (run / "quintet-launcher").string();
    char* argv[] = {exe.data(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv, envp.data()), 0);

    const bool game_up = wait_for_file(started, std::chrono::seconds(30));
    if (!game_up) {
        wait_for_exit(pid, std::chrono::seconds(0));
        FAIL() << "the launcher did not start the game";
    }
    ::kill(pid, SIGTERM);
    const int status = wait_for_exit(pid, std::chrono::seconds(20));
    if (status < 0) {  // leave no game behind
        std::ifstream in(started);
        pid_t game = 0;
        if (in >> game && game > 0) ::kill(game, SIGTERM);
    }
    ASSERT_GE(status, 0) << "the launcher stayed up after the SIGTERM";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_TRUE(fs::exists(ended)) << "the game was not told to end";
}

}  // namespace
