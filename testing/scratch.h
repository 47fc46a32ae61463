// Scratch folders for tests: each a fresh folder under the test program's own root, which is
// removed when the program ends. Needs nothing but the standard library, so SDL-free test
// programs use it too.
#pragma once
#include <filesystem>
#include <string>

namespace scenario {

std::filesystem::path temp_dir(const std::string& name);

}  // namespace scenario
