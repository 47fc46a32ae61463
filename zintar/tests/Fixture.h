// Test helpers: an empty world, creatures placed on it and a renderer that records draws.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "Zintar.h"
#include "engine/EngineTest.h"
#include "uBullets.h"
#include "uCreatures.h"
#include "uImg.h"
#include "uLevel.h"
#include "uParticles.h"
#include "uRandom.h"

// Records every quad drawn (with the texture's size) instead of showing it.
class RecordingRenderer : public host::Renderer {
  public:
    struct Call {
        host::TextureId tex;
        host::Quad q;
    };
    std::vector<Call> calls;
    std::map<host::TextureId, std::pair<int, int>> sizes;
    host::TextureId create_texture(int w, int h, const uint32_t*) override {
        sizes[next_] = {w, h};
        return next_++;
    }
    void update_texture(host::TextureId, const uint32_t*) override {}
    void destroy_texture(host::TextureId) override {}
    bool texture_size(host::TextureId id, int& w, int& h) const override {
        auto it = sizes.find(id);
        if (it == sizes.end()) return false;
        w = it->second.first;
        h = it->second.second;
        return true;
    }
    void clear(uint32_t) override {}
    void draw(host::TextureId id, const host::Quad& q) override { calls.push_back({id, q}); }
    void fill_rect(float, float, float, float, uint32_t, host::Blend) override {}
    void line(float, float, float, float, uint32_t) override {}
    void set_clip(int, int, int, int) override {}
    void present() override {}

  private:
    host::TextureId next_ = 1;
};

// A texture record of a given size with opaque pixels (so it can be drawn).
inline PTexture FakeTexture(int w, int h, int fw = 0, int fh = 0) {
    static std::vector<std::unique_ptr<TTexture>> keep;
    auto t = std::make_unique<TTexture>();
    t->Width = w;
    t->Height = h;
    t->FrameWidth = fw;
    t->FrameHeight = fh;
    t->Pixels.assign(size_t(w) * size_t(h), 0xFFFFFFFFu);
    keep.push_back(std::move(t));
    return keep.back().get();
}

class World : public ::testing::Test {
  protected:
    void SetUp() override {
        WallMap.fill(0);
        GroundLayer.fill(0);
        OverLayer.fill(0);
        Creatures.clear();
        Bullets.clear();
        Particles.clear();
        Images.clear();
        SetRandSeed(12345);
        engine::Reset();
        engine::SetRenderer(nullptr);
        static TCamera2D cam;
        cam = TCamera2D{};
        Camera = &cam;
        Cam2D_Set(Camera);
        TickCount = 0;
        StepsPerTick = 35;
        MouseX = MouseY = 0;
    }
    void TearDown() override { engine::SetRenderer(nullptr); }

    static void Solid(int x0, int x1, int y0, int y1, uint8_t picture = 0) {
        for (int x = x0; x <= x1; ++x)
            for (int y = y0; y <= y1; ++y) {
                WallMap[MapIndex(x, y)] = 1;
                GroundLayer[MapIndex(x, y)] = picture;
            }
    }
    // A creature standing with its feet just above the floor row.
    static TCreature& Add(uint8_t kind, float x, int floor_row, int angle = 0) {
        TCreature c;
        c.Kind = kind;
        c.Alive = 1;
        c.Angle = angle;
        Creatures.push_back(c);
        SetupCreatures();
        TCreature& r = Creatures.back();
        r.X = x;
        r.Y = float(16 * floor_row - r.Bottom - 1);
        return r;
    }
    static void Steps(int n) {
        for (int i = 0; i < n; ++i) {
            StepCreatures();
            StepBullets();
            StepParticles();
        }
    }
    static int ActiveParticles(int picture = -1) {
        int n = 0;
        for (const auto& p : Particles)
            if (p.Active == 1 && (picture < 0 || p.Picture == picture)) ++n;
        return n;
    }
    static void LoadFakeImages() {
        Images.clear();
        for (int i = 0; i < IMG_COUNT; ++i) {
            const auto& e = ImageTable[i];
            Images.push_back(e.FrameW ? FakeTexture(e.FrameW * 20, e.FrameH, e.FrameW, e.FrameH)
                                      : FakeTexture(16, 16));
        }
    }
};
