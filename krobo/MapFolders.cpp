// The level folders: listing both, a player's map before a shipped one, saving beside the player.
#include "MapFolders.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "host/files.h"
#include "host/install_paths.h"
#include "pack/Files.h"

namespace maps {
namespace fs = std::filesystem;

std::string UserFolder() {
    if (!host::game_data_installed()) return {};
    const fs::path dir = host::user_data_dir(host::program_game_name()) / "maps";
    std::error_code ec;
    fs::create_directories(dir, ec);
    return dir.string();
}

std::vector<std::string> Names(const std::string& user) {
    std::vector<std::string> names = pack::ListFiles(kShipped, ".map");
    if (!user.empty())
        for (std::string& n : pack::ListFiles(user, ".map")) names.push_back(std::move(n));
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

std::string PathOf(const std::string& name, const std::string& user) {
    if (!user.empty()) {
        const std::string mine = (fs::path(user) / name).string();
        if (pack::FileExists(mine)) return mine;
    }
    return std::string(kShipped) + "\\" + name;
}

std::string SavePath(const std::string& name, const std::string& user) {
    return user.empty() ? std::string(kShipped) + "\\" + name : (fs::path(user) / name).string();
}

}  // namespace maps
