// Data lookup beside the program or under the install prefix, and the folder writes go to.
#include "host/install_paths.h"

#include <system_error>

#include "host/files.h"
#include "host/program.h"

namespace host {
namespace {

constexpr std::string_view kInstalledPrefix = "quintet-";

fs::path exe_dir() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return fs::current_path(ec);
    return exe.parent_path();
}

bool is_dir(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

}  // namespace

fs::path find_data_dir(const fs::path& dir, std::string_view game) {
    if (!game.empty()) {
        const fs::path shared = dir.parent_path() / "share" / "quintet" / std::string(game);
        if (is_dir(shared)) return shared;
    }
    return dir;
}

std::string program_game_name() {
    if (const ProgramInfo* info = program_info(); info && !info->name.empty()) return info->name;
    std::error_code ec;
    std::string name = fs::read_symlink("/proc/self/exe", ec).filename().string();
    if (name.compare(0, kInstalledPrefix.size(), kInstalledPrefix) == 0)
        name.erase(0, kInstalledPrefix.size());
    return name;
}

fs::path game_data_dir() {
    return find_data_dir(exe_dir(), program_game_name());
}

bool game_data_installed() {
    return game_data_dir() != exe_dir();
}

fs::path game_write_dir(WriteKind kind) {
    const fs::path dir = exe_dir();
    if (!game_data_installed() && dir_writable(dir)) return dir;
    const std::string game = program_game_name();
    return kind == WriteKind::Config ? user_config_dir(game) : user_state_dir(game);
}

}  // namespace host
