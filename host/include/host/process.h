// Starting another program and waiting for it (no SDL): the launcher's games.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace host {

// A regular file this user may run (on Windows: any regular file; the name says what it is).
bool runnable(const std::filesystem::path& program);

// Runs program with args (no shell: nothing in them becomes a command) and this process's
// environment minus its QUINTET_ variables (they were meant for this program), and waits for
// it. Returns its exit code (128 + the signal when one ended it), or -1 with *error naming the
// program and the reason when it could not start.
int run_and_wait(const std::filesystem::path& program, const std::vector<std::string>& args,
                 std::string* error = nullptr);

}  // namespace host
