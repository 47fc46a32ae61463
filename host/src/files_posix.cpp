// The file and folder services on a POSIX system: reads that never block, safe replacement,
// the private runtime folder and the XDG bases.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "files_internal.h"
#include "files_platform.h"
#include "host/files.h"

namespace host {

namespace platform {

fs::path executable_path() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe;
}

// $TMPDIR when it names a folder, else /tmp: the std call throws on a missing one or a file.
fs::path temp_dir() {
    std::error_code ec;
    fs::path t = fs::temp_directory_path(ec);
    return ec || t.empty() ? fs::path("/tmp") : t;
}

namespace {

fs::path home_dir() {
    const char* h = std::getenv("HOME");
    if (h && *h) return h;
    return temp_dir();
}

}  // namespace

// Only an absolute value counts: the XDG rule ignores a relative one.
fs::path user_base(UserBase kind) {
    struct Base {
        const char* var;
        const char* under_home;
    };
    static constexpr Base kBases[] = {{"XDG_CONFIG_HOME", ".config"},
                                      {"XDG_DATA_HOME", ".local/share"},
                                      {"XDG_STATE_HOME", ".local/state"},
                                      {"XDG_CACHE_HOME", ".cache"}};
    const Base& b = kBases[static_cast<int>(kind)];
    const char* v = std::getenv(b.var);
    return (v && *v && fs::path(v).is_absolute()) ? fs::path(v) : home_dir() / b.under_home;
}

}  // namespace platform

namespace {

bool write_all(int fd, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = ::write(fd, p, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

void set_error(std::string* error, const std::string& what, int err) {
    if (error) *error = what + ": " + std::strerror(err);
}

// Opens without blocking (a FIFO would wait for a writer), then takes only a regular file.
template <typename Buffer>
bool read_whole_into(const fs::path& p, Buffer& out, std::string* error, uint64_t max_bytes) {
    int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        set_error(error, "cannot open " + p.string(), errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        set_error(error, "cannot read " + p.string(), errno);
        ::close(fd);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        if (error)
            *error = p.string() +
                     (S_ISDIR(st.st_mode) ? ": is a folder, not a file" : ": not a regular file");
        ::close(fd);
        return false;
    }
    const uint64_t size = static_cast<uint64_t>(st.st_size);
    if (size > max_bytes) {
        if (error)
            *error = p.string() + ": too large (" + std::to_string(size) + " bytes, at most " +
                     std::to_string(max_bytes) + ")";
        ::close(fd);
        return false;
    }
    out.resize(static_cast<size_t>(size));
    size_t got = 0;
    while (got < out.size()) {
        ssize_t n = ::read(fd, reinterpret_cast<char*>(out.data()) + got, out.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            set_error(error, "cannot read " + p.string(), errno);
            ::close(fd);
            return false;
        }
        if (n == 0) break;  // shrank while we read: take what is there
        got += static_cast<size_t>(n);
    }
    out.resize(got);
    ::close(fd);
    return true;
}

bool process_alive(long pid) {
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

}  // namespace

bool platform::read_whole(const fs::path& p, std::vector<uint8_t>* bytes, std::string* text,
                          std::string* error, uint64_t max_bytes) {
    return bytes ? read_whole_into(p, *bytes, error, max_bytes)
                 : read_whole_into(p, *text, error, max_bytes);
}

namespace {

// A private folder: ours, a real directory (no symlink), closed to others. A folder under a
// shared /tmp that someone else made first is not used.
bool private_dir(const fs::path& p) {
    ::mkdir(p.c_str(), 0700);
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return false;
    if ((st.st_mode & 077) != 0 && ::chmod(p.c_str(), 0700) != 0) return false;
    return true;
}

// A fresh folder of this process alone, for when no shared one can be trusted: the game then
// runs without meeting its other copies rather than in a folder others can write.
fs::path process_private_dir() {
    static const fs::path dir = [] {
        std::string t =
            (platform::temp_dir() / ("arcade-quintet-" + std::to_string(::getuid()) + "-XXXXXX"))
                .string();
        return ::mkdtemp(t.data()) ? fs::path(t) : fs::path();
    }();
    return dir;
}

fs::path cache_base() {
    fs::path dir = platform::user_base(platform::UserBase::Cache) / "arcade-quintet";
    std::error_code ec;
    fs::create_directories(dir, ec);
    return dir;
}

}  // namespace

fs::path user_runtime_dir(std::string_view game) {
    const char* v = std::getenv("XDG_RUNTIME_DIR");
    std::vector<fs::path> bases;
    if (v && *v && fs::path(v).is_absolute() && dir_writable(v))
        bases.push_back(fs::path(v) / "arcade-quintet");
    bases.push_back(platform::temp_dir() / ("arcade-quintet-" + std::to_string(::getuid())));
    bases.push_back(cache_base() / "run");
    for (const fs::path& base : bases) {
        if (!private_dir(base)) continue;
        if (game.empty()) return base;
        if (private_dir(base / std::string(game))) return base / std::string(game);
    }
    const fs::path own = process_private_dir();
    if (own.empty() || game.empty()) return own;
    return private_dir(own / std::string(game)) ? own / std::string(game) : fs::path();
}

bool dir_writable(const fs::path& dir) {
    return ::access(dir.c_str(), W_OK | X_OK) == 0;
}

namespace {

// What may be replaced: nothing there, a regular file, or a link (the link itself is replaced)
// that leads to a regular file or nowhere. A device, FIFO, socket or folder named as the
// destination (a state file of /dev/full) is left as it is.
bool replaceable(const fs::path& p, std::string* error) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0) return true;
    if (S_ISLNK(st.st_mode) && ::stat(p.c_str(), &st) != 0) return true;
    if (S_ISREG(st.st_mode)) return true;
    if (error)
        *error = p.string() + (S_ISDIR(st.st_mode) ? ": is a folder, not a file; not replaced"
                                                   : ": not a regular file; not replaced");
    return false;
}

bool flush_to_disk(int fd) {
#ifdef __EMSCRIPTEN__
    // A page's files live in memory and the page stores its saves folder in the browser
    // itself; there an fsync would wait on the whole store (or, for a file in memory, leave
    // the runtime believing the program still runs after it ends).
    (void)fd;
    return true;
#else
    return ::fsync(fd) == 0;
#endif
}

}  // namespace

bool atomic_replace(const fs::path& p, const void* data, size_t size, std::string* error) {
    static std::atomic<unsigned> counter{0};
    if (!replaceable(p, error)) return false;
    fs::path dir = p.parent_path();
    if (dir.empty()) dir = ".";
    detail::remove_stale_temporaries(dir, p.filename().string(), ::getpid(), process_alive);
    fs::path tmp = dir / ("." + p.filename().string() + ".tmp" + std::to_string(::getpid()) + "." +
                          std::to_string(counter++));
    mode_t mode = 0644;
    struct stat st {};
    // The old file's mode, but never one that keeps its owner from reading the file back.
    if (::stat(p.c_str(), &st) == 0) mode = (st.st_mode & 07777) | S_IRUSR | S_IWUSR;
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) {
        set_error(error, "cannot create " + tmp.string(), errno);
        return false;
    }
    const size_t half = size / 2;
    bool ok = write_all(fd, data, half);
    if (ok) detail::replace_stage(1);
    ok = ok && write_all(fd, static_cast<const char*>(data) + half, size - half) &&
         flush_to_disk(fd);
    if (ok) detail::replace_stage(2);
    if (!ok) {
        int e = errno;
        ::close(fd);
        ::unlink(tmp.c_str());
        set_error(error, "cannot write " + tmp.string(), e);
        return false;
    }
    if (::close(fd) != 0) {
        int e = errno;
        ::unlink(tmp.c_str());
        set_error(error, "cannot close " + tmp.string(), e);
        return false;
    }
    if (::rename(tmp.c_str(), p.c_str()) != 0) {
        int e = errno;
        ::unlink(tmp.c_str());
        set_error(error, "cannot rename over " + p.string(), e);
        return false;
    }
    detail::replace_stage(3);
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        flush_to_disk(dfd);
        ::close(dfd);
    }
    return true;
}

