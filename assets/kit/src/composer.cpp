// Composer: turns a seed and a style into a looping tracker song (intro + looped sections)
// with chord progressions, voice-led pads, bass lines, motif-based melodies, echo and drums.
#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "kit/music.h"
#include "kit/rng.h"

namespace kit {

namespace {

constexpr int kRowsPerBar = 16, kBars = 4, kRows = kRowsPerBar * kBars;

struct Chord {
    int root;     // semitones above the key
    int quality;  // 0 major, 1 minor, 2 diminished, 3 sus4
};
using Progression = std::array<Chord, 4>;

std::vector<int> chord_tones(const Chord& c) {
    static const int kQ[4][3] = {{0, 4, 7}, {0, 3, 7}, {0, 3, 6}, {0, 5, 7}};
    std::vector<int> t;
    for (int i : kQ[c.quality]) t.push_back((c.root + i) % 12);
    return t;
}

struct MoodSpec {
    std::array<int, 7> scale;
    std::vector<Progression> verse, chorus, bridge;
    Chord turnaround;  // last bar before the loop comes round
    int density;       // melody rhythm: 0 slow, 1 medium, 2 fast
    int drums;         // drum groove index
    int bass;          // bass groove index
    int arp;           // counter figure index
};

constexpr std::array<int, 7> kMajor{0, 2, 4, 5, 7, 9, 11}, kMinor{0, 2, 3, 5, 7, 8, 10},
    kDorian{0, 2, 3, 5, 7, 9, 10}, kHarmMinor{0, 2, 3, 5, 7, 8, 11}, kLydian{0, 2, 4, 6, 7, 9, 11};

MoodSpec mood_spec(Mood m) {
    const Chord I{0, 0}, ii{2, 1}, iii{4, 1}, IV{5, 0}, V{7, 0}, vi{9, 1}, bVII{10, 0};
    const Chord i{0, 1}, bII{1, 0}, bIII{3, 0}, iv{5, 1}, v{7, 1}, bVI{8, 0}, IVmaj{5, 0}, II{2, 0};
    switch (m) {
        case Mood::Heroic:
            return {kMajor,
                    {{I, V, vi, IV}, {I, IV, V, I}, {I, bVII, IV, I}},
                    {{IV, V, iii, vi}, {vi, IV, I, V}},
                    {{vi, V, IV, V}, {IV, I, ii, V}},
                    V,
                    1,
                    0,
                    0,
                    0};
        case Mood::Happy:
            return {kMajor,
                    {{I, vi, IV, V}, {I, IV, I, V}},
                    {{IV, V, I, vi}, {I, iii, IV, V}},
                    {{ii, V, I, vi}, {IV, iii, ii, V}},
                    V,
                    2,
                    1,
                    1,
                    1};
        case Mood::Dark:
            return {kMinor,
                    {{i, bVI, bIII, bVII}, {i, iv, V, i}},
                    {{i, bVII, bVI, V}, {bVI, bVII, i, i}},
                    {{iv, i, bVI, V}, {bVI, iv, i, V}},
                    V,
                    1,
                    2,
                    2,
                    2};
        case Mood::Tense:
            return {kHarmMinor,
                    {{i, bII, i, V}, {i, iv, bVI, V}},
                    {{i, i, bVI, V}, {iv, V, i, bVI}},
                    {{bVI, bII, V, V}, {iv, bII, i, V}},
                    V,
                    2,
                    3,
                    3,
                    3};
        case Mood::Calm:
            return {kLydian,
                    {{I, iii, IV, I}, {I, IV, vi, V}},
                    {{IV, I, ii, V}, {vi, IV, I, II}},
                    {{IV, iii, ii, I}, {ii, IV, I, I}},
                    V,
                    0,
                    4,
                    4,
                    4};
        case Mood::Mysterious:
            return {kDorian,
                    {{i, IVmaj, i, bVII}, {i, ii, bIII, IVmaj}},
                    {{bVI, bVII, i, i}, {i, bVII, IVmaj, i}},
                    {{iv, v, i, i}, {bIII, IVmaj, v, i}},
                    bVII,
                    0,
                    5,
                    5,
                    5};
    }
    return mood_spec(Mood::Heroic);
}

// Melody rhythms of one bar, in rows; negative = rest.
const std::vector<std::vector<int>>& rhythms(int density) {
    static const std::vector<std::vector<int>> kSlow = {
        {8, 8}, {4, 4, 8}, {12, 4}, {6, 2, 8}, {4, 8, 4}, {8, 4, 4}, {4, 4, 4, -4}};
    static const std::vector<std::vector<int>> kMed = {
        {4, 4, 4, 4},    {6, 2, 4, 4},    {4, 2, 2, 8},     {2, 2, 4, 4, 4},
        {3, 3, 2, 4, 4}, {4, 4, 2, 2, 4}, {-2, 2, 4, 4, 4}, {6, 2, 6, 2}};
    static const std::vector<std::vector<int>> kFast = {
        {2, 2, 2, 2, 4, 4},    {2, 2, 4, 2, 2, 4}, {3, 3, 2, 2, 2, 4}, {2, 2, 2, 2, 2, 2, 4},
        {1, 1, 2, 2, 2, 4, 4}, {3, 3, 4, 2, 2, 2}, {4, 2, 2, 4, 2, 2}};
    return density <= 0 ? kSlow : density == 1 ? kMed : kFast;
}

const std::vector<std::vector<int>>& cadences() {
    static const std::vector<std::vector<int>> k = {
        {4, 4, 8}, {8, 8}, {6, 2, 8}, {2, 2, 12}, {4, 12}};
    return k;
}

struct Motif {
    std::vector<int> rhythm;
    std::vector<int> steps;  // scale steps between successive notes
};

Motif make_motif(Rng& rng, int density) {
    Motif m;
    m.rhythm = rng.pick(rhythms(density));
    int notes = 0;
    for (int d : m.rhythm) notes += d > 0;
    static const std::vector<int> kSteps = {-3, -2, -1, -1, 1, 1, 2, 2, 3, 0, 4, -4};
    static const std::vector<double> kW = {0.5, 1.2, 2.2, 0, 2.2, 0, 1.2, 0, 0.6, 0.5, 0.3, 0.3};
    for (int k = 1; k < notes; ++k) m.steps.push_back(kSteps[rng.weighted(kW)]);
    return m;
}

// One note of a voice in a pattern.
struct Note {
    int row, length, pitch;  // pitch: XM note
    int volume;              // 0..64
    int degree = 0;          // scale degree it was made from (for harmony lines)
};

struct Harmony {
    int key;  // XM note of the tonic in octave 4 (49..60)
    std::array<int, 7> scale;
    int degree_pitch(int d) const {  // degree index (may be negative) -> XM note
        const int o = (d >= 0 ? d / 7 : (d - 6) / 7), k = d - o * 7;
        return key + o * 12 + scale[size_t(k)];
    }
    bool is_chord_tone(int pitch, const Chord& c) const {
        const int pc = ((pitch - key) % 12 + 12) % 12;
        for (int t : chord_tones(c))
            if (t == pc) return true;
        return false;
    }
};

// Pitch class adjustments: chord tones outside the scale replace the nearby scale tone.
Harmony bar_harmony(const Harmony& h, const Chord& c) {
    Harmony out = h;
    for (int t : chord_tones(c)) {
        bool in = false;
        for (int s : h.scale) in |= s == t;
        if (in) continue;
        for (int& s : out.scale)
            if (std::abs(s - t) == 1) {
                s = t;
                break;
            }
    }
    std::sort(out.scale.begin(), out.scale.end());
    return out;
}

int nearest_chord_degree(const Harmony& h, const Chord& c, int d) {
    for (int k = 0; k < 7; ++k) {
        if (h.is_chord_tone(h.degree_pitch(d - k), c)) return d - k;
        if (h.is_chord_tone(h.degree_pitch(d + k), c)) return d + k;
    }
    return d;
}

struct Realizer {
    int lo, hi;  // degree range
    int degree;  // current
    int reflect(int d) const {
        while (d > hi || d < lo) d = d > hi ? 2 * hi - d : 2 * lo - d;
        return d;
    }
};

// Plays a rhythm + step contour over one bar's chord; returns notes of that bar.
std::vector<Note> realize_bar(const Harmony& key, const Chord& chord, const Motif& m, int bar,
                              Realizer& rz, bool land_root, Rng& rng) {
    const Harmony h = bar_harmony(key, chord);
    std::vector<Note> out;
    int row = 0, k = 0;
    bool first = true;
    for (size_t i = 0; i < m.rhythm.size(); ++i) {
        const int len = m.rhythm[i];
        if (len < 0) {
            row -= len;
            continue;
        }
        int d;
        if (first) {
            d = nearest_chord_degree(h, chord,
                                     rz.degree + (rng.chance(0.5) ? 1 : -1) * rng.range(0, 1));
            first = false;
        } else {
            d = rz.degree + (size_t(k) < m.steps.size() ? m.steps[size_t(k)] : 0);
            ++k;
        }
        d = rz.reflect(d);
        const bool strong = row % 8 == 0 || len >= 8;
        if (strong) d = rz.reflect(nearest_chord_degree(h, chord, d));
        const bool last = i + 1 == m.rhythm.size();
        if (last && land_root) {
            // Cadence: settle on the chord's root (or third) near the current pitch.
            int best = d, best_dist = 99;
            for (int c = d - 4; c <= d + 4; ++c) {
                const int p = h.degree_pitch(c);
                const int pc = ((p - key.key) % 12 + 12) % 12;
                if (pc == chord.root % 12 && std::abs(c - d) < best_dist && c >= rz.lo &&
                    c <= rz.hi)
                    best = c, best_dist = std::abs(c - d);
            }
            d = best;
        }
        rz.degree = d;
        out.push_back({bar * kRowsPerBar + row, len, h.degree_pitch(d), strong ? 60 : 50, d});
        row += len;
    }
    return out;
}

// The four bars of a phrase: motif, motif again, a second idea, a cadence.
std::vector<Note> phrase(const Harmony& h, const Progression& prog, const Motif& a, const Motif& b,
                         int density, Realizer rz, bool final_root, Rng& rng, bool ornament) {
    std::vector<Note> notes;
    for (int bar = 0; bar < 4; ++bar) {
        Motif m = bar < 2 ? a : b;
        if (bar == 3) {
            m.rhythm = rng.pick(cadences());
            m.steps.assign(m.rhythm.size(), 0);
            for (size_t i = 0; i + 1 < m.rhythm.size(); ++i) m.steps[i] = rng.chance(0.5) ? -1 : 1;
        }
        auto bn = realize_bar(h, prog[size_t(bar)], m, bar, rz, bar == 3 && final_root, rng);
        notes.insert(notes.end(), bn.begin(), bn.end());
    }
    if (ornament) {
        // Split some long notes with a neighbour tone: the variation a player would add.
        std::vector<Note> out;
        for (const Note& n : notes) {
            if (n.length >= 4 && n.length % 2 == 0 && rng.chance(0.45)) {
                const int half = n.length / 2;
                out.push_back({n.row, half, n.pitch, n.volume, n.degree});
                const int step = rng.chance(0.5) ? 1 : -1;
                out.push_back({n.row + half, n.length - half, h.degree_pitch(n.degree + step),
                               n.volume - 6, n.degree + step});
            } else {
                out.push_back(n);
            }
        }
        notes = out;
    }
    (void)density;
    return notes;
}

// ---- grooves ------------------------------------------------------------------------------
struct Hit {
    int row;
    int drum;  // 0 kick, 1 snare, 2 closed hat, 3 open hat, 4 clap, 5 tom
    int volume;
};

std::vector<Hit> groove(int style, bool busy) {
    std::vector<Hit> h;
    auto add = [&](std::initializer_list<int> rows, int drum, int vol) {
        for (int r : rows) h.push_back({r, drum, vol});
    };
    switch (style) {
        case 0:  // march-rock
            add({0, 6, 8}, 0, 64);
            add({4, 12}, 1, 56);
            add({2, 6, 10}, 2, 28);
            add({0, 4, 8, 12}, 2, 22);
            add({14}, 3, 26);
            break;
        case 1:  // bouncy
            add({0, 8}, 0, 64);
            add({4, 12}, 1, 54);
            add({2, 6, 10, 14}, 3, 24);
            if (busy) add({11}, 0, 48);
            break;
        case 2:  // half-time, heavy
            add({0, 10}, 0, 64);
            add({8}, 1, 58);
            add({0, 2, 4, 6, 8, 10, 12, 14}, 2, 24);
            if (busy) add({3}, 0, 44);
            break;
        case 3:  // driving 16ths
            add({0, 3, 6, 10}, 0, 64);
            add({4, 12}, 1, 56);
            for (int r = 0; r < 16; ++r) h.push_back({r, 2, r % 2 ? 16 : 24});
            break;
        case 4:  // light
            add({0}, 0, 50);
            add({8}, 4, 30);
            add({4, 12}, 2, 18);
            if (busy) add({10}, 0, 40);
            break;
        default:  // sparse, mysterious
            add({0}, 0, 56);
            add({7, 12}, 5, 30);
            add({4, 14}, 2, 20);
            break;
    }
    return h;
}

std::vector<Hit> fill(Rng& rng) {
    std::vector<Hit> h = {{0, 0, 64}};
    if (rng.chance(0.5)) {
        for (int r = 8; r < 16; ++r) h.push_back({r, r < 12 ? 5 : 1, 30 + (r - 8) * 4});
    } else {
        h.push_back({4, 1, 50});
        for (int r : {10, 12, 13, 14, 15}) h.push_back({r, 1, 34 + r * 2});
    }
    return h;
}

struct BassStep {
    int row, length, kind;  // kind 0 root, 1 fifth, 2 octave, 3 approach, 4 third
};
std::vector<BassStep> bass_groove(int style) {
    switch (style) {
        case 0:
            return {{0, 2, 0}, {2, 2, 0},  {4, 2, 2},  {6, 2, 0},
                    {8, 2, 0}, {10, 2, 0}, {12, 2, 2}, {14, 2, 3}};
        case 1:
            return {{0, 3, 0}, {4, 2, 1}, {6, 2, 2}, {8, 3, 0}, {12, 2, 1}, {14, 2, 3}};
        case 2:
            return {{0, 6, 0}, {6, 2, 0}, {8, 6, 1}, {14, 2, 3}};
        case 3:
            return {{0, 2, 0}, {3, 2, 0}, {6, 2, 0}, {8, 2, 2}, {10, 1, 0}, {11, 2, 0}, {14, 2, 3}};
        case 4:
            return {{0, 8, 0}, {8, 6, 1}, {14, 2, 4}};
        default:
            return {{0, 10, 0}, {10, 2, 0}, {12, 4, 1}};
    }
}

std::vector<int> arp_figure(int style) {
    // Index into chord tones (0 root, 1 third, 2 fifth, 3 octave), one per step.
    switch (style) {
        case 0:
            return {0, 1, 2, 3, 2, 1, 0, 1};
        case 1:
            return {0, 2, 1, 3, 0, 2, 1, 3};
        case 2:
            return {0, 1, 2, 1};
        case 3:
            return {0, 2, 3, 2};
        case 4:
            return {0, 2, 3, 4, 3, 2};
        default:
            return {0, 3, 1, 2};
    }
}

// ---- pattern building ---------------------------------------------------------------------
enum Ch { kLead, kEcho, kCounter, kPad0, kPad1, kPad2, kBass, kKick, kHats, kPerc, kXmChannels };
enum Inst { iLead = 1, iCounter, iPad, iBass, iKick, iSnare, iCHat, iOHat, iCrash, iTom, iClap };

enum class Section { Intro, A, A2, B, B2, C, A3 };

struct Composer {
    const Style& st;
    Rng rng;
    MoodSpec mood;
    Harmony key;
    bool mod;
    Progression verse, verse2, chorus, bridge;
    Motif ma, mb, mc, md;
    int lead_lo, lead_hi;
    int drum_pitch = 49;
    std::array<double, 16> gain{};  // per instrument: scales every note volume (the mix)
    int pass = 0;                   // how often this section was written before (vary_repeats)

