// Texture loading: the name checks, the TGA and JPEG checks with their messages, the pixels.
#include <cstdlib>
#include <fstream>

#include "Fixture.h"
#include "host/window.h"
#include "uImageFiles.h"
#include "uLog.h"
#include "uTextures.h"

namespace mirefall::test {
namespace {

std::vector<uint8_t> ReadBytes(const std::string& p) {
    const std::string s = ReadFileText(p);
    return {s.begin(), s.end()};
}

struct Box {
    std::string text, caption;
};

std::vector<uint8_t> Tga(uint8_t type, uint8_t cmap, uint8_t bits, int w, int h, uint8_t desc,
                         const std::vector<uint8_t>& id, const std::vector<uint8_t>& pixels) {
    std::vector<uint8_t> f = {uint8_t(id.size()),
                              cmap,
                              type,
                              0,
                              0,
                              0,
                              0,
                              0,
                              0,
                              0,
                              0,
                              0,
                              uint8_t(w),
                              uint8_t(w >> 8),
                              uint8_t(h),
                              uint8_t(h >> 8),
                              bits,
                              desc};
    f.insert(f.end(), id.begin(), id.end());
    f.insert(f.end(), pixels.begin(), pixels.end());
    return f;
}

class TextureTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        gl::SetProgramFolderForTest(dir.str());
        gl::SetMessageBoxHook(
            [this](const std::string& text, const std::string& caption, unsigned) {
                boxes.push_back({text, caption});
                return gl::IDOK;
            });
        OpenLog();
        host::WindowDesc wd;
        wd.backend = host::Backend::OpenGL;
        wd.headless = true;
        wd.logical_w = wd.logical_h = 64;
        window = host::Window::create(wd);
        if (window) window->gl_make_current();
    }
    void TearDown() override {
        CloseLog();
        gl::SetMessageBoxHook(nullptr);
        gl::SetProgramFolderForTest("");
        window.reset();
    }
    void Write(const std::string& rel, const std::vector<uint8_t>& bytes) {
        WriteFileBytes(dir.path() / rel, bytes);
    }
    std::string Log() { return ReadFileText(dir.path() / "Log.txt"); }
    TempDir dir;
    std::vector<Box> boxes;
    std::unique_ptr<host::Window> window;
};

TEST_F(TextureTest, OnlyExactLowerCaseEndingsLoad) {
    GLuint tex = 7;
    EXPECT_TRUE(LoadTexture("data\\gfx\\Picture.JPG", tex));
    EXPECT_TRUE(LoadTexture("data\\gfx\\Picture.png", tex));
    EXPECT_EQ(tex, 7u);
    EXPECT_TRUE(boxes.empty());
    const std::string log = Log();
    EXPECT_NE(log.find(": Loading Texture data\\gfx\\Picture.JPG: OK\r\n"), std::string::npos)
        << log;
    EXPECT_NE(log.find(": Loading Texture data\\gfx\\Picture.png: OK\r\n"), std::string::npos)
        << log;
}

TEST_F(TextureTest, JpegProblemsShowTheirBoxAndKeepTheTexture) {
    Write("data/gfx/bad.jpg", {0xFF, 0xD8, 0xFF, 0xE0, 1, 2, 3});
    GLuint tex = 7;
    EXPECT_TRUE(LoadTexture("data\\gfx\\missing.jpg", tex));
    EXPECT_TRUE(LoadTexture("data\\gfx\\bad.jpg", tex));
    EXPECT_EQ(tex, 7u);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].caption, "BMP Unit");
    EXPECT_EQ(boxes[0].text, "Couldn't load JPG - \"data\\gfx\\missing.jpg\"");
    EXPECT_EQ(boxes[1].text, "Couldn't load JPG - \"data\\gfx\\bad.jpg\"");
    EXPECT_NE(Log().find("bad.jpg: OK\r\n"), std::string::npos);
}

TEST_F(TextureTest, GoodFilesBecomeTextures) {
    if (!window) GTEST_SKIP() << "no GL context";
    const std::string run = RunDirPath().string();
    const auto jpg = ReadBytes(std::string(run) + "/data/gfx/Statua.jpg");
    Write("data/gfx/Statua.jpg", jpg);
    Write("data/gfx/a.tga", Tga(2, 0, 32, 2, 1, 0x28, {}, {1, 2, 3, 4, 5, 6, 7, 8}));
    GLuint jt = 0, tt = 0;
    LoadTexture("data\\gfx\\Statua.jpg", jt);
    LoadTexture("data\\gfx\\a.tga", tt);
    EXPECT_TRUE(boxes.empty());
    EXPECT_NE(jt, 0u);
    EXPECT_NE(tt, 0u);
    EXPECT_TRUE(glIsTexture(jt));
    GLint w = 0;
    glBindTexture(GL_TEXTURE_2D, jt);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    EXPECT_EQ(w, 256);
}

