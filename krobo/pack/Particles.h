// Particle effects: 124-byte presets (layout in krobo/NOTES.md) and a manager of at most 300
// effects, each emitting textured particles; handles stay safe after an effect is gone.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pack/Canvas.h"
#include "pack/Images.h"

namespace pack {

constexpr size_t kPresetSize = 124;
using TPresetBytes = std::array<uint8_t, kPresetSize>;

struct TParticlePreset {
    float EmitRate = 0;              // particles per step
    float LifeMin = 0, LifeMax = 0;  // steps
    float SpeedMin = 0, SpeedMax = 0;
    float Direction = 0, Spread = 0;  // radians, 0 = right, pi/2 = up; spread is the whole cone
    float GravityX = 0, GravityY = 0;
    float SizeStart = 1, SizeEnd = 1;
    uint32_t ColorStart = 0xFFFFFFFF, ColorEnd = 0x00FFFFFF;  // 0xAABBGGRR
    uint32_t Blend = 1;                                       // 0 normal, 1 additive
    uint32_t Pattern = 0;
    uint32_t MaxParticles = 64;  // per effect, at most 512
    float EmitRadius = 0;
    float Duration = 0;  // steps of emitting after start, 0 = until stopped
    float Drag = 0;      // share of speed lost per step
    float Spin = 0;      // radians per step
    std::string Name;
};

// Reads a preset from its bytes (missing bytes count as zero); values out of range are clamped.
TParticlePreset ParsePreset(const uint8_t* data, size_t size);
TPresetBytes EncodePreset(const TParticlePreset& p);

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