    // Channels of each role in this format.
    int ch(Ch c) const {
        if (!mod) return int(c);
        switch (c) {
            case kLead:
                return 0;
            case kCounter:
                return 1;
            case kBass:
                return 2;
            case kKick:
            case kHats:
            case kPerc:
                return 3;
            default:
                return -1;
        }
    }

    void put(Pattern& p, int row, int channel, uint8_t note, int inst, int vol, uint8_t fx_ = 0,
             uint8_t param = 0) {
        if (channel < 0 || row < 0 || row >= p.rows) return;
        Cell& c = p.at(row, channel);
        c.note = note;
        c.instrument = uint8_t(inst);
        const double g = inst > 0 && inst < int(gain.size()) ? gain[size_t(inst)] : 1.0;
        c.volume = uint8_t(std::clamp(int(std::lround(vol * g)), 0, 64) + 1);
        if (fx_ || param) c.effect = fx_, c.param = param;
    }
    void off(Pattern& p, int row, int channel) {
        if (channel < 0 || row < 0 || row >= p.rows) return;
        if (p.at(row, channel).empty()) p.at(row, channel).note = kNoteOff;
    }

    void voice(Pattern& p, int channel, int inst, const std::vector<Note>& notes, int vol_scale,
               bool gate_gaps, int delay = 0, uint8_t pan = 0) {
        for (size_t i = 0; i < notes.size(); ++i) {
            const Note& n = notes[i];
            const int row = n.row + delay;
            if (row >= p.rows) break;
            int pitch = n.pitch;
            while (pitch > 96) pitch -= 12;
            while (pitch < 1) pitch += 12;
            put(p, row, channel, uint8_t(pitch), inst, n.volume * vol_scale / 64,
                pan ? uint8_t(0x08) : 0, pan);
            const int end = row + n.length;
            const bool gap = i + 1 == notes.size() || notes[i + 1].row + delay > end;
            if (gate_gaps && gap && end < p.rows) off(p, end, channel);
        }
    }

