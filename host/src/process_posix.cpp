// posix_spawn and waitpid; end requests taken with sigtimedwait while the program runs.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <system_error>

#include "host/process.h"

extern char** environ;

namespace host {
namespace {

// The end requests taken from the pending set; true when one was there.
bool take_end_requests(const sigset_t& set, int wait_ms) {
    bool asked = false;
    timespec t{wait_ms / 1000, long(wait_ms % 1000) * 1000000L};
    for (;;) {
        const int sig = ::sigtimedwait(&set, nullptr, &t);
        if (sig < 0) return asked;  // timed out (or interrupted): nothing more now
        if (sig == SIGTERM || sig == SIGINT) asked = true;
        t = {0, 0};  // the rest that is already pending, without waiting
    }
}

int exit_code(int status) {
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

bool runnable(const std::filesystem::path& program) {
    std::error_code ec;
    return std::filesystem::is_regular_file(program, ec) && ::access(program.c_str(), X_OK) == 0;
}

int run_and_wait(const std::filesystem::path& program, const std::vector<std::string>& args,
                 std::string* error) {
    return run_and_wait(program, args, RunOptions{}, error);
}

int run_and_wait(const std::filesystem::path& program, const std::vector<std::string>& args,
                 const RunOptions& options, std::string* error, bool* end_asked) {
    if (end_asked) *end_asked = false;
    std::vector<char*> env;
    for (char** e = environ; e && *e; ++e)
        if (std::strncmp(*e, "QUINTET_", 8) != 0) env.push_back(*e);
    env.push_back(nullptr);
    std::string prog = program.string();
    std::vector<std::string> words = args;
    std::vector<char*> argv = {prog.data()};
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);

    // While the program runs the caller's loop is not there to hear an end request (a video
    // library's handler would only queue it): this thread takes the signals itself.
    sigset_t ending, old;
    sigemptyset(&ending);
    sigaddset(&ending, SIGTERM);
    sigaddset(&ending, SIGINT);
    sigaddset(&ending, SIGCHLD);
    const bool relay = options.pass_end_requests;
    if (relay) pthread_sigmask(SIG_BLOCK, &ending, &old);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    if (relay) {
        posix_spawnattr_setsigmask(&attr, &old);  // the program gets the signals as usual
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string dir = options.working_dir.string();
    if (!dir.empty()) posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, prog.c_str(), &actions, &attr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    auto restore = [&] {
        if (relay) pthread_sigmask(SIG_SETMASK, &old, nullptr);
    };
    if (rc != 0) {
        restore();
        if (error) *error = prog + ": " + std::strerror(rc);
        return -1;
    }
    bool asked = false;
    int status = 0;
    for (;;) {
        const pid_t w = ::waitpid(pid, &status, relay ? WNOHANG : 0);
        if (w == pid) break;
        if (w < 0 && errno != EINTR) {
            restore();
            if (error) *error = "waiting for " + prog + ": " + std::strerror(errno);
            return -1;
        }
        // The child's end wakes this as well; the timeout only bounds a missed wake-up.
        if (relay && take_end_requests(ending, 250)) {
            asked = true;
            ::kill(pid, SIGTERM);
        }
    }
    // One that came as the program ended is still an end request.
    if (relay && take_end_requests(ending, 0)) asked = true;
    restore();
    if (end_asked) *end_asked = asked;
    return exit_code(status);
}

}  // namespace host