std::FILE* open_truncated_nofollow(const fs::path& p, std::string* error) {
    // Without blocking (a FIFO would wait for a reader) and without truncating before the
    // kind of file is known: only a regular file is emptied and written.
    const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    int fd = ::open(p.c_str(), flags, 0644);
    if (fd < 0 && errno == ELOOP && ::unlink(p.c_str()) == 0)
        fd = ::open(p.c_str(), flags | O_EXCL, 0644);
    if (fd < 0) {
        const int e = errno;
        if (error && e == EISDIR)
            *error = p.string() + ": is a folder, not a file";
        else if (error && e == ENXIO)  // a FIFO nobody reads, a socket
            *error = p.string() + ": not a regular file";
        else
            set_error(error, "cannot write " + p.string(), e);
        return nullptr;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {  // a FIFO or device in its place
        ::close(fd);
        if (error) *error = p.string() + ": not a regular file";
        return nullptr;
    }
    if (::ftruncate(fd, 0) != 0 || ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        set_error(error, "cannot write " + p.string(), errno);
        ::close(fd);
        return nullptr;
    }
    std::FILE* f = ::fdopen(fd, "wb");
    if (!f) {
        set_error(error, "cannot write " + p.string(), errno);
        ::close(fd);
    }
    return f;
}

std::optional<double> mtime(const fs::path& p) {
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0) return std::nullopt;
    return static_cast<double>(st.st_mtim.tv_sec) + static_cast<double>(st.st_mtim.tv_nsec) * 1e-9;
}

}  // namespace host