    Progression prog_for(Section s, bool last) const {
        Progression p = s == Section::B || s == Section::B2 ? chorus
                        : s == Section::C                   ? bridge
                        : s == Section::A2                  ? verse2
                                                            : verse;
        if (s == Section::Intro) p = {verse[0], verse[1], verse[0], mood.turnaround};
        if (last) p[3] = mood.turnaround;
        return p;
    }

    std::vector<Note> melody(Section s, const Progression& prog, bool last) {
        Realizer rz{lead_lo, lead_hi, (lead_lo + lead_hi) / 2};
        Rng r = rng.fork(uint64_t(s) * 31 + (last ? 7 : 0) + uint64_t(pass) * 1009);
        switch (s) {
            case Section::A:
                return phrase(key, prog, ma, mb, mood.density, rz, false, r, false);
            case Section::A2:
                return phrase(key, prog, ma, mb, mood.density, rz, !last, r, false);
            case Section::A3:
                return phrase(key, prog, ma, mb, mood.density, rz, !last, r, true);
            case Section::B:
                rz.degree = std::min(lead_hi - 2, rz.degree + 3);
                return phrase(key, prog, mc, md, std::min(2, mood.density + 1), rz, false, r,
                              false);
            case Section::B2:
                rz.degree = std::min(lead_hi - 2, rz.degree + 3);
                return phrase(key, prog, mc, md, std::min(2, mood.density + 1), rz, !last, r, true);
            default:
                return {};
        }
    }

