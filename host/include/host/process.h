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

struct RunOptions {
    // The folder the program starts in; empty: this process's.
    std::filesystem::path working_dir;
    // A SIGTERM or SIGINT that reaches this process while it waits is passed on to the
    // program as a SIGTERM, and *end_asked is set: the caller is to end once the program has.
    // (Windows has no such signals: there the program is only waited for.)
    bool pass_end_requests = false;
};
// run_and_wait with those options; end_asked may be null.
int run_and_wait(const std::filesystem::path& program, const std::vector<std::string>& args,
                 const RunOptions& options, std::string* error = nullptr,
                 bool* end_asked = nullptr);

}  // namespace host
