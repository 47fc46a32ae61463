// The game as a child process, started by host (no shell, the automation variables left out).
#include "Launch.h"

#include "host/process.h"

namespace launcher {

int run_game(const std::filesystem::path& program, std::string* error, bool* stopped) {
    host::RunOptions options;
    options.pass_end_requests = true;
#ifdef _WIN32
    options.working_dir = program.parent_path();  // a Windows program starts in its own folder
#endif
    return host::run_and_wait(program, {}, options, error, stopped);
}

}  // namespace launcher