    int chord_pitch(const Chord& c, int idx, int base) const {
        // idx over root/third/fifth/octave/tenth, placed at or above base.
        const auto t = chord_tones(c);
        const int oct = idx / 3, k = idx % 3;
        int p = key.key + t[size_t(k)] + oct * 12;
        while (p < base) p += 12;
        while (p >= base + 12 + oct * 12) p -= 12;
        return p;
    }

    Pattern build(Section s, bool last) {
        const int chans = mod ? 4 : int(kXmChannels);
        Pattern p(kRows, chans);
        const Progression prog = prog_for(s, last);
        const bool intro = s == Section::Intro;
        const bool breakdown = s == Section::C;

        // Lead (and its echo, XM).
        if (!intro && !breakdown) {
            const auto mel = melody(s, prog, last);
            const bool held = st.lead != Timbre::Pluck && st.lead != Timbre::Bell &&
                              st.lead != Timbre::ElectricPiano;
            voice(p, ch(kLead), iLead, mel, 64, held, 0, mod ? 0 : 0x70);
            if (!mod && (s == Section::B || s == Section::B2)) {
                // Chorus: a second voice a diatonic third below, like a duet.
                std::vector<Note> second = mel;
                for (Note& n : second) {
                    const Harmony h =
                        bar_harmony(key, prog[size_t(std::min(n.row / kRowsPerBar, kBars - 1))]);
                    n.pitch = h.degree_pitch(n.degree - 2);
                    n.volume = n.volume * 3 / 4;
                }
                voice(p, ch(kEcho), iLead, second, 40, held, 0, 0xB0);
            } else if (!mod) {
                voice(p, ch(kEcho), iLead, mel, 22, held, 3, 0xB0);
            }
        }
        // Bass.
        const auto bg = bass_groove(mood.bass);
        for (int bar = 0; bar < kBars; ++bar) {
            const Chord& c = prog[size_t(bar)];
            const Chord& next = bar + 1 < kBars ? prog[size_t(bar + 1)] : prog[0];
            const int root = 25 + (key.key - 49 + c.root + 120) % 12;  // C-2..B-2
            for (const BassStep& b : bg) {
                if (intro && bar < 2 && b.row % 8 != 0) continue;
                int n = root;
                switch (b.kind) {
                    case 1:
                        n = root + 7;
                        break;
                    case 2:
                        n = root + 12;
                        break;
                    case 3: {
                        const int target = 25 + (key.key - 49 + next.root + 120) % 12;
                        n = target + (rng.chance(0.5) ? -1 : 2);
                        if (std::abs(n - root) > 7) n = root + 7;
                        break;
                    }
                    case 4:
                        n = root + (c.quality == 0 ? 4 : 3);
                        break;
                    default:
                        break;
                }
                const int row = bar * kRowsPerBar + b.row;
                put(p, row, ch(kBass), uint8_t(n), iBass, b.row == 0 ? 62 : 54);
                if (b.length < 3 && row + b.length < kRows) {
                    // Short notes are gated only when the next step starts later.
                    bool followed = false;
                    for (const BassStep& q : bg) followed |= q.row == b.row + b.length;
                    if (!followed) off(p, row + b.length, ch(kBass));
                }
            }
        }
        // Pads: voice-led triads, one per bar, re-struck only when a tone changes (XM).
        if (!mod) {
            std::array<int, 3> prev{0, 0, 0};
            for (int bar = 0; bar < kBars; ++bar) {
                const Chord& c = prog[size_t(bar)];
                std::array<int, 3> v{};
                const auto tones = chord_tones(c);
                const int centre = key.key + 4;  // around the tonic's third, octave 4
                for (int k = 0; k < 3; ++k) {
                    int best = 0, bd = 99;
                    for (int o = -1; o <= 1; ++o)
                        for (int t : tones) {
                            const int cand = key.key + t + o * 12;
                            const int ref = bar == 0 ? centre + (k - 1) * 4 : prev[size_t(k)];
                            bool used = false;
                            for (int j = 0; j < k; ++j) used |= v[size_t(j)] == cand;
                            if (!used && std::abs(cand - ref) < bd)
                                bd = std::abs(cand - ref), best = cand;
                        }
                    v[size_t(k)] = best;
                }
                for (int k = 0; k < 3; ++k)
                    if (bar == 0 || v[size_t(k)] != prev[size_t(k)])
                        put(p, bar * kRowsPerBar, ch(Ch(kPad0 + k)), uint8_t(v[size_t(k)]), iPad,
                            breakdown ? 40 : 30);
                prev = v;
            }
            // Let the pads breathe out before the next section strikes them again.
            for (int k = 0; k < 3; ++k) off(p, kRows - 1, ch(Ch(kPad0 + k)));
        }
        // Counter voice: arpeggios (denser in the breakdown and intro).
        {
            const auto fig = arp_figure((mood.arp + pass) % 6);
            const int step = (breakdown || mood.density >= 2) ? 1 : 2;
            const int start_bar = intro ? 2 : 0;
            const int vol = breakdown ? 44 : mod ? 34 : 28;
            for (int bar = start_bar; bar < kBars; ++bar) {
                const Chord& c = prog[size_t(bar)];
                for (int r = 0, k = 0; r < kRowsPerBar; r += step, ++k) {
                    const int idx = fig[size_t(k) % fig.size()];
                    const int n = chord_pitch(c, idx, key.key - (mod ? 12 : 0));
                    put(p, bar * kRowsPerBar + r, ch(kCounter), uint8_t(n), iCounter,
                        r % 4 == 0 ? vol : vol - 8, mod ? 0 : 0x08, mod ? 0 : 0xA0);
                }
            }
        }
        // Drums.
        if (st.drums) {
            const bool busy = s == Section::B || s == Section::B2 || s == Section::A3 ||
                              (pass % 2 == 1 && s != Section::C);
            Rng fr = rng.fork(uint64_t(s) + (last ? 100 : 0) + uint64_t(pass) * 1000);
            for (int bar = 0; bar < kBars; ++bar) {
                if (intro && bar < 2) {
                    for (int r : {0, 4, 8, 12})
                        put(p, bar * kRowsPerBar + r, ch(kHats), uint8_t(drum_pitch), iCHat, 20);
                    continue;
                }
                const bool is_fill =
                    bar == kBars - 1 && (intro || last || s == Section::A2 || s == Section::B2);
                std::vector<Hit> hits = is_fill ? fill(fr) : groove(mood.drums, busy);
                if (breakdown && bar < 2) hits = {{0, 0, 48}, {8, 2, 18}};
                if (is_fill) {
                    // Keep the hats going under the fill.
                    for (int r : {0, 2, 4, 6}) hits.push_back({r, 2, 22});
                }
                // Priority when several land on one row in the shared MOD channel.
                std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
                    return a.row != b.row ? a.row < b.row : a.drum < b.drum;
                });
                for (const Hit& h : hits) {
                    const int row = bar * kRowsPerBar + h.row;
                    static constexpr int kInst[6] = {iKick, iSnare, iCHat, iOHat, iClap, iTom};
                    const int inst = kInst[h.drum];
                    int channel = ch(h.drum <= 1 ? kKick : h.drum <= 3 ? kHats : kPerc);
                    if (!mod && (h.drum == 1 || h.drum == 5) && h.row >= 8 && is_fill)
                        channel = ch(kPerc);
                    if (channel < 0) continue;
                    if (mod && !p.at(row, channel).empty()) continue;
                    uint8_t pitch = uint8_t(drum_pitch);
                    if (h.drum == 5)
                        pitch = uint8_t(drum_pitch + (h.row >= 12 ? -5 : 0) + (h.row % 2 ? -2 : 0));
                    if (!mod && !p.at(row, channel).empty()) continue;
                    put(p, row, channel, pitch, inst, h.volume);
                }
            }
            if (!intro && !breakdown) {
                const int c = ch(kPerc);
                if (mod) {
                    p.at(0, c) = Cell{};
                    put(p, 0, c, uint8_t(drum_pitch), iCrash, 44);
                } else {
                    put(p, 0, c, uint8_t(drum_pitch), iCrash, 40);
                }
            }
        }
        return p;
    }
};

