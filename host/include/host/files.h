// Files (no SDL): Windows-style names, whole-file reads, user folders and safe replacement.
#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

namespace fs = std::filesystem;

// "data\gfx\000.jpg" -> "data/gfx/000.jpg" (also collapses doubled separators).
std::string to_native(std::string_view windows_path);
// base / path with "\" mapped; when that exact name does not exist, each component is looked up
// case-insensitively. Returns the exact-mapped path when nothing matches (so errors name it).
fs::path resolve(const fs::path& base, std::string_view windows_path);

// Whole-file reads of outside input: only a regular file (a folder, FIFO or device such as a
// link to /dev/zero is refused without blocking) of at most max_bytes, read in one sized read.
// nullopt with *error naming the file and the reason. Each reader passes the limit that fits
// its format; the default suits any data file of these games.
inline constexpr uint64_t kReadLimit = 64ull << 20;
std::optional<std::vector<uint8_t>> read_file(const fs::path& p, std::string* error = nullptr,
                                              uint64_t max_bytes = kReadLimit);
std::optional<std::string> read_text(const fs::path& p, std::string* error = nullptr,
                                     uint64_t max_bytes = kReadLimit);

// XDG folders for one game ("$XDG_CONFIG_HOME/arcade-quintet/<game>" etc.), created on demand.
fs::path user_config_dir(std::string_view game);
fs::path user_data_dir(std::string_view game);
fs::path user_state_dir(std::string_view game);
fs::path user_cache_dir(std::string_view game);
// Where they live: $XDG_CONFIG_HOME, $XDG_DATA_HOME, $XDG_STATE_HOME, $XDG_CACHE_HOME when
// absolute (a relative value is ignored, as the XDG rule says), else ~/.config, ~/.local/share,
// ~/.local/state, ~/.cache. On Windows: %APPDATA% for config and data, %LOCALAPPDATA% for
// state and cache.
// The runtime folder is always a private one (ours, no link, closed to others): the first of
// $XDG_RUNTIME_DIR/arcade-quintet, /tmp/arcade-quintet-UID and ~/.cache/arcade-quintet/run
// that is, else a fresh folder of this process; empty when even that cannot be made.
fs::path user_runtime_dir(std::string_view game);
bool dir_writable(const fs::path& dir);

// Writes data to a temporary file beside p, fsyncs it, renames it over p and fsyncs the
// folder: readers see the old or the new file, never a torn one.
bool atomic_replace(const fs::path& p, const void* data, size_t size, std::string* error = nullptr);
inline bool atomic_replace(const fs::path& p, std::string_view s, std::string* error = nullptr) {
    return atomic_replace(p, s.data(), s.size(), error);
}

// Opens p for writing from empty ("wb") without following a symbolic link there: a link
// planted in its place (to another file of the user) is replaced by a new file. nullptr with
// *error when it cannot be made.
std::FILE* open_truncated_nofollow(const fs::path& p, std::string* error = nullptr);

// Modification time in seconds since the epoch (with sub-second part), nullopt if missing.
std::optional<double> mtime(const fs::path& p);

}  // namespace host

// program_dir() and data_path() were declared here first.
#include "host/install_paths.h"
