// The game as a child process: no shell, the launcher's automation variables left out.
#include "Launch.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <vector>

extern char** environ;

namespace launcher {

int run_game(const std::filesystem::path& program, std::string* error) {
    std::vector<char*> env;
    for (char** e = environ; e && *e; ++e)
        if (std::strncmp(*e, "QUINTET_", 8) != 0) env.push_back(*e);
    env.push_back(nullptr);
    std::string prog = program.string();
    std::vector<char*> argv = {prog.data(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, prog.c_str(), nullptr, nullptr, argv.data(), env.data());
    if (rc != 0) {
        if (error) *error = prog + ": " + std::strerror(rc);
        return -1;
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            if (error) *error = std::string("waiting for the game: ") + std::strerror(errno);
            return -1;
        }
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace launcher
