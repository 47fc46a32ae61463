// What the systems' file code shares (internal): the test seam of atomic_replace and the
// clean-up of temporaries left by killed writers.
#include <cstdlib>
#include <system_error>

#include "files_internal.h"

namespace host {

namespace fs = std::filesystem;

namespace detail {
ReplaceHook atomic_replace_hook = nullptr;

void replace_stage(int n) {
    if (atomic_replace_hook) atomic_replace_hook(n);
}

// Temporaries ".NAME.tmpPID.N" beside p left by a writer that was killed: those of another
// process that no longer runs, older than this process's first write. A live writer's
// temporary, or one made since, is never touched.
void remove_stale_temporaries(const fs::path& dir, const std::string& name, long self,
                              bool (*alive)(long pid)) {
    static const auto first_write = fs::file_time_type::clock::now();
    const std::string prefix = "." + name + ".tmp";
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (entry.size() <= prefix.size() || entry.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string rest = entry.substr(prefix.size());  // "PID.N"
        const size_t dot = rest.find('.');
        if (dot == 0 || dot == std::string::npos || dot + 1 == rest.size()) continue;
        if (rest.find_first_not_of("0123456789.") != std::string::npos ||
            rest.find('.', dot + 1) != std::string::npos)
            continue;
        const long pid = std::strtol(rest.substr(0, dot).c_str(), nullptr, 10);
        if (pid <= 0 || pid == self) continue;
        if (alive(pid)) continue;  // still running
        std::error_code e2;
        if (!it->is_regular_file(e2) || it->is_symlink(e2)) continue;
        const auto when = fs::last_write_time(it->path(), e2);
        if (e2 || when >= first_write) continue;
        fs::remove(it->path(), e2);
    }
}

}  // namespace detail

}  // namespace host
