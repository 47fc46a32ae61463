// The game as a child process (POSIX): no shell, the launcher's automation variables left out.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <vector>

#include "Launch.h"

extern char** environ;

namespace launcher {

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

}  // namespace

int run_game(const std::filesystem::path& program, std::string* error, bool* stopped) {
    if (stopped) *stopped = false;
    std::vector<char*> env;
    for (char** e = environ; e && *e; ++e)
        if (std::strncmp(*e, "QUINTET_", 8) != 0) env.push_back(*e);
    env.push_back(nullptr);
    std::string prog = program.string();
    std::vector<char*> argv = {prog.data(), nullptr};

    // While the game runs the launcher's loop is not there to hear an end request (the video
    // library's handler would only queue it): the waiting thread takes the signals itself.
    sigset_t ending, old;
    sigemptyset(&ending);
    sigaddset(&ending, SIGTERM);
    sigaddset(&ending, SIGINT);
    sigaddset(&ending, SIGCHLD);
    pthread_sigmask(SIG_BLOCK, &ending, &old);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setsigmask(&attr, &old);  // the game gets the signals as usual
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, prog.c_str(), nullptr, &attr, argv.data(), env.data());
    posix_spawnattr_destroy(&attr);
    if (rc != 0) {
        pthread_sigmask(SIG_SETMASK, &old, nullptr);
        if (error) *error = prog + ": " + std::strerror(rc);
        return -1;
    }
    bool asked = false;
    int status = 0;
    for (;;) {
        const pid_t w = ::waitpid(pid, &status, WNOHANG);
        if (w == pid) break;
        if (w < 0 && errno != EINTR) {
            pthread_sigmask(SIG_SETMASK, &old, nullptr);
            if (error) *error = std::string("waiting for the game: ") + std::strerror(errno);
            return -1;
        }
        // The child's end wakes this as well; the timeout only bounds a missed wake-up.
        if (take_end_requests(ending, 250)) {
            asked = true;
            ::kill(pid, SIGTERM);
        }
    }
    // One that came as the game ended is still an end request.
    if (take_end_requests(ending, 0)) asked = true;
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    if (stopped) *stopped = asked;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace launcher
