// Starting a chosen game from the launcher and waiting until it ends.
#pragma once
#include <filesystem>
#include <string>

namespace launcher {

// Runs the program with the launcher's environment minus the automation
// variables (they were meant for the launcher). Returns its exit code, or -1 with *error set
// when it could not start.
int run_game(const std::filesystem::path& program, std::string* error);

}  // namespace launcher
