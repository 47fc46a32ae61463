// Particle presets and the effect manager: emission, motion, colour and size over life.
#include "pack/Particles.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "pack/Color.h"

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

uint32_t MixColor(uint32_t a, uint32_t b, float k) {
    uint32_t out = 0;
    for (int s = 0; s < 32; s += 8) {
        float x = float((a >> s) & 0xFF), y = float((b >> s) & 0xFF);
        out |= uint32_t(std::clamp(std::lround(x + (y - x) * k), 0L, 255L)) << s;
    }
    return out;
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

TParticleManager::Effect* TParticleManager::Find(TEffectId id) {
    for (auto& e : effects_)
        if (e->id == id) return e.get();
    return nullptr;
}

bool TParticleManager::Exists(TEffectId id) const {
    for (auto& e : effects_)
        if (e->id == id) return true;
    return false;
}

float TParticleManager::Rand() {
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    return float(seed_ >> 8) / float(1u << 24);
}

TEffectId TParticleManager::Create(const TParticlePreset& preset, TImage* image, float x, float y) {
    if (int(effects_.size()) >= MaxEffects) return 0;
    auto e = std::make_unique<Effect>();
    e->id = next_++;
    if (next_ <= 0) next_ = 1;
    e->preset = preset;
    e->image = image;
    e->x = x;
    e->y = y;
    const TEffectId id = e->id;
    effects_.push_back(std::move(e));
    return id;
}

void TParticleManager::Start(TEffectId id) {
    if (Effect* e = Find(id)) {
        e->running = true;
        e->stopped = false;
        e->emitted = 0;
    }
}

void TParticleManager::Stop(TEffectId id) {
    if (Effect* e = Find(id)) {
        e->running = false;
        e->stopped = true;
    }
}

void TParticleManager::MoveTo(TEffectId id, float x, float y) {
    if (Effect* e = Find(id)) e->x = x, e->y = y;
}

void TParticleManager::Free(TEffectId id) {
    effects_.erase(std::remove_if(effects_.begin(), effects_.end(),
                                  [id](const std::unique_ptr<Effect>& e) { return e->id == id; }),
                   effects_.end());
}

void TParticleManager::Clear() {
    effects_.clear();
}

size_t TParticleManager::ParticleCount() const {
    size_t n = 0;
    for (auto& e : effects_) n += e->parts.size();
    return n;
}

void TParticleManager::Update(float step) {
    const float k = step / 30.0f;
    for (auto& ep : effects_) {
        Effect& e = *ep;
        const TParticlePreset& p = e.preset;
        for (Particle& q : e.parts) {
            q.vx += p.GravityX * k;
            q.vy += p.GravityY * k;
            q.vx *= 1.0f - p.Drag * k;
            q.vy *= 1.0f - p.Drag * k;
            q.x += q.vx * k;
            q.y += q.vy * k;
            q.angle += p.Spin * k;
            q.age += k;
        }
        e.parts.erase(std::remove_if(e.parts.begin(), e.parts.end(),
                                     [](const Particle& q) { return q.age >= q.life; }),
                      e.parts.end());
        if (!e.running) continue;
        if (p.Duration > 0 && e.emitted >= p.Duration) continue;
        e.emitted += k;
        e.emitAcc += p.EmitRate * k;
        while (e.emitAcc >= 1.0f) {
            e.emitAcc -= 1.0f;
            if (e.parts.size() >= p.MaxParticles) continue;
            const float a = p.Direction + (Rand() - 0.5f) * p.Spread;
            const float sp = p.SpeedMin + (p.SpeedMax - p.SpeedMin) * Rand();
            const float r = p.EmitRadius * Rand(), ra = Rand() * 6.2831853f;
            Particle q{e.x + std::cos(ra) * r,
                       e.y + std::sin(ra) * r,
                       std::cos(a) * sp,
                       -std::sin(a) * sp,
                       0.0f,
                       p.LifeMin + (p.LifeMax - p.LifeMin) * Rand(),
                       Rand() * 6.2831853f};
            if (q.life > 0) e.parts.push_back(q);
        }
    }
    effects_.erase(std::remove_if(effects_.begin(), effects_.end(),
                                  [](const std::unique_ptr<Effect>& e) {
                                      const bool done = e->preset.Duration > 0 &&
                                                        e->emitted >= e->preset.Duration;
                                      return (e->stopped || done) && e->parts.empty();
                                  }),
                   effects_.end());
}

void TParticleManager::Draw() {
    if (!canvas_) return;
    for (auto& e : effects_) {
        if (!e->image) continue;
        const TParticlePreset& p = e->preset;
        const TBlendMode blend = p.Blend ? TBlendMode::Add : TBlendMode::Normal;
        for (const Particle& q : e->parts) {
            const float t = q.life > 0 ? q.age / q.life : 1.0f;
            const float size = p.SizeStart + (p.SizeEnd - p.SizeStart) * t;
            canvas_->DrawRotated(e->image, int(p.Pattern), q.x + offX_, q.y + offY_, q.angle, size,
                                 MixColor(p.ColorStart, p.ColorEnd, t), blend);
        }
    }
}

}  // namespace pack
