// Where an installed game finds its data and where any game may write.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace host {

namespace fs = std::filesystem;

// The game's data folder for a program living in exe_dir: exe_dir itself (a run folder, the
// program beside its data) unless exe_dir/../share/quintet/<game>/ exists, as after
// "cmake --install" puts the program in <prefix>/bin.
fs::path find_data_dir(const fs::path& exe_dir, std::string_view game);

// The running game's name: the one given to program_start, else the program file's name
// without its "quintet-" prefix.
std::string program_game_name();

// find_data_dir for the running program (its folder from /proc/self/exe).
fs::path game_data_dir();
// True when game_data_dir() is an installed share/ folder rather than the program's folder.
bool game_data_installed();

// The folder a game writes a file of this kind into: the run folder while the game runs from
// one that is writable (as the originals wrote beside themselves), otherwise the XDG folder
// (config for settings, state for logs), never an installed data folder.
enum class WriteKind { Config, State };
fs::path game_write_dir(WriteKind kind);

}  // namespace host
