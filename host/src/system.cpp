// Message boxes, the single-instance lock with its bring-to-front notice, and opening URLs.
#include "host/system.h"

#include <SDL.h>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <thread>
#include <vector>

#include "host/files.h"
#include "host/window.h"

extern char** environ;

namespace host {
namespace {

bool env_is(const char* name, const char* value) {
    const char* v = std::getenv(name);
    return v && std::strcmp(v, value) == 0;
}

bool env_flag(const char* name) {
    return env_is(name, "1") || env_is(name, "true") || env_is(name, "yes");
}

bool env_nonempty(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

}  // namespace

bool automated_env() {
    return env_flag("QUINTET_HEADLESS") || env_flag("QUINTET_FAST") ||
           env_nonempty("QUINTET_TICKS") || env_nonempty("QUINTET_INPUT");
}

namespace {

// Nobody could answer a box: headless or a scripted run, the test drivers, or no display at
// all. A box on a display nobody watches would block the run for ever.
bool boxes_unanswerable() {
    if (automated_env()) return true;
    const char* drv = std::getenv("SDL_VIDEODRIVER");
    if (drv && (std::strcmp(drv, "offscreen") == 0 || std::strcmp(drv, "dummy") == 0)) return true;
    const char* x = std::getenv("DISPLAY");
    const char* wl = std::getenv("WAYLAND_DISPLAY");
    return !(x && *x) && !(wl && *wl);
}

struct ButtonDef {
    MsgResult result;
    const char* label;
};

std::vector<ButtonDef> buttons_for(MsgButtons b) {
    switch (b) {
        case MsgButtons::Ok:
            return {{MsgResult::Ok, "OK"}};
        case MsgButtons::OkCancel:
            return {{MsgResult::Ok, "OK"}, {MsgResult::Cancel, "Cancel"}};
        case MsgButtons::YesNo:
            return {{MsgResult::Yes, "Yes"}, {MsgResult::No, "No"}};
        case MsgButtons::YesNoCancel:
            return {{MsgResult::Yes, "Yes"}, {MsgResult::No, "No"}, {MsgResult::Cancel, "Cancel"}};
    }
    return {{MsgResult::Ok, "OK"}};
}

// What closing the box (Escape, the close button) means, as on Windows.
MsgResult escape_result(MsgButtons b, MsgResult def) {
    switch (b) {
        case MsgButtons::Ok:
            return MsgResult::Ok;
        case MsgButtons::OkCancel:
        case MsgButtons::YesNoCancel:
            return MsgResult::Cancel;
        case MsgButtons::YesNo:
            return def;
    }
    return def;
}

// ---- a box that ends on a signal ------------------------------------------------------
//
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

}  // namespace

bool headless_env() {
    return env_is("QUINTET_HEADLESS", "1");
}

MsgResult message_box(const std::string& caption, const std::string& text, MsgButtons buttons,
                      MsgIcon icon, MsgResult default_answer, Window* parent) {
    if (boxes_unanswerable()) {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
        std::fflush(stderr);
        return default_answer;
    }
    auto defs = buttons_for(buttons);
    std::vector<SDL_MessageBoxButtonData> data;
    for (size_t i = 0; i < defs.size(); ++i) {
        SDL_MessageBoxButtonData d{};
        d.buttonid = static_cast<int>(i);
        d.text = defs[i].label;
        if (defs[i].result == default_answer) d.flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        if (defs[i].result == escape_result(buttons, default_answer))
            d.flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        data.push_back(d);
    }
    SDL_MessageBoxData box{};
    switch (icon) {
        case MsgIcon::Error:
            box.flags = SDL_MESSAGEBOX_ERROR;
            break;
        case MsgIcon::Warning:
            box.flags = SDL_MESSAGEBOX_WARNING;
            break;
        default:
            box.flags = SDL_MESSAGEBOX_INFORMATION;
            break;
    }
    box.window = parent ? static_cast<SDL_Window*>(parent->native_handle()) : nullptr;
    box.title = caption.c_str();
    box.message = text.c_str();
    box.numbuttons = static_cast<int>(data.size());
    box.buttons = data.data();
    int hit = -1;
    int ended_by = 0;
    const int rc = show_box_ending_on_signals(box, &hit, &ended_by);
    if (ended_by) {
        // Closed by the signal: the game's own handling of it (SDL's quit) follows.
        ::raise(ended_by);
        return escape_result(buttons, default_answer);
    }
    if (rc != 0) {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
        return default_answer;
    }
    if (hit < 0 || hit >= static_cast<int>(defs.size()))
        return escape_result(buttons, default_answer);
    return defs[static_cast<size_t>(hit)].result;
}

// ---- single instance -------------------------------------------------------------------

struct SingleInstance::Impl {
    int lock_fd = -1;
    int listen_fd = -1;
    std::string sock_path;
    ~Impl() {
        if (listen_fd >= 0) {
            ::close(listen_fd);
            ::unlink(sock_path.c_str());
        }
        if (lock_fd >= 0) ::close(lock_fd);  // releases the flock
    }
};

namespace {

std::string safe_name(const std::string& name) {
    std::string s;
    for (char c : name)
        s.push_back(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.'
                        ? c
                        : '_');
    if (s.empty() || s[0] == '.') s.insert(s.begin(), '_');
    return s;
}

// The socket's address: its path in the private runtime folder, or, when that path is too
// long for a socket name, an abstract name made from the path (same path, same name).
socklen_t make_addr(const std::string& path, sockaddr_un& addr) {
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    if (path.size() < sizeof addr.sun_path) {
        std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
        return sizeof addr;
    }
    uint64_t h = 14695981039346656037ull;  // FNV-1a
    for (unsigned char c : path) h = (h ^ c) * 1099511628211ull;
    char name[64];
    const int n = std::snprintf(name, sizeof name, "arcade-quintet-%u-%016llx",
                                unsigned(::getuid()), static_cast<unsigned long long>(h));
    std::memcpy(addr.sun_path + 1, name, size_t(n));  // sun_path[0] == 0: abstract
    return socklen_t(offsetof(sockaddr_un, sun_path) + 1 + size_t(n));
}

bool is_abstract(const sockaddr_un& addr) {
    return addr.sun_path[0] == '\0';
}

// The notice never waits long for a first instance that does not accept (its queue full, or
// stopped): connect and send without blocking, give up after the time-out.
constexpr int kNoticeTimeoutMs = 250;

void send_notice(const std::string& path) {
    sockaddr_un addr;
    const socklen_t len = make_addr(path, addr);
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kNoticeTimeoutMs);
    bool connected = false;
    while (!connected) {
        if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), len) == 0) {
            connected = true;
        } else if (errno == EINPROGRESS) {
            pollfd p{fd, POLLOUT, 0};
            int err = 0;
            socklen_t el = sizeof err;
            connected = ::poll(&p, 1, kNoticeTimeoutMs) == 1 &&
                        ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &el) == 0 && err == 0;
            break;
        } else if (errno == EAGAIN || errno == EINTR) {  // the listener's queue is full
            if (std::chrono::steady_clock::now() >= deadline) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        } else {
            break;  // nobody listens
        }
    }
    if (connected) {
        const char msg[] = "raise\n";
        (void)!::send(fd, msg, sizeof msg - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
    }
    ::close(fd);
}

}  // namespace

