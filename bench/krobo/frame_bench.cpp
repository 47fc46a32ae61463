// Frames of krobo drawn headless by the real device: the busiest shipped level (the last,
// with the most sprites) over its first 600 ticks of play, and the editor view of that level.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "pack/Device.h"
#include "pack/Random.h"
#include "uEditor.h"
#include "uMain.h"

namespace {

struct Game {
    pack::TDevice device;
    TfrmMain form;
    bool ok = false;
    Game() {
        form.ProgramFolder = KROBO_RUN_DIR;
        device.Events.OnInitialize = [this] {
            form.Canvas = &device.Canvas();
            return form.FormCreate();
        };
        device.Events.OnRender = [this] { form.DeviceRender(); };
        ok = device.Initialize("krobo bench");
    }
};

Game& Shared() {
    static Game* g = [] {
        setenv("QUINTET_HEADLESS", "1", 1);
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        return new Game();
    }();
    return *g;
}

// cull: pictures wholly off the surface are left out, as the game draws; without it every
// picture reaches the renderer. copy: tinted stretched pictures (the clouds) are copied from
// their once-scaled texture, as the game draws; without it the renderer stretches each.
void BusiestLevel(benchmark::State& state, bool cull, bool copy = true) {
    Game& g = Shared();
    if (!g.ok) {
        state.SkipWithError("no device or data");
        return;
    }
    pack::RandSeed(1);  // the same clouds, trees and enemy choices in every run
    g.form.NewGame();
    g.form.LoadLevel(int(g.form.Levels->size()) - 1);
    g.form.State = TGameState::playing;
    for (int i = 0; i < 120; ++i) g.form.TimerProcess();  // clouds faded in, effects running
    if (!cull) g.device.Canvas().SetTargetSize(0, 0);
    g.device.Canvas().SetScaleCache(copy);
    for (auto _ : state) {
        g.form.TimerProcess();
        g.device.RenderFrame();
    }
    g.device.Canvas().SetTargetSize(pack::TDevice::Width, pack::TDevice::Height);
    g.device.Canvas().SetScaleCache(true);
    state.counters["sprites"] = g.form.World->Count();
}

void BusiestLevelFrame(benchmark::State& state) {
    BusiestLevel(state, true);
}
BENCHMARK(BusiestLevelFrame)->Unit(benchmark::kMillisecond)->Iterations(600);

void BusiestLevelFrameUnculled(benchmark::State& state) {
    BusiestLevel(state, false);
}
BENCHMARK(BusiestLevelFrameUnculled)->Unit(benchmark::kMillisecond)->Iterations(600);

void BusiestLevelFrameStretched(benchmark::State& state) {
    BusiestLevel(state, true, false);
}
BENCHMARK(BusiestLevelFrameStretched)->Unit(benchmark::kMillisecond)->Iterations(600);

void EditorViewFrame(benchmark::State& state) {
    Game& g = Shared();
    if (!g.ok) {
        state.SkipWithError("no device or data");
        return;
    }
    g.form.StartEditor();
    g.form.Map->LoadFromFile((*g.form.Levels)[g.form.Levels->size() - 1]);
    for (auto _ : state) {
        g.form.TimerProcess();
        g.device.RenderFrame();
    }
}
BENCHMARK(EditorViewFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
