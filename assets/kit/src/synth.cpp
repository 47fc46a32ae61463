// Oscillators (band-limited with PolyBLEP), envelopes, filters and mixing of Sound buffers.
#include "kit/synth.h"

#include <algorithm>
#include <cmath>

#include "kit/rng.h"
#include "svf.h"

namespace kit {

namespace {
constexpr double kTwoPi = 6.283185307179586;

inline float polyblep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return float(t + t - t * t - 1.0);
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return float(t * t + t + t + 1.0);
    }
    return 0.0f;
}
}  // namespace

float note_hz(float midi) {
    return 440.0f * std::pow(2.0f, (midi - 69.0f) / 12.0f);
}

float Adsr::at(float t, float hold) const {
    auto held = [&](float u) {
        if (u < attack) return attack > 0 ? u / attack : 1.0f;
        u -= attack;
        if (u < decay) return 1.0f - (1.0f - sustain) * (decay > 0 ? u / decay : 1.0f);
        return sustain;
    };
    if (t < 0) return 0.0f;
    if (t < hold) return held(t);
    const float level = held(hold);
    const float r = t - hold;
    if (release <= 0 || r >= release) return 0.0f;
    // Exponential-looking release (quadratic) sounds more natural than linear.
    const float f = 1.0f - r / release;
    return level * f * f;
}

Sound render(const Tone& t, int rate) {
    const double total = std::max(0.0f, t.duration) + std::max(0.0f, t.env.release);
    const size_t n = size_t(total * rate);
    Sound s(rate, 1, n);
    Rng rng(t.seed);
    double phase = 0;
    float noise_val = 0, lp_band = 0, lp_high = 0;
    int noise_hold = 0;
    detail::Svf lp;
    float hp_prev_in = 0, hp_prev_out = 0;
    const bool sweep = t.freq_end > 0 && t.freq > 0;
    const bool lp_sweep = t.lowpass > 0 && t.lowpass_end > 0;
    const float q = 0.707f + t.resonance * 6.0f;
    if (t.lowpass > 0) lp.set(t.lowpass, float(rate), q);
    const float hp_rc = t.highpass > 0 ? 1.0f / (float(kTwoPi) * t.highpass) : 0.0f;
    const float hp_a = t.highpass > 0 ? hp_rc / (hp_rc + 1.0f / rate) : 0.0f;
    for (size_t i = 0; i < n; ++i) {
        const float time = float(i) / rate;
        const float u = t.duration > 0 ? std::min(time / t.duration, 1.0f) : 1.0f;
        double f = sweep ? t.freq * std::pow(double(t.freq_end) / t.freq, double(u)) : t.freq;
        if (t.vibrato_depth > 0)
            f *= std::pow(2.0, t.vibrato_depth * std::sin(kTwoPi * t.vibrato_hz * time) / 12.0);
        const double dt = std::min(f / rate, 0.5);
        float duty = t.duty_end >= 0 ? t.duty + (t.duty_end - t.duty) * u : t.duty;
        duty = std::clamp(duty, 0.02f, 0.98f);
        float v = 0;
        switch (t.wave) {
            case Wave::Sine:
                v = float(std::sin(kTwoPi * phase));
                break;
            case Wave::Triangle:
                v = float(phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase);
                break;
            case Wave::Saw:
                v = float(2 * phase - 1) - polyblep(phase, dt);
                break;
            case Wave::Square:
            case Wave::Pulse: {
                const double d = t.wave == Wave::Square ? 0.5 : duty;
                v = phase < d ? 1.0f : -1.0f;
                v += polyblep(phase, dt);
                v -= polyblep(std::fmod(phase + 1.0 - d, 1.0), dt);
                break;
            }
            case Wave::Noise:
                v = noise_val;
                break;
        }
        phase += f / rate;
        if (phase >= 1.0) {
            phase -= std::floor(phase);
            if (t.wave == Wave::Noise && noise_hold <= 0) {
                noise_val = float(rng.real() * 2 - 1);
                noise_hold = t.noise_period;
            }
        }
        if (t.wave == Wave::Noise && f >= rate && noise_hold <= 0) {
            noise_val = float(rng.real() * 2 - 1);
            noise_hold = t.noise_period;
        }
        --noise_hold;
        if (t.lowpass > 0) {
            if (lp_sweep && (i & 15) == 0)
                lp.set(t.lowpass * std::pow(t.lowpass_end / t.lowpass, u), float(rate), q);
            v = lp.run(v, lp_band, lp_high);
        }
        if (t.highpass > 0) {
            const float out = hp_a * (hp_prev_out + v - hp_prev_in);
            hp_prev_in = v;
            hp_prev_out = out;
            v = out;
        }
        s.samples[i] = v * t.volume * t.env.at(time, t.duration);
    }
    return s;
}