SingleInstance::SingleInstance(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SingleInstance::~SingleInstance() = default;

std::unique_ptr<SingleInstance> SingleInstance::acquire(const std::string& name) {
    fs::path dir = user_runtime_dir("");
    std::string base = safe_name(name);
    std::string lock_path = (dir / (base + ".lock")).string();
    auto impl = std::make_unique<Impl>();
    impl->sock_path = (dir / (base + ".sock")).string();
    if (!dir.empty())
        impl->lock_fd =
            ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    struct stat st {};
    if (impl->lock_fd >= 0 && (::fstat(impl->lock_fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(impl->lock_fd);  // a FIFO or device in its place is no lock
        impl->lock_fd = -1;
    }
    if (impl->lock_fd < 0) {
        // No lock possible (read-only runtime folder): run rather than refuse to start.
        return std::unique_ptr<SingleInstance>(new SingleInstance(std::move(impl)));
    }
    if (::flock(impl->lock_fd, LOCK_EX | LOCK_NB) != 0) {
        send_notice(impl->sock_path);
        impl->sock_path.clear();
        return nullptr;
    }
    // We own the lock, so a socket file left there is stale.
    ::unlink(impl->sock_path.c_str());
    sockaddr_un addr;
    const socklen_t len = make_addr(impl->sock_path, addr);
    if (is_abstract(addr)) impl->sock_path.clear();  // no file to remove at the end
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&addr), len) == 0 &&
        ::listen(fd, 8) == 0) {
        impl->listen_fd = fd;
    } else if (fd >= 0) {
        ::close(fd);
    }
    return std::unique_ptr<SingleInstance>(new SingleInstance(std::move(impl)));
}

bool SingleInstance::poll_notice() {
    if (impl_->listen_fd < 0) return false;
    bool got = false;
    for (;;) {
        int c = ::accept4(impl_->listen_fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (c < 0) break;
        got = true;  // a connection is the notice; its bytes do not matter
        ::close(c);
    }
    return got;
}

// ---- URLs ----------------------------------------------------------------------------

namespace {

bool url_allowed(const std::string& url) {
    auto starts = [&](const char* p) {
        size_t n = std::strlen(p);
        if (url.size() <= n) return false;
        for (size_t i = 0; i < n; ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) return false;
        return true;
    };
    if (!starts("http://") && !starts("https://") && !starts("mailto:")) return false;
    for (char c : url)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    return true;
}

}  // namespace

bool open_url(const std::string& url) {
    if (!url_allowed(url)) return false;
    if (headless_env()) {
        std::fprintf(stderr, "open url: %s\n", url.c_str());
        return true;
    }
    // Argument vector, no shell: the address cannot become a command.
    std::string prog = "xdg-open";
    std::vector<char*> argv = {prog.data(), const_cast<char*>(url.c_str()), nullptr};
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    // The game ignores SIGPIPE; the browser and its helpers get the usual one.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t def;
    sigemptyset(&def);
    sigaddset(&def, SIGPIPE);
    posix_spawnattr_setsigdefault(&attr, &def);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, "xdg-open", &fa, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) return false;
    // Without a desktop, xdg-open may run the browser itself: reap it without waiting here.
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace host
