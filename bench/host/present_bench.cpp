// Cost of showing one 800x600 frame through each 2D backend, as the games present every frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "host/renderer.h"
#include "host/window.h"

namespace {

constexpr int kW = 800, kH = 600;

std::unique_ptr<host::Window> open_window(host::Backend backend, int client_w, int client_h) {
    host::WindowDesc d;
    d.title = "host_bench";
    d.logical_w = kW;
    d.logical_h = kH;
    d.client_w = client_w;
    d.client_h = client_h;
    d.backend = backend;
    d.vsync = false;  // measure the work, not the display's refresh
    std::string error;
    auto w = host::Window::create(d, &error);
    if (!w) std::fprintf(stderr, "host_bench: %s\n", error.c_str());
    return w;
}

std::vector<uint32_t> picture() {
    std::vector<uint32_t> px(size_t(kW) * kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            px[size_t(y) * kW + x] = 0xFF000000u | uint32_t(x * 7 ^ y * 3) << 8 | uint32_t(y);
    return px;
}

void drain(host::Window& w) {
    host::Event e;
    while (w.poll_event(e)) {
    }
}

// state.range(0): client width (the height follows the 4:3 picture); 800 is 1:1, 1280 scales.
void BM_FramebufferPresent(benchmark::State& state) {
    const int cw = int(state.range(0)), ch = cw * 3 / 4;
    auto w = open_window(host::Backend::Framebuffer, cw, ch);
    if (!w) return state.SkipWithError("no window");
    const auto px = picture();
    for (auto _ : state) {
        w->present(px.data(), kW, kH, kW);
        drain(*w);
    }
}
BENCHMARK(BM_FramebufferPresent)->Arg(800)->Arg(1280)->Unit(benchmark::kMillisecond);

// One full-screen texture drawn and presented: the fixed cost of every Renderer frame.
void BM_RendererPresent(benchmark::State& state) {
    const int cw = int(state.range(0)), ch = cw * 3 / 4;
    auto w = open_window(host::Backend::Renderer, cw, ch);
    if (!w) return state.SkipWithError("no window");
    host::Renderer* r = w->renderer();
    const auto px = picture();
    const host::TextureId t = r->create_texture(kW, kH, px.data());
    host::Quad q;
    q.blend = host::Blend::None;
    for (auto _ : state) {
        r->draw(t, q);
        r->present();
        drain(*w);
    }
}
BENCHMARK(BM_RendererPresent)->Arg(800)->Arg(1280)->Unit(benchmark::kMillisecond);

// A tiled screen of 32x32 alpha sprites, as a side-view level is drawn, without the present.
void BM_RendererTiles(benchmark::State& state) {
    host::WindowDesc d;
    d.logical_w = kW;
    d.logical_h = kH;
    d.backend = host::Backend::Renderer;
    d.headless = true;
    auto w = host::Window::create(d);
    if (!w) return state.SkipWithError("no window");
    host::Renderer* r = w->renderer();
    std::vector<uint32_t> tile(32 * 32);
    for (size_t i = 0; i < tile.size(); ++i)
        tile[i] = (i % 5 ? 0xFF000000u : 0x80000000u) | uint32_t(i * 977);
    const host::TextureId t = r->create_texture(32, 32, tile.data());
    for (auto _ : state) {
        for (int y = 0; y < kH; y += 32)
            for (int x = 0; x < kW; x += 32) {
                host::Quad q;
                q.dst_x = float(x);
                q.dst_y = float(y);
                r->draw(t, q);
            }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RendererTiles)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