// RMS of the first 0.4 s of a note (through the loop), as a player hears the sample.
double loudness(const Sample& s) {
    const size_t n = size_t(s.rate * 0.4);
    double sum = 0;
    size_t pos = 0;
    for (size_t i = 0; i < n; ++i) {
        if (pos >= s.data.size()) {
            if (s.loop == LoopType::None || s.loop_length <= 0) break;
            pos = size_t(s.loop_start);
        }
        const double v = s.data[pos++] / 32768.0;
        sum += v * v;
    }
    return n ? std::sqrt(sum / double(n)) : 0.0;
}

}  // namespace

Style style_by_name(std::string_view name) {
    Style s;
    s.name = std::string(name);
    if (name == "menu") {
        s.bpm = 116, s.mood = Mood::Heroic, s.lead = Timbre::SquareLead, s.counter = Timbre::Bell,
        s.pad = Timbre::Strings, s.bass = Timbre::SynthBass;
    } else if (name == "action") {
        s.bpm = 148, s.mood = Mood::Tense, s.lead = Timbre::SawLead, s.counter = Timbre::Pluck,
        s.pad = Timbre::Strings, s.bass = Timbre::PickBass;
    } else if (name == "level") {
        s.bpm = 132, s.mood = Mood::Happy, s.lead = Timbre::PulseLead, s.counter = Timbre::Pluck,
        s.pad = Timbre::WarmPad, s.bass = Timbre::PickBass;
    } else if (name == "boss") {
        s.bpm = 164, s.mood = Mood::Tense, s.lead = Timbre::Brass, s.counter = Timbre::Organ,
        s.pad = Timbre::Choir, s.bass = Timbre::SynthBass;
    } else if (name == "calm") {
        s.bpm = 92, s.mood = Mood::Calm, s.lead = Timbre::Flute, s.counter = Timbre::ElectricPiano,
        s.pad = Timbre::WarmPad, s.bass = Timbre::SubBass;
    } else if (name == "dark") {
        s.bpm = 104, s.mood = Mood::Dark, s.lead = Timbre::SawLead, s.counter = Timbre::Bell,
        s.pad = Timbre::Choir, s.bass = Timbre::SubBass;
    } else if (name == "happy") {
        s.bpm = 140, s.mood = Mood::Happy, s.lead = Timbre::SquareLead, s.counter = Timbre::Pluck,
        s.pad = Timbre::Organ, s.bass = Timbre::PickBass;
    } else if (name == "tense") {
        s.bpm = 136, s.mood = Mood::Tense, s.lead = Timbre::PulseLead,
        s.counter = Timbre::ElectricPiano, s.pad = Timbre::Strings, s.bass = Timbre::SynthBass;
    } else if (name == "mystery") {
        s.bpm = 100, s.mood = Mood::Mysterious, s.lead = Timbre::Flute, s.counter = Timbre::Bell,
        s.pad = Timbre::Choir, s.bass = Timbre::SubBass;
    } else {
        throw Error("unknown music style: " + std::string(name));
    }
    return s;
}

