// Test helpers: scratch folders and a clean game state.
#include "Fixture.h"

#include "host/automation.h"

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace mirefall::test {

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

// The test main puts the run folder and the source tree in the environment.
std::filesystem::path RunDirPath() { return std::getenv("QUINTET_RUN_DIR"); }

std::filesystem::path SourceDirPath() { return std::getenv("QUINTET_SOURCE_DIR"); }

// Compares a screenshot with its reference within a small tolerance (GL drawing may differ
// by a rounding step between drivers). QUINTET_UPDATE_REFS=1 writes the reference instead.
void ExpectLooksLike(const std::filesystem::path& shot, const std::string& refName) {
    const std::filesystem::path ref = SourceDirPath() / "mirefall/tests/ref" / refName;
    if (const char* u = std::getenv("QUINTET_UPDATE_REFS"); u && std::string(u) == "1") {
        std::filesystem::copy_file(shot, ref, std::filesystem::copy_options::overwrite_existing);
        return;
    }
    std::vector<uint32_t> a, b;
    int aw = 0, ah = 0, bw = 0, bh = 0;
    ASSERT_TRUE(host::read_png(shot.string(), a, aw, ah)) << shot;
    ASSERT_TRUE(host::read_png(ref.string(), b, bw, bh)) << ref;
    ASSERT_EQ(aw, bw);
    ASSERT_EQ(ah, bh);
    size_t off = 0;
    double total = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        int worst = 0;
        for (int sh : {0, 8, 16}) {
            const int d = std::abs(int((a[i] >> sh) & 0xFF) - int((b[i] >> sh) & 0xFF));
            worst = std::max(worst, d);
            total += d;
        }
        off += worst > 48;
    }
    EXPECT_LT(double(off) / double(a.size()), 0.01) << refName;
    EXPECT_LT(total / double(a.size() * 3), 3.0) << refName;
}

std::string ReadFileText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace mirefall::test
