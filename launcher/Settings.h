// The launcher's own settings file: which game was started last, so the next start has it
// chosen. It lives in the launcher's XDG config folder and holds "key=value" lines.
#pragma once
#include <filesystem>
#include <string>

namespace launcher {

// "$XDG_CONFIG_HOME/arcade-quintet/launcher/launcher.conf" (~/.config when the variable is
// unset or not absolute).
std::filesystem::path settings_file();

// The last game's id, empty when none is saved. A file that is there but cannot be read sets
// *note to the reason (a missing file is no news).
std::string load_last_game(const std::filesystem::path& file, std::string* note);

// Saves the id as the last game, keeping the file's other lines. A file that is there but
// cannot be read is left as it is (false with *error): nothing in it is lost.
bool save_last_game(const std::filesystem::path& file, const std::string& id, std::string* error);

}  // namespace launcher
