// The blocks drawn from their display list look as drawn call by call, and a changed grid is
// drawn as it now is.
#include <GL/gl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Fixture.h"
#include "host/window.h"
#include "uDraw.h"
#include "uGame.h"
#include "uMain.h"
#include "uPlayer.h"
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
            SetGLProcSource(nullptr);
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
    static size_t FarApart(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
        size_t n = 0;
        for (size_t i = 0; i < a.size(); ++i)
            for (int shift = 0; shift < 24; shift += 8)
                if (std::abs(int(a[i] >> shift & 0xFF) - int(b[i] >> shift & 0xFF)) > 48) {
                    ++n;
                    break;
                }
        return n;
    }
    // Faces left out where a neighbour covers them change edge pixels by a rounding step; a
    // face or region missing shows the black behind it over many pixels.
    static void ExpectSamePicture(const std::vector<uint32_t>& got,
                                  const std::vector<uint32_t>& want, const char* what) {
        EXPECT_LT(double(FarApart(got, want)) / double(want.size()), 0.003) << what;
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

host::Window* ProgramWindow = nullptr;

// The texture looked up by a fragment program instead of the fixed function's projective
// lookup (q is 1): only a rounding step of a texture coordinate, a handful of pixels by a unit.
TEST_F(Blocks, TheTextureProgramDrawsTheSamePicture) {
    const auto fixed = Scene();
    ProgramWindow = window.get();
    SetGLProcSource([](const char* name) { return ProgramWindow->gl_proc(name); });
    const auto programmed = Scene();
    const auto* ext = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (ext && std::strstr(ext, "GL_ARB_fragment_program")) {
        GLboolean on = GL_FALSE;
        glGetBooleanv(GL_FRAGMENT_PROGRAM_ARB, &on);
        EXPECT_FALSE(on) << "left on after the scene";
    }
    EXPECT_EQ(FarApart(programmed, fixed), 0u);
    EXPECT_LT(double(Differ(programmed, fixed)) / double(fixed.size()), 0.0005);
}

// The software driver gets one rasteriser thread unless the user chose a number.
TEST(RasteriserThreads, OneUnlessTheUserChose) {
    const char* had = std::getenv("LP_NUM_THREADS");
    const std::string before = had ? had : "";
    unsetenv("LP_NUM_THREADS");
    ChooseSoftwareRasteriserThreads();
    ASSERT_NE(std::getenv("LP_NUM_THREADS"), nullptr);
    EXPECT_STREQ(std::getenv("LP_NUM_THREADS"), "1");
    setenv("LP_NUM_THREADS", "3", 1);
    ChooseSoftwareRasteriserThreads();
    EXPECT_STREQ(std::getenv("LP_NUM_THREADS"), "3");
    if (had)
        setenv("LP_NUM_THREADS", before.c_str(), 1);
    else
        unsetenv("LP_NUM_THREADS");
}

// Only the regions in view are drawn, the nearest first, without the faces a neighbour covers:
// from every corner of the field the picture is the one drawn call by call, and a block taken
// away in one region shows the faces it covered in the next (x 34 ends a region of 5 columns).
TEST_F(Blocks, CulledRegionsDrawWhatTheCameraSeesAndFollowNeighbours) {
    const double views[][2] = {{21, 30}, {2, 48}, {46, 2}, {-6, 52}, {46, 48}, {2, 2}};
    for (const auto& v : views) {
        CameraX = v[0];
        CameraY = v[1];
        UseBlockLists(false);
        const auto by_calls = Scene();
        UseBlockLists(true);
        ExpectSamePicture(Scene(), by_calls, "culled");
    }
    CameraX = 21;
    CameraY = 30;
    UseBlockLists(true);
    const auto before = Scene();
    FillBox(34, 13, 0, 34, 21, 5, 0);
    const auto opened = Scene();
    EXPECT_GT(Differ(opened, before), 500u);
    UseBlockLists(false);
    ExpectSamePicture(opened, Scene(), "a neighbour taken away");
}

// The game screen clears its depth buffer only on a paint and lets the frames between take
// turns at the two halves of the depth range: every frame of a run shows the world as the
// first, cleared, one (the back buffer read as drawn), but for a few ties.
TEST_F(Blocks, FramesWithoutADepthClearShowTheSameWorld) {
    auto frame = [this] {
        std::copy(std::begin(souls), std::end(souls), std::begin(Souls));
        std::vector<uint32_t> px(1024 * 768);
        DrawFrame();  // no GL window of the facade here: nothing is swapped
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, 1024, 768, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, px.data());
        return px;
    };
    InvalidateFrame();
    const auto cleared = frame();
    EXPECT_GT(Differ(cleared, std::vector<uint32_t>(cleared.size(), cleared[0])), 100000u);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        // The mirrored half rounds depths differently: faces that meet at nearly the same
        // depth (a layer standing into the one below) may settle a few ties the other way.
        EXPECT_LT(double(Differ(frame(), cleared)) / double(cleared.size()), 0.002);
    }
}

}  // namespace
}  // namespace mirefall::test
