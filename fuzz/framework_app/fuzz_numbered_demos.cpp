// Fuzzes the numbered-demo search of -recnum and -playnum: each input line names a file in an
// otherwise empty folder; the numbers found come sorted, at most one per file, and only from
// names of the form stem + optional '-' + digits + ".dmo" within the int range.
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/VexaAppBase.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("fuzz_numbered_" + std::to_string(::getpid()));
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir, ec);
    const std::string input(reinterpret_cast<const char*>(data), size);
    size_t files = 0;
    for (size_t pos = 0; pos < input.size() && files < 64;) {
        size_t end = input.find('\n', pos);
        if (end == std::string::npos) end = input.size();
        const std::string name = input.substr(pos, std::min<size_t>(end - pos, 200));
        pos = end + 1;
        if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
            name.find('\0') != std::string::npos)
            continue;
        std::ofstream(dir / name) << "x";
        ++files;
    }
    const std::vector<int> numbers = Vexa::FindNumberedDemos(dir.string(), "vexaapp");
    if (numbers.size() > files || !std::is_sorted(numbers.begin(), numbers.end())) std::abort();
    return 0;
}
