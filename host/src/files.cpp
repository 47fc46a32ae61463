// Windows-style path mapping with case-insensitive lookup, whole-file reads and the user
// folders' rule; what differs per system is in files_posix.cpp / files_win32.cpp.
#include "host/files.h"

#include <cctype>
#include <system_error>

#include "files_platform.h"

namespace host {

namespace {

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

fs::path user_dir(platform::UserBase kind, std::string_view game) {
    fs::path dir = platform::user_base(kind) / "arcade-quintet";
    if (!game.empty()) dir /= std::string(game);
    std::error_code ec;
    fs::create_directories(dir, ec);
    return dir;
}

}  // namespace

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
    fs::path cur = rel.is_absolute() ? rel.root_path() : base;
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

std::optional<std::vector<uint8_t>> read_file(const fs::path& p, std::string* error,
                                              uint64_t max_bytes) {
    std::vector<uint8_t> data;
    if (!platform::read_whole(p, &data, nullptr, error, max_bytes)) return std::nullopt;
    return data;
}

std::optional<std::string> read_text(const fs::path& p, std::string* error, uint64_t max_bytes) {
    std::string s;
    if (!platform::read_whole(p, nullptr, &s, error, max_bytes)) return std::nullopt;
    return s;
}

fs::path user_config_dir(std::string_view game) {
    return user_dir(platform::UserBase::Config, game);
}
fs::path user_data_dir(std::string_view game) {
    return user_dir(platform::UserBase::Data, game);
}
fs::path user_state_dir(std::string_view game) {
    return user_dir(platform::UserBase::State, game);
}
fs::path user_cache_dir(std::string_view game) {
    return user_dir(platform::UserBase::Cache, game);
}

}  // namespace host
