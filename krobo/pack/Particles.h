// Particle effects: a manager of at most 300 effects made from presets, each emitting textured
// particles; handles stay safe after an effect is gone.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pack/Canvas.h"
#include "pack/Images.h"
#include "pack/ParticlePreset.h"

namespace pack {

using TEffectId = int;  // 0: no effect

class TParticleManager {
  public:
    static constexpr int MaxEffects = 300;
    explicit TParticleManager(TCanvas* canvas) : canvas_(canvas) {}

    // 0 when the manager is full.
    TEffectId Create(const TParticlePreset& preset, TImage* image, float x, float y);
    void Start(TEffectId id);
    void Stop(TEffectId id);  // emits no more; freed once its particles are gone
    void MoveTo(TEffectId id, float x, float y);
    void Free(TEffectId id);
    void Clear();
    bool Exists(TEffectId id) const;
    void Update(float step);  // 30 is one step
    void Draw();
    void SetOffset(float x, float y) { offX_ = x, offY_ = y; }
    int Count() const { return int(effects_.size()); }
    size_t ParticleCount() const;

  private:
    struct Particle {
        float x, y, vx, vy, age, life, angle;
    };
    struct Effect {
        TEffectId id;
        TParticlePreset preset;
        TImage* image;
        float x, y;
        bool running = false, stopped = false;
        float emitAcc = 0, emitted = 0;
        std::vector<Particle> parts;
    };
    Effect* Find(TEffectId id);
    float Rand();
    TCanvas* canvas_;
    std::vector<std::unique_ptr<Effect>> effects_;
    TEffectId next_ = 1;
    uint32_t seed_ = 0x2545F491u;
    float offX_ = 0, offY_ = 0;
};

}  // namespace pack
