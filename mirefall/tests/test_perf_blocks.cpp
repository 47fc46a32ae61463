// The blocks drawn from their display list look as drawn call by call, and a changed grid is
// drawn as it now is.
#include <GL/gl.h>

#include <algorithm>

#include "Fixture.h"
#include "host/window.h"
#include "uDraw.h"
#include "uStatue.h"

namespace mirefall::test {
namespace {

class Blocks : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        host::WindowDesc wd;
        wd.backend = host::Backend::OpenGL;
        wd.headless = true;
        wd.logical_w = 1024;
        wd.logical_h = 768;
        window = host::Window::create(wd);
        if (!window || !window->gl_make_current()) GTEST_SKIP() << "no GL context";
        gl::SetProgramFolderForTest(RunDirPath().string());
        InitGLState();
        gl::RandSeed(3);
        LoadGameTextures();
        StatueList = BuildStatueList();
        SetProjection(1024, 768);
        gl::SetProgramFolderForTest("");
        SoundOn = 0;
        Screen = ScreenGame;
        for (int i = 0; i < 200; ++i) UpdateFrame();
        std::copy(std::begin(Souls), std::end(Souls), std::begin(souls));
    }
    void TearDown() override {
        if (window) {
            UseBlockLists(true);
            DeleteGameTextures();
            if (StatueList) glDeleteLists(StatueList, 1);
            StatueList = 0;
        }
    }
    // The world as the game screen draws it, the souls put back first (drawing spins them).
    std::vector<uint32_t> Scene() {
        std::copy(std::begin(souls), std::end(souls), std::begin(Souls));
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glLoadIdentity();
        DrawScene();
        std::vector<uint32_t> px(1024 * 768);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, 1024, 768, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, px.data());
        return px;
    }
    static size_t Differ(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
        size_t n = 0;
        for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
        return n;
    }
    // Batches put a face a rounding step from where the calls put it: only pixels on the
    // edges of faces may turn to the neighbouring face, a small share of the picture (the
    // more detail the tile pictures have, the more of those pixels change colour).
    static void ExpectNearlyEqual(const std::vector<uint32_t>& got,
                                  const std::vector<uint32_t>& want, const char* what) {
        EXPECT_LT(double(Differ(got, want)) / double(want.size()), 0.008) << what;
    }
    std::unique_ptr<host::Window> window;
    TSoul souls[kSoulCount];
};

TEST_F(Blocks, TheListDrawsTheSameWorldAndFollowsTheGrid) {
    UseBlockLists(false);
    const auto by_calls = Scene();
    UseBlockLists(true);
    const auto listed = Scene();
    ExpectNearlyEqual(listed, by_calls, "compiled");
    EXPECT_EQ(Differ(Scene(), listed), 0u) << "the same list again";

    // A slab laid on the blocks around the figure: the list is made again and shows it.
    const int px = RoundEven(Player->X), py = RoundEven(Player->Y);
    FillBox(px - 4, py - 4, 3, px + 4, py + 4, 3, 7);
    const auto relisted = Scene();
    EXPECT_GT(Differ(relisted, listed), 1000u);
    UseBlockLists(false);
    ExpectNearlyEqual(relisted, Scene(), "compiled again");
}

}  // namespace
}  // namespace mirefall::test
