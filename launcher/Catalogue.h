// The launcher's list of games: names, one line each, where each program and screenshot is.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace launcher {

namespace fs = std::filesystem;

struct Game {
    std::string id;       // "zintar"
    std::string name;     // "Zintar"
    std::string line;     // one line about it
    fs::path program;     // empty when it is not built yet
    fs::path screenshot;  // empty when there is none
    bool built() const { return !program.empty(); }
};

// The five games in the collection's order, found from the launcher's own folder: a build's
// run/ folder (run/<game>/<game>, screenshots in ../packaging/screenshots) or an installed
// bin/ (bin/quintet-<game>, screenshots in ../share/quintet/screenshots).
std::vector<Game> find_games(const fs::path& launcher_dir);

}  // namespace launcher
