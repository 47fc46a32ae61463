// The effect manager: emission, motion, colour and size over life.
#include "pack/Particles.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "pack/Color.h"

namespace pack {
namespace {

uint32_t MixColor(uint32_t a, uint32_t b, float k) {
    uint32_t out = 0;
    for (int s = 0; s < 32; s += 8) {
        float x = float((a >> s) & 0xFF), y = float((b >> s) & 0xFF);
        out |= uint32_t(std::clamp(std::lround(x + (y - x) * k), 0L, 255L)) << s;
    }
    return out;
}

}  // namespace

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
