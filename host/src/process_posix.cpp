// posix_spawn and waitpid.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "host/process.h"

extern char** environ;

namespace host {

bool runnable(const std::filesystem::path& program) {
    std::error_code ec;
    return std::filesystem::is_regular_file(program, ec) && ::access(program.c_str(), X_OK) == 0;
}

int run_and_wait(const std::filesystem::path& program, const std::vector<std::string>& args,
                 std::string* error) {
    std::vector<char*> env;
    for (char** e = environ; e && *e; ++e)
        if (std::strncmp(*e, "QUINTET_", 8) != 0) env.push_back(*e);
    env.push_back(nullptr);
    std::string prog = program.string();
    std::vector<std::string> words = args;
    std::vector<char*> argv = {prog.data()};
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, prog.c_str(), nullptr, nullptr, argv.data(), env.data());
    if (rc != 0) {
        if (error) *error = prog + ": " + std::strerror(rc);
        return -1;
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            if (error) *error = "waiting for " + prog + ": " + std::strerror(errno);
            return -1;
        }
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace host