std::vector<std::string> style_names() {
    return {"menu", "action", "level", "boss", "calm", "dark", "happy", "tense", "mystery"};
}

Song compose(uint32_t seed, const Style& st) {
    if (st.bpm < 40 || st.bpm > 255) throw Error("compose: bpm outside 40..255");
    if (st.seconds < 60 || st.seconds > 180) throw Error("compose: length outside 60..180 s");
    const bool mod = st.format == ModuleFormat::Mod;
    Composer c{st,
               Rng(uint64_t(seed) * 0x9E3779B97F4A7C15ull + hash_name(st.name.c_str())),
               mood_spec(st.mood),
               {},
               mod,
               {},
               {},
               {},
               {},
               {},
               {},
               {},
               {},
               0,
               0};
    // Tonic C-4..B-4 (MOD: up to F#4, so melodies stay inside ProTracker's top octave).
    c.key = {49 + c.rng.range(0, mod ? 6 : 11), c.mood.scale};
    c.verse = c.rng.pick(c.mood.verse);
    c.verse2 = c.rng.chance(0.5) ? c.verse : c.rng.pick(c.mood.verse);
    c.chorus = c.rng.pick(c.mood.chorus);
    c.bridge = c.rng.pick(c.mood.bridge);
    c.ma = make_motif(c.rng, c.mood.density);
    c.mb = make_motif(c.rng, c.mood.density);
    c.mc = make_motif(c.rng, std::min(2, c.mood.density + 1));
    c.md = make_motif(c.rng, c.mood.density);
    // Melody degrees: 0 is the tonic at the key note; the lead sings above the chords.
    c.lead_lo = mod ? 0 : 3;
    c.lead_hi = mod ? 9 : 13;

    Song song;
    Module& m = song.module;
    m.title = st.name;
    m.channels = mod ? 4 : int(kXmChannels);
    m.speed = 6;
    m.tempo = st.bpm;
    const Timbre kit_timbres[] = {Timbre::Kick,  Timbre::Snare, Timbre::ClosedHat, Timbre::OpenHat,
                                  Timbre::Crash, Timbre::Tom,   Timbre::Clap};
    m.instruments.push_back(make_instrument(st.lead, seed, mod));
    m.instruments.push_back(make_instrument(st.counter, seed + 1, mod));
    m.instruments.push_back(make_instrument(st.pad, seed + 2, mod));
    m.instruments.push_back(make_instrument(st.bass, seed + 3, mod));
    for (Timbre t : kit_timbres) m.instruments.push_back(make_instrument(t, seed + 4, mod));
    if (mod)
        m.instruments[iPad - 1].sample.data.clear(),
            m.instruments[iPad - 1].sample.loop = LoopType::None;
    // The mix: melodic parts balanced by measured loudness, so any timbre can take any role
    // (note volumes override sample volumes in both formats, so the notes carry it).
    c.gain.fill(1.0);
    const std::pair<int, double> kTargets[] = {
        {iLead, 0.36}, {iCounter, 0.14}, {iPad, 0.12}, {iBass, 0.27}};
    for (const auto& [inst, target] : kTargets)
        c.gain[size_t(inst)] = std::min(
            1.0, target / std::max(loudness(m.instruments[size_t(inst - 1)].sample), 1e-3));
    c.gain[iKick] = 0.85, c.gain[iCHat] = 0.65, c.gain[iOHat] = 0.6, c.gain[iCrash] = 0.55;

    // Form: intro once, then the loop of sections.
    const double pattern_s = kRows * m.speed * 2.5 / m.tempo;
    const int intro_n = 1;
    int loop_n = int(std::lround(st.seconds / pattern_s)) - intro_n;
    while ((loop_n + intro_n) * pattern_s < 60.5) ++loop_n;
    while (loop_n > 4 && (loop_n + intro_n) * pattern_s > 180.0) --loop_n;
    loop_n = std::max(loop_n, 4);
    static const Section kForm[] = {Section::A,  Section::A2, Section::B,  Section::B2, Section::C,
                                    Section::A3, Section::B,  Section::B2, Section::A,  Section::A2,
                                    Section::C,  Section::A3, Section::B,  Section::B2, Section::A,
                                    Section::A2, Section::B,  Section::B2, Section::C,  Section::A3,
                                    Section::B,  Section::B2, Section::A,  Section::A2};
    std::map<int, int> made;    // section -> pattern index
    std::map<int, int> passes;  // section -> times written (vary_repeats)
    m.patterns.push_back(c.build(Section::Intro, false));
    m.order.push_back(0);
    for (int i = 0; i < loop_n; ++i) {
        const Section s = kForm[size_t(i) % std::size(kForm)];
        const bool last = i + 1 == loop_n;
        if (last) {
            c.pass = st.vary_repeats ? passes[int(s)]++ : 0;
            m.patterns.push_back(c.build(s, true));
            c.pass = 0;
            m.order.push_back(int(m.patterns.size()) - 1);
            continue;
        }
        if (st.vary_repeats) {
            c.pass = passes[int(s)]++;
            m.patterns.push_back(c.build(s, false));
            m.order.push_back(int(m.patterns.size()) - 1);
            c.pass = 0;
            continue;
        }
        auto it = made.find(int(s));
        if (it == made.end()) {
            m.patterns.push_back(c.build(s, false));
            it = made.emplace(int(s), int(m.patterns.size()) - 1).first;
        }
        m.order.push_back(it->second);
    }
    m.restart = intro_n;
    song.loop_order = intro_n;
    song.intro_seconds = module_seconds(m, 0, intro_n);
    song.loop_seconds = module_seconds(m, intro_n);
    return song;
}

}  // namespace kit
