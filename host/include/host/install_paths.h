// Where a game finds its data (beside the program or installed) and where it may write (no SDL).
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

// The folder holding the running program's file (/proc/self/exe; GetModuleFileNameW on
// Windows); the current folder when the system does not say.
fs::path program_file_dir();

// The running game's name: the one set_program_game_name was given (program_start does),
// else the program file's name without its "quintet-" prefix and ".exe" suffix.
std::string program_game_name();
// Empty forgets it again (tests).
void set_program_game_name(std::string name);

// find_data_dir for the running program.
fs::path game_data_dir();
// The same as game_data_dir(): the folder of the program's data.
fs::path program_dir();
// "\" paths relative to program_dir() with case-insensitive fallback (absolute paths are only
// mapped).
fs::path data_path(std::string_view windows_path);
// True when game_data_dir() is an installed share/ folder rather than the program's folder.
bool game_data_installed();

// The folder a game writes a file of this kind into: the run folder while the game runs from
// one that is writable (as the originals wrote beside themselves), otherwise the user folder
// (config for settings, state for logs) "arcade-quintet/<game>/", never an installed data
// folder. On Windows a run folder under Program Files counts as not writable.
enum class WriteKind { Config, State };
fs::path game_write_dir(WriteKind kind);
// The same for a game named here (a library that knows its game, not the program's name).
fs::path game_write_dir(WriteKind kind, std::string_view game);

}  // namespace host
