// The launcher's list of games: names, one line each, where each program and picture is.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace launcher {

namespace fs = std::filesystem;

struct Game {
    std::string id;       // "zintar"
    std::string name;     // "Zintar"
    std::string line;     // one line about it
    uint32_t accent = 0;  // 0xRRGGBB: the colour of its icon, for its title card
    fs::path program;     // empty when it is not built yet
    fs::path screenshot;  // empty when there is none
    fs::path icon;        // its 256-pixel icon, empty when there is none
    bool built() const { return !program.empty(); }
};

// The five games in the collection's order, found from the launcher's own folder: a build's
// run/ folder (run/<game>/<game>, screenshots in ../packaging/screenshots, icons in
// ../packaging/hicolor) or an installed bin/ (bin/quintet-<game>, screenshots in
// ../share/quintet/screenshots, icons in ../share/icons/hicolor).
std::vector<Game> find_games(const fs::path& launcher_dir);

// The index of the game with this id, or -1.
int game_index(const std::vector<Game>& games, const std::string& id);

}  // namespace launcher
