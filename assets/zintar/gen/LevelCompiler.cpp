// Tile characters to the wall map and layers, plants to layer pictures, creatures to records.
#include "LevelCompiler.h"

#include <array>
#include <sstream>
#include <utility>
#include <vector>

#include "Pictures.h"

namespace zgen {
namespace {

constexpr int W = 251, H = 201;
size_t Index(int x, int y) {
    return size_t(201) * size_t(x) + size_t(y);
}

// Rock is not one picture per tile: the stone picture is 32 x 32, four faces of 16 x 16, and
// only some rock tiles carry it. A tile drawn later covers its own square, so a rock tile left
// empty in the ground layer shows the quarter of a neighbour's picture that hangs into it: the
// top right one when the tile on its left carries the picture, the bottom left one (ore) when
// only the tile above does, the bottom right one when only the tile up-left does. Which tiles
// carry it is picked from a seeded hash, so the rock shows three faces in no repeating order.
// Earth is drawn by the grass: its picture hangs kSoilRows tiles of soil under the turf, so
// solid tiles that close under the grass show it and deeper ones are rock.
constexpr uint8_t kRock = 255;   // placeholder until the rock faces are laid out
constexpr uint8_t kEarth = 254;  // placeholder: soil hanging from the grass above
constexpr uint8_t kStone = 8, kGrass = 6;

struct Tile {
    char ch;
    uint8_t wall, picture;
    bool ore;
};
constexpr Tile kTiles[] = {
    {' ', 0, 0, false},     {'.', 0, 0, false},    {'G', 1, 6, false}, {'D', 1, kRock, false},
    {'S', 1, kRock, false}, {'g', 0, 6, false},    {'d', 0, 7, false}, {'s', 0, kRock, false},
    {'*', 1, kRock, true},  {'+', 1, kRock, true},
};

uint32_t Hash(int x, int y) {
    uint32_t h = uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u ^ 0x5bd1e995u;
    h ^= h >> 13;
    h *= 0x85ebca6bu;
    h ^= h >> 16;
    return h;
}

// Lays out the rock faces over the tiles marked kRock (row by row, the order they are drawn
// in). A tile carrying the picture must not hang it over open sky (right, below, below right);
// an empty rock tile needs a neighbour whose quarter shows the face it should have.
void LayOutRock(std::vector<uint8_t>& ground, const std::vector<uint8_t>& ore) {
    for (int x = 0; x < W; ++x)
        for (int y = 1; y < H; ++y)
            if (ground[Index(x, y)] == kGrass)
                for (int r = 1; r <= kSoilRows && y + r < H && ground[Index(x, y + r)] == kRock &&
                                !ore[Index(x, y + r)];
                     ++r)
                    ground[Index(x, y + r)] = kEarth;
    auto rock = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < W && y < H && ground[Index(x, y)] == kRock;
    };
    auto is_ore = [&](int x, int y) { return rock(x, y) && ore[Index(x, y)]; };
    std::vector<uint8_t> carries(size_t(W) * H, 0);
    auto has = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < W && y < H && carries[Index(x, y)];
    };
    // Open tiles with nothing painted show the sky, and the soil under the grass must stay
    // uncovered too; beyond the level nothing is seen.
    auto sky = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= W || y >= H) return false;
        const uint8_t g = ground[Index(x, y)];
        return g == 0 || g == kEarth;
    };
    auto may_carry = [&](int x, int y) {
        return !sky(x + 1, y) && !sky(x, y + 1) && !sky(x + 1, y + 1);
    };
    int uncovered = 0;
    std::pair<int, int> first{};
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            if (!rock(x, y)) continue;
            const bool l = has(x - 1, y), u = has(x, y - 1), ul = has(x - 1, y - 1);
            bool carry;
            if (is_ore(x, y) && !l && u) {
                carry = false;  // the ore quarter of the tile above
            } else {
                // Right under the turf the up-left quarter would lie under the grass's soil.
                const bool under_grass = y > 0 && ground[Index(x, y - 1)] == kGrass;
                const bool can = may_carry(x, y), empty_ok = l || (!u && ul && !under_grass);
                if (can && empty_ok) {
                    // Ore below needs this tile to carry, ore to the right needs it not to;
                    // an empty neighbour to the right needs it to carry.
                    if (is_ore(x, y + 1))
                        carry = true;
                    else if (rock(x + 1, y) && !may_carry(x + 1, y))
                        carry = true;
                    else if (is_ore(x + 1, y))
                        carry = false;
                    else
                        carry = Hash(x, y) % 100 < 45;
                } else {
                    carry = can || !empty_ok;
                    if (!can && !empty_ok && uncovered++ == 0) first = {x, y};
                }
            }
            carries[Index(x, y)] = carry;
        }
    // The soil under each grass tile must fall on tiles that are drawn over it later or that
    // should show it, never on the open sky.
    for (int x = 0; x < W; ++x)
        for (int y = 0; y < H; ++y)
            if (ground[Index(x, y)] == kGrass)
                for (int r = 1; r <= kSoilRows && y + r < H; ++r)
                    if (ground[Index(x, y + r)] == 0 && uncovered++ == 0) first = {x, y + r};
    for (size_t i = 0; i < ground.size(); ++i)
        if (ground[i] == kRock) ground[i] = carries[i] ? kStone : 0;
    for (uint8_t& g : ground)
        if (g == kEarth) g = 0;
    if (uncovered > 0)
        throw kit::Error("Level1.map: " + std::to_string(uncovered) +
                         " tiles cannot be drawn without hanging rock or soil over the sky, the "
                         "first at column " +
                         std::to_string(first.first) + ", row " + std::to_string(first.second));
}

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
    std::vector<uint8_t> wall(size_t(W) * H), ground(size_t(W) * H), over(size_t(W) * H),
        ore(size_t(W) * H);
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
            ore[Index(x, y)] = t->ore;
        }
        ++y;
    }
    if (y != H) throw kit::Error("Level1.map: needs 201 rows");
    LayOutRock(ground, ore);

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
