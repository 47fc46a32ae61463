// Synthesised tracker instruments: additive tones whose attack settles into a seamless
// multi-cycle loop, plucked and struck tones that decay in the sample, and drums.
#include <algorithm>
#include <cmath>

#include "kit/music.h"
#include "kit/rng.h"
#include "kit/synth.h"
#include "svf.h"

namespace kit {

namespace {

constexpr double kPi = 3.141592653589793;

struct Partial {
    double harmonic;   // integer for looped tones
    double sustain;    // amplitude in the loop
    double attack;     // amplitude at the very start (blends to sustain)
    int detune = 0;    // extra cycles over the loop length (chorus), keeps the loop whole
    double phase = 0;  // 0..1
};

struct Looped {
    int cycle = 64;        // samples per cycle at the base pitch
    int loop_cycles = 32;  // cycles in the loop
    int attack_cycles = 32;
    double attack_noise = 0;  // breath/chiff noise level in the attack
    double noise_lp = 3000;
};

// Additive tone at pitch rate/cycle; the attack part blends into the steady spectrum and
// reaches it exactly at the loop start, so the loop is seamless.
Sample additive(const std::string& name, int base_note, int rate, const std::vector<Partial>& parts,
                const Looped& L, uint32_t seed) {
    const int loop_len = L.cycle * L.loop_cycles;
    const int att = L.cycle * L.attack_cycles;
    const int n = att + loop_len;
    std::vector<double> v(size_t(n), 0.0);
    for (const Partial& p : parts) {
        const double cycles_in_loop = p.harmonic * L.loop_cycles + p.detune;
        if (cycles_in_loop >= loop_len * 0.45) continue;  // keep below Nyquist
        const double w = 2 * kPi * cycles_in_loop / loop_len;
        for (int i = 0; i < n; ++i) {
            const double u = i < att ? 1.0 - double(i) / att : 0.0;  // 1 at start, 0 at loop
            const double amp = p.sustain + (p.attack - p.sustain) * u * u * u;
            v[size_t(i)] += amp * std::sin(w * (i - att) + 2 * kPi * p.phase);
        }
    }
    if (L.attack_noise > 0 && att > 0) {
        Rng rng(seed);
        detail::Svf f;
        f.set(float(L.noise_lp), float(rate), 0.8f);
        for (int i = 0; i < att; ++i) {
            const double u = 1.0 - double(i) / att;
            v[size_t(i)] += L.attack_noise * u * u * f.low(float(rng.real() * 2 - 1));
        }
    }
    double pk = 1e-9;
    for (double x : v) pk = std::max(pk, std::fabs(x));
    Sample s;
    s.name = name;
    s.rate = rate;
    s.base_note = base_note;
    s.data.resize(size_t(n));
    for (int i = 0; i < n; ++i)
        s.data[size_t(i)] = int16_t(std::lround(v[size_t(i)] / pk * 30000.0));
    s.loop = LoopType::Forward;
    s.loop_start = att;
    s.loop_length = loop_len;
    return s;
}

// Harmonic series of classic waves, band-limited to max_h harmonics.
std::vector<Partial> saw_partials(int max_h, double tilt = 1.0, double attack_boost = 1.0) {
    std::vector<Partial> p;
    for (int k = 1; k <= max_h; ++k) {
        const double a = 1.0 / std::pow(k, tilt);
        p.push_back({double(k), a, a * (k > 1 ? attack_boost : 1.0)});
    }
    return p;
}
std::vector<Partial> pulse_partials(int max_h, double duty) {
    std::vector<Partial> p;
    for (int k = 1; k <= max_h; ++k) {
        const double a = std::sin(kPi * k * duty) / k;
        if (std::fabs(a) > 1e-4) p.push_back({double(k), a, a, 0, 0.25});
    }
    return p;
}

// Sounds that die away inside the sample (no loop): rendered by a callback per sample.
template <class F>
Sample decaying(const std::string& name, int base_note, int rate, double seconds, F&& f) {
    const int n = int(seconds * rate);
    std::vector<double> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) v[size_t(i)] = f(i, double(i) / rate);
    // Short fade at the end so the last value is silence.
    const int fade = std::min(n, rate / 50);
    for (int i = 0; i < fade; ++i) v[size_t(n - 1 - i)] *= double(i) / fade;
    double pk = 1e-9;
    for (double x : v) pk = std::max(pk, std::fabs(x));
    Sample s;
    s.name = name;
    s.rate = rate;
    s.base_note = base_note;
    s.data.resize(size_t(n));
    for (int i = 0; i < n; ++i)
        s.data[size_t(i)] = int16_t(std::lround(v[size_t(i)] / pk * 30000.0));
    return s;
}

Sample from_sound(const std::string& name, const Sound& snd) {
    Sample s;
    s.name = name;
    s.rate = snd.rate;
    s.base_note = 49;
    const float pk = std::max(peak(snd), 1e-6f);
    for (float x : snd.samples) s.data.push_back(int16_t(std::lround(x / pk * 30000.0f)));
    const size_t fade = std::min(s.data.size(), size_t(snd.rate / 200));  // end in silence
    for (size_t i = 0; i < fade; ++i) {
        int16_t& v = s.data[s.data.size() - 1 - i];
        v = int16_t(v * double(i) / double(fade));
    }
    return s;
}

Envelope env(std::initializer_list<EnvelopePoint> pts, int sustain = -1) {
    Envelope e;
    e.points = pts;
    e.sustain = sustain;
    return e;
}

constexpr int kC5 = 61, kC4 = 49, kC3 = 37;
// Rates so that `cycle` samples make one period of the base note.
int rate_for(int note, int cycle) {
    return int(std::lround(note_hz(float(note + 11)) * cycle));
}
// XM note n sounds as MIDI note n + 11 (C-4 = 49 = MIDI 60).

Sample karplus(const std::string& name, int base_note, int cycle, double seconds, double damp,
               double bright, uint32_t seed) {
    const int rate = rate_for(base_note, cycle);
    std::vector<double> line(static_cast<size_t>(cycle));
    Rng rng(seed);
    double prev = 0;
    for (double& x : line) {
        const double r = rng.real() * 2 - 1;
        prev = prev + (r - prev) * bright;  // darker pluck with lower brightness
        x = prev;
    }
    size_t pos = 0;
    return decaying(name, base_note, rate, seconds, [&](int, double) {
        const size_t nxt = (pos + 1) % size_t(cycle);
        const double out = line[pos];
        line[pos] = damp * 0.5 * (line[pos] + line[nxt]);
        pos = nxt;
        return out;
    });
}

}  // namespace

