// Fuzz target: the level text reader and the cell character meanings.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "LevelFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> rows;
    int lines = 0;
    const bool ok = sprintal::ReadLevelRows(
        std::string_view(reinterpret_cast<const char*>(data), size), rows, &lines);
    if (ok != (lines == sprintal::LevelRows) || int(rows.size()) != lines) __builtin_trap();
    int kinds = 0;
    for (const std::string& r : rows) {
        if (r.size() > size_t(sprintal::LevelColumns)) __builtin_trap();
        for (char c : r) kinds += sprintal::CellKindOf(c) >= 0;
    }
    return kinds < 0;
}
