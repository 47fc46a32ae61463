// Reading and writing the launcher's settings file through host's checked reads and
// atomic replace.
#include "Settings.h"

#include <system_error>
#include <vector>

#include "host/files.h"

namespace launcher {
namespace {

constexpr const char* kLastKey = "last_game=";
constexpr uint64_t kSettingsLimit = 64u << 10;  // a few lines; more is not this file

bool missing(const std::filesystem::path& file) {
    std::error_code ec;
    return std::filesystem::symlink_status(file, ec).type() ==
           std::filesystem::file_type::not_found;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.push_back(std::move(line));
        start = end + 1;
    }
    return out;
}

}  // namespace

std::filesystem::path settings_file() {
    return host::user_config_dir("launcher") / "launcher.conf";
}

std::string load_last_game(const std::filesystem::path& file, std::string* note) {
    if (missing(file)) return {};
    std::string why;
    const auto text = host::read_text(file, &why, kSettingsLimit);
    if (!text) {
        if (note) *note = why;
        return {};
    }
    std::string last;
    for (const std::string& line : lines_of(*text))
        if (line.rfind(kLastKey, 0) == 0) last = line.substr(std::string(kLastKey).size());
    return last;
}

bool save_last_game(const std::filesystem::path& file, const std::string& id, std::string* error) {
    std::string out = "# The Arcade Quintet launcher: the game started last is chosen at start.\n";
    if (!missing(file)) {
        std::string why;
        const auto text = host::read_text(file, &why, kSettingsLimit);
        if (!text) {
            if (error) *error = why + " (left as it is)";
            return false;
        }
        out.clear();
        for (const std::string& line : lines_of(*text))
            if (line.rfind(kLastKey, 0) != 0) out += line + "\n";
    }
    out += kLastKey + id + "\n";
    return host::atomic_replace(file, out, error);
}

}  // namespace launcher
