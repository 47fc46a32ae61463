// Writing small text files for the reader tests.
#pragma once

#include <fstream>
#include <string>

namespace Vexa::Test {

inline void WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

}  // namespace Vexa::Test
