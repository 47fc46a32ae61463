// krobo's pictures drawn with the kit: every sheet with its pattern size.
#pragma once
#include <string>
#include <vector>

#include "kit/image.h"

namespace kgen {

struct Sheet {
    std::string name;
    kit::Image image;
    int patternWidth, patternHeight, patternCount;
};

// Tile patterns the level compiler uses.
enum TilePattern {
    kGrassTop = 0,
    kEarth = 1,
    kStone = 2,
    kBricks = 3,
    kWood = 4,
    kLadder = 5,
    kGrassLeft = 6,
    kGrassRight = 7,
    kDarkStone = 8,
    kMossStone = 9,
    kSand = 10,
    kCrate = 11,
    kMetal = 12,
    kBrickTop = 13,
    kBridge = 14,
    kLadderTop = 15,
    kEarthLeft = 16,
    kEarthRight = 17,
    kHollow = 18,
    kTileCount = 24
};

std::vector<Sheet> MakeSheets();

}  // namespace kgen
