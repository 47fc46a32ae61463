// One zintar frame (sky, tiles, borders, creatures, bullets, particles, text) in busy scenes,
// drawn composed and quad by quad.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "Zintar.h"
#include "engine/Composer.h"
#include "engine/EngineState.h"
#include "engine/EngineTest.h"
#include "host/events.h"
#include "host/renderer.h"
#include "host/window.h"
#include "uBullets.h"
#include "uCreatures.h"
#include "uImg.h"
#include "uLevel.h"
#include "uParticles.h"
#include "uRandom.h"

namespace {

std::string RunDir() {
    const char* d = std::getenv("ZINTAR_RUN_DIR");
    return d && *d ? d : ZINTAR_RUN_DIR;
}

// The game's start with the data read from the build's run folder.
bool LoadGame() {
    static bool loaded = false;
    if (loaded) return true;
    const std::string dir = RunDir() + "/";
    GameFont = Text_LoadFontFromFile(dir + "Font.bmp", dir + "Font.ofi", 0, 394);
    Images.clear();
    for (const auto& e : ImageTable) {
        PTexture t = Tex_LoadFromFile(dir + "Images/" + e.File, -1, 266);
        if (e.FrameW > 0) Tex_SetFramesSize(t, e.FrameW, e.FrameH);
        Images.push_back(t);
    }
    Camera = Cam2D_Create();
    Cam2D_Set(Camera);
    std::string error;
    if (!LoadLevel(dir + "Levels/Level1.lev", &error)) {
        std::fprintf(stderr, "zintar_bench: %s\n", error.c_str());
        return false;
    }
    loaded = true;
    return true;
}

void Feed(host::EventType type, int x, int y, host::MouseButton b = host::MouseButton::Left) {
    host::Event e;
    e.type = type;
    e.x = x;
    e.y = y;
    e.button = b;
    engine::HandleEvent(e);
}

// The scenes: 0 the start, 1 the first fight (a burst of blood and pieces in the air), 2 the
// fight with the camera moving a pixel every frame (as while running: nothing is reused).
void PlayTo(int scene) {
    LoadGame();
    SetRandSeed(1);
    std::string error;
    LoadLevel(RunDir() + "/Levels/Level1.lev", &error);
    Bullets.clear();
    Particles.clear();
    TickCount = 0;
    StepsPerTick = 35;
    MouseX = MouseY = 0;
    engine::Reset();
    engine::SetFPS(60);
    Cam2D_Set(Camera);
    const int ticks = scene == 0 ? 11 : 119;
    for (int t = 0; t < ticks; ++t) {
        if (scene > 0 && t == 1) Feed(host::EventType::MouseMove, 392, 262);
        if (scene > 0 && t == 2) Feed(host::EventType::MouseDown, 392, 262);
        GameUpdate();
        engine::EndTick();
    }
}

// The one window of the whole run. Opened per repetition, one of them could fail to open (a
// busy or resetting display) and give 0 iterations beside the others' count, which the
// repetition statistics refuse with a failed check.
std::unique_ptr<host::Window> g_window;

std::unique_ptr<host::Window> OpenWindow() {
    host::WindowDesc d;
    d.title = "zintar_bench";
    d.logical_w = 800;
    d.logical_h = 600;
    d.backend = host::Backend::Renderer;
    d.vsync = false;  // the work of a frame, not the display's refresh
    // Shown in a window (presented as the game presents) where there is a display.
    if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) {
        constexpr int kAttempts = 3;
        for (int attempt = 1; attempt <= kAttempts; ++attempt) {
            std::string error;
            if (auto w = host::Window::create(d, &error)) return w;
            std::fprintf(stderr, "zintar_bench: no window (%s)%s\n", error.c_str(),
                         attempt < kAttempts ? ", trying again" : "");
            if (attempt < kAttempts) ::usleep(200000);
        }
        std::fprintf(stderr, "zintar_bench: the frames are drawn off screen instead\n");
    }
    d.headless = true;  // needs no video driver
    return host::Window::create(d);
}

void BM_ZintarFrame(benchmark::State& state) {
    host::Window* w = g_window.get();
    if (!w || !LoadGame()) return state.SkipWithError("no window or no data");
    const int scene = int(state.range(0));
    PlayTo(scene);
    const int x0 = Camera->X;
    host::Renderer* r = w->renderer();
    // composed 0: every quad drawn by the renderer one by one (the engine's first way)
    if (state.range(1))
        engine::SetRendererComposed(r);
    else
        engine::SetRenderer(r);
    for (auto _ : state) {
        if (scene == 2) Camera->X = Camera->X == x0 ? x0 + 1 : x0;
        // As the engine's loop draws a frame.
        host::Renderer* to = engine::S().renderer;
        to->set_clip(0, 0, 0, 0);
        to->clear(0xFF000000u);
        GameDraw();
        to->present();
    }
    engine::SetRenderer(nullptr);
}
BENCHMARK(BM_ZintarFrame)
    ->ArgNames({"scene", "composed"})
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// Start-up of the program is bench/startup's.

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    g_window = OpenWindow();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_window.reset();
    return 0;
}
