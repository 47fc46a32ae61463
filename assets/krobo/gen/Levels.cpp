// Level compiler: "key = value" settings, then the grid after "[grid]"; one character a cell.
//   .  empty        #  earth (grass on top when open above)   S stone   B bricks   W wood
//   =  bridge plank (solid)   H ladder   ~ water   G solid ground under the surface (no tile)
//   C  crate        M metal   P hero   1 2 3 enemies   $ score bonus   + health bonus
//   o  score bonus under water   u health bonus under water
#include "Levels.h"

#include <map>
#include <string_view>

#include "Art.h"
#include "kit/io.h"
#include "kit/text.h"

namespace kgen {
namespace {

void Put32(std::vector<uint8_t>& o, int32_t v) {
    for (int i = 0; i < 4; ++i) o.push_back(uint8_t(uint32_t(v) >> (8 * i)));
}
void Put16(std::vector<uint8_t>& o, uint32_t v) {
    o.push_back(uint8_t(v));
    o.push_back(uint8_t(v >> 8));
}
struct Rec {
    int32_t x, y;
    uint8_t v;
};

}  // namespace

std::vector<uint8_t> CompileLevel(const std::string& text, const ActorSizes& sz) {
    std::map<std::string, std::string> values;
    std::vector<std::string> grid;
    bool inGrid = false;
    int lineNo = 0;
    for (const std::string& raw : kit::split_lines(text)) {
        ++lineNo;
        if (inGrid) {
            if (!raw.empty() && raw[0] == ';') continue;
            grid.push_back(raw);
            continue;
        }
        const std::string_view line = kit::trim(raw);
        if (line.empty() || line[0] == '#') continue;
        if (line == "[grid]") {
            inGrid = true;
            continue;
        }
        const size_t eq = line.find('=');
        if (eq == std::string::npos)
            throw kit::Error("line " + std::to_string(lineNo) + ": expected key = value");
        values[std::string(kit::trim(line.substr(0, eq)))] =
            std::string(kit::trim(line.substr(eq + 1)));
    }
    while (!grid.empty() && kit::trim(grid.back()).empty()) grid.pop_back();
    if (grid.empty()) throw kit::Error("no [grid]");
    size_t width = 0;
    for (const auto& r : grid) width = std::max(width, r.size());
    const int W = int(width), H = int(grid.size());
    auto at = [&](int x, int y) -> char {
        if (y < 0 || y >= H || x < 0 || x >= int(grid[size_t(y)].size())) return '.';
        return grid[size_t(y)][size_t(x)];
    };
    auto air = [](char c) {
        return std::string_view(".~H123$+Pou ").find(c) != std::string_view::npos;
    };
    const int surface = kit::parse_int(values.count("surface") ? values["surface"] : "", "surface");
    const int time = kit::parse_int(values.count("time") ? values["time"] : "1", "time");
    std::vector<Rec> cells, tiles, objects;
    bool hero = false;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const char c = at(x, y);
            const int px = x * 32, py = y * 32, floor = (y + 1) * 32;
            auto solid = [&](int pattern) {
                cells.push_back({x, y, 1});
                if (pattern >= 0) tiles.push_back({px, py, uint8_t(pattern)});
            };
            switch (c) {
                case '.':
                case ' ':
                    break;
                case '#': {
                    // Sides open to the air get a rim; grass grows where the air is above.
                    const bool open = at(x, y - 1) != '#';
                    const bool left = air(at(x - 1, y)), right = air(at(x + 1, y));
                    int p = left ? kEarthLeft : right ? kEarthRight : kEarth;
                    if (open) p = left ? kGrassLeft : right ? kGrassRight : kGrassTop;
                    solid(p);
                    break;
                }
                case 'S':
                    solid(kStone);
                    break;
                case 'B':
                    solid(at(x, y - 1) != 'B' ? kBrickTop : kBricks);
                    break;
                case 'W':
                    solid(kWood);
                    break;
                case '=':
                    solid(kBridge);
                    break;
                case 'C':
                    solid(kCrate);
                    break;
                case 'M':
                    solid(kMetal);
                    break;
                case 'G':
                    solid(-1);
                    break;
                case 'H':
                    cells.push_back({x, y, 2});
                    tiles.push_back({px, py, uint8_t(at(x, y - 1) != 'H' ? kLadderTop : kLadder)});
                    break;
                case '~':
                    cells.push_back({x, y, 3});
                    break;
                case 'P':
                    if (hero) throw kit::Error("two heroes in the grid");
                    hero = true;
                    objects.insert(objects.begin(), {px, floor - (sz.heroHeight - 3) - 1, 0});
                    break;
                case '1':
                    objects.push_back({px, floor - sz.enemy1Height - 1, 5});
                    break;
                case '2':
                    objects.push_back({px, floor - sz.enemy2Height - 1, 6});
                    break;
                case '3':
                    objects.push_back({px - 37, floor - sz.enemy3Height - 1, 7});
                    break;
                case '$':
                    objects.push_back({px, py, 4});
                    break;
                case '+':
                    objects.push_back({px, py, 8});
                    break;
                case 'o':  // under water: the cell stays water
                    cells.push_back({x, y, 3});
                    objects.push_back({px, py, 4});
                    break;
                case 'u':
                    cells.push_back({x, y, 3});
                    objects.push_back({px, py, 8});
                    break;
                default:
                    throw kit::Error("grid row " + std::to_string(y + 1) + ", column " +
                                     std::to_string(x + 1) + ": unknown cell '" +
                                     std::string(1, c) + "'");
            }
            // The ground picture shows behind every cell under the surface, solid or not: a
            // dark tile behind the open ones (after a ladder's, so it is drawn below it).
            const bool open =
                cells.empty() || cells.back().x != x || cells.back().y != y || cells.back().v == 2;
            if (y >= surface && c != '~' && c != 'o' && c != 'u' && open)
                tiles.push_back({px, py, uint8_t(kHollow)});
        }
    if (!hero) throw kit::Error("the grid has no hero (P)");
    if (surface < 0 || surface >= H) throw kit::Error("surface row outside the grid");
    std::vector<uint8_t> o;
    Put16(o, uint32_t(W));
    Put16(o, uint32_t(H));
    Put16(o, uint32_t(surface));
    o.push_back(uint8_t(time));
    Put16(o, uint32_t(cells.size()));
    Put16(o, uint32_t(tiles.size()));
    Put16(o, uint32_t(objects.size()));
    for (const auto* l : {&cells, &tiles, &objects})
        for (const Rec& r : *l) {
            Put32(o, r.x);
            Put32(o, r.y);
            o.push_back(r.v);
        }
    return o;
}

}  // namespace kgen
