// What files.cpp and install_paths.cpp ask of the system (internal): files_posix.cpp or
// files_win32.cpp, chosen by CMake.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace host::platform {

namespace fs = std::filesystem;

// The running program's file; empty when the system does not say.
fs::path executable_path();
// A folder for temporaries that exists.
fs::path temp_dir();
// Where the per-user folders live before "arcade-quintet/<game>" is added.
enum class UserBase { Config, Data, State, Cache };
fs::path user_base(UserBase kind);
// A whole regular file of at most max_bytes into bytes or text (whichever is given).
bool read_whole(const fs::path& p, std::vector<uint8_t>* bytes, std::string* text,
                std::string* error, uint64_t max_bytes);

}  // namespace host::platform
