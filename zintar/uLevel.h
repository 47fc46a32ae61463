// The static world: wall map, the two tile layers, the level file and the tile drawing.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr int LevelW = 251, LevelH = 201;
constexpr size_t MapBytes = size_t(LevelW) * LevelH;  // 50451
constexpr size_t CreaturesOffset = 3 * MapBytes + 2;  // 151355
constexpr size_t CreatureRecordBytes = 10;

using TMap = std::array<uint8_t, MapBytes>;  // column-major: index 201 * x + y
extern TMap WallMap, GroundLayer, OverLayer;

struct TCreatureRecord {
    uint8_t Kind = 0;
    float X = 0, Y = 0;
    uint8_t Facing = 0;  // 1 faces left
};

struct TLevelData {
    TMap Wall{}, Ground{}, Over{};
    std::vector<TCreatureRecord> Creatures;
};

inline size_t MapIndex(int tx, int ty) {
    return size_t(LevelH) * size_t(tx) + size_t(ty);
}

// Parses a level file's bytes (151355 bytes hold no creature); false with *error when short.
bool ReadLevel(const uint8_t* data, size_t size, TLevelData& out, std::string* error);
// Reads the file, fills the maps and the creatures and sets them up; false with *error
// naming the file when it is missing, short or has no creature.
bool LoadLevel(const std::string& path, std::string* error);

bool IsWall(int x, int y);
void DrawBackground();
void DrawBorders();
void DrawOverLayer();
