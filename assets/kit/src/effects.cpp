// Ready-made sound effects built from the synthesiser: shots, hits, blasts, pick-ups, voices.
#include <algorithm>
#include <cmath>

#include "kit/rng.h"
#include "kit/synth.h"
#include "svf.h"

namespace kit {

namespace {

struct Ctx {
    const EffectOptions& o;
    Rng rng;
    float p;  // pitch factor with a little per-seed variation
    float l;  // length factor
    int rate() const { return o.rate; }
};

Tone tone(Wave w, float f0, float f1, float dur, float a, float d, float s, float r) {
    Tone t;
    t.wave = w;
    t.freq = f0;
    t.freq_end = f1;
    t.duration = dur;
    t.env = {a, d, s, r};
    return t;
}

Sound noise(Ctx& c, float dur, float lp0, float lp1, float a, float d, float s, float r,
            float hold_hz = 0) {
    Tone t = tone(Wave::Noise, hold_hz > 0 ? hold_hz * c.p : float(c.rate()), 0, dur * c.l, a, d, s,
                  r * c.l);
    t.lowpass = lp0;
    t.lowpass_end = lp1;
    t.seed = c.rng.next();
    return render(t, c.rate());
}

// Formant voice: a buzzy glottal source through three moving resonances.
struct Vowel {
    float f1, f2, f3;
};
Sound voice(Ctx& c, float dur, float pitch0, float pitch1, Vowel from, Vowel to, float breath) {
    const int rate = c.rate();
    Tone src =
        tone(Wave::Saw, pitch0 * c.p, pitch1 * c.p, dur * c.l, 0.02f, 0.05f, 0.85f, 0.12f * c.l);
    src.vibrato_hz = 5.5f;
    src.vibrato_depth = 0.25f;
    Sound g = render(src, rate);
    if (breath > 0) {
        Sound n = noise(c, dur, 3000, 3000, 0.01f, 0.05f, 0.6f, 0.12f);
        mix_into(g, n, 0, breath);
    }
    Sound out(rate, 1, g.frames());
    detail::Svf f1, f2, f3;
    const float total = float(g.frames()) / rate;
    for (size_t i = 0; i < g.frames(); ++i) {
        if ((i & 31) == 0) {
            const float u = std::min(1.0f, (float(i) / rate) / std::max(total * 0.7f, 1e-3f));
            const float e = u * u * (3 - 2 * u);
            f1.set(from.f1 + (to.f1 - from.f1) * e, float(rate), 6);
            f2.set(from.f2 + (to.f2 - from.f2) * e, float(rate), 8);
            f3.set(from.f3 + (to.f3 - from.f3) * e, float(rate), 10);
        }
        const float v = g.samples[i];
        out.samples[i] = f1.bandpass(v) * 1.0f + f2.bandpass(v) * 0.55f + f3.bandpass(v) * 0.25f;
    }
    return out;
}

Sound seq(Ctx& c, Wave w, const std::vector<float>& notes, float step, float duty = 0.5f) {
    Sound out(c.rate(), 1, 0);
    for (size_t i = 0; i < notes.size(); ++i) {
        Tone t = tone(w, notes[i] * c.p, 0, step * c.l, 0.002f, 0.04f, 0.6f, 0.05f);
        t.duty = duty;
        t.volume = 0.7f;
        mix_into(out, render(t, c.rate()), double(i) * step * c.l);
    }
    return out;
}

Sound make(Effect e, Ctx& c) {
    const int rate = c.rate();
    switch (e) {
        case Effect::Shot: {
            Sound s = noise(c, 0.03f, 9000, 1500, 0.001f, 0.05f, 0.3f, 0.1f);
            Tone t =
                tone(Wave::Square, 900 * c.p, 110 * c.p, 0.1f * c.l, 0.001f, 0.03f, 0.5f, 0.06f);
            t.lowpass = 5000;
            mix_into(s, render(t, rate), 0, 0.6f);
            return s;
        }
        case Effect::Laser: {
            Tone t =
                tone(Wave::Pulse, 1600 * c.p, 180 * c.p, 0.22f * c.l, 0.001f, 0.05f, 0.7f, 0.06f);
            t.duty = 0.2f;
            t.duty_end = 0.5f;
            t.vibrato_hz = 30;
            t.vibrato_depth = 0.6f;
            return render(t, rate);
        }
        case Effect::Blade: {
            // A swish: noise through a band that sweeps up, with a faint metallic ring.
            Sound n = noise(c, 0.16f, 0, 0, 0.04f, 0.08f, 0.4f, 0.08f);
            Sound out(rate, 1, n.frames());
            detail::Svf f;
            for (size_t i = 0; i < n.frames(); ++i) {
                if ((i & 15) == 0) {
                    const float u = float(i) / float(n.frames());
                    f.set((700 + 4200 * u) * c.p, float(rate), 2.5f);
                }
                out.samples[i] = f.bandpass(n.samples[i]);
            }
            Tone ring = tone(Wave::Sine, 2900 * c.p, 2700 * c.p, 0.02f, 0.001f, 0.15f, 0.0f, 0.1f);
            ring.volume = 0.15f;
            mix_into(out, render(ring, rate), 0.09 * c.l);
            return out;
        }
        case Effect::Hit: {
            Tone thump =
                tone(Wave::Sine, 170 * c.p, 45 * c.p, 0.1f * c.l, 0.001f, 0.08f, 0.3f, 0.06f);
            Sound s = render(thump, rate);
            mix_into(s, noise(c, 0.02f, 4000, 800, 0.001f, 0.03f, 0.2f, 0.04f), 0, 0.7f);
            soft_clip(s, 1.8f);
            return s;
        }
        case Effect::Explosion:
        case Effect::BigExplosion: {
            const bool big = e == Effect::BigExplosion;
            const float len = big ? 1.4f : 0.7f;
            Sound s = noise(c, len * 0.3f, 4000, 180, 0.002f, len * 0.3f, 0.5f, len * 0.7f, 9000);
            Tone sub = tone(Wave::Sine, 90 * c.p, 28 * c.p, len * c.l, 0.005f, 0.2f, 0.5f,
                            len * 0.5f * c.l);
            mix_into(s, render(sub, rate), 0, 0.8f);
            mix_into(s, noise(c, 0.04f, 7000, 2000, 0.001f, 0.04f, 0.3f, 0.05f), 0, 0.5f);
            if (big) echo(s, 0.11, 0.35f, 3);
            soft_clip(s, 2.2f);
            return s;
        }
        case Effect::Pickup: {
            return seq(c, Wave::Square, {1318.5f, 1975.5f}, 0.06f);
        }
        case Effect::PowerUp:
            return seq(c, Wave::Pulse, {523.3f, 659.3f, 784.0f, 1046.5f, 1318.5f, 1568.0f, 2093.0f},
                       0.045f, 0.25f);
        case Effect::PowerDown:
            return seq(c, Wave::Pulse, {1046.5f, 880.0f, 698.5f, 587.3f, 440.0f, 349.2f, 261.6f},
                       0.06f, 0.3f);
        case Effect::Jump: {
            Tone t =
                tone(Wave::Pulse, 190 * c.p, 640 * c.p, 0.16f * c.l, 0.002f, 0.05f, 0.7f, 0.05f);
            t.duty = 0.25f;
            return render(t, rate);
        }
        case Effect::Land:
            return noise(c, 0.04f, 600, 150, 0.001f, 0.04f, 0.3f, 0.05f);
        case Effect::Splash: {
            Sound s = noise(c, 0.25f, 7000, 900, 0.005f, 0.1f, 0.5f, 0.3f);
            for (int i = 0; i < 6; ++i) {
                const float f0 = float(c.rng.real(350, 700)) * c.p;
                Tone b = tone(Wave::Sine, f0, f0 * 2.5f, 0.035f, 0.002f, 0.02f, 0.6f, 0.02f);
                b.volume = 0.35f;
                mix_into(s, render(b, rate), c.rng.real(0.05, 0.4) * c.l);
            }
            return s;
        }
        case Effect::Ow:
            return voice(c, 0.3f, 290, 200, {780, 1150, 2500}, {380, 760, 2300}, 0.08f);
        case Effect::Die:
            return voice(c, 0.7f, 230, 95, {720, 1250, 2550}, {450, 880, 2400}, 0.15f);
        case Effect::Bite: {
            Sound s = noise(c, 0.012f, 8000, 3000, 0.0005f, 0.01f, 0.2f, 0.02f);
            mix_into(s, noise(c, 0.012f, 6000, 2000, 0.0005f, 0.01f, 0.2f, 0.02f), 0.07 * c.l);
            Tone snap = tone(Wave::Square, 320 * c.p, 90 * c.p, 0.03f, 0.001f, 0.02f, 0.4f, 0.03f);
            snap.lowpass = 2500;
            mix_into(s, render(snap, rate), 0.065 * c.l, 0.6f);
            return s;
        }
        case Effect::Rocket: {
            Sound n = noise(c, 0.6f, 0, 0, 0.05f, 0.1f, 0.8f, 0.3f);
            Sound out(rate, 1, n.frames());
            detail::Svf f;
            for (size_t i = 0; i < n.frames(); ++i) {
                if ((i & 15) == 0)
                    f.set((250 + 1400 * float(i) / float(n.frames())) * c.p, float(rate), 1.5f);
                out.samples[i] = f.bandpass(n.samples[i]);
            }
            return out;
        }
        case Effect::Step:
            return noise(c, 0.012f, 1800, 500, 0.001f, 0.015f, 0.2f, 0.02f);
        case Effect::Click: {
            Tone t = tone(Wave::Sine, 2200 * c.p, 1800 * c.p, 0.008f, 0.0005f, 0.006f, 0.3f, 0.01f);
            return render(t, rate);
        }
        case Effect::Alarm: {
            Sound s(rate, 1, 0);
            for (int i = 0; i < 6; ++i) {
                Tone t = tone(Wave::Square, (i % 2 ? 660.0f : 880.0f) * c.p, 0, 0.1f * c.l, 0.002f,
                              0.02f, 0.8f, 0.02f);
                t.lowpass = 4000;
                mix_into(s, render(t, rate), i * 0.12 * c.l);
            }
            return s;
        }
    }
    return Sound(rate, 1, 0);
}

struct Named {
    const char* name;
    Effect e;
};
constexpr Named kNames[] = {
    {"shot", Effect::Shot},
    {"laser", Effect::Laser},
    {"blade", Effect::Blade},
    {"hit", Effect::Hit},
    {"explosion", Effect::Explosion},
    {"big_explosion", Effect::BigExplosion},
    {"pickup", Effect::Pickup},
    {"power_up", Effect::PowerUp},
    {"power_down", Effect::PowerDown},
    {"jump", Effect::Jump},
    {"land", Effect::Land},
    {"splash", Effect::Splash},
    {"ow", Effect::Ow},
    {"die", Effect::Die},
    {"bite", Effect::Bite},
    {"rocket", Effect::Rocket},
    {"step", Effect::Step},
    {"click", Effect::Click},
    {"alarm", Effect::Alarm},
};

}  // namespace

Sound make_effect(Effect e, const EffectOptions& o) {
    Ctx c{o, Rng(o.seed * 7919u + uint32_t(e)), 1.0f, std::max(0.1f, o.length)};
    c.p = o.pitch * float(c.rng.real(0.97, 1.03));
    Sound s = make(e, c);
    highpass(s, 25.0f);  // no DC offset
    trim_tail(s, 0.0005f);
    fade_out(s, std::min(0.005, s.seconds() / 4));
    normalize(s, o.volume);
    return s;
}

Effect effect_from_name(std::string_view name) {
    for (const Named& n : kNames)
        if (name == n.name) return n.e;
    throw Error("unknown effect: " + std::string(name));
}

std::vector<std::string> effect_names() {
    std::vector<std::string> v;
    for (const Named& n : kNames) v.emplace_back(n.name);
    return v;
}

}  // namespace kit
