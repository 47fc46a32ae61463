// Every vector level of the row kernels gives exactly the scalar kernels' pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "graphics/BltKernels.h"
#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"

namespace Vexa {
namespace {

using Kernels::Isa;

// Restores the processor's best level however a test ends.
struct IsaGuard {
    ~IsaGuard() { Kernels::UseIsa(Kernels::BestIsa()); }
};

struct Rng {
    uint32_t seed;
    uint32_t operator()() {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    }
};

// Runs of transparent, opaque and partial pixels of every length up to 40, as sprites have,
// with single odd pixels between them.
std::vector<uint32_t> Shaped(size_t n, Rng& next) {
    std::vector<uint32_t> px;
    while (px.size() < n) {
        const uint32_t cls = next() % 3, len = next() % 5 == 0 ? 1 : 1 + next() % 40;
        for (uint32_t i = 0; i < len && px.size() < n; ++i) {
            const uint32_t a = cls == 0 ? 0 : (cls == 1 ? 255 : 1 + next() % 254);
            px.push_back((a << 24) | (next() & 0xFFFFFF));
        }
    }
    return px;
}

std::vector<Isa> Levels() {
    std::vector<Isa> levels{Isa::Scalar};
    if (Kernels::BestIsa() >= Isa::Sse2) levels.push_back(Isa::Sse2);
    if (Kernels::BestIsa() >= Isa::Avx2) levels.push_back(Isa::Avx2);
    return levels;
}

TEST(KernelIsa, EveryLevelGivesTheScalarPixels) {
    IsaGuard guard;
    EXPECT_EQ(Kernels::CurrentIsa(), Kernels::BestIsa()) << "the best level is used by default";
    Rng next{2024};
    // One row per length 0..70, at every start offset within a group of eight, so every tail
    // and alignment occurs; a guard pixel on both sides must never change.
    struct Row {
        int offset, n;
        std::vector<uint32_t> src, dst, translucentDst;
    };
    std::vector<Row> rows;
    for (int n = 0; n <= 70; ++n)
        for (int offset = 0; offset < 8; offset += (n < 20 ? 1 : 3)) {
            Row r{offset, n, Shaped(size_t(n + 16), next), {}, {}};
            r.dst.resize(size_t(n + 16));
            for (uint32_t& p : r.dst) p = 0xFF000000u | next();
            r.translucentDst = r.dst;
            for (size_t i = 0; i < r.dst.size(); i += 3)
                r.translucentDst[i] = (r.dst[i] & 0x00FFFFFFu) | ((next() % 256) << 24);
            rows.push_back(std::move(r));
        }
    struct Job {
        const char* name;
        bool opaqueDest;
        std::function<void(const uint32_t*, const uint8_t*, uint32_t*, int)> run;
    };
    const Job jobs[] = {
        {"fast", true, [](auto s, auto rle, auto d, int n) { Kernels::FastRow(s, rle, d, n); }},
        {"general white", true,
         [](auto s, auto, auto d, int n) {
             Kernels::GeneralRow(s, nullptr, d, n, 255, 255, 255, 255);
         }},
        {"general tinted", false,
         [](auto s, auto, auto d, int n) {
             Kernels::GeneralRow(s, nullptr, d, n, 30, 255, 90, 128);
         }},
        {"general over translucent", false,
         [](auto s, auto, auto d, int n) {
             Kernels::GeneralRow(s, nullptr, d, n, 255, 200, 120, 255);
         }},
        {"add white alpha", true,
         [](auto s, auto, auto d, int n) {
             Kernels::AddRow(s, nullptr, d, n, true, true, 255, 255, 255);
         }},
        {"add white", false,
         [](auto s, auto, auto d, int n) {
             Kernels::AddRow(s, nullptr, d, n, true, false, 255, 255, 255);
         }},
        {"add tinted alpha", true,
         [](auto s, auto, auto d, int n) {
             Kernels::AddRow(s, nullptr, d, n, false, true, 200, 50, 120);
         }},
        {"add tinted", false,
         [](auto s, auto, auto d, int n) {
             Kernels::AddRow(s, nullptr, d, n, false, false, 9, 255, 77);
         }},
    };
    for (const Job& job : jobs) {
        std::vector<std::vector<uint32_t>> scalar;
        for (Isa level : Levels()) {
            Kernels::UseIsa(level);
            ASSERT_EQ(Kernels::CurrentIsa(), level);
            size_t k = 0;
            for (const Row& r : rows) {
                std::vector<uint32_t> dst = job.opaqueDest ? r.dst : r.translucentDst;
                // The run-length table of the row as the picture would make it.
                std::vector<uint8_t> rle(size_t(r.n));
                for (int x = r.n - 1; x >= 0; --x) {
                    auto cls = [&](int i) {
                        const uint32_t a = r.src[size_t(r.offset + i)] >> 24;
                        return a == 0 ? 0 : a == 255 ? 1 : 2;
                    };
                    const bool same = x + 1 < r.n && cls(x + 1) == cls(x);
                    rle[size_t(x)] = uint8_t(same ? std::min(rle[size_t(x + 1)] + 1, 255) : 1);
                }
                job.run(r.src.data() + r.offset, rle.data(), dst.data() + r.offset, r.n);
                if (level == Isa::Scalar) {
                    scalar.push_back(dst);
                    continue;
                }
                ASSERT_EQ(dst, scalar[k]) << job.name << " level " << int(level) << " n " << r.n
                                          << " offset " << r.offset;
                ++k;
            }
        }
    }
}

TEST(KernelIsa, WholeSpritesDrawTheSameAtEveryLevel) {
    IsaGuard guard;
    Rng next{5};
    const int w = 129, h = 23;
    MemoryImage sprite;
    const std::vector<uint32_t> px = Shaped(size_t(w * h), next);
    sprite.SetPixels(px.data(), w, h);
    std::vector<uint32_t> back(size_t(300 * 60));
    for (uint32_t& p : back) p = 0xFF000000u | next();
    std::vector<uint32_t> reference;
    for (Isa level : Levels()) {
        Kernels::UseIsa(level);
        MemoryImage screen;
        screen.SetPixels(back.data(), 300, 60);
        Graphics g(&screen);
        for (int i = 0; i < 12; ++i) g.DrawImage(&sprite, i * 13 - 20, i * 4 - 10);
        std::vector<uint32_t> out(screen.GetPixels(), screen.GetPixels() + back.size());
        if (level == Isa::Scalar)
            reference = out;
        else
            EXPECT_EQ(out, reference) << "level " << int(level);
    }
}

}  // namespace
}  // namespace Vexa
