// The quick mipmap builder gives the GL utility library's levels, one unit per channel at most.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "host/window.h"
#include "uMipmaps.h"

namespace mirefall {
namespace {

std::unique_ptr<host::Window> GLContext() {
    host::WindowDesc wd;
    wd.backend = host::Backend::OpenGL;
    wd.headless = true;
    wd.logical_w = 64;
    wd.logical_h = 64;
    auto w = host::Window::create(wd);
    if (w && !w->gl_make_current()) w.reset();
    return w;
}

struct Levels {
    std::vector<std::pair<int, int>> sizes;
    std::vector<std::vector<uint8_t>> bytes;
};

Levels ReadBack(GLuint tex, GLenum format, int comps) {
    Levels out;
    glBindTexture(GL_TEXTURE_2D, tex);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    for (int level = 0; level < 20; ++level) {
        GLint w = 0, h = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &w);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &h);
        if (w == 0 || h == 0) break;
        out.sizes.push_back({w, h});
        out.bytes.emplace_back(size_t(w) * size_t(h) * size_t(comps));
        glGetTexImage(GL_TEXTURE_2D, level, format, GL_UNSIGNED_BYTE, out.bytes.back().data());
    }
    return out;
}

GLuint Build(bool ours, GLenum format, int w, int h, const std::vector<uint8_t>& px) {
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    if (ours)
        BuildMipmaps(GLint(format), w, h, format, px.data());
    else
        gluBuild2DMipmaps(GL_TEXTURE_2D, GLint(format), w, h, format, GL_UNSIGNED_BYTE, px.data());
    return tex;
}

TEST(Mipmaps, SameLevelsAsTheLibraryWithinOneUnit) {
    auto window = GLContext();
    if (!window) GTEST_SKIP() << "no GL context";
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    struct Case {
        int w, h;
        GLenum format;
        int comps;
    };
    // The game's sizes (tiles, statue, title, digits, clock), other rescales up and down,
    // one-texel strips, a single texel, and a width-only change the library keeps for itself.
    const Case cases[] = {{128, 128, GL_RGBA, 4}, {256, 256, GL_RGBA, 4}, {1024, 768, GL_RGBA, 4},
                          {64, 64, GL_RGBA, 4},   {128, 128, GL_RGB, 3},  {100, 100, GL_RGB, 3},
                          {200, 150, GL_RGBA, 4}, {5, 7, GL_ALPHA, 1},    {160, 96, GL_RGBA, 4},
                          {1, 16, GL_RGBA, 4},    {32, 1, GL_ALPHA, 1},   {1, 1, GL_RGB, 3},
                          {48, 64, GL_RGBA, 4}};
    for (const Case& c : cases) {
        std::vector<uint8_t> px(size_t(c.w) * size_t(c.h) * size_t(c.comps));
        std::srand(unsigned(c.w * 7919 + c.h));
        for (uint8_t& p : px) p = uint8_t(std::rand());
        const GLuint a = Build(false, c.format, c.w, c.h, px),
                     b = Build(true, c.format, c.w, c.h, px);
        const Levels want = ReadBack(a, c.format, c.comps), got = ReadBack(b, c.format, c.comps);
        ASSERT_EQ(got.sizes, want.sizes) << c.w << "x" << c.h;
        int worst = 0;
        for (size_t l = 0; l < want.bytes.size(); ++l)
            for (size_t i = 0; i < want.bytes[l].size(); ++i)
                worst = std::max(worst, std::abs(int(got.bytes[l][i]) - int(want.bytes[l][i])));
        EXPECT_LE(worst, 1) << c.w << "x" << c.h;
        glDeleteTextures(1, &a);
        glDeleteTextures(1, &b);
    }
    GLint align = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &align);
    EXPECT_EQ(align, 1);  // the caller's unpack setting is given back
}

TEST(Mipmaps, SizesAndChainsFollowTheLibrarysRule) {
    EXPECT_EQ(NearestPower(768), 1024);
    EXPECT_EQ(NearestPower(767), 512);
    EXPECT_EQ(NearestPower(3), 4);
    EXPECT_EQ(NearestPower(5), 4);
    EXPECT_EQ(NearestPower(6), 8);
    EXPECT_EQ(NearestPower(1), 1);
    // 4 x 2 of one channel: a 2 x 1 level of rounded 2 x 2 means, then a truncated pair mean.
    const uint8_t px[8] = {0, 97, 194, 35, 132, 229, 70, 167};
    const auto chain = MipChain(4, 2, 1, px);
    ASSERT_EQ(chain.size(), 3u);
    EXPECT_EQ(chain[1].pixels, (std::vector<uint8_t>{115, 117}));
    EXPECT_EQ(chain[2].pixels, (std::vector<uint8_t>{116}));
    const uint8_t pair[2] = {16, 81};
    EXPECT_EQ(MipChain(2, 1, 1, pair)[1].pixels, (std::vector<uint8_t>{48}));
    EXPECT_TRUE(MipChain(48, 64, 4, nullptr).empty());
}

}  // namespace
}  // namespace mirefall
