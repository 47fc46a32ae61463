// The ".map" file: a 13-byte header and 9-byte cell, tile and object records, little-endian.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct TMapRecord {
    int32_t X = 0, Y = 0;  // column/row for cells, pixels for tiles and objects
    uint8_t Value = 0;     // cell item, tile pattern or object kind
};

struct TMapFile {
    uint16_t Width = 0, Height = 0, Surface = 0;
    uint8_t TimeOfDay = 0;
    std::vector<TMapRecord> Cells, Tiles, Objects;
};

// Reads as far as the data goes; false with *error when the file ends before the header or
// a record it announces (what was read is in out).
bool ParseMapFile(const uint8_t* data, size_t size, TMapFile& out, std::string* error);
std::vector<uint8_t> WriteMapFile(const TMapFile& map);