Sound silence(double seconds, int rate, int channels) {
    return Sound(rate, channels, size_t(std::max(0.0, seconds) * rate));
}

void lowpass(Sound& s, float cutoff, float resonance) {
    for (int c = 0; c < s.channels; ++c) {
        detail::Svf f;
        f.set(cutoff, float(s.rate), 0.707f + resonance * 6.0f);
        for (size_t i = size_t(c); i < s.samples.size(); i += size_t(s.channels))
            s.samples[i] = f.low(s.samples[i]);
    }
}

void highpass(Sound& s, float cutoff) {
    const float rc = 1.0f / (float(kTwoPi) * cutoff), a = rc / (rc + 1.0f / s.rate);
    for (int c = 0; c < s.channels; ++c) {
        float pi = 0, po = 0;
        for (size_t i = size_t(c); i < s.samples.size(); i += size_t(s.channels)) {
            const float v = s.samples[i];
            po = a * (po + v - pi);
            pi = v;
            s.samples[i] = po;
        }
    }
}

void bandpass(Sound& s, float centre, float bw) {
    for (int c = 0; c < s.channels; ++c) {
        detail::Svf f;
        f.set(centre, float(s.rate), centre / std::max(bw, 1.0f));
        for (size_t i = size_t(c); i < s.samples.size(); i += size_t(s.channels))
            s.samples[i] = f.bandpass(s.samples[i]);
    }
}

void gain(Sound& s, float g) {
    for (float& v : s.samples) v *= g;
}

float peak(const Sound& s) {
    float p = 0;
    for (float v : s.samples) p = std::max(p, std::fabs(v));
    return p;
}

float rms(const Sound& s) {
    if (s.samples.empty()) return 0;
    double sum = 0;
    for (float v : s.samples) sum += double(v) * v;
    return float(std::sqrt(sum / double(s.samples.size())));
}

void normalize(Sound& s, float target) {
    const float p = peak(s);
    if (p > 1e-9f) gain(s, target / p);
}

void fade_in(Sound& s, double seconds) {
    const size_t n = std::min(s.frames(), size_t(seconds * s.rate));
    for (size_t i = 0; i < n; ++i)
        for (int c = 0; c < s.channels; ++c)
            s.samples[i * size_t(s.channels) + size_t(c)] *= float(i) / float(n);
}

void fade_out(Sound& s, double seconds) {
    const size_t frames = s.frames(), n = std::min(frames, size_t(seconds * s.rate));
    for (size_t i = 0; i < n; ++i)
        for (int c = 0; c < s.channels; ++c)
            s.samples[(frames - 1 - i) * size_t(s.channels) + size_t(c)] *= float(i) / float(n);
}

void soft_clip(Sound& s, float drive) {
    const float norm = std::tanh(drive);
    for (float& v : s.samples) v = std::tanh(v * drive) / norm;
}

