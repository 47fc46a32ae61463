// Particle presets: any bytes give a preset within its limits, and an effect from it runs.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "pack/Particles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const pack::TParticlePreset p = pack::ParsePreset(data, size);
    if (p.MaxParticles > 512 || !std::isfinite(p.EmitRate)) __builtin_trap();
    pack::TParticleManager m(nullptr);
    const pack::TEffectId id = m.Create(p, nullptr, 0, 0);
    m.Start(id);
    for (int i = 0; i < 50; ++i) m.Update(30);
    m.Stop(id);
    m.Update(30);
    if (m.ParticleCount() > 512) __builtin_trap();
    return 0;
}
