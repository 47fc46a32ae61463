// Tile characters to the wall map and layers, plants to layer pictures, creatures to records.
#include "LevelCompiler.h"

#include <array>
#include <sstream>
#include <vector>

namespace zgen {
namespace {

constexpr int W = 251, H = 201;
size_t Index(int x, int y) {
    return size_t(201) * size_t(x) + size_t(y);
}

struct Tile {
    char ch;
    uint8_t wall, picture, over;  // over: a small picture in front (ore glinting in the rock)
};
constexpr Tile kTiles[] = {
    {' ', 0, 0, 0}, {'.', 0, 0, 0}, {'G', 1, 6, 0}, {'D', 1, 7, 0},  {'S', 1, 8, 0},
    {'g', 0, 6, 0}, {'d', 0, 7, 0}, {'s', 0, 8, 0}, {'*', 1, 8, 18}, {'+', 1, 8, 17},
};

struct Plant {
    const char* name;
    uint8_t picture;
    int rows_up;  // picture top-left row above the floor row
    bool over;    // default layer: in front of the actors
};
constexpr Plant kPlants[] = {
    {"bush1", 12, 2, true}, {"bush2", 13, 1, true}, {"tree", 14, 8, false}};

}  // namespace

kit::Bytes CompileLevel(const std::string& map, const std::string& placements) {
    std::vector<uint8_t> wall(size_t(W) * H), ground(size_t(W) * H), over(size_t(W) * H);
    std::istringstream in(map);
    std::string line;
    int y = 0;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] == '#') continue;  // comment lines
        if (y >= H) throw kit::Error("Level1.map: more than 201 rows");
        if (int(line.size()) != W)
            throw kit::Error("Level1.map line " + std::to_string(y + 1) + ": needs 251 characters");
        for (int x = 0; x < W; ++x) {
            const Tile* t = nullptr;
            for (const Tile& k : kTiles)
                if (k.ch == line[size_t(x)]) t = &k;
            if (!t)
                throw kit::Error("Level1.map line " + std::to_string(y + 1) + ": unknown tile '" +
                                 line[size_t(x)] + "'");
            wall[Index(x, y)] = t->wall;
            ground[Index(x, y)] = t->picture;
            over[Index(x, y)] = t->over;
        }
        ++y;
    }
    if (y != H) throw kit::Error("Level1.map: needs 201 rows");

    struct Rec {
        uint8_t kind;
        float x, y;
        uint8_t facing;
    };
    std::vector<Rec> creatures;
    std::istringstream pin(placements);
    int n = 0;
    while (std::getline(pin, line)) {
        ++n;
        const auto hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        std::istringstream ws(line);
        std::string kind, option;
        int col = -1, floor = -1;
        if (!(ws >> kind)) continue;
        const std::string where = "Level1.txt line " + std::to_string(n) + ": ";
        if (!(ws >> col >> floor) || col < 0 || col >= W || floor < 1 || floor >= H)
            throw kit::Error(where + "needs a column and a floor row inside the level");
        ws >> option;
        if (!wall[Index(col, floor)]) throw kit::Error(where + "the floor tile is not solid");
        if (kind == "man" || kind == "monster") {
            const bool man = kind == "man";
            if (man && !creatures.empty())
                throw kit::Error(where + "the man must be the first and only player record");
            if (!man && creatures.empty()) throw kit::Error(where + "the man's record comes first");
            const int bottom = man ? 18 : 26, height = man ? 3 : 3;
            for (int r = floor - height; r < floor; ++r)
                if (r < 0 || wall[Index(col, r)])
                    throw kit::Error(where + "the body stands in a wall");
            if (option != "left" && option != "right")
                throw kit::Error(where + "facing must be left or right");
            creatures.push_back({uint8_t(man ? 1 : 2), float(16 * col + 8),
                                 float(16 * floor - bottom - 1),
                                 uint8_t(option == "left" ? 1 : 0)});
            continue;
        }
        const Plant* p = nullptr;
        for (const Plant& k : kPlants)
            if (kind == k.name) p = &k;
        if (!p) throw kit::Error(where + "unknown placement \"" + kind + "\"");
        const int row = floor - p->rows_up;
        if (row < 0 || wall[Index(col, row)])
            throw kit::Error(where + "the plant's tile is not open");
        bool in_front = p->over;
        if (option == "ground")
            in_front = false;
        else if (option == "over")
            in_front = true;
        else if (!option.empty())
            throw kit::Error(where + "layer must be ground or over");
        (in_front ? over : ground)[Index(col, row)] = p->picture;
    }
    if (creatures.empty()) throw kit::Error("Level1.txt: no player record");

    kit::ByteWriter out;
    out.bytes(wall.data(), wall.size());
    out.bytes(ground.data(), ground.size());
    out.bytes(over.data(), over.size());
    out.u16le(uint32_t(creatures.size()));
    for (const Rec& r : creatures) {
        out.u8(r.kind);
        out.f32le(r.x);
        out.f32le(r.y);
        out.u8(r.facing);
    }
    return out.take();
}

}  // namespace zgen
