// Tracker music: module model, ProTracker MOD and FastTracker XM writers, synthesised
// instruments and drums, and a composer that makes a looping song from a seed and a style.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kit/io.h"

namespace kit {

// ---- module model (XM semantics; the MOD writer maps it down) -------------------------
// Notes are XM numbers: 1 = C-0 ... 49 = C-4 ... 96 = B-7; 97 = key off; 0 = none.
inline constexpr uint8_t kNoteOff = 97;
constexpr uint8_t xm_note(int octave, int semitone) {
    return uint8_t(1 + octave * 12 + semitone);
}

// Effect numbers as in the trackers (0x0..0xF as ProTracker; XM adds G=16 global volume etc).
namespace fx {
inline constexpr uint8_t Arpeggio = 0x0, PortaUp = 0x1, PortaDown = 0x2, TonePorta = 0x3,
                         Vibrato = 0x4, VolSlide = 0xA, PositionJump = 0xB, SetVolume = 0xC,
                         PatternBreak = 0xD, Extended = 0xE, SetSpeed = 0xF, GlobalVolume = 0x10;
}

struct Cell {
    uint8_t note = 0;        // see above
    uint8_t instrument = 0;  // 1-based, 0 = none
    uint8_t volume = 0;      // 0 = none, else 1..65 meaning set volume (v - 1) of 0..64
    uint8_t effect = 0, param = 0;
    bool empty() const { return !note && !instrument && !volume && !effect && !param; }
};

struct Pattern {
    int rows = 64;
    int channels = 4;
    std::vector<Cell> cells;  // rows * channels, row-major
    Pattern() = default;
    Pattern(int rows_, int channels_)
        : rows(rows_), channels(channels_), cells(size_t(rows_ * channels_)) {}
    Cell& at(int row, int ch) { return cells[size_t(row * channels + ch)]; }
    const Cell& at(int row, int ch) const { return cells[size_t(row * channels + ch)]; }
};

enum class LoopType { None, Forward, PingPong };

// One sample: mono 16-bit at `rate`; it sounds its own pitch when played at `base_note`.
struct Sample {
    std::string name;
    std::vector<int16_t> data;
    int rate = 16726;
    int base_note = 49;  // C-4
    LoopType loop = LoopType::None;
    int loop_start = 0, loop_length = 0;  // in frames
    int volume = 64;                      // 0..64
    int panning = 128;                    // 0..255 (XM)
};

struct EnvelopePoint {
    int tick = 0, value = 0;  // value 0..64
};
struct Envelope {
    std::vector<EnvelopePoint> points;  // up to 12; empty = off
    int sustain = -1;                   // point index, -1 none
    int loop_start = -1, loop_end = -1;
};

struct Instrument {
    std::string name;
    Sample sample;
    Envelope volume_env, panning_env;
    int fadeout = 0;  // XM volume fadeout after key off (0..4095)
    int vibrato_type = 0, vibrato_sweep = 0, vibrato_depth = 0, vibrato_rate = 0;
};

struct Module {
    std::string title;
    int channels = 8;
    int speed = 6;    // ticks per row
    int tempo = 125;  // BPM (a tick is 2.5 / tempo seconds)
    std::vector<Instrument> instruments;
    std::vector<Pattern> patterns;
    std::vector<int> order;
    int restart = 0;  // order index the song loops back to
};

// FastTracker II XM 1.04, linear frequencies, 16-bit delta samples.
Bytes encode_xm(const Module& m);
// ProTracker M.K.: 4 channels, up to 31 samples (8-bit), 64-row patterns; notes are
// transposed per sample so pitches match the XM rendering; the loop back to `restart` is
// written as a position jump on the last row. Throws kit::Error when the module does not fit.
Bytes encode_mod(const Module& m);

// Length in seconds of playing order[from..to) once (speed/tempo changes in patterns honoured).
double module_seconds(const Module& m, int from = 0, int to = -1);

// ---- synthesised instruments -----------------------------------------------------------
enum class Timbre {
    // leads
    SquareLead,
    PulseLead,
    SawLead,
    Flute,
    Brass,
    Bell,
    Pluck,
    ElectricPiano,
    Organ,
    // pads
    Strings,
    Choir,
    WarmPad,
    // basses
    SynthBass,
    PickBass,
    SubBass,
    // drums and percussion (played at C-4)
    Kick,
    Snare,
    ClosedHat,
    OpenHat,
    Tom,
    Crash,
    Clap,
};
// A ready instrument with a looped, band-limited sample and fitting envelopes.
// compact: half-rate samples, so every pitch fits ProTracker's three octaves (MOD songs).
Instrument make_instrument(Timbre t, uint32_t seed = 1, bool compact = false);
std::string_view timbre_name(Timbre t);

// ---- composer ---------------------------------------------------------------------------
enum class Mood { Heroic, Happy, Dark, Tense, Calm, Mysterious };
enum class ModuleFormat { Xm, Mod };

struct Style {
    std::string name = "custom";
    int bpm = 125;  // beats (4 rows) per minute
    Mood mood = Mood::Heroic;
    Timbre lead = Timbre::SquareLead;
    Timbre counter = Timbre::Pluck;  // arpeggio / second voice
    Timbre pad = Timbre::Strings;    // chords (XM only; MOD uses the counter voice)
    Timbre bass = Timbre::SynthBass;
    bool drums = true;
    int seconds = 90;  // target length of intro + loop (60..180)
    ModuleFormat format = ModuleFormat::Xm;
    // Every repeat of a section is written anew (another realisation of its melody, another
    // accompaniment figure, other drums), for long songs that would otherwise cycle through
    // the same few patterns.
    bool vary_repeats = false;
};
// Named styles: "menu", "action", "level", "boss", "calm", "dark", "happy", "tense",
// "mystery"; throws kit::Error for other names.
Style style_by_name(std::string_view name);
std::vector<std::string> style_names();

struct Song {
    Module module;
    int loop_order = 0;        // first order of the looping part (= module.restart)
    double intro_seconds = 0;  // time until the loop part starts
    double loop_seconds = 0;   // length of the looping part
};
// Same seed and style give the same song, byte for byte.
Song compose(uint32_t seed, const Style& style);
// encode_xm or encode_mod by style.format.
Bytes encode_song(const Song& song, ModuleFormat f);

}  // namespace kit
