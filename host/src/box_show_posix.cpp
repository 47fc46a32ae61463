// A box that a SIGTERM, SIGINT or SIGHUP ends, on POSIX systems.
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "box_show.h"

namespace host {

bool box_display_present() {
    const char* x = std::getenv("DISPLAY");
    const char* wl = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wl && *wl);
}

namespace {

// SDL shows an X11 box in a child process and waits for it; a SIGTERM to the game (SDL's
// handler only queues a quit) then changed nothing while the box was open. During the box the
// ending signals are taken here: the box's process is ended, and the signal is raised again
// once the box has returned, to the handler that was there before (SDL's quit, or the
// default end).

constexpr int kEndSignals[] = {SIGTERM, SIGINT, SIGHUP};
int g_box_signal_fd = -1;

void on_box_signal(int sig) {
    const int saved = errno;
    const unsigned char b = static_cast<unsigned char>(sig);
    (void)!::write(g_box_signal_fd, &b, 1);
    errno = saved;
}

// The pids whose parent is this process (from /proc/PID/stat).
std::vector<pid_t> child_processes() {
    std::vector<pid_t> out;
    const pid_t self = ::getpid();
    DIR* d = ::opendir("/proc");
    if (!d) return out;
    while (const dirent* e = ::readdir(d)) {
        if (e->d_name[0] < '1' || e->d_name[0] > '9') continue;
        const std::string path = std::string("/proc/") + e->d_name + "/stat";
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;
        char buf[512];
        const ssize_t n = ::read(fd, buf, sizeof buf - 1);
        ::close(fd);
        if (n <= 0) continue;
        buf[n] = '\0';
        const char* paren = std::strrchr(buf, ')');  // the name may hold spaces and parentheses
        char state = 0;
        long ppid = 0;
        if (paren && std::sscanf(paren + 1, " %c %ld", &state, &ppid) == 2 && ppid == self)
            out.push_back(static_cast<pid_t>(std::atol(e->d_name)));
    }
    ::closedir(d);
    return out;
}

}  // namespace

int show_box_ending_on_signals(const SDL_MessageBoxData& box, int* hit, int* ended_by) {
    *ended_by = 0;
    int sig_pipe[2], stop_pipe[2];
    if (::pipe2(sig_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return SDL_ShowMessageBox(&box, hit);
    if (::pipe2(stop_pipe, O_CLOEXEC) != 0) {
        ::close(sig_pipe[0]);
        ::close(sig_pipe[1]);
        return SDL_ShowMessageBox(&box, hit);
    }
    const std::vector<pid_t> before = child_processes();
    g_box_signal_fd = sig_pipe[1];
    struct sigaction ours = {};
    struct sigaction old[std::size(kEndSignals)] = {};
    bool taken[std::size(kEndSignals)] = {};
    ours.sa_handler = on_box_signal;
    ours.sa_flags = SA_RESTART;
    sigemptyset(&ours.sa_mask);
    for (size_t i = 0; i < std::size(kEndSignals); ++i) {
        if (::sigaction(kEndSignals[i], nullptr, &old[i]) != 0) continue;
        if (!(old[i].sa_flags & SA_SIGINFO) && old[i].sa_handler == SIG_IGN) continue;
        taken[i] = ::sigaction(kEndSignals[i], &ours, nullptr) == 0;
    }
    std::atomic<int> got{0};
    std::thread watcher([&] {
        pollfd p[2] = {{sig_pipe[0], POLLIN, 0}, {stop_pipe[0], POLLIN, 0}};
        for (;;) {
            if (::poll(p, 2, -1) < 0 && errno != EINTR) return;
            unsigned char b = 0;
            if (!(p[0].revents & POLLIN) || ::read(sig_pipe[0], &b, 1) != 1) {
                if (p[1].revents) return;
                continue;
            }
            if (got.exchange(b) != 0) continue;
            // The box's process is the child that was not there before; it may be a moment
            // from being made.
            for (int tries = 0; tries < 50; ++tries) {
                bool ended = false;
                for (pid_t c : child_processes())
                    if (std::find(before.begin(), before.end(), c) == before.end()) {
                        ::kill(c, SIGKILL);
                        ended = true;
                    }
                if (ended) break;
                if (::poll(&p[1], 1, 10) > 0) return;
                if (tries == 49) {
                    // A box inside this process (no child to end): end the way the signal
                    // ends a program that does not handle it.
                    ::signal(b, SIG_DFL);
                    ::raise(b);
                }
            }
        }
    });
    const int rc = SDL_ShowMessageBox(&box, hit);
    (void)!::write(stop_pipe[1], "x", 1);
    watcher.join();
    for (size_t i = 0; i < std::size(kEndSignals); ++i)
        if (taken[i]) ::sigaction(kEndSignals[i], &old[i], nullptr);
    // A signal that came as the box closed by itself is not lost either.
    if (unsigned char b = 0; got.load() == 0 && ::read(sig_pipe[0], &b, 1) == 1) got = b;
    g_box_signal_fd = -1;
    for (int fd : {sig_pipe[0], sig_pipe[1], stop_pipe[0], stop_pipe[1]}) ::close(fd);
    *ended_by = got.load();
    return rc;
}

}  // namespace host
