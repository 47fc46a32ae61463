// Sprite, tinted sprite, additive and background blits of the framework against pixman and memcpy;
// the sprite also at each kernel level.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "graphics/BltKernels.h"
#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"

namespace {

constexpr int kScreenW = 640, kScreenH = 480, kSprite = 128;

// 30 % transparent corners, a 10 % soft rim and a 60 % opaque body, in runs as a real sprite has.
std::vector<uint32_t> MakeSprite() {
    std::vector<uint32_t> px(size_t(kSprite) * kSprite);
    const double outer = std::sqrt(0.70 * kSprite * kSprite / M_PI);
    const double inner = std::sqrt(outer * outer - 0.10 * kSprite * kSprite / M_PI);
    for (int y = 0; y < kSprite; ++y)
        for (int x = 0; x < kSprite; ++x) {
            const double d = std::hypot(x + 0.5 - kSprite / 2.0, y + 0.5 - kSprite / 2.0);
            uint32_t a = 255;
            if (d >= outer)
                a = 0;
            else if (d > inner)
                a = uint32_t(1 + 253 * (outer - d) / (outer - inner));
            const uint32_t r = uint32_t(x * 2), g = uint32_t(y * 2), b = uint32_t((x + y) & 0xFF);
            px[size_t(y) * kSprite + size_t(x)] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    return px;
}

std::vector<uint32_t> Premultiplied(const std::vector<uint32_t>& px) {
    std::vector<uint32_t> out(px.size());
    for (size_t i = 0; i < px.size(); ++i) {
        const uint32_t a = px[i] >> 24;
        auto m = [&](int s) { return ((((px[i] >> s) & 0xFF) * a + 127) / 255) << s; };
        out[i] = (a << 24) | m(16) | m(8) | m(0);
    }
    return out;
}

std::vector<uint32_t> OpaqueScreenPixels() {
    std::vector<uint32_t> px(size_t(kScreenW) * kScreenH);
    for (size_t i = 0; i < px.size(); ++i) px[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
    return px;
}

struct VexaJob {
    Vexa::MemoryImage screen, sprite, background;
    VexaJob() {
        const std::vector<uint32_t> s = OpaqueScreenPixels();
        screen.SetPixels(s.data(), kScreenW, kScreenH);
        background.SetPixels(s.data(), kScreenW, kScreenH);
        const std::vector<uint32_t> sp = MakeSprite();
        sprite.SetPixels(sp.data(), kSprite, kSprite);
    }
};

struct PixmanJob {
    std::vector<uint32_t> screenPx = OpaqueScreenPixels();
    std::vector<uint32_t> spritePx = Premultiplied(MakeSprite());
    pixman_image_t* screen;
    pixman_image_t* sprite;
    PixmanJob() {
        screen = pixman_image_create_bits(PIXMAN_a8r8g8b8, kScreenW, kScreenH, screenPx.data(),
                                          kScreenW * 4);
        sprite = pixman_image_create_bits(PIXMAN_a8r8g8b8, kSprite, kSprite, spritePx.data(),
                                          kSprite * 4);
    }
    ~PixmanJob() {
        pixman_image_unref(screen);
        pixman_image_unref(sprite);
    }
};

// Positions spread over the screen so every row alignment occurs.
int PosX(int64_t i) {
    return int((i * 97) % (kScreenW - kSprite));
}
int PosY(int64_t i) {
    return int((i * 61) % (kScreenH - kSprite));
}

void BM_Sprite_Vexa(benchmark::State& state) {
    VexaJob job;
    Vexa::Graphics g(&job.screen);
    int64_t i = 0;
    for (auto _ : state) {
        g.DrawImage(&job.sprite, PosX(i), PosY(i));
        ++i;
    }
    benchmark::DoNotOptimize(job.screen.GetPixels());
    state.SetItemsProcessed(state.iterations() * kSprite * kSprite);
}

// The same sprite with the kernels held to one level: 0 scalar, 1 SSE2, 2 AVX2.
void BM_Sprite_VexaLevel(benchmark::State& state) {
    const auto level = Vexa::Kernels::Isa(state.range(0));
    if (level > Vexa::Kernels::BestIsa()) {
        state.SkipWithError("the processor lacks this level");
        return;
    }
    const Vexa::Kernels::Isa before = Vexa::Kernels::UseIsa(level);
    BM_Sprite_Vexa(state);
    Vexa::Kernels::UseIsa(before);
}

void BM_Sprite_Pixman(benchmark::State& state) {
    PixmanJob job;
    int64_t i = 0;
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_OVER, job.sprite, nullptr, job.screen, 0, 0, 0, 0,
                                 PosX(i), PosY(i), kSprite, kSprite);
        ++i;
    }
    benchmark::DoNotOptimize(job.screenPx.data());
    state.SetItemsProcessed(state.iterations() * kSprite * kSprite);
}

const Vexa::Color kTint(255, 200, 120, 255);

void BM_TintedSprite_Vexa(benchmark::State& state) {
    VexaJob job;
    Vexa::Graphics g(&job.screen);
    g.SetTintImages(true);
    g.SetColor(kTint);
    int64_t i = 0;
    for (auto _ : state) {
        g.DrawImage(&job.sprite, PosX(i), PosY(i));
        ++i;
    }
    benchmark::DoNotOptimize(job.screen.GetPixels());
    state.SetItemsProcessed(state.iterations() * kSprite * kSprite);
}

void BM_TintedSprite_Pixman(benchmark::State& state) {
    PixmanJob job;
    const pixman_color_t c = {uint16_t(kTint.r * 257), uint16_t(kTint.g * 257),
                              uint16_t(kTint.b * 257), uint16_t(kTint.a * 257)};
    pixman_image_t* mask = pixman_image_create_solid_fill(&c);
    pixman_image_set_component_alpha(mask, 1);
    int64_t i = 0;
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_OVER, job.sprite, mask, job.screen, 0, 0, 0, 0, PosX(i),
                                 PosY(i), kSprite, kSprite);
        ++i;
    }
    pixman_image_unref(mask);
    benchmark::DoNotOptimize(job.screenPx.data());
    state.SetItemsProcessed(state.iterations() * kSprite * kSprite);
}

