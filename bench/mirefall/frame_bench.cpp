// One frame of mirefall's play view and the mipmap chains its pictures need at start.
#include <GL/gl.h>
#include <GL/glu.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "gl/System.h"
#include "host/window.h"
#include "uDraw.h"
#include "uGame.h"
#include "uLevel.h"
#include "uMain.h"
#include "uMipmaps.h"
#include "uPlayer.h"
#include "uStatue.h"

namespace {

using namespace mirefall;

std::string RunDir() {
    const char* d = std::getenv("MIREFALL_RUN_DIR");
    return d && *d ? d : MIREFALL_RUN_DIR;
}

host::Window* Current = nullptr;  // the context made last, for the GL entry points

std::unique_ptr<host::Window> Context(int w, int h) {
    host::WindowDesc wd;
    wd.backend = host::Backend::OpenGL;
    wd.headless = true;
    wd.logical_w = w;
    wd.logical_h = h;
    auto window = host::Window::create(wd);
    if (window && !window->gl_make_current()) window.reset();
    Current = window.get();
    SetGLProcSource([](const char* name) { return Current ? Current->gl_proc(name) : nullptr; });
    return window;
}

// state.range(0): 1 blocks from their display lists (the regions in view), 0 call by call;
// state.range(1): the picture's height (768 the window, 1080 full screen at 1920 x 1080, a
// 4:3 picture of 1440 x 1080). The game screen after the figure has settled, drawn and
// finished (glFinish) but not shown.
void BM_MirefallPlayFrame(benchmark::State& state) {
    const int h = int(state.range(1)), w = h * 4 / 3;
    auto window = Context(w, h);
    if (!window) return state.SkipWithError("no GL context");
    gl::SetProgramFolderForTest(RunDir());
    InitGLState();
    gl::RandSeed(3);
    LoadGameTextures();
    StatueList = BuildStatueList();
    SetProjection(w, h);
    SoundOn = 0;
    Screen = ScreenGame;
    for (int i = 0; i < 300; ++i) UpdateFrame();
    UseBlockLists(state.range(0) != 0);
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glLoadIdentity();
        DrawScene();
        glFinish();
    }
    UseBlockLists(true);
    DeleteGameTextures();
    glDeleteLists(StatueList, 1);
    StatueList = 0;
    gl::SetProgramFolderForTest("");
}
BENCHMARK(BM_MirefallPlayFrame)
    ->ArgNames({"lists", "height"})
    ->Args({0, 768})
    ->Args({1, 768})
    ->Args({1, 1080})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// The same with the CPU time of the whole process: the driver's own threads do most of it.
BENCHMARK(BM_MirefallPlayFrame)
    ->ArgNames({"lists", "height"})
    ->Args({1, 768})
    ->Args({1, 1080})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

// The game's pictures by size and format: ten 128 x 128 tiles, the 256 x 256 statue, the
// 1024 x 768 title, the 64 x 64 soul and eleven digits, the 128 x 128 clock.
// state.range(0): 1 the own builder, 0 gluBuild2DMipmaps.
void BM_MirefallMipmaps(benchmark::State& state) {
    auto window = Context(64, 64);
    if (!window) return state.SkipWithError("no GL context");
    struct Picture {
        int w, h, count;
        GLenum format;
    };
    const Picture pictures[] = {{128, 128, 10, GL_RGBA},
                                {256, 256, 1, GL_RGBA},
                                {1024, 768, 1, GL_RGBA},
                                {64, 64, 12, GL_RGBA},
                                {128, 128, 1, GL_RGBA}};
    std::vector<std::vector<uint8_t>> pixels;
    for (const Picture& p : pictures) {
        pixels.emplace_back(size_t(p.w) * size_t(p.h) * 4);
        for (size_t i = 0; i < pixels.back().size(); ++i)
            pixels.back()[i] = uint8_t(i * 2654435761u >> 13);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    std::vector<GLuint> names;
    for (auto _ : state) {
        for (size_t i = 0; i < std::size(pictures); ++i)
            for (int n = 0; n < pictures[i].count; ++n) {
                GLuint t = 0;
                glGenTextures(1, &t);
                glBindTexture(GL_TEXTURE_2D, t);
                const Picture& p = pictures[i];
                if (state.range(0))
                    BuildMipmaps(GLint(p.format), p.w, p.h, p.format, pixels[i].data());
                else
                    gluBuild2DMipmaps(GL_TEXTURE_2D, GLint(p.format), p.w, p.h, p.format,
                                      GL_UNSIGNED_BYTE, pixels[i].data());
                names.push_back(t);
            }
        glFinish();
        state.PauseTiming();
        glDeleteTextures(GLsizei(names.size()), names.data());
        names.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MirefallMipmaps)->ArgName("own")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Start-up of the program is bench/startup's.

}  // namespace

BENCHMARK_MAIN();
