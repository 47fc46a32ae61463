// Pictures and fonts prepared at start-up on the worker: the same textures, lists, messages and
// log lines as loading them on the spot, and the handover happens once the worker is done.
#include <GL/gl.h>

#include <fstream>
#include <sstream>

#include "Fixture.h"
#include "gl/BitmapFont.h"
#include "host/window.h"
#include "uLog.h"
#include "uPreload.h"
#include "uTextures.h"

namespace mirefall::test {
namespace {

struct Outcome {
    std::vector<std::string> boxes;
    std::string log;                           // without the time stamps
    std::vector<std::vector<uint8_t>> texels;  // every level of every texture made
    std::vector<GLint> minFilters;
};

class PreloadTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        gl::SetProgramFolderForTest(dir.str());
        gl::SetMessageBoxHook(
            [this](const std::string& text, const std::string& caption, unsigned) {
                boxes.push_back(caption + ": " + text);
                return gl::IDOK;
            });
        host::WindowDesc wd;
        wd.backend = host::Backend::OpenGL;
        wd.headless = true;
        wd.logical_w = wd.logical_h = 64;
        window = host::Window::create(wd);
        if (window) window->gl_make_current();
        const std::string run = RunDirPath().string();
        Copy(run + "/data/gfx/Titul.jpg", "data/gfx/Titul.jpg");  // 1024 x 768: rescaled
        Copy(run + "/data/gfx/time.tga", "data/gfx/time.tga");
        Write("data/gfx/bad.jpg", {0xFF, 0xD8, 0xFF, 0xE0, 1, 2, 3});
        Write("data/gfx/rle.tga", {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 32, 0});
        paths = {"data\\gfx\\Titul.jpg", "data\\gfx\\bad.jpg", "data\\gfx\\missing.jpg",
                 "data\\gfx\\time.tga",  "data\\gfx\\rle.tga", "data\\gfx\\missing.tga"};
    }
    void TearDown() override {
        EndPreload();
        gl::SetMessageBoxHook(nullptr);
        gl::SetProgramFolderForTest("");
        window.reset();
    }
    void Write(const std::string& rel, const std::vector<uint8_t>& bytes) {
        WriteFileBytes(dir.path() / rel, bytes);
    }
    void Copy(const std::string& from, const std::string& rel) {
        const std::string s = ReadFileText(from);
        Write(rel, {s.begin(), s.end()});
    }
    Outcome LoadAll() {
        Outcome o;
        boxes.clear();
        OpenLog();
        std::vector<GLuint> made;
        for (const std::string& p : paths) {
            GLuint tex = 0;
            LoadTexture(p, tex);
            if (tex) made.push_back(tex);
        }
        CloseLog();
        o.boxes = boxes;
        std::istringstream log(ReadFileText(dir.path() / "Log.txt"));
        // Drop the time stamps: the two loads may fall in different seconds.
        for (std::string line; std::getline(log, line);) {
            if (line.starts_with("Opening Log at ") || line.starts_with("Closing Log at "))
                line.erase(line.find(" at ") + 3);
            else if (const size_t at = line.find(": "); at != std::string::npos)
                line.erase(0, at);
            o.log += line + "\n";
        }
        for (GLuint tex : made) {
            glBindTexture(GL_TEXTURE_2D, tex);
            GLint filter = 0;
            glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
            o.minFilters.push_back(filter);
            for (GLint level = 0;; ++level) {
                GLint w = 0, h = 0;
                glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &w);
                glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &h);
                if (w == 0 || h == 0) break;
                std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
                glPixelStorei(GL_PACK_ALIGNMENT, 1);
                glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
                o.texels.push_back(std::move(px));
            }
            glDeleteTextures(1, &tex);
        }
        return o;
    }
    TempDir dir;
    std::vector<std::string> boxes, paths;
    std::unique_ptr<host::Window> window;
};

TEST_F(PreloadTest, PreparedPicturesGiveTheSameTexturesMessagesAndLog) {
    if (!window) GTEST_SKIP() << "no GL context";
    const Outcome direct = LoadAll();
    ASSERT_EQ(direct.boxes.size(), 4u);
    ASSERT_EQ(direct.minFilters, (std::vector<GLint>{GL_LINEAR, GL_LINEAR}));
    EXPECT_EQ(direct.texels.size(), 11u + 8u);  // 1024 x 1024 and 128 x 128 chains

    StartPreload(paths, {});
    // Taking a picture nobody asked for waits for the worker; then the files go away, so what
    // loads next can only be what the worker prepared.
    EXPECT_FALSE(TakePreloadedPicture("data\\gfx\\other.jpg"));
    std::filesystem::remove_all(dir.path() / "data");
    const Outcome prepared = LoadAll();
    EXPECT_EQ(prepared.boxes, direct.boxes);
    EXPECT_EQ(prepared.log, direct.log);
    EXPECT_EQ(prepared.minFilters, direct.minFilters);
    EXPECT_TRUE(prepared.texels == direct.texels);

    // Each prepared picture is handed over once; afterwards the file is read again.
    boxes.clear();
    GLuint tex = 0;
    LoadTexture("data\\gfx\\time.tga", tex);
    EXPECT_EQ(boxes,
              (std::vector<std::string>{"TGA Texture: File not found  - data\\gfx\\time.tga"}));
}

TEST_F(PreloadTest, PreparedFontsMatchTheirRequestOnlyAndEndForgetsThem) {
    const auto direct = gl::RenderFontBits("Courier New", 10, 18, 0, 256);
    StartPreload({}, {{"Courier New", 10, 18}, {"No Such Family At All", 6, 10}});
    EXPECT_FALSE(TakePreloadedFont("Courier New", 10, 17));
    const auto font = TakePreloadedFont("Courier New", 10, 18);
    ASSERT_TRUE(font);
    ASSERT_EQ(bool(font->bits), bool(direct));
    if (direct) {
        ASSERT_EQ(font->bits->glyphs.size(), 256u);
        for (size_t i = 0; i < 256; ++i) {
            const gl::TGlyphBits &a = font->bits->glyphs[i], &b = direct->glyphs[i];
            EXPECT_EQ(a.bits, b.bits) << i;
            EXPECT_EQ(a.advance, b.advance) << i;
            EXPECT_EQ(a.xorig, b.xorig) << i;
            EXPECT_EQ(a.yorig, b.yorig) << i;
        }
    }
    EXPECT_FALSE(TakePreloadedFont("Courier New", 10, 18));  // taken already
    EndPreload();
    EXPECT_FALSE(TakePreloadedFont("No Such Family At All", 6, 10));
}

}  // namespace
}  // namespace mirefall::test
