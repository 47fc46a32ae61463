// Particle presets: the 124-byte records of the game's archive (layout in krobo/NOTES.md),
// read and written without the drawing, so the data generator needs no more than this.
#pragma once
#include <array>
#include <cstdint>
#include <string>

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

}  // namespace pack
