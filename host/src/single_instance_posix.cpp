// The single-instance lock (flock) and its "come to front" notice (a local socket), POSIX.
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <thread>

#include "host/files.h"
#include "host/system.h"

namespace host {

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

}  // namespace host
