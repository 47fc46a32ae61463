// Fuzzes the lists of the 3D test, "vhwb.dat" (cards known bad) and "vhw.dat" (known good): the
// first line of the input is the card's description, the rest vhw.dat's text, or, split at a
// form feed, vhwb.dat's text and then vhw.dat's.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "display/D3DTester.h"

namespace {

const std::filesystem::path& Folder() {
    static const std::filesystem::path dir = [] {
        std::filesystem::path d =
            std::filesystem::temp_directory_path() / ("fuzz_vhw_" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

void Put(const std::string& name, const std::string& text) {
    std::ofstream(Folder() / name, std::ios::binary | std::ios::trunc) << text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t eol = input.find('\n');
    const std::string description = input.substr(0, eol);
    const std::string rest = eol == std::string::npos ? "" : input.substr(eol + 1);
    const size_t split = rest.find('\f');
    std::error_code ec;
    std::filesystem::remove(Folder() / "vhwb.dat", ec);
    if (split == std::string::npos) {
        Put("vhw.dat", rest);
    } else {
        Put("vhwb.dat", rest.substr(0, split));
        Put("vhw.dat", rest.substr(split + 1));
    }
    (void)Vexa::D3DTester::IsKnownCard(description, Folder().string());
    return 0;
}
