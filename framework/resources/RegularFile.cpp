// The core's whole-file reads, over host's reader (regular files only, within a limit), in the
// framework's own words for what is wrong.
#include "resources/RegularFile.h"

#include <string_view>

#include "host/files.h"

namespace Vexa {

namespace {

// host names the file before its reason; the framework's callers name it themselves.
std::string Reason(const std::string& path, std::string error) {
    for (const std::string& prefix : {path + ": ", "cannot open " + path + ": "})
        if (error.compare(0, prefix.size(), prefix) == 0) {
            error.erase(0, prefix.size());
            break;
        }
    constexpr std::string_view kFolder = "is a folder, not a file";
    constexpr std::string_view kLarge = "too large (";
    if (error == kFolder) return "a folder, not a file";
    if (error.compare(0, kLarge.size(), kLarge) == 0) return "file " + error;
    return error;
}

template <typename Buffer, typename Read>
bool ReadInto(const std::string& path, Buffer& out, std::string* error, Read read) {
    std::string why;
    auto bytes = read(&why);
    if (!bytes) {
        out.clear();
        if (error) *error = Reason(path, why);
        return false;
    }
    out = std::move(*bytes);
    return true;
}

}  // namespace

bool ReadRegularFile(const std::string& path, uint64_t maxBytes, std::vector<uint8_t>& out,
                     std::string* error) {
    return ReadInto(path, out, error,
                    [&](std::string* why) { return host::read_file(path, why, maxBytes); });
}

bool ReadRegularFile(const std::string& path, uint64_t maxBytes, std::string& out,
                     std::string* error) {
    return ReadInto(path, out, error,
                    [&](std::string* why) { return host::read_text(path, why, maxBytes); });
}

}  // namespace Vexa
