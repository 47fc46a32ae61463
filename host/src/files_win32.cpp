// The file and folder services on Windows: wide paths throughout, reads that take only a
// disk file, replacement by a rename over the old file, the per-user folders of the system.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <atomic>
#include <cstdlib>
#include <system_error>

#include "files_internal.h"
#include "files_platform.h"
#include "host/files.h"

namespace host {

namespace {

std::string last_error_text(DWORD err) {
    return std::system_category().message(static_cast<int>(err));
}

void set_error(std::string* error, const std::string& what, DWORD err) {
    if (error) *error = what + ": " + last_error_text(err);
}

fs::path env_path(const wchar_t* name) {
    const wchar_t* v = _wgetenv(name);
    if (!v || !*v) return {};
    fs::path p(v);
    return p.is_absolute() ? p : fs::path();
}

struct Handle {
    HANDLE h = INVALID_HANDLE_VALUE;
    ~Handle() {
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    }
    bool ok() const { return h != INVALID_HANDLE_VALUE; }
};

// What is there: nothing, a disk file, a folder, a link (reparse point) or something else
// (a device such as NUL or CON, a pipe).
enum class Kind { None, File, Folder, Link, Other };

Kind kind_of(const fs::path& p) {
    Handle f;
    f.h =
        CreateFileW(p.wstring().c_str(), FILE_READ_ATTRIBUTES,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (!f.ok()) {
        const DWORD e = GetLastError();
        return e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND ? Kind::None : Kind::Other;
    }
    if (GetFileType(f.h) != FILE_TYPE_DISK) return Kind::Other;
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(f.h, &info)) return Kind::Other;
    if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) return Kind::Link;
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return Kind::Folder;
    return Kind::File;
}

bool process_alive(long pid) {
    HANDLE h = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    if (!h) return GetLastError() == ERROR_ACCESS_DENIED;  // another user's process
    DWORD code = 0;
    const bool running = GetExitCodeProcess(h, &code) && code == STILL_ACTIVE;
    CloseHandle(h);
    return running;
}

bool write_all(HANDLE h, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const DWORD chunk = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
        DWORD n = 0;
        if (!WriteFile(h, p, chunk, &n, nullptr) || n == 0) return false;
        p += n;
        size -= n;
    }
    return true;
}

bool under(const fs::path& p, const fs::path& folder) {
    if (folder.empty()) return false;
    std::wstring a = p.lexically_normal().wstring(), b = folder.lexically_normal().wstring();
    if (a.size() < b.size()) return false;
    if (CompareStringOrdinal(a.c_str(), int(b.size()), b.c_str(), int(b.size()), TRUE) !=
        CSTR_EQUAL)
        return false;
    return a.size() == b.size() || a[b.size()] == L'\\' || a[b.size()] == L'/' || b.back() == L'\\';
}

}  // namespace

namespace platform {

fs::path executable_path() {
    std::wstring buf(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, buf.data(), DWORD(buf.size()));
        if (n == 0) return {};
        if (n < buf.size()) {
            buf.resize(n);
            return fs::path(buf);
        }
        buf.resize(buf.size() * 2);
    }
}

fs::path temp_dir() {
    std::error_code ec;
    fs::path t = fs::temp_directory_path(ec);
    if (!ec && !t.empty()) return t;
    return fs::current_path(ec);
}

// The places Windows games of today write to: roaming for settings and data, local for logs
// and caches.
fs::path user_base(UserBase kind) {
    fs::path base = kind == UserBase::Config || kind == UserBase::Data ? env_path(L"APPDATA")
                                                                       : env_path(L"LOCALAPPDATA");
    if (base.empty()) base = env_path(L"USERPROFILE");
    return base.empty() ? temp_dir() : base;
}

