// Sound synthesiser: oscillators, envelopes, sweeps, filters, mixing and ready-made effects.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kit/sound.h"

namespace kit {

enum class Wave { Square, Saw, Triangle, Sine, Noise, Pulse };

struct Adsr {
    float attack = 0.005f, decay = 0.05f, sustain = 0.7f, release = 0.1f;  // seconds, level
    // Level at time t of a note held for `hold` seconds (release starts at hold).
    float at(float t, float hold) const;
};

// One synthesised tone. Frequencies sweep exponentially from freq to freq_end.
struct Tone {
    Wave wave = Wave::Square;
    float freq = 440.0f, freq_end = 0.0f;  // freq_end 0 = no sweep
    float duty = 0.5f;                     // Pulse duty cycle (Square is always 0.5)
    float duty_end = -1.0f;                // Pulse: duty at the end of the note, <0 = constant
    float duration = 0.3f;                 // seconds held (release comes after)
    Adsr env;
    float volume = 0.8f;
    float vibrato_hz = 0.0f, vibrato_depth = 0.0f;  // depth in semitones
    float lowpass = 0.0f, lowpass_end = 0.0f;       // Hz, 0 = off (sweeps like freq)
    float highpass = 0.0f;                          // Hz, 0 = off
    float resonance = 0.0f;                         // 0..0.95 for the low-pass
    // Noise: a new random value `freq` times a second (freq >= rate: white), each held
    // for at least noise_period samples (grit).
    int noise_period = 1;
    uint32_t seed = 1;  // noise seed
};

// Renders a tone (mono) at the rate.
Sound render(const Tone& t, int rate = 22050);
Sound silence(double seconds, int rate = 22050, int channels = 1);

// ---- processing (in place, mono or interleaved) ---------------------------------------
void lowpass(Sound& s, float cutoff_hz, float resonance = 0.0f);
void highpass(Sound& s, float cutoff_hz);
// Band-pass resonator (formant) added at gain; used for voices.
void bandpass(Sound& s, float centre_hz, float bandwidth_hz);
void gain(Sound& s, float g);
void normalize(Sound& s, float peak = 0.9f);
void fade_in(Sound& s, double seconds);
void fade_out(Sound& s, double seconds);
void soft_clip(Sound& s, float drive = 1.0f);  // tanh saturation
void bitcrush(Sound& s, int bits, int hold = 1);
void echo(Sound& s, double delay_s, float feedback, int repeats = 3);  // grows the sound
void reverse(Sound& s);
Sound resample(const Sound& s, int rate);  // linear interpolation
Sound to_stereo(const Sound& mono, float pan = 0.0f);
// Adds src (same channels and rate) into dst at offset seconds with a gain, growing dst.
void mix_into(Sound& dst, const Sound& src, double at_seconds = 0.0, float g = 1.0f);
Sound concat(const std::vector<Sound>& parts);
// Removes silence at the end below the threshold.
void trim_tail(Sound& s, float threshold = 0.001f);
float peak(const Sound& s);
float rms(const Sound& s);

// ---- ready effects ----------------------------------------------------------------------
enum class Effect {
    Shot,       // small gun / blaster
    Laser,      // zap with falling pitch
    Blade,      // sword swish ("cut")
    Hit,        // punch / impact
    Explosion,  // rumbling blast
    BigExplosion,
    Pickup,     // bright two-note blip (coin, bonus, carrot)
    PowerUp,    // rising arpeggio
    PowerDown,  // falling (shrink, mushroom)
    Jump,       // rising sweep
    Land,       // soft thud
    Splash,     // water
    Ow,         // voice-like "ow" (hurt)
    Die,        // descending voice-like groan
    Bite,       // snap
    Rocket,     // launch whoosh
    Step,       // footstep tick
    Click,      // menu click
    Alarm,      // warning beeps (time running out)
};
struct EffectOptions {
    int rate = 22050;
    float pitch = 1.0f;   // frequency factor
    float length = 1.0f;  // duration factor
    float volume = 0.9f;  // peak after normalising
    uint32_t seed = 1;    // variation
};
Sound make_effect(Effect e, const EffectOptions& opt = {});
// Effect by its lower-case name ("shot", "ow", "big_explosion", ...); throws kit::Error.
Effect effect_from_name(std::string_view name);
std::vector<std::string> effect_names();

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
float note_hz(float midi);

}  // namespace kit
