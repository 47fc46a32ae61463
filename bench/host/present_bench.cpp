// Cost of showing one 800x600 frame through each 2D backend and present path, as the games
// present every frame. Run it under xvfb-run with SDL_VIDEODRIVER=x11 to see a real X server.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "host/renderer.h"
#include "host/window.h"
#include "scaler.h"
#include "video.h"

namespace {

constexpr int kW = 800, kH = 600;

// Arg 1 of the present cases: 0 the window surface, 1 SDL's renderer (the GPU path).
host::PresentPath path_of(int64_t arg) {
    return arg ? host::PresentPath::Renderer : host::PresentPath::Surface;
}

std::unique_ptr<host::Window> open_window(host::Backend backend, int client_w, int client_h,
                                          host::PresentPath path = host::PresentPath::Auto) {
    host::WindowDesc d;
    d.title = "host_bench";
    d.logical_w = kW;
    d.logical_h = kH;
    d.client_w = client_w;
    d.client_h = client_h;
    d.backend = backend;
    d.vsync = false;  // measure the work, not the display's refresh
    host::set_present_path(path);
    std::string error;
    auto w = host::Window::create(d, &error);
    host::set_present_path(host::PresentPath::Auto);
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

void label(benchmark::State& state, const host::Window& w) {
    state.SetLabel(w.present_path());
}

// range(0): client width (the height follows the 4:3 picture); 800 is 1:1, 1280 scales.
void BM_FramebufferPresent(benchmark::State& state) {
    const int cw = int(state.range(0)), ch = cw * 3 / 4;
    auto w = open_window(host::Backend::Framebuffer, cw, ch, path_of(state.range(1)));
    if (!w) return state.SkipWithError("no window");
    label(state, *w);
    const auto px = picture();
    for (auto _ : state) {
        w->present(px.data(), kW, kH, kW);
        drain(*w);
    }
}
BENCHMARK(BM_FramebufferPresent)->ArgsProduct({{800, 1280}, {0, 1}})->Unit(benchmark::kMillisecond);

// One full-screen texture drawn and presented: the fixed cost of every Renderer frame.
void BM_RendererPresent(benchmark::State& state) {
    const int cw = int(state.range(0)), ch = cw * 3 / 4;
    auto w = open_window(host::Backend::Renderer, cw, ch, path_of(state.range(1)));
    if (!w) return state.SkipWithError("no window");
    label(state, *w);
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
BENCHMARK(BM_RendererPresent)->ArgsProduct({{800, 1280}, {0, 1}})->Unit(benchmark::kMillisecond);

// The copy a screenshot frame costs on top of the present.
void BM_RendererPresentCaptured(benchmark::State& state) {
    auto w = open_window(host::Backend::Renderer, kW, kH);
    if (!w) return state.SkipWithError("no window");
    label(state, *w);
    w->set_frame_capture(state.range(0) != 0);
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
BENCHMARK(BM_RendererPresentCaptured)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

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

// The full-screen stretch alone, SDL's (old) against host's kernels, for a frame of
// range(0) x 3/4 letterboxed on a range(1)-wide screen (1920: 1920 x 1080, 1280: 1280 x 1024).
// range(2): 0 SDL_SoftStretchLinear, 1 scalar, 2 SSE2, 3 AVX2.
void BM_Stretch(benchmark::State& state) {
    const int sw = int(state.range(0)), sh = sw * 3 / 4;
    const int ow = int(state.range(1)), oh = ow == 1920 ? 1080 : 1024;
    const host::Letterbox b = host::letterbox(sw, sh, ow, oh);
    std::vector<uint32_t> src(size_t(sw) * sh);
    for (int y = 0; y < sh; ++y)
        for (int x = 0; x < sw; ++x)
            src[size_t(y) * sw + x] = 0xFF000000u | uint32_t(x * 7 ^ y * 3) << 8 | uint32_t(y);
    std::vector<uint32_t> screen(size_t(ow) * oh);
    uint32_t* dst = screen.data() + size_t(b.y) * ow + b.x;
    const int64_t kind = state.range(2);
    static constexpr const char* names[] = {"SDL", "scalar", "SSE2", "AVX2"};
    static constexpr host::StretchKernel kernels[] = {
        host::StretchKernel::Auto, host::StretchKernel::Scalar, host::StretchKernel::Sse2,
        host::StretchKernel::Avx2};
    if (kind > 0 && !host::stretch_kernel_available(kernels[kind]))
        return state.SkipWithError("kernel not available here");
    state.SetLabel(std::string(names[kind]) + " " + std::to_string(b.w) + "x" +
                   std::to_string(b.h));
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(src.data(), sw, sh, 32, sw * 4, SDL_PIXELFORMAT_RGB888);
    SDL_Surface* d = SDL_CreateRGBSurfaceWithFormatFrom(screen.data(), ow, oh, 32, ow * 4,
                                                        SDL_PIXELFORMAT_RGB888);
    SDL_Rect r{b.x, b.y, b.w, b.h};
    for (auto _ : state) {
        if (kind == 0)
            SDL_SoftStretchLinear(s, nullptr, d, &r);
        else
            host::stretch_linear(src.data(), sw, sh, sw, dst, b.w, b.h, ow, kernels[kind]);
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(s);
    SDL_FreeSurface(d);
}
BENCHMARK(BM_Stretch)
    ->ArgsProduct({{640, 800}, {1920, 1280}, {0, 1, 2, 3}})
    ->Unit(benchmark::kMicrosecond);

// A frame that changed in range(0) per cent of its 8 x 8 tiles, scattered (a game's play
// frame), stretched again where they reach: 640 x 480 on 1440 x 1080, the best kernel. The
// comparison with the frame before is counted in.
void BM_StretchChanges(benchmark::State& state) {
    const int sw = 640, sh = 480, dw = 1440, dh = 1080;
    const int percent = int(state.range(0));
    std::vector<uint32_t> frames[2];
    for (auto& f : frames) {
        f.resize(size_t(sw) * sh);
        for (int y = 0; y < sh; ++y)
            for (int x = 0; x < sw; ++x) f[size_t(y) * sw + x] = uint32_t(x * 7 ^ y * 3) << 8;
    }
    uint32_t seed = 7;
    for (int ty = 0; ty < sh / 8; ++ty)
        for (int tx = 0; tx < sw / 8; ++tx) {
            seed = seed * 1103515245u + 12345u;
            if (int((seed >> 16) % 100) < percent)
                frames[1][size_t(ty * 8 + 3) * sw + tx * 8 + 3] ^= 1;
        }
    std::vector<uint32_t> screen(size_t(1920) * dh), last;
    uint32_t* dst = screen.data() + 240;
    host::FrameChanges changes;
    std::vector<host::PixelArea> written;
    host::find_changes(frames[0].data(), sw, sh, sw, last, changes);
    host::stretch_changes(frames[0].data(), sw, sh, sw, dst, dw, dh, 1920, changes, written);
    int i = 1;
    for (auto _ : state) {
        host::find_changes(frames[i].data(), sw, sh, sw, last, changes);
        host::stretch_changes(frames[i].data(), sw, sh, sw, dst, dw, dh, 1920, changes, written);
        benchmark::ClobberMemory();
        i ^= 1;
    }
}
BENCHMARK(BM_StretchChanges)
    ->Arg(0)
    ->Arg(10)
    ->Arg(30)
    ->Arg(50)
    ->Arg(100)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Video starts once for the whole run: starting and stopping the X connection for every
    // case (and every repetition) sometimes failed with "x11 not available".
    std::string error;
    const bool video = host::video_acquire(false, &error);
    if (!video) std::fprintf(stderr, "host_bench: %s\n", error.c_str());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (video) host::video_release();
    return 0;
}
