// Starting a chosen game from the launcher and waiting until it ends.
#pragma once
#include <filesystem>
#include <string>

namespace launcher {

// Runs the program with the launcher's environment minus the automation
// variables (they were meant for the launcher). Returns its exit code, or -1 with *error set
// when it could not start.
//
// A SIGTERM or SIGINT that reaches the launcher while it waits is passed on to the game as a
// SIGTERM (the game saves and ends as it does on its own) and *stopped is set: the launcher
// is to end once the game has.
int run_game(const std::filesystem::path& program, std::string* error, bool* stopped = nullptr);

}  // namespace launcher
