// Finding each game's program, screenshot and icon beside the launcher, built or installed.
#include "Catalogue.h"

#include <system_error>

#include "host/process.h"

namespace launcher {
namespace {

struct Entry {
    const char* id;
    const char* name;
    const char* line;
    uint32_t accent;
};

constexpr Entry kGames[] = {
    {"varkon", "Varkon", "Side-scrolling shooter and brawler: three levels and a boss", 0x9a2a22},
    {"krobo", "Krobo", "Tile platformer with ladders, water, enemies and a level editor", 0x2a5aa8},
    {"sprintal", "Sprintal", "Bo the rabbit's scroller: carrots grow him, mushrooms shrink him",
     0x3f9a3a},
    {"mirefall", "Mirefall", "Roll a statue over stacked blocks in 3D, gathering 41 souls",
     0x2c3868},
    {"zintar", "Zintar", "Side-view shooter: one large level, monsters that chase and bite",
     0x4a80c0},
};

// A game's program file name: Windows programs carry their extension.
std::string program_file(const std::string& name) {
#ifdef _WIN32
    return name + ".exe";
#else
    return name;
#endif
}

bool file(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

fs::path first_file(std::initializer_list<fs::path> candidates) {
    for (const fs::path& p : candidates)
        if (file(p)) return p;
    return {};
}

}  // namespace

std::vector<Game> find_games(const fs::path& dir) {
    std::vector<Game> out;
    const fs::path up = dir.parent_path();
    for (const Entry& e : kGames) {
        Game g{e.id, e.name, e.line, e.accent, {}, {}, {}};
        for (const fs::path& p :
             {dir / g.id / program_file(g.id), dir / program_file("quintet-" + g.id)})
            if (host::runnable(p)) {
                g.program = p;
                break;
            }
        // The build tree, an install prefix, or a packed collection (the games, their
        // screenshots and icons beside the launcher, as the Windows zip holds them).
        g.screenshot = first_file({up / "packaging" / "screenshots" / (g.id + ".png"),
                                   up / "share" / "quintet" / "screenshots" / (g.id + ".png"),
                                   dir / "screenshots" / (g.id + ".png")});
        const fs::path icon = fs::path("256x256") / "apps" / ("quintet-" + g.id + ".png");
        g.icon = first_file({up / "packaging" / "hicolor" / icon,
                             up / "share" / "icons" / "hicolor" / icon,
                             dir / "icons" / ("quintet-" + g.id + ".png")});
        out.push_back(std::move(g));
    }
    return out;
}

int game_index(const std::vector<Game>& games, const std::string& id) {
    for (size_t i = 0; i < games.size(); ++i)
        if (games[i].id == id) return int(i);
    return -1;
}

}  // namespace launcher
