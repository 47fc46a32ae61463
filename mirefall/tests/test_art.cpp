// The menu drawn on displays that are not 4:3: the picture keeps its shape between black bars
// and the bitmap text grows with it; the 5:4 frame against its reference.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Fixture.h"
#include "host/automation.h"
#include "host/window.h"
#include "uDraw.h"
#include "uGame.h"

namespace mirefall::test {
namespace {

struct Frame {
    int w = 0, h = 0;
    std::vector<uint32_t> argb;  // top row first
    uint32_t at(int x, int y) const { return argb[size_t(y) * size_t(w) + size_t(x)] & 0xFFFFFF; }
};

// The main menu as the program draws it into a client area of w x h.
Frame DrawMenu(int w, int h) {
    Frame f;
    host::WindowDesc wd;
    wd.backend = host::Backend::OpenGL;
    wd.headless = true;
    wd.logical_w = w;
    wd.logical_h = h;
    auto window = host::Window::create(wd);
    if (!window || !window->gl_make_current()) return f;
    window->drawable_size(f.w, f.h);
    if (f.w != w || f.h != h) return {};
    gl::SetProgramFolderForTest(RunDirPath().string());
    InitGLState();
    gl::RandSeed(3);
    LoadGameTextures();
    TextFont = CreateBitmapFont("Courier New", 10, 18);
    SetProjection(w, h);
    gl::SetProgramFolderForTest("");
    Screen = ScreenMenu;
    MenuIndex = 0;
    DrawFrame();
    std::vector<uint32_t> rows(size_t(w) * size_t(h));
    f.argb.resize(rows.size());
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, rows.data());
    for (int y = 0; y < h; ++y)
        std::copy_n(rows.begin() + ptrdiff_t(size_t(h - 1 - y) * size_t(w)), w,
                    f.argb.begin() + ptrdiff_t(size_t(y) * size_t(w)));
    DeleteGameTextures();
    DeleteBitmapFont(TextFont);
    TextFont = 0;
    return f;
}

bool AllBlack(const Frame& f, int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (f.at(x, y) != 0) return false;
    return true;
}

struct Box {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    int width() const { return x1 - x0 + 1; }
    int height() const { return y1 - y0 + 1; }
};

// The highlighted (red) menu line.
Box RedText(const Frame& f) {
    Box b;
    for (int y = 0; y < f.h; ++y)
        for (int x = 0; x < f.w; ++x) {
            const uint32_t c = f.at(x, y);
            if (((c >> 16) & 0xFF) > 200 && ((c >> 8) & 0xFF) < 60 && (c & 0xFF) < 60) {
                b.x0 = std::min(b.x0, x), b.y0 = std::min(b.y0, y);
                b.x1 = std::max(b.x1, x), b.y1 = std::max(b.y1, y);
            }
        }
    return b;
}

TEST(Art, OtherDisplayShapesGetBarsAndTextInProportion) {
    const Frame normal = DrawMenu(1024, 768);
    if (normal.argb.empty()) GTEST_SKIP() << "no GL context";
    const Box base = RedText(normal);
    ASSERT_GT(base.width(), 50);

    // 1280 x 1024 (5:4): a 1280 x 960 picture between bars of 32 rows.
    const Frame tall = DrawMenu(1280, 1024);
    ASSERT_FALSE(tall.argb.empty());
    EXPECT_TRUE(AllBlack(tall, 0, 0, 1280, 32));
    EXPECT_TRUE(AllBlack(tall, 0, 992, 1280, 1024));
    EXPECT_FALSE(AllBlack(tall, 0, 32, 1280, 40));  // the picture starts right below the bar
    const Box big = RedText(tall);
    EXPECT_NEAR(big.width(), base.width() * 1.25,
                base.width() * 0.15);  // fonts come in whole pixel sizes
    EXPECT_NEAR(big.height(), base.height() * 1.25, 3);
    EXPECT_NEAR(big.x0, base.x0 * 1.25, 4);
    EXPECT_NEAR(big.y0, 32 + base.y0 * 1.25, 4);
    TempDir dir;
    const std::filesystem::path shot = dir.path() / "fullscreen_5x4.png";
    ASSERT_TRUE(host::write_png(shot.string(), tall.argb.data(), tall.w, tall.h, tall.w));
    std::vector<uint32_t> ref;
    int rw = 0, rh = 0;
    const char* src = std::getenv("QUINTET_SOURCE_DIR");
    const std::filesystem::path refPath =
        std::filesystem::path(src ? src : QUINTET_TEST_SOURCE_DIR) /
        "mirefall/tests/ref/fullscreen_5x4.png";
    if (const char* u = std::getenv("QUINTET_UPDATE_REFS"); u && std::string(u) == "1")
        std::filesystem::copy_file(shot, refPath,
                                   std::filesystem::copy_options::overwrite_existing);
    ASSERT_TRUE(host::read_png(refPath.string(), ref, rw, rh));
    ASSERT_EQ(rw, tall.w);
    ASSERT_EQ(rh, tall.h);
    size_t differ = 0;
    for (size_t i = 0; i < ref.size(); ++i) {
        const uint32_t a = ref[i], b = tall.argb[i];
        for (int s = 0; s < 24; s += 8)
            if (std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF)) > 48) {
                ++differ;
                break;
            }
    }
    EXPECT_LT(differ, ref.size() / 100) << "fullscreen_5x4.png differs in " << differ << " pixels";

    // 1920 x 1080 (16:9): bars at the sides, 240 columns each.
    const Frame wide = DrawMenu(1920, 1080);
    ASSERT_FALSE(wide.argb.empty());
    EXPECT_TRUE(AllBlack(wide, 0, 0, 240, 1080));
    EXPECT_TRUE(AllBlack(wide, 1680, 0, 1920, 1080));
    const Box wideText = RedText(wide);
    EXPECT_NEAR(wideText.x0, 240 + base.x0 * 1.40625, 5);
    EXPECT_NEAR(wideText.width(), base.width() * 1.40625, base.width() * 0.15);
}

}  // namespace
}  // namespace mirefall::test
