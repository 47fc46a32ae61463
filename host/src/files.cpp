// Program folder, Windows-style path mapping with case-insensitive lookup, user folders,
// atomic replacement and modification times.
#include "host/files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "files_internal.h"
#include "host/install_paths.h"

namespace host {

namespace detail {
ReplaceHook atomic_replace_hook = nullptr;
}

namespace {

void stage(int n) {
    if (detail::atomic_replace_hook) detail::atomic_replace_hook(n);
}

bool iequals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool exists_nothrow(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec)) || fs::exists(p, ec);
}

// Finds the entry of dir whose name matches name ignoring ASCII case; exact match preferred.
std::optional<fs::path> find_icase(const fs::path& dir, const std::string& name) {
    if (exists_nothrow(dir / name)) return dir / name;
    std::error_code ec;
    fs::directory_iterator it(dir.empty() ? fs::path(".") : dir, ec);
    if (ec) return std::nullopt;
    // Sorted choice so that two case variants resolve the same way every run.
    std::optional<std::string> best;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        std::string entry = it->path().filename().string();
        if (iequals(entry, name) && (!best || entry < *best)) best = entry;
    }
    if (!best) return std::nullopt;
    return dir / *best;
}

// $TMPDIR when it names a folder, else /tmp: the std call throws on a missing one or a file.
fs::path temp_dir() {
    std::error_code ec;
    fs::path t = fs::temp_directory_path(ec);
    return ec || t.empty() ? fs::path("/tmp") : t;
}

fs::path home_dir() {
    const char* h = std::getenv("HOME");
    if (h && *h) return h;
    return temp_dir();
}

fs::path xdg_dir(const char* var, const char* fallback_under_home, std::string_view game) {
    const char* v = std::getenv(var);
    fs::path base =
        (v && *v && fs::path(v).is_absolute()) ? fs::path(v) : home_dir() / fallback_under_home;
    fs::path dir = base / "arcade-quintet";
    if (!game.empty()) dir /= std::string(game);
    std::error_code ec;
    fs::create_directories(dir, ec);
    return dir;
}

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

}  // namespace

fs::path program_dir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return fs::current_path(ec);
    // An installed program finds its data under <prefix>/share/quintet/<game>/.
    return find_data_dir(exe.parent_path(), program_game_name());
}

std::string to_native(std::string_view windows_path) {
    std::string out;
    out.reserve(windows_path.size());
    for (char c : windows_path) {
        char d = (c == '\\') ? '/' : c;
        if (d == '/' && !out.empty() && out.back() == '/') continue;
        out.push_back(d);
    }
    return out;
}

fs::path resolve(const fs::path& base, std::string_view windows_path) {
    fs::path rel(to_native(windows_path));
    fs::path exact = rel.is_absolute() ? rel : base / rel;
    if (exists_nothrow(exact)) return exact;
    fs::path cur = rel.is_absolute() ? fs::path("/") : base;
    for (const auto& part : rel.relative_path()) {
        std::string name = part.string();
        if (name.empty() || name == ".") continue;
        if (name == "..") {
            cur /= "..";
            continue;
        }
        auto found = find_icase(cur, name);
        if (!found) return exact;
        cur = *found;
    }
    return cur;
}

fs::path data_path(std::string_view windows_path) {
    fs::path rel(to_native(windows_path));
    if (rel.is_absolute()) return resolve(fs::path("/"), windows_path);
    return resolve(program_dir(), windows_path);
}

namespace {

// Opens without blocking (a FIFO would wait for a writer), then takes only a regular file.
template <typename Buffer>
bool read_whole(const fs::path& p, Buffer& out, std::string* error, uint64_t max_bytes) {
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

}  // namespace

std::optional<std::vector<uint8_t>> read_file(const fs::path& p, std::string* error,
                                              uint64_t max_bytes) {
    std::vector<uint8_t> data;
    if (!read_whole(p, data, error, max_bytes)) return std::nullopt;
    return data;
}

std::optional<std::string> read_text(const fs::path& p, std::string* error, uint64_t max_bytes) {
    std::string s;
    if (!read_whole(p, s, error, max_bytes)) return std::nullopt;
    return s;
}

fs::path user_config_dir(std::string_view game) {
    return xdg_dir("XDG_CONFIG_HOME", ".config", game);
}
fs::path user_data_dir(std::string_view game) {
    return xdg_dir("XDG_DATA_HOME", ".local/share", game);
}
fs::path user_state_dir(std::string_view game) {
    return xdg_dir("XDG_STATE_HOME", ".local/state", game);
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
            (temp_dir() / ("arcade-quintet-" + std::to_string(::getuid()) + "-XXXXXX")).string();
        return ::mkdtemp(t.data()) ? fs::path(t) : fs::path();
    }();
    return dir;
}

}  // namespace

fs::path user_runtime_dir(std::string_view game) {
    const char* v = std::getenv("XDG_RUNTIME_DIR");
    std::vector<fs::path> bases;
    if (v && *v && fs::path(v).is_absolute() && dir_writable(v))
        bases.push_back(fs::path(v) / "arcade-quintet");
    bases.push_back(temp_dir() / ("arcade-quintet-" + std::to_string(::getuid())));
    bases.push_back(xdg_dir("XDG_CACHE_HOME", ".cache", "") / "run");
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

// Temporaries ".NAME.tmpPID.N" beside p left by a writer that was killed: those of another
// process that no longer runs, older than this process's first write. A live writer's
// temporary, or one made since, is never touched.
void remove_stale_temporaries(const fs::path& dir, const std::string& name) {
    static const auto first_write = fs::file_time_type::clock::now();
    const std::string prefix = "." + name + ".tmp";
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (entry.size() <= prefix.size() || entry.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string rest = entry.substr(prefix.size());  // "PID.N"
        const size_t dot = rest.find('.');
        if (dot == 0 || dot == std::string::npos || dot + 1 == rest.size()) continue;
        if (rest.find_first_not_of("0123456789.") != std::string::npos ||
            rest.find('.', dot + 1) != std::string::npos)
            continue;
        const long pid = std::strtol(rest.substr(0, dot).c_str(), nullptr, 10);
        if (pid <= 0 || pid == ::getpid()) continue;
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM) continue;  // still running
        std::error_code e2;
        if (!it->is_regular_file(e2) || it->is_symlink(e2)) continue;
        const auto when = fs::last_write_time(it->path(), e2);
        if (e2 || when >= first_write) continue;
        fs::remove(it->path(), e2);
    }
}

}  // namespace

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

}  // namespace

bool atomic_replace(const fs::path& p, const void* data, size_t size, std::string* error) {
    static std::atomic<unsigned> counter{0};
    if (!replaceable(p, error)) return false;
    fs::path dir = p.parent_path();
    if (dir.empty()) dir = ".";
    remove_stale_temporaries(dir, p.filename().string());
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
    if (ok) stage(1);
    ok =
        ok && write_all(fd, static_cast<const char*>(data) + half, size - half) && ::fsync(fd) == 0;
    if (ok) stage(2);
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
    stage(3);
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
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