bool read_whole(const fs::path& p, std::vector<uint8_t>* bytes, std::string* text,
                std::string* error, uint64_t max_bytes) {
    Handle f;
    f.h = CreateFileW(p.wstring().c_str(), GENERIC_READ,
                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (!f.ok()) {
        set_error(error, "cannot open " + p.string(), GetLastError());
        return false;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    const bool disk = GetFileType(f.h) == FILE_TYPE_DISK && GetFileInformationByHandle(f.h, &info);
    if (!disk || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        if (error)
            *error = p.string() + (disk ? ": is a folder, not a file" : ": not a regular file");
        return false;
    }
    const uint64_t size = (uint64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    if (size > max_bytes) {
        if (error)
            *error = p.string() + ": too large (" + std::to_string(size) + " bytes, at most " +
                     std::to_string(max_bytes) + ")";
        return false;
    }
    const auto read_into = [&](auto& out) {
        out.resize(static_cast<size_t>(size));
        size_t got = 0;
        while (got < out.size()) {
            const size_t left = out.size() - got;
            const DWORD chunk = left > (1u << 30) ? (1u << 30) : static_cast<DWORD>(left);
            DWORD n = 0;
            if (!ReadFile(f.h, reinterpret_cast<char*>(out.data()) + got, chunk, &n, nullptr)) {
                set_error(error, "cannot read " + p.string(), GetLastError());
                return false;
            }
            if (n == 0) break;  // shrank while we read: take what is there
            got += n;
        }
        out.resize(got);
        return true;
    };
    return bytes ? read_into(*bytes) : read_into(*text);
}

}  // namespace platform

fs::path user_runtime_dir(std::string_view game) {
    // Only this user's locks live there; the notice itself goes through named kernel objects.
    fs::path dir = platform::user_base(platform::UserBase::Cache) / "arcade-quintet" / "run";
    if (!game.empty()) dir /= std::string(game);
    std::error_code ec;
    fs::create_directories(dir, ec);
    return fs::is_directory(dir, ec) ? dir : fs::path();
}

// A folder a file can be made in, not under Program Files: a program there must not write
// beside itself (the system may even pretend it can, in a per-user copy of the folder).
bool dir_writable(const fs::path& dir) {
    for (const wchar_t* var : {L"ProgramFiles", L"ProgramFiles(x86)", L"ProgramW6432"})
        if (under(dir, env_path(var))) return false;
    const fs::path probe = dir / (".write-test-" + std::to_string(GetCurrentProcessId()));
    HANDLE h = CreateFileW(probe.wstring().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    CloseHandle(h);
    return true;
}

bool atomic_replace(const fs::path& p, const void* data, size_t size, std::string* error) {
    static std::atomic<unsigned> counter{0};
    const Kind kind = kind_of(p);
    if (kind == Kind::Folder || kind == Kind::Other) {
        if (error)
            *error = p.string() + (kind == Kind::Folder ? ": is a folder, not a file; not replaced"
                                                        : ": not a regular file; not replaced");
        return false;
    }
    fs::path dir = p.parent_path();
    if (dir.empty()) dir = ".";
    const long self = static_cast<long>(GetCurrentProcessId());
    detail::remove_stale_temporaries(dir, p.filename().string(), self, process_alive);
    const fs::path tmp = dir / ("." + p.filename().string() + ".tmp" + std::to_string(self) + "." +
                                std::to_string(counter++));
    HANDLE h = CreateFileW(tmp.wstring().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        set_error(error, "cannot create " + tmp.string(), GetLastError());
        return false;
    }
    const size_t half = size / 2;
    bool ok = write_all(h, data, half);
    if (ok) detail::replace_stage(1);
    ok = ok && write_all(h, static_cast<const char*>(data) + half, size - half) &&
         FlushFileBuffers(h);
    if (ok) detail::replace_stage(2);
    const DWORD werr = GetLastError();
    CloseHandle(h);
    if (!ok) {
        DeleteFileW(tmp.wstring().c_str());
        set_error(error, "cannot write " + tmp.string(), werr);
        return false;
    }
    // A read-only old file is replaced as well, as the owner's own file is on other systems.
    if (kind == Kind::File) {
        const DWORD attrs = GetFileAttributesW(p.wstring().c_str());
        if (attrs != INVALID_FILE_ATTRIBUTES && (attrs & FILE_ATTRIBUTE_READONLY))
            SetFileAttributesW(p.wstring().c_str(), attrs & ~DWORD(FILE_ATTRIBUTE_READONLY));
    }
    if (!MoveFileExW(tmp.wstring().c_str(), p.wstring().c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD e = GetLastError();
        DeleteFileW(tmp.wstring().c_str());
        set_error(error, "cannot rename over " + p.string(), e);
        return false;
    }
    detail::replace_stage(3);
    return true;
}

std::FILE* open_truncated_nofollow(const fs::path& p, std::string* error) {
    const Kind kind = kind_of(p);
    if (kind == Kind::Folder) {
        if (error) *error = p.string() + ": is a folder, not a file";
        return nullptr;
    }
    if (kind == Kind::Other) {
        if (error) *error = p.string() + ": not a regular file";
        return nullptr;
    }
    // A link there is replaced by a new file, not followed.
    if (kind == Kind::Link && !DeleteFileW(p.wstring().c_str()) &&
        !RemoveDirectoryW(p.wstring().c_str())) {
        set_error(error, "cannot write " + p.string(), GetLastError());
        return nullptr;
    }
    HANDLE h =
        CreateFileW(p.wstring().c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        set_error(error, "cannot write " + p.string(), GetLastError());
        return nullptr;
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_WRONLY | _O_BINARY);
    if (fd < 0) {
        CloseHandle(h);
        if (error) *error = "cannot write " + p.string();
        return nullptr;
    }
    std::FILE* f = _fdopen(fd, "wb");
    if (!f) {
        _close(fd);
        if (error) *error = "cannot write " + p.string();
    }
    return f;
}

std::optional<double> mtime(const fs::path& p) {
    WIN32_FILE_ATTRIBUTE_DATA a{};
    if (!GetFileAttributesExW(p.wstring().c_str(), GetFileExInfoStandard, &a)) return std::nullopt;
    const uint64_t t =
        (uint64_t(a.ftLastWriteTime.dwHighDateTime) << 32) | a.ftLastWriteTime.dwLowDateTime;
    // 100 ns steps since 1601 to seconds since 1970.
    return (static_cast<double>(t) - 116444736000000000.0) * 1e-7;
}

}  // namespace host
