// Test helpers: scratch folders and a clean game state.
#include "Fixture.h"

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace mirefall::test {

namespace {
// The test drivers, also when the test runner did not pass its environment on.
const bool kDrivers = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return true;
}();
}  // namespace

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("mirefall-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void ResetGame() {
    for (uint8_t& k : Keys) k = 0;
    Screen = ScreenMenu;
    MenuIndex = 0;
    SoundOn = 1;
    QuitPosted = false;
    FallTimer = 0;
    CameraX = CameraY = 0;
    gl::RandSeed(1);
    NewGame();
}

void Ticks(int n) {
    for (int i = 0; i < n; ++i) Player->Update();
}

std::filesystem::path RunDirPath() {
    const char* d = std::getenv("QUINTET_RUN_DIR");
    return d && *d ? std::filesystem::path(d) : std::filesystem::path(MIREFALL_RUN_DIR);
}

std::filesystem::path SourceDirPath() {
    const char* d = std::getenv("QUINTET_SOURCE_DIR");
    return d && *d ? std::filesystem::path(d) : std::filesystem::path(MIREFALL_SOURCE_DIR);
}

std::string ReadFileText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace mirefall::test