void bitcrush(Sound& s, int bits, int hold) {
    const float steps = float(1 << std::clamp(bits, 1, 16)) / 2;
    hold = std::max(hold, 1);
    for (int c = 0; c < s.channels; ++c) {
        float held = 0;
        size_t k = 0;
        for (size_t i = size_t(c); i < s.samples.size(); i += size_t(s.channels), ++k) {
            if (k % size_t(hold) == 0) held = std::round(s.samples[i] * steps) / steps;
            s.samples[i] = held;
        }
    }
}

void echo(Sound& s, double delay, float feedback, int repeats) {
    const size_t d = size_t(delay * s.rate) * size_t(s.channels);
    if (!d || repeats <= 0) return;
    const size_t orig = s.samples.size();
    s.samples.resize(orig + d * size_t(repeats), 0.0f);
    for (size_t i = d; i < s.samples.size(); ++i) s.samples[i] += s.samples[i - d] * feedback;
}

void reverse(Sound& s) {
    const size_t f = s.frames();
    for (size_t i = 0; i < f / 2; ++i)
        for (int c = 0; c < s.channels; ++c)
            std::swap(s.samples[i * size_t(s.channels) + size_t(c)],
                      s.samples[(f - 1 - i) * size_t(s.channels) + size_t(c)]);
}

Sound resample(const Sound& s, int rate) {
    if (rate == s.rate || s.frames() == 0) {
        Sound r = s;
        r.rate = rate;
        return r;
    }
    const size_t frames = size_t(double(s.frames()) * rate / s.rate);
    Sound out(rate, s.channels, frames);
    const double step = double(s.rate) / rate;
    for (size_t i = 0; i < frames; ++i) {
        const double pos = i * step;
        const size_t a = size_t(pos);
        const size_t b = std::min(a + 1, s.frames() - 1);
        const float f = float(pos - double(a));
        for (int c = 0; c < s.channels; ++c) {
            const float va = s.samples[a * size_t(s.channels) + size_t(c)],
                        vb = s.samples[b * size_t(s.channels) + size_t(c)];
            out.samples[i * size_t(s.channels) + size_t(c)] = va + (vb - va) * f;
        }
    }
    return out;
}

Sound to_stereo(const Sound& m, float pan) {
    if (m.channels == 2) return m;
    Sound out(m.rate, 2, m.frames());
    const float l = std::min(1.0f, 1.0f - pan), r = std::min(1.0f, 1.0f + pan);
    for (size_t i = 0; i < m.frames(); ++i) {
        out.samples[i * 2] = m.samples[i] * l;
        out.samples[i * 2 + 1] = m.samples[i] * r;
    }
    return out;
}

void mix_into(Sound& dst, const Sound& src, double at, float g) {
    if (src.channels != dst.channels || src.rate != dst.rate)
        throw Error("mix_into: format mismatch");
    const size_t off = size_t(std::max(0.0, at) * dst.rate) * size_t(dst.channels);
    if (dst.samples.size() < off + src.samples.size())
        dst.samples.resize(off + src.samples.size(), 0.0f);
    for (size_t i = 0; i < src.samples.size(); ++i) dst.samples[off + i] += src.samples[i] * g;
}

Sound concat(const std::vector<Sound>& parts) {
    if (parts.empty()) return {};
    Sound out(parts[0].rate, parts[0].channels, 0);
    for (const Sound& p : parts) {
        if (p.rate != out.rate || p.channels != out.channels)
            throw Error("concat: format mismatch");
        out.samples.insert(out.samples.end(), p.samples.begin(), p.samples.end());
    }
    return out;
}

void trim_tail(Sound& s, float threshold) {
    size_t f = s.frames();
    while (f > 0) {
        bool loud = false;
        for (int c = 0; c < s.channels; ++c)
            loud |= std::fabs(s.samples[(f - 1) * size_t(s.channels) + size_t(c)]) > threshold;
        if (loud) break;
        --f;
    }
    s.samples.resize(f * size_t(s.channels));
}

}  // namespace kit
