// Drawing in-process on an off-screen GL context: the game-over screen against its reference.
#include <GL/gl.h>

#include "Fixture.h"
#include "host/automation.h"
#include "host/window.h"
#include "scenario.h"
#include "uDraw.h"
#include "uStatue.h"

namespace mirefall::test {
namespace {

TEST(Render, GameOverOverlayOverTheWorld) {
    host::WindowDesc wd;
    wd.backend = host::Backend::OpenGL;
    wd.headless = true;
    wd.logical_w = 1024;
    wd.logical_h = 768;
    auto window = host::Window::create(wd);
    if (!window || !window->gl_make_current()) GTEST_SKIP() << "no GL context";
    int w = 0, h = 0;
    window->drawable_size(w, h);
    ASSERT_EQ(w, 1024);
    ASSERT_EQ(h, 768);

    gl::SetProgramFolderForTest(RunDirPath().string());
    InitGLState();
    gl::RandSeed(3);
    LoadGameTextures();
    StatueList = BuildStatueList();
    TextFont = CreateBitmapFont("Courier New", 10, 18);
    SetProjection(1024, 768);
    gl::SetProgramFolderForTest("");
    for (uint8_t& k : Keys) k = 0;
    SoundOn = 0;
    Screen = ScreenGame;
    for (int i = 0; i < 300; ++i) UpdateFrame();
    Player->Score = 120;
    TimeLeft = 0;
    UpdateFrame();
    ASSERT_EQ(Player->State, 2);
    DrawFrame();

    std::vector<uint32_t> rows(size_t(w) * size_t(h)), argb(rows.size());
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, rows.data());
    for (int y = 0; y < h; ++y)
        std::copy_n(rows.begin() + ptrdiff_t(size_t(h - 1 - y) * size_t(w)), w,
                    argb.begin() + ptrdiff_t(size_t(y) * size_t(w)));
    TempDir dir;
    const std::filesystem::path shot = dir.path() / "gameover.png";
    ASSERT_TRUE(host::write_png(shot.string(), argb.data(), w, h, w));
    EXPECT_TRUE(scenario::matches_reference(shot, Ref("gameover.png")));

    DeleteGameTextures();
    DeleteBitmapFont(TextFont);
}

}  // namespace
}  // namespace mirefall::test
