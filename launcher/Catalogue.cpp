// Finding each game's program and screenshot beside the launcher, built or installed.
#include "Catalogue.h"

#include <unistd.h>

#include <system_error>

namespace launcher {
namespace {

struct Entry {
    const char* id;
    const char* name;
    const char* line;
};

constexpr Entry kGames[] = {
    {"varkon", "Varkon", "Side-scrolling shooter and brawler: three levels and a boss"},
    {"krobo", "Krobo", "Tile platformer with ladders, water, enemies and a level editor"},
    {"sprintal", "Sprintal", "Bo the rabbit's scroller: carrots grow him, mushrooms shrink him"},
    {"mirefall", "Mirefall", "Roll a statue over stacked blocks in 3D, gathering 41 souls"},
    {"zintar", "Zintar", "Side-view shooter: one large level, monsters that chase and bite"},
};

bool runnable(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec) && ::access(p.c_str(), X_OK) == 0;
}

bool file(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

}  // namespace

std::vector<Game> find_games(const fs::path& dir) {
    std::vector<Game> out;
    for (const Entry& e : kGames) {
        Game g{e.id, e.name, e.line, {}, {}};
        for (const fs::path& p : {dir / g.id / g.id, dir / ("quintet-" + g.id)})
            if (runnable(p)) {
                g.program = p;
                break;
            }
        for (const fs::path& p :
             {dir.parent_path() / "packaging" / "screenshots" / (g.id + ".png"),
              dir.parent_path() / "share" / "quintet" / "screenshots" / (g.id + ".png")})
            if (file(p)) {
                g.screenshot = p;
                break;
            }
        out.push_back(std::move(g));
    }
    return out;
}

}  // namespace launcher