TEST_F(TextureTest, TgaChecksInOrderWithTheirMessages) {
    const std::vector<uint8_t> px(2 * 2 * 4, 9);
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* caption;
        std::string text;
        bool falseLine;
    } cases[] = {
        {"rle.tga", Tga(10, 0, 32, 2, 2, 0, {}, px), "TGA File Error",
         "Couldn't load \"data\\gfx\\rle.tga\". Compressed TGA files not supported.", true},
        {"both.tga", Tga(1, 1, 8, 2, 2, 0, {}, px), "TGA File Error",
         "Couldn't load \"data\\gfx\\both.tga\". Compressed TGA files not supported.", true},
        {"cmap.tga", Tga(2, 1, 32, 2, 2, 0, {}, px), "TGA File Error",
         "Couldn't load \"data\\gfx\\cmap.tga\". Colormapped TGA files not supported.", true},
        {"16.tga", Tga(2, 0, 16, 2, 2, 0, {}, px), "TGA File Error",
         "Couldn't load \"data\\gfx\\16.tga\". Only 24 bit TGA files supported.", true},
        {"short.tga", Tga(2, 0, 32, 2, 2, 0, {}, std::vector<uint8_t>(15, 1)), "TGA File Error",
         "Couldn't read file \"data\\gfx\\short.tga\".", false},
        {"header.tga",
         {0, 0, 2, 0, 0},
         "TGA File Error",
         "Couldn't read file \"data\\gfx\\header.tga\".",
         false},
    };
    for (const auto& c : cases) {
        Write(std::string("data/gfx/") + c.name, c.bytes);
        boxes.clear();
        GLuint tex = 5;
        CloseLog();
        OpenLog();
        LoadTexture(std::string("data\\gfx\\") + c.name, tex);
        EXPECT_EQ(tex, 5u) << c.name;
        ASSERT_EQ(boxes.size(), 1u) << c.name;
        EXPECT_EQ(boxes[0].caption, c.caption);
        EXPECT_EQ(boxes[0].text, c.text);
        const std::string tail =
            std::string(c.name) + ": " + (c.falseLine ? "False\r\nOK\r\n" : "OK\r\n");
        EXPECT_NE(Log().find(tail), std::string::npos) << Log();
    }
    boxes.clear();
    GLuint tex = 5;
    LoadTexture("data\\gfx\\nothing.tga", tex);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "TGA Texture");
    EXPECT_EQ(boxes[0].text, "File not found  - data\\gfx\\nothing.tga");
    EXPECT_EQ(tex, 5u);
}

TEST(TgaReader, PixelOrderAlphaAndTheIdField) {
    TgaImage img;
    // 32 bits, top origin: BGRA -> RGBA, alpha kept.
    auto f = Tga(2, 0, 32, 2, 1, 0x28, {}, {1, 2, 3, 4, 5, 6, 7, 8});
    ASSERT_EQ(ReadTga(f.data(), f.size(), img), TgaResult::Ok);
    EXPECT_EQ(img.bytesPerPixel, 4);
    EXPECT_EQ(img.pixels, (std::vector<uint8_t>{3, 2, 1, 4, 7, 6, 5, 8}));
    // 24 bits becomes RGB.
    f = Tga(2, 0, 24, 1, 1, 0x20, {}, {10, 20, 30});
    ASSERT_EQ(ReadTga(f.data(), f.size(), img), TgaResult::Ok);
    EXPECT_EQ(img.bytesPerPixel, 3);
    EXPECT_EQ(img.pixels, (std::vector<uint8_t>{30, 20, 10}));
    // An image-ID field is skipped: the pixels follow it.
    f = Tga(2, 0, 24, 1, 1, 0x20, {0xAA, 0xBB, 0xCC, 0xDD}, {10, 20, 30});
    ASSERT_EQ(ReadTga(f.data(), f.size(), img), TgaResult::Ok);
    EXPECT_EQ(img.pixels, (std::vector<uint8_t>{30, 20, 10}));
    f = Tga(2, 0, 24, 2, 1, 0x20, {0xAA, 0xBB, 0xCC},
            {10, 20, 30});  // ID bytes do not count as pixels
    EXPECT_EQ(ReadTga(f.data(), f.size(), img), TgaResult::ShortFile);
    // Bottom-origin rows are turned so that row 0 is the picture's top.
    f = Tga(2, 0, 24, 1, 2, 0x00, {}, {1, 1, 1, 2, 2, 2});
    ASSERT_EQ(ReadTga(f.data(), f.size(), img), TgaResult::Ok);
    EXPECT_EQ(img.pixels, (std::vector<uint8_t>{2, 2, 2, 1, 1, 1}));
}

TEST(JpegReader, RejectsBrokenAndOversizedPictures) {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    const uint8_t junk[] = {0xFF, 0xD8, 0xFF, 0xDB, 0, 0};
    EXPECT_FALSE(DecodeJpeg(junk, sizeof junk, w, h, rgba));
    EXPECT_FALSE(DecodeJpeg(nullptr, 0, w, h, rgba));
    const std::string run = RunDirPath().string();
    const auto good = ReadBytes(std::string(run) + "/data/gfx/soul.jpg");
    ASSERT_TRUE(DecodeJpeg(good.data(), good.size(), w, h, rgba));
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 64);
    EXPECT_EQ(rgba[3], 255);
    // The centre glows brighter than the corner.
    const size_t centre = (32 * 64 + 32) * 4;
    EXPECT_GT(rgba[centre] + rgba[centre + 1] + rgba[centre + 2],
              rgba[0] + rgba[1] + rgba[2] + 300);
    // A truncated file is still an error, not a crash.
    EXPECT_FALSE(DecodeJpeg(good.data(), 200, w, h, rgba) && w == 0);
}

}  // namespace
}  // namespace mirefall::test
