// Data lookup beside the program or under the install prefix, and the folder writes go to.
#include "host/install_paths.h"

#include <mutex>
#include <system_error>

#include "files_platform.h"
#include "host/files.h"

namespace host {
namespace {

constexpr std::string_view kInstalledPrefix = "quintet-";

bool is_dir(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

struct GameName {
    std::mutex mutex;
    std::string name;
};

GameName& game_name() {
    static GameName g;
    return g;
}

}  // namespace

fs::path find_data_dir(const fs::path& dir, std::string_view game) {
    if (!game.empty()) {
        const fs::path shared = dir.parent_path() / "share" / "quintet" / std::string(game);
        if (is_dir(shared)) return shared;
    }
    return dir;
}

fs::path program_file_dir() {
    const fs::path exe = platform::executable_path();
    if (exe.empty()) {
        std::error_code ec;
        return fs::current_path(ec);
    }
    return exe.parent_path();
}

void set_program_game_name(std::string name) {
    GameName& g = game_name();
    std::lock_guard lock(g.mutex);
    g.name = std::move(name);
}

std::string program_game_name() {
    {
        GameName& g = game_name();
        std::lock_guard lock(g.mutex);
        if (!g.name.empty()) return g.name;
    }
    const fs::path exe = platform::executable_path();
    std::string name = exe.filename().string();
    if (exe.extension() == ".exe" || exe.extension() == ".EXE") name = exe.stem().string();
    if (name.compare(0, kInstalledPrefix.size(), kInstalledPrefix) == 0)
        name.erase(0, kInstalledPrefix.size());
    return name;
}

fs::path game_data_dir() {
    return find_data_dir(program_file_dir(), program_game_name());
}

fs::path program_dir() {
    return game_data_dir();
}

fs::path data_path(std::string_view windows_path) {
    fs::path rel(to_native(windows_path));
    if (rel.is_absolute()) return resolve(rel.root_path(), windows_path);
    return resolve(program_dir(), windows_path);
}

bool game_data_installed() {
    return game_data_dir() != program_file_dir();
}

fs::path game_write_dir(WriteKind kind, std::string_view game) {
    const fs::path dir = program_file_dir();
    if (find_data_dir(dir, game) == dir && dir_writable(dir)) return dir;
    return kind == WriteKind::Config ? user_config_dir(game) : user_state_dir(game);
}

fs::path game_write_dir(WriteKind kind) {
    return game_write_dir(kind, program_game_name());
}

}  // namespace host
