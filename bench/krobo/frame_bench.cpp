// Frames of krobo drawn headless by the real device: the busiest shipped level (the last,
// with the most sprites) while it plays, and the editor view of that level.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "pack/Device.h"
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

void BusiestLevelFrame(benchmark::State& state) {
    Game& g = Shared();
    if (!g.ok) {
        state.SkipWithError("no device or data");
        return;
    }
    g.form.NewGame();
    g.form.LoadLevel(int(g.form.Levels->size()) - 1);
    g.form.State = TGameState::playing;
    for (int i = 0; i < 120; ++i) g.form.TimerProcess();  // clouds faded in, effects running
    for (auto _ : state) {
        g.form.TimerProcess();
        g.device.RenderFrame();
    }
    state.counters["sprites"] = g.form.World->Count();
}
BENCHMARK(BusiestLevelFrame)->Unit(benchmark::kMillisecond);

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
