// One sprintal frame in play: Bo running with the camera following (the busiest the game
// gets: every tick copies the level view, the panel and Bo), alone and shown in a window
// through the surface path and through SDL's renderer.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "Unit1.h"
#include "host/window.h"
#include "video.h"

namespace {

std::string RunDir() {
    const char* d = std::getenv("SPRINTAL_RUN_DIR");
    return d && *d ? d : SPRINTAL_RUN_DIR;
}

// A game started from the menu, Bo on the ground and running right.
std::unique_ptr<sprintal::TForm1> StartedGame() {
    auto form = std::make_unique<sprintal::TForm1>();
    form->DataDir = RunDir();
    bool failed = false;
    form->OnError = [&failed](const std::string& e) {
        std::fprintf(stderr, "sprintal_bench: %s\n", e.c_str());
        failed = true;
    };
    form->FormCreate();
    forms::WORD k = forms::VK_RETURN;
    form->FormKeyDown(k, {});
    for (int i = 0; i < 3; ++i) form->Timer1Timer();
    if (failed || form->StartupFailed || !form->InGame) return nullptr;
    return form;
}

// Runs right for 500 ticks, then left for 500, so the camera always moves.
void Step(sprintal::TForm1& form, int64_t& n) {
    if (n % 500 == 0) {
        forms::WORD up = (n / 500) % 2 ? forms::VK_RIGHT : forms::VK_LEFT;
        forms::WORD down = (n / 500) % 2 ? forms::VK_LEFT : forms::VK_RIGHT;
        form.FormKeyUp(up, {});
        form.FormKeyDown(down, {});
    }
    ++n;
    form.Timer1Timer();
}

void BM_SprintalTick(benchmark::State& state) {
    auto form = StartedGame();
    if (!form) return state.SkipWithError("no game data");
    int64_t n = 0;
    for (auto _ : state) Step(*form, n);
}
BENCHMARK(BM_SprintalTick)->Unit(benchmark::kMicrosecond);

// range(0): 0 the window's surface (chosen on software GL), 1 SDL's renderer.
void BM_SprintalTickShown(benchmark::State& state) {
    auto form = StartedGame();
    if (!form) return state.SkipWithError("no game data");
    host::WindowDesc d;
    d.title = "sprintal_bench";
    d.logical_w = form->ClientWidth();
    d.logical_h = form->ClientHeight();
    d.backend = host::Backend::Framebuffer;
    d.vsync = false;  // the work of a frame, not the display's refresh
    host::set_present_path(state.range(0) ? host::PresentPath::Renderer
                                          : host::PresentPath::Surface);
    std::string error;
    auto w = host::Window::create(d, &error);
    host::set_present_path(host::PresentPath::Auto);
    if (!w) return state.SkipWithError(("no window: " + error).c_str());
    w->set_frame_capture(false);
    state.SetLabel(w->present_path());
    int64_t n = 0;
    for (auto _ : state) {
        Step(*form, n);
        const forms::TBitmap& s = form->Surface();
        w->present(s.Canvas.Bits(), s.Width(), s.Height(), s.Width());
        host::Event e;
        while (w->poll_event(e)) {
        }
    }
}
BENCHMARK(BM_SprintalTickShown)->ArgName("renderer")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The full-screen frame: the 640 x 480 picture stretched over a 1920 x 1080 client by the
// game's own canvas, as every frame in full screen does.
void BM_SprintalFullScreenStretch(benchmark::State& state) {
    forms::TBitmap frame, client;
    frame.SetSize(640, 480);
    client.SetSize(1920, 1080);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            frame.Canvas.Bits()[y * 640 + x] = uint32_t((x * 7 + y * 13) & 0xFFFFFF);
    for (auto _ : state) {
        client.Canvas.StretchDraw(forms::Rect(0, 0, 1920, 1080), frame);
        benchmark::DoNotOptimize(client.Canvas.Bits());
    }
}
BENCHMARK(BM_SprintalFullScreenStretch)->Unit(benchmark::kMicrosecond);

}  // namespace

// Video stays up for the whole run: starting it again per case can fail under a busy X server.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const bool video = host::start_video(false);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (video) host::stop_video();
    return 0;
}