std::string_view timbre_name(Timbre t) {
    switch (t) {
        case Timbre::SquareLead:
            return "square lead";
        case Timbre::PulseLead:
            return "pulse lead";
        case Timbre::SawLead:
            return "saw lead";
        case Timbre::Flute:
            return "flute";
        case Timbre::Brass:
            return "brass";
        case Timbre::Bell:
            return "bell";
        case Timbre::Pluck:
            return "pluck";
        case Timbre::ElectricPiano:
            return "e-piano";
        case Timbre::Organ:
            return "organ";
        case Timbre::Strings:
            return "strings";
        case Timbre::Choir:
            return "choir";
        case Timbre::WarmPad:
            return "warm pad";
        case Timbre::SynthBass:
            return "synth bass";
        case Timbre::PickBass:
            return "pick bass";
        case Timbre::SubBass:
            return "sub bass";
        case Timbre::Kick:
            return "kick";
        case Timbre::Snare:
            return "snare";
        case Timbre::ClosedHat:
            return "closed hat";
        case Timbre::OpenHat:
            return "open hat";
        case Timbre::Tom:
            return "tom";
        case Timbre::Crash:
            return "crash";
        case Timbre::Clap:
            return "clap";
    }
    return "?";
}

Instrument make_instrument(Timbre t, uint32_t seed, bool compact) {
    const int q = compact ? 2 : 1;  // cycle divisor
    Instrument in;
    in.name = std::string(timbre_name(t));
    // Sustained tones: held by the sample loop, shaped by the volume envelope.
    const Envelope lead_env = env({{0, 64}, {6, 56}, {30, 48}, {60, 44}}, 3);
    switch (t) {
        case Timbre::SquareLead: {
            Looped L{64 / q, 16, 8};
            in.sample =
                additive(in.name, kC5, rate_for(kC5, 64 / q), pulse_partials(14, 0.5), L, seed);
            in.volume_env = lead_env;
            in.fadeout = 1200;
            in.vibrato_type = 0, in.vibrato_sweep = 40, in.vibrato_depth = 6, in.vibrato_rate = 20;
            break;
        }
        case Timbre::PulseLead: {
            // Two pulses of different duty, the second drifting by one cycle: pulse-width motion.
            auto p = pulse_partials(14, 0.25);
            for (Partial q : pulse_partials(14, 0.125)) {
                q.sustain *= 0.6, q.attack *= 0.6, q.detune = int(q.harmonic);
                p.push_back(q);
            }
            Looped L{64 / q, 48, 8};
            in.sample = additive(in.name, kC5, rate_for(kC5, 64 / q), p, L, seed);
            in.volume_env = lead_env;
            in.fadeout = 1000;
            in.vibrato_sweep = 50, in.vibrato_depth = 7, in.vibrato_rate = 22;
            break;
        }
        case Timbre::SawLead: {
            auto p = saw_partials(14, 1.1);
            for (Partial q : saw_partials(14, 1.1)) {
                q.sustain *= 0.7, q.attack *= 0.7, q.detune = int(q.harmonic);
                p.push_back(q);
            }
            Looped L{64 / q, 64, 12};
            in.sample = additive(in.name, kC5, rate_for(kC5, 64 / q), p, L, seed);
            in.volume_env = lead_env;
            in.fadeout = 1000;
            in.vibrato_sweep = 60, in.vibrato_depth = 6, in.vibrato_rate = 20;
            break;
        }
        case Timbre::Flute: {
            std::vector<Partial> p = {
                {1, 1.0, 0.6}, {2, 0.22, 0.5}, {3, 0.12, 0.3}, {4, 0.04, 0.15}, {5, 0.02, 0.05}};
            Looped L{64 / q, 16, 40, 0.5, 2500};
            in.sample = additive(in.name, kC5, rate_for(kC5, 64 / q), p, L, seed);
            in.volume_env = env({{0, 20}, {8, 64}, {40, 52}, {80, 50}}, 3);
            in.fadeout = 900;
            in.vibrato_sweep = 80, in.vibrato_depth = 8, in.vibrato_rate = 20;
            break;
        }
        case Timbre::Brass: {
            auto p = saw_partials(16, 1.25, 0.25);  // brightness swells in
            Looped L{64 / q, 32, 48};
            in.sample = additive(in.name, kC5, rate_for(kC5, 64 / q), p, L, seed);
            in.volume_env = env({{0, 24}, {5, 64}, {20, 54}, {60, 50}}, 3);
            in.fadeout = 1100;
            in.vibrato_sweep = 70, in.vibrato_depth = 6, in.vibrato_rate = 18;
            break;
        }
        case Timbre::Organ: {
            std::vector<Partial> p = {{1, 1.0, 1.0},     {2, 0.7, 0.7},  {3, 0.45, 0.6},
                                      {4, 0.3, 0.5},     {6, 0.18, 0.4}, {8, 0.12, 0.5},
                                      {1, 0.35, 0.35, 1}};
            Looped L{64 / q, 64, 2, 0.15, 6000};  // key click
            in.sample = additive(in.name, kC5, rate_for(kC5, 64 / q), p, L, seed);
            in.volume_env = env({{0, 64}, {4, 60}}, 1);
            in.fadeout = 2000;
            break;
        }
        case Timbre::Strings:
        case Timbre::WarmPad:
        case Timbre::Choir: {
            std::vector<Partial> p;
            const double tilt = t == Timbre::Strings ? 1.15 : 1.7;
            for (int voice = 0; voice < 3; ++voice) {
                const int det = voice == 0 ? 0 : voice == 1 ? 1 : -1;
                for (int k = 1; k <= 16; ++k) {
                    double a = 1.0 / std::pow(k, tilt);
                    if (t == Timbre::Choir) {  // "aah" formants on a C-4 voice
                        const double f = note_hz(float(kC4 + 11)) * k;
                        auto bump = [&](double fc, double bw, double g) {
                            return g / (1 + std::pow((f - fc) / bw, 2));
                        };
                        a = (bump(700, 130, 1.0) + bump(1150, 150, 0.6) + bump(2600, 250, 0.25)) /
                            std::sqrt(double(k));
                    }
                    p.push_back({double(k), a, a, det * k, std::fmod(voice * 0.37 * k, 1.0)});
                }
            }
            Looped L{128 / q, 64, 4};
            in.sample = additive(in.name, kC4, rate_for(kC4, 128 / q), p, L, seed);
            in.volume_env = env({{0, 0}, {24, 60}, {40, 56}, {100, 56}}, 3);
            in.fadeout = 500;
            in.vibrato_sweep = 100, in.vibrato_depth = 4, in.vibrato_rate = 14;
            break;
        }
        case Timbre::SynthBass: {
            auto p = saw_partials(20, 1.6, 3.0);  // filter "pluck": bright attack, darker body
            Looped L{128 / q, 8, 24};
            in.sample = additive(in.name, kC3, rate_for(kC3, 128 / q), p, L, seed);
            in.volume_env = env({{0, 64}, {10, 50}, {40, 44}}, 2);
            in.fadeout = 2400;
            break;
        }
        case Timbre::SubBass: {
            std::vector<Partial> p = {{1, 1.0, 1.0}, {2, 0.25, 0.5}, {3, 0.08, 0.3}};
            Looped L{128 / q, 8, 4};
            in.sample = additive(in.name, kC3, rate_for(kC3, 128 / q), p, L, seed);
            in.volume_env = env({{0, 64}, {20, 56}}, 1);
            in.fadeout = 2400;
            break;
        }
        case Timbre::PickBass: {
            // Picked string: Karplus-Strong body with its tail held by a short loop.
            Sample s = karplus(in.name, kC3, 128 / q, 0.9, 0.996, 0.7, seed);
            const int per = 128 / q, loop = per * 4;
            s.loop = LoopType::Forward;
            s.loop_length = loop;
            s.loop_start = int(s.data.size()) - loop - per * 3;
            // Make the looped stretch exactly periodic: copy one period over four.
            for (int i = 0; i < loop; ++i)
                s.data[size_t(s.loop_start + i)] = s.data[size_t(s.loop_start + i % per)];
            s.data.resize(size_t(s.loop_start + loop));
            in.sample = s;
            in.volume_env = env({{0, 64}, {30, 40}, {120, 20}, {200, 12}}, -1);
            in.fadeout = 2400;
            break;
        }
        case Timbre::Pluck:
            in.sample = karplus(in.name, kC5, 64 / q, 1.0, 0.994, 0.85, seed);
            break;
        case Timbre::Bell: {
            const int rate = rate_for(kC5, 64 / q);
            const double f0 = rate / double(64 / q);
            in.sample = decaying(in.name, kC5, rate, 1.6, [&](int, double s) {
                static constexpr double kR[] = {1.0, 2.0, 2.76, 4.07, 5.4};
                static constexpr double kA[] = {1.0, 0.5, 0.45, 0.25, 0.2};
                static constexpr double kT[] = {0.9, 0.6, 0.35, 0.22, 0.15};
                double v = 0;
                for (int k = 0; k < 5; ++k)
                    v += kA[k] * std::exp(-s / kT[k]) * std::sin(2 * kPi * f0 * kR[k] * s);
                return v * std::min(1.0, s * 800);
            });
            break;
        }
        case Timbre::ElectricPiano: {
            const int rate = rate_for(kC5, 64 / q);
            const double f0 = rate / double(64 / q);
            in.sample = decaying(in.name, kC5, rate, 1.4, [&](int, double s) {
                const double index = 1.6 * std::exp(-s / 0.25) + 0.2;
                const double v = std::sin(2 * kPi * f0 * s + index * std::sin(2 * kPi * f0 * s)) *
                                 std::exp(-s / 0.7);
                return v * std::min(1.0, s * 600);
            });
            break;
        }
        case Timbre::Kick: {
            Tone body;
            body.wave = Wave::Sine;
            body.freq = 160, body.freq_end = 42, body.duration = 0.09f;
            body.env = {0.001f, 0.12f, 0.5f, 0.18f};
            Sound s = render(body, 22050 / q);
            Tone click;
            click.wave = Wave::Noise, click.freq = 22050, click.duration = 0.004f,
            click.env = {0.0005f, 0.004f, 0.0f, 0.004f};
            click.lowpass = 5000, click.seed = seed;
            mix_into(s, render(click, 22050 / q), 0, 0.5f);
            soft_clip(s, 1.6f);
            in.sample = from_sound(in.name, s);
            break;
        }
        case Timbre::Snare: {
            Tone body;
            body.wave = Wave::Triangle, body.freq = 210, body.freq_end = 160, body.duration = 0.03f;
            body.env = {0.001f, 0.05f, 0.2f, 0.06f};
            Sound s = render(body, 22050 / q);
            Tone n;
            n.wave = Wave::Noise, n.freq = 22050, n.duration = 0.05f,
            n.env = {0.001f, 0.06f, 0.3f, 0.14f};
            n.lowpass = 8000, n.lowpass_end = 4000, n.highpass = 600, n.seed = seed;
            mix_into(s, render(n, 22050 / q), 0, 0.9f);
            in.sample = from_sound(in.name, s);
            break;
        }
        case Timbre::ClosedHat:
        case Timbre::OpenHat:
        case Timbre::Crash: {
            // Metallic: six square partials at inharmonic ratios plus noise, high-passed.
            const int rate = 32000 / q;
            const double len = t == Timbre::ClosedHat ? 0.06 : t == Timbre::OpenHat ? 0.35 : 1.3;
            const double tau = t == Timbre::ClosedHat ? 0.018 : t == Timbre::OpenHat ? 0.12 : 0.45;
            Rng rng(seed);
            static constexpr double kF[] = {205.3, 304.4, 369.6, 522.7, 540.0, 800.0};
            Sound s(rate, 1, size_t(len * rate));
            for (size_t i = 0; i < s.frames(); ++i) {
                const double tt = double(i) / rate;
                double v = 0;
                for (double f : kF)
                    v += std::fmod(tt * f * (t == Timbre::Crash ? 2.3 : 3.1), 1.0) < 0.5 ? 1 : -1;
                v = v / 6 * 0.6 + (rng.real() * 2 - 1) * (t == Timbre::Crash ? 0.8 : 0.5);
                s.samples[i] = float(v * std::exp(-tt / tau) * std::min(1.0, tt * 3000));
            }
            highpass(s, t == Timbre::Crash ? 3000.0f : 6000.0f);
            highpass(s, t == Timbre::Crash ? 3000.0f : 6000.0f);
            in.sample = from_sound(in.name, s);
            break;
        }
        case Timbre::Tom: {
            Tone body;
            body.wave = Wave::Sine, body.freq = 140, body.freq_end = 85, body.duration = 0.12f;
            body.env = {0.001f, 0.15f, 0.4f, 0.15f};
            Sound s = render(body, 22050 / q);
            in.sample = from_sound(in.name, s);
            break;
        }
        case Timbre::Clap: {
            Sound s(22050 / q, 1, 0);
            for (int k = 0; k < 4; ++k) {
                Tone n;
                n.wave = Wave::Noise, n.freq = 22050, n.duration = k == 3 ? 0.06f : 0.008f;
                n.env = {0.0005f, 0.01f, 0.4f, k == 3 ? 0.12f : 0.01f};
                n.seed = seed + uint32_t(k);
                mix_into(s, render(n, 22050 / q), k * 0.011);
            }
            bandpass(s, 1300, 900);
            in.sample = from_sound(in.name, s);
            break;
        }
    }
    return in;
}

}  // namespace kit
