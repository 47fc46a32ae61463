// Particle presets: reading (values clamped to what the effects can take) and writing.
#include "pack/ParticlePreset.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace pack {
namespace {

float F32(const uint8_t* p) {
    uint32_t u = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    float f;
    std::memcpy(&f, &u, 4);
    return std::isfinite(f) ? f : 0.0f;
}
uint32_t U32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
void PutU32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}
void PutF32(uint8_t* p, float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    PutU32(p, u);
}

}  // namespace

TParticlePreset ParsePreset(const uint8_t* data, size_t size) {
    uint8_t b[kPresetSize] = {};
    if (data) std::memcpy(b, data, std::min(size, kPresetSize));
    TParticlePreset p;
    p.EmitRate = std::clamp(F32(b + 0), 0.0f, 64.0f);
    p.LifeMin = std::clamp(F32(b + 4), 0.0f, 10000.0f);
    p.LifeMax = std::clamp(F32(b + 8), p.LifeMin, 10000.0f);
    p.SpeedMin = std::clamp(F32(b + 12), -1000.0f, 1000.0f);
    p.SpeedMax = std::clamp(F32(b + 16), -1000.0f, 1000.0f);
    p.Direction = F32(b + 20);
    p.Spread = F32(b + 24);
    p.GravityX = std::clamp(F32(b + 28), -100.0f, 100.0f);
    p.GravityY = std::clamp(F32(b + 32), -100.0f, 100.0f);
    p.SizeStart = std::clamp(F32(b + 36), 0.0f, 64.0f);
    p.SizeEnd = std::clamp(F32(b + 40), 0.0f, 64.0f);
    p.ColorStart = U32(b + 44);
    p.ColorEnd = U32(b + 48);
    p.Blend = U32(b + 52) == 0 ? 0 : 1;
    p.Pattern = std::min<uint32_t>(U32(b + 56), 4096);
    p.MaxParticles = std::min<uint32_t>(U32(b + 60), 512);
    p.EmitRadius = std::clamp(F32(b + 64), 0.0f, 1000.0f);
    p.Duration = std::clamp(F32(b + 68), 0.0f, 1e6f);
    p.Drag = std::clamp(F32(b + 72), 0.0f, 1.0f);
    p.Spin = std::clamp(F32(b + 76), -10.0f, 10.0f);
    const char* name = reinterpret_cast<const char*>(b + 80);
    p.Name.assign(name, strnlen(name, 44));
    return p;
}

TPresetBytes EncodePreset(const TParticlePreset& p) {
    TPresetBytes b{};
    PutF32(&b[0], p.EmitRate);
    PutF32(&b[4], p.LifeMin);
    PutF32(&b[8], p.LifeMax);
    PutF32(&b[12], p.SpeedMin);
    PutF32(&b[16], p.SpeedMax);
    PutF32(&b[20], p.Direction);
    PutF32(&b[24], p.Spread);
    PutF32(&b[28], p.GravityX);
    PutF32(&b[32], p.GravityY);
    PutF32(&b[36], p.SizeStart);
    PutF32(&b[40], p.SizeEnd);
    PutU32(&b[44], p.ColorStart);
    PutU32(&b[48], p.ColorEnd);
    PutU32(&b[52], p.Blend);
    PutU32(&b[56], p.Pattern);
    PutU32(&b[60], p.MaxParticles);
    PutF32(&b[64], p.EmitRadius);
    PutF32(&b[68], p.Duration);
    PutF32(&b[72], p.Drag);
    PutF32(&b[76], p.Spin);
    std::memcpy(&b[80], p.Name.data(), std::min<size_t>(p.Name.size(), 43));
    return b;
}

}  // namespace pack
