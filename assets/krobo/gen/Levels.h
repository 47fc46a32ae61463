// Compiles a hand-made level text (settings and a character grid) into the binary map file.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kgen {

// Picture heights the placement of creatures depends on.
struct ActorSizes {
    int heroHeight = 48, enemy1Height = 48, enemy2Height = 40, enemy3Height = 96;
};

// Throws kit::Error naming the line on anything it does not understand.
std::vector<uint8_t> CompileLevel(const std::string& text, const ActorSizes& sizes);

}  // namespace kgen
