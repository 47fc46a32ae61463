// Whole-file reads of data files for the core: regular files only, within a size limit.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Vexa {

// Reads path into out. Only a regular file of at most
// maxBytes is read: a folder, FIFO or device (a link to /dev/zero, say) is refused at once,
// without blocking or reading on for ever. On failure out is empty and *error says why.
bool ReadRegularFile(const std::string& path, uint64_t maxBytes, std::vector<uint8_t>& out,
                     std::string* error = nullptr);
bool ReadRegularFile(const std::string& path, uint64_t maxBytes, std::string& out,
                     std::string* error = nullptr);

}  // namespace Vexa
