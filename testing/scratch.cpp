// The test program's scratch root and the folders handed out under it.
#include "scratch.h"

#include <unistd.h>

#include <atomic>
#include <system_error>

namespace scenario {

namespace fs = std::filesystem;

namespace {

// This process's scratch root, removed at exit.
struct ScratchRoot {
    fs::path dir;
    ScratchRoot() {
        std::error_code ec;
        fs::path tmp = fs::temp_directory_path(ec);
        if (ec || tmp.empty()) tmp = "/tmp";
        dir = tmp / ("quintet-scenario-" + std::to_string(::getpid()));
        fs::remove_all(dir, ec);
        fs::create_directories(dir);
    }
    ~ScratchRoot() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

const fs::path& scratch_root() {
    static ScratchRoot root;
    return root.dir;
}

}  // namespace

fs::path temp_dir(const std::string& name) {
    static std::atomic<int> counter{0};
    fs::path d = scratch_root() / (name + "-" + std::to_string(counter++));
    fs::create_directories(d);
    return d;
}

}  // namespace scenario
