// Test helpers: scratch folders and a clean game state.
#include "Fixture.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "scenario.h"

namespace mirefall::test {

TempDir::TempDir() {
    path_ = scenario::temp_dir("mirefall-test");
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
    return scenario::run_dir();
}

std::filesystem::path Ref(const std::string& name) {
    return scenario::source_path("mirefall/tests/ref/" + name);
}

void WriteFileBytes(const std::filesystem::path& p, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::string ReadFileText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace mirefall::test
