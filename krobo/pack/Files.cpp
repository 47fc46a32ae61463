// File helpers over host's files module.
#include "pack/Files.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "host/files.h"
#include "host/install_paths.h"

namespace pack {
namespace fs = std::filesystem;

void SetCurrentDir(const std::string& nativeDir) {
    std::error_code ec;
    fs::current_path(nativeDir, ec);
}

// The folder beside the program, or the installed share folder when there is one.
std::string ProgramDir() {
    return host::game_data_dir().string();
}

std::string NativePath(const std::string& windowsPath) {
    std::error_code ec;
    return host::resolve(fs::current_path(ec), windowsPath).string();
}

bool FileExists(const std::string& windowsPath) {
    std::error_code ec;
    return fs::is_regular_file(NativePath(windowsPath), ec);
}

bool PathPresent(const std::string& windowsPath) {
    std::error_code ec;
    // A folder that cannot be looked into counts as present: reading it then says why.
    return fs::symlink_status(NativePath(windowsPath), ec).type() != fs::file_type::not_found;
}

std::vector<std::string> ListFiles(const std::string& windowsFolder, const std::string& ext) {
    std::vector<std::string> names;
    std::error_code ec;
    auto lower = [](std::string s) {
        for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    const std::string want = lower(ext);
    for (fs::directory_iterator it(NativePath(windowsFolder), ec), end; !ec && it != end;
         it.increment(ec)) {
        std::error_code e2;
        if (!it->is_regular_file(e2)) continue;
        const std::string name = it->path().filename().string();
        if (name.size() >= want.size() && lower(name.substr(name.size() - want.size())) == want)
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool ReadWholeFile(const std::string& windowsPath, std::vector<uint8_t>& out, std::string* error) {
    auto data = host::read_file(NativePath(windowsPath), error);
    if (!data) return false;
    out = std::move(*data);
    return true;
}

bool AtomicWrite(const std::string& windowsPath, const std::vector<uint8_t>& data,
                 std::string* error) {
    return host::atomic_replace(NativePath(windowsPath), data.data(), data.size(), error);
}

}  // namespace pack