void BM_Additive_Vexa(benchmark::State& state) {
    VexaJob job;
    Vexa::Graphics g(&job.screen);
    g.SetDrawMode(Vexa::DRAWMODE_ADDITIVE);
    int64_t i = 0;
    for (auto _ : state) {
        g.DrawImage(&job.sprite, PosX(i), PosY(i));
        ++i;
    }
    benchmark::DoNotOptimize(job.screen.GetPixels());
    state.SetItemsProcessed(state.iterations() * kSprite * kSprite);
}

void BM_Additive_Pixman(benchmark::State& state) {
    PixmanJob job;
    int64_t i = 0;
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_ADD, job.sprite, nullptr, job.screen, 0, 0, 0, 0,
                                 PosX(i), PosY(i), kSprite, kSprite);
        ++i;
    }
    benchmark::DoNotOptimize(job.screenPx.data());
    state.SetItemsProcessed(state.iterations() * kSprite * kSprite);
}

void BM_Background_Vexa(benchmark::State& state) {
    VexaJob job;
    Vexa::Graphics g(&job.screen);
    for (auto _ : state) g.DrawImage(&job.background, 0, 0);
    benchmark::DoNotOptimize(job.screen.GetPixels());
    state.SetBytesProcessed(state.iterations() * kScreenW * kScreenH * 4);
}

void BM_Background_Memcpy(benchmark::State& state) {
    std::vector<uint32_t> src = OpaqueScreenPixels(), dst(src.size());
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), src.size() * sizeof(uint32_t));
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(dst.data());
    state.SetBytesProcessed(state.iterations() * kScreenW * kScreenH * 4);
}

// Under a busy machine the fastest repetition is the fairest figure.
double MinOf(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}

}  // namespace

BENCHMARK(BM_Sprite_Vexa)->ComputeStatistics("min", MinOf);
BENCHMARK(BM_Sprite_Pixman)->ComputeStatistics("min", MinOf);
BENCHMARK(BM_Sprite_VexaLevel)->DenseRange(0, 2)->ComputeStatistics("min", MinOf);
BENCHMARK(BM_TintedSprite_Vexa)->ComputeStatistics("min", MinOf);
BENCHMARK(BM_TintedSprite_Pixman)->ComputeStatistics("min", MinOf);
BENCHMARK(BM_Additive_Vexa)->ComputeStatistics("min", MinOf);
BENCHMARK(BM_Additive_Pixman)->ComputeStatistics("min", MinOf);
BENCHMARK(BM_Background_Vexa)->ComputeStatistics("min", MinOf);
BENCHMARK(BM_Background_Memcpy)->ComputeStatistics("min", MinOf);

BENCHMARK_MAIN();
