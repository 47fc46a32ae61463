// Compiles the level's text sources (map drawn in text + placement list) to "Level1.lev".
#pragma once
#include <string>

#include "kit/io.h"

namespace zgen {

// map: 201 lines of 251 characters; placements: one "kind column floor-row [option]" per line.
// Throws kit::Error with the file line on any mistake (unknown tile, creature in a wall, ...).
kit::Bytes CompileLevel(const std::string& map, const std::string& placements);

}  // namespace zgen
