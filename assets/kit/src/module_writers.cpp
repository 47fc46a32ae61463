// Tracker module writers: FastTracker II XM and ProTracker M.K. MOD, and song timing.
#include <algorithm>
#include <cmath>
#include <set>

#include "kit/music.h"

namespace kit {

namespace {

// Pitch offset (semitones) that makes base_note play the sample at its own rate, for a
// player that plays C-4 (note 49) at 8363 Hz.
double tuning(const Sample& s) {
    return 12.0 * std::log2(double(s.rate) / 8363.0) + 49.0 - s.base_note;
}

void check_module(const Module& m) {
    if (m.channels < 1 || m.channels > 32) throw Error("module: 1..32 channels");
    if (m.order.empty() || m.order.size() > 256)
        throw Error("module: order must have 1..256 entries");
    if (m.patterns.empty() || m.patterns.size() > 256) throw Error("module: 1..256 patterns");
    if (m.instruments.size() > 128) throw Error("module: at most 128 instruments");
    for (int o : m.order)
        if (o < 0 || o >= int(m.patterns.size()))
            throw Error("module: order refers to a missing pattern");
    for (const Pattern& p : m.patterns) {
        if (p.channels != m.channels) throw Error("module: pattern channel count differs");
        if (p.rows < 1 || p.rows > 256 || p.cells.size() != size_t(p.rows * p.channels))
            throw Error("module: bad pattern size");
        for (const Cell& c : p.cells) {
            if (c.note > kNoteOff) throw Error("module: note outside 1..97");
            if (c.instrument > m.instruments.size())
                throw Error("module: cell refers to a missing instrument");
            if (c.volume > 65) throw Error("module: volume outside 0..64");
        }
    }
    if (m.restart < 0 || m.restart >= int(m.order.size()))
        throw Error("module: restart outside the order");
    if (m.speed < 1 || m.speed > 31 || m.tempo < 32 || m.tempo > 255)
        throw Error("module: speed 1..31, tempo 32..255");
}

void check_sample(const Sample& s) {
    if (s.rate < 1000 || s.rate > 200000)
        throw Error("sample " + s.name + ": rate outside 1000..200000");
    if (s.loop != LoopType::None && (s.loop_start < 0 || s.loop_length <= 0 ||
                                     size_t(s.loop_start + s.loop_length) > s.data.size()))
        throw Error("sample " + s.name + ": loop outside the data");
}

void write_envelope(ByteWriter& w, const Envelope& e) {
    for (size_t i = 0; i < 12; ++i) {
        if (i < e.points.size()) {
            w.u16le(uint32_t(e.points[i].tick));
            w.u16le(uint32_t(std::clamp(e.points[i].value, 0, 64)));
        } else {
            w.u16le(0);
            w.u16le(0);
        }
    }
}

uint8_t envelope_flags(const Envelope& e) {
    if (e.points.empty()) return 0;
    return uint8_t(1 | (e.sustain >= 0 ? 2 : 0) | (e.loop_start >= 0 && e.loop_end >= 0 ? 4 : 0));
}

}  // namespace

Bytes encode_xm(const Module& m) {
    check_module(m);
    for (const Instrument& in : m.instruments) {
        check_sample(in.sample);
        if (in.volume_env.points.size() > 12 || in.panning_env.points.size() > 12)
            throw Error("xm: at most 12 envelope points");
    }
    ByteWriter w;
    w.text("Extended Module: ");
    w.fixed(m.title, 20, ' ');
    w.u8(0x1A);
    w.fixed("quintet-kit", 20, ' ');
    w.u16le(0x0104);
    w.u32le(276);
    w.u16le(uint32_t(m.order.size()));
    w.u16le(uint32_t(m.restart));
    w.u16le(uint32_t(m.channels));
    w.u16le(uint32_t(m.patterns.size()));
    w.u16le(uint32_t(m.instruments.size()));
    w.u16le(1);  // linear frequency table
    w.u16le(uint32_t(m.speed));
    w.u16le(uint32_t(m.tempo));
    for (size_t i = 0; i < 256; ++i) w.u8(i < m.order.size() ? uint32_t(m.order[i]) : 0u);

    for (const Pattern& p : m.patterns) {
        ByteWriter d;
        for (const Cell& c : p.cells) {
            const uint8_t vol = c.volume ? uint8_t(0x10 + c.volume - 1) : 0;
            const uint8_t flags = uint8_t((c.note ? 1 : 0) | (c.instrument ? 2 : 0) |
                                          (vol ? 4 : 0) | (c.effect ? 8 : 0) | (c.param ? 16 : 0));
            d.u8(0x80u | flags);
            if (c.note) d.u8(c.note);
            if (c.instrument) d.u8(c.instrument);
            if (vol) d.u8(vol);
            if (c.effect) d.u8(c.effect);
            if (c.param) d.u8(c.param);
        }
        if (d.size() > 65535) throw Error("xm: pattern too large");
        w.u32le(9);
        w.u8(0);
        w.u16le(uint32_t(p.rows));
        w.u16le(uint32_t(d.size()));
        w.bytes(d.data());
    }

    for (const Instrument& in : m.instruments) {
        const Sample& s = in.sample;
        const bool has = !s.data.empty();
        w.u32le(has ? 263 : 29);
        w.fixed(in.name, 22);
        w.u8(0);
        w.u16le(has ? 1 : 0);
        if (!has) continue;
        w.u32le(40);
        w.zeros(96);  // every note uses sample 0
        write_envelope(w, in.volume_env);
        write_envelope(w, in.panning_env);
        w.u8(uint32_t(in.volume_env.points.size()));
        w.u8(uint32_t(in.panning_env.points.size()));
        w.u8(uint32_t(std::max(in.volume_env.sustain, 0)));
        w.u8(uint32_t(std::max(in.volume_env.loop_start, 0)));
        w.u8(uint32_t(std::max(in.volume_env.loop_end, 0)));
        w.u8(uint32_t(std::max(in.panning_env.sustain, 0)));
        w.u8(uint32_t(std::max(in.panning_env.loop_start, 0)));
        w.u8(uint32_t(std::max(in.panning_env.loop_end, 0)));
        w.u8(envelope_flags(in.volume_env));
        w.u8(envelope_flags(in.panning_env));
        w.u8(uint32_t(in.vibrato_type));
        w.u8(uint32_t(in.vibrato_sweep));
        w.u8(uint32_t(in.vibrato_depth));
        w.u8(uint32_t(in.vibrato_rate));
        w.u16le(uint32_t(std::clamp(in.fadeout, 0, 4095)));
        w.zeros(22);
        // Sample header (lengths in bytes of 16-bit data).
        const double t = tuning(s);
        int rel = int(std::lround(t));
        int fine = int(std::lround((t - rel) * 128.0));
        if (fine > 127) fine -= 128, ++rel;
        if (fine < -128) fine += 128, --rel;
        if (rel < -96 || rel > 95)
            throw Error("xm: sample " + s.name + " tuned outside the note range");
        w.u32le(uint32_t(s.data.size() * 2));
        w.u32le(s.loop != LoopType::None ? uint32_t(s.loop_start * 2) : 0u);
        w.u32le(s.loop != LoopType::None ? uint32_t(s.loop_length * 2) : 0u);
        w.u8(uint32_t(std::clamp(s.volume, 0, 64)));
        w.u8(uint32_t(uint8_t(int8_t(fine))));
        w.u8(0x10u | (s.loop == LoopType::Forward ? 1u : s.loop == LoopType::PingPong ? 2u : 0u));
        w.u8(uint32_t(std::clamp(s.panning, 0, 255)));
        w.u8(uint32_t(uint8_t(int8_t(rel))));
        w.u8(0);
        w.fixed(s.name, 22);
        int16_t prev = 0;
        for (int16_t v : s.data) {
            w.u16le(uint16_t(int16_t(v - prev)));
            prev = v;
        }
    }
    return w.take();
}

namespace {

// ProTracker periods C-1..B-3 (finetune 0).
constexpr int kPeriods[36] = {856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453,
                              428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226,
                              214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113};

struct ModSampleTune {
    int transpose = 0;  // semitones added to every note
    int finetune = 0;   // -8..7 eighths of a semitone
};

void put_effect(Cell& c, uint8_t fx, uint8_t param) {
    c.effect = fx;
    c.param = param;
}

}  // namespace

Bytes encode_mod(const Module& src) {
    check_module(src);
    if (src.channels != 4) throw Error("mod: needs exactly 4 channels");
    if (src.instruments.size() > 31) throw Error("mod: at most 31 samples");
    if (src.order.size() > 128) throw Error("mod: at most 128 orders");
    Module m = src;
    // The loop jump goes on the last order's pattern: give it a private copy if shared.
    const int last = m.order.back();
    if (std::count(m.order.begin(), m.order.end(), last) > 1) {
        m.patterns.push_back(m.patterns[size_t(last)]);
        m.order.back() = int(m.patterns.size()) - 1;
    }
    if (m.patterns.size() > 64) throw Error("mod: at most 64 patterns");
    std::vector<ModSampleTune> tune(m.instruments.size());
    for (size_t i = 0; i < m.instruments.size(); ++i) {
        const Sample& s = m.instruments[i].sample;
        check_sample(s);
        if (s.data.size() > 2 * 65535)
            throw Error("mod: sample " + s.name + " longer than 128 KiB");
        const double t = tuning(s);
        tune[i].transpose = int(std::lround(t));
        tune[i].finetune = std::clamp(int(std::lround((t - tune[i].transpose) * 8.0)), -8, 7);
    }
    ByteWriter w;
    w.fixed(m.title, 20);
    for (size_t i = 0; i < 31; ++i) {
        if (i >= m.instruments.size()) {
            w.zeros(22);
            w.u16be(0);
            w.u8(0);
            w.u8(0);
            w.u16be(0);
            w.u16be(1);
            continue;
        }
        const Instrument& in = m.instruments[i];
        const Sample& s = in.sample;
        const uint32_t words = uint32_t((s.data.size() + 1) / 2);
        w.fixed(in.name, 22);
        w.u16be(words);
        w.u8(uint32_t(tune[i].finetune & 15));
        w.u8(uint32_t(std::clamp(s.volume, 0, 64)));
        if (s.loop != LoopType::None) {
            const uint32_t ls = uint32_t(s.loop_start / 2),
                           ll = std::max(1u, uint32_t(s.loop_length / 2));
            w.u16be(ls);
            w.u16be(std::min(ll, words - ls));
        } else {
            w.u16be(0);
            w.u16be(1);
        }
    }
    w.u8(uint32_t(m.order.size()));
    w.u8(127);
    for (size_t i = 0; i < 128; ++i) w.u8(i < m.order.size() ? uint32_t(m.order[i]) : 0u);
    w.text("M.K.");
    for (size_t pi = 0; pi < m.patterns.size(); ++pi) {
        Pattern p = m.patterns[pi];
        if (p.rows > 64) throw Error("mod: patterns have at most 64 rows");
        // Song structure first (speed, tempo, loop jump, short-pattern break), so volumes
        // that must become Cxx effects give way to it.
        auto free_slot = [&](int row) {
            for (int ch = 0; ch < 4; ++ch)
                if (!p.at(row, ch).effect && !p.at(row, ch).param) return ch;
            for (int ch = 0; ch < 4; ++ch)  // XM-only effects are dropped anyway
                if (p.at(row, ch).effect >= 0x10) return ch;
            return -1;
        };
        if (int(pi) == m.order.front()) {
            int ch = free_slot(0);
            if (ch >= 0) put_effect(p.at(0, ch), fx::SetSpeed, uint8_t(m.speed));
            ch = free_slot(0);
            if (ch >= 0) put_effect(p.at(0, ch), fx::SetSpeed, uint8_t(m.tempo));
        }
        if (int(pi) == m.order.back()) {
            const int ch = free_slot(p.rows - 1);
            if (ch < 0) throw Error("mod: no free effect slot for the loop jump");
            put_effect(p.at(p.rows - 1, ch), fx::PositionJump, uint8_t(m.restart));
        } else if (p.rows < 64) {
            const int ch = free_slot(p.rows - 1);
            if (ch < 0) throw Error("mod: no free effect slot for the pattern break");
            put_effect(p.at(p.rows - 1, ch), fx::PatternBreak, 0);
        }
        // Map XM-only features down, row by row.
        for (int r = 0; r < p.rows; ++r)
            for (int ch = 0; ch < 4; ++ch) {
                Cell& c = p.at(r, ch);
                if (c.effect >= 0x10) put_effect(c, 0, 0);
                if (c.note == kNoteOff) {
                    c.note = 0;
                    if (!c.effect && !c.param) put_effect(c, fx::SetVolume, 0);
                }
                if (c.volume && !c.effect && !c.param)
                    put_effect(c, fx::SetVolume, uint8_t(c.volume - 1));
            }
        for (int r = 0; r < 64; ++r)
            for (int ch = 0; ch < 4; ++ch) {
                const Cell c = r < p.rows ? p.at(r, ch) : Cell{};
                int period = 0;
                if (c.note >= 1 && c.note <= 96) {
                    const int inst = c.instrument ? c.instrument - 1 : -1;
                    int idx = c.note - 37 + (inst >= 0 ? tune[size_t(inst)].transpose : 0);
                    while (idx < 0) idx += 12;  // fold into ProTracker's three octaves
                    while (idx > 35) idx -= 12;
                    period = kPeriods[idx];
                }
                const uint32_t smp = c.instrument;
                w.u8((smp & 0xF0) | uint32_t(period >> 8));
                w.u8(uint32_t(period & 0xFF));
                w.u8(((smp & 0x0F) << 4) | (c.effect & 0x0F));
                w.u8(c.param);
            }
    }
    for (const Instrument& in : m.instruments) {
        const std::vector<int16_t>& d = in.sample.data;
        for (size_t i = 0; i < (d.size() + 1) / 2 * 2; ++i) {
            const int v = i < d.size() ? d[i] : 0;
            w.u8(uint32_t(uint8_t(int8_t(std::clamp((v + 128) >> 8, -128, 127)))));
        }
    }
    return w.take();
}

double module_seconds(const Module& m, int from, int to) {
    if (to < 0 || to > int(m.order.size())) to = int(m.order.size());
    int speed = m.speed, tempo = m.tempo;
    double total = 0;
    for (int o = 0; o < to; ++o) {
        const Pattern& p = m.patterns[size_t(m.order[size_t(o)])];
        for (int r = 0; r < p.rows; ++r) {
            bool brk = false;
            for (int ch = 0; ch < p.channels; ++ch) {
                const Cell& c = p.at(r, ch);
                if (c.effect == fx::SetSpeed && c.param) (c.param < 32 ? speed : tempo) = c.param;
                if (c.effect == fx::PatternBreak || c.effect == fx::PositionJump) brk = true;
            }
            if (o >= from) total += speed * 2.5 / tempo;
            if (brk) break;
        }
    }
    return total;
}

Bytes encode_song(const Song& song, ModuleFormat f) {
    return f == ModuleFormat::Mod ? encode_mod(song.module) : encode_xm(song.module);
}

}  // namespace kit
