// Tracker modules: XM/MOD load in libopenmpt without warnings, songs of every style are long
// enough, loop to the right place without a click, and instrument loops are seamless.
#include "kit/music.h"

#include <gtest/gtest.h>
#include <libopenmpt/libopenmpt.h>

#include <cmath>

#include "host/audio.h"

using namespace kit;

namespace {

struct Loaded {
    std::string warnings;
    double seconds = 0;
    int channels = 0, orders = 0, instruments = 0, samples = 0;
    std::string type;
};

Loaded inspect(const Bytes& b) {
    Loaded l;
    int err = 0;
    openmpt_module* m =
        openmpt_module_create_from_memory2(b.data(), b.size(), openmpt_log_func_silent, nullptr,
                                           nullptr, nullptr, &err, nullptr, nullptr);
    if (!m) {
        l.warnings = "failed to load";
        return l;
    }
    const char* w = openmpt_module_get_metadata(m, "warnings");
    l.warnings = w ? w : "";
    openmpt_free_string(w);
    const char* t = openmpt_module_get_metadata(m, "type");
    l.type = t ? t : "";
    openmpt_free_string(t);
    l.seconds = openmpt_module_get_duration_seconds(m);
    l.channels = openmpt_module_get_num_channels(m);
    l.orders = openmpt_module_get_num_orders(m);
    l.instruments = openmpt_module_get_num_instruments(m);
    l.samples = openmpt_module_get_num_samples(m);
    openmpt_module_destroy(m);
    return l;
}

std::vector<float> render_mono(const Bytes& b, double seconds) {
    std::string err;
    auto s = host::open_module(b, -1, &err);
    EXPECT_TRUE(s) << err;
    std::vector<float> out;
    if (!s) return out;
    const size_t total = size_t(seconds * s->rate());
    std::vector<int16_t> buf(4096 * 2);
    while (out.size() < total) {
        const size_t n = s->read(buf.data(), 4096);
        if (!n) break;
        for (size_t i = 0; i < n; ++i) out.push_back((buf[i * 2] + buf[i * 2 + 1]) / 65536.0f);
    }
    return out;
}

// Renders through libopenmpt directly, noting the frame at which each order entry starts.
struct Rendered {
    std::vector<float> mono;
    std::vector<std::pair<int, size_t>> order_starts;  // (order, first frame)
};
Rendered render_tracked(const Bytes& b, double seconds) {
    Rendered r;
    openmpt_module* m =
        openmpt_module_create_from_memory2(b.data(), b.size(), openmpt_log_func_silent, nullptr,
                                           nullptr, nullptr, nullptr, nullptr, nullptr);
    if (!m) return r;
    openmpt_module_set_repeat_count(m, -1);
    const size_t total = size_t(seconds * 44100);
    int16_t buf[32 * 2];
    int last = -1;
    while (r.mono.size() < total) {
        const int o = openmpt_module_get_current_order(m);
        if (o != last) r.order_starts.push_back({o, r.mono.size()}), last = o;
        const size_t n = openmpt_module_read_interleaved_stereo(m, 44100, 32, buf);
        if (!n) break;
        for (size_t i = 0; i < n; ++i) r.mono.push_back((buf[i * 2] + buf[i * 2 + 1]) / 65536.0f);
    }
    openmpt_module_destroy(m);
    return r;
}

double window_rms(const std::vector<float>& v, size_t a, size_t b) {
    double s = 0;
    for (size_t i = a; i < b && i < v.size(); ++i) s += double(v[i]) * v[i];
    return std::sqrt(s / double(std::max<size_t>(1, b - a)));
}

Module tiny_module(int channels) {
    Module m;
    m.title = "test";
    m.channels = channels;
    m.instruments.push_back(make_instrument(Timbre::SquareLead, 1, channels == 4));
    m.instruments.push_back(make_instrument(Timbre::Kick, 1, channels == 4));
    Pattern p(64, channels);
    for (int r = 0; r < 64; r += 4) {
        p.at(r, 0) = {uint8_t(49 + (r / 4) % 12), 1, 49, 0, 0};
        p.at(r, 1) = {49, 2, 0, 0, 0};
    }
    p.at(62, 0).note = kNoteOff;
    m.patterns = {p, p};
    m.order = {0, 1, 0};
    m.restart = 1;
    return m;
}

}  // namespace

TEST(ModuleWriters, XmAndModLoadCleanlyWithTheirShape) {
    const Loaded xm = inspect(encode_xm(tiny_module(6)));
    EXPECT_EQ(xm.warnings, "");
    EXPECT_EQ(xm.type, "xm");
    EXPECT_EQ(xm.channels, 6);
    EXPECT_EQ(xm.orders, 3);
    EXPECT_EQ(xm.instruments, 2);
    const Loaded mod = inspect(encode_mod(tiny_module(4)));
    EXPECT_EQ(mod.warnings, "");
    EXPECT_EQ(mod.type, "mod");
    EXPECT_EQ(mod.channels, 4);
    EXPECT_EQ(mod.samples, 31);
    // Three 64-row patterns at speed 6, tempo 125.
    EXPECT_NEAR(module_seconds(tiny_module(6)), 3 * 64 * 6 * 2.5 / 125, 1e-9);
    EXPECT_NEAR(xm.seconds, module_seconds(tiny_module(6)), 0.05);
    EXPECT_NEAR(mod.seconds, module_seconds(tiny_module(4)), 0.05);
}

TEST(ModuleWriters, PitchesMatchBetweenXmAndMod) {
    // The same tune rendered from XM and MOD has the same pitch (the MOD writer transposes
    // per sample): compare zero-crossing rates of a sustained lead note.
    auto one_note = [](int channels) {
        Module m;
        m.channels = channels;
        m.instruments.push_back(make_instrument(Timbre::Flute, 1, channels == 4));
        Pattern p(64, channels);
        p.at(0, 0) = {61, 1, 0, 0, 0};  // C-5
        m.patterns = {p};
        m.order = {0};
        return m;
    };
    auto hz = [](const std::vector<float>& v) {
        int c = 0;
        for (size_t i = 22050; i < 66150; ++i) c += v[i - 1] < 0 && v[i] >= 0;
        return c / 1.0;
    };
    const double xm = hz(render_mono(encode_xm(one_note(2)), 2.0));
    const double mod = hz(render_mono(encode_mod(one_note(4)), 2.0));
    EXPECT_NEAR(xm, 523.25, 8);
    EXPECT_NEAR(mod, xm, xm * 0.02);
}

TEST(ModuleWriters, RefuseWhatTheFormatsCannotHold) {
    Module m = tiny_module(6);
    EXPECT_THROW(encode_mod(m), Error);  // MOD needs 4 channels
    m.order = {5};
    EXPECT_THROW(encode_xm(m), Error);
    Module big = tiny_module(4);
    big.patterns[0] = Pattern(80, 4);
    EXPECT_THROW(encode_mod(big), Error);
    Module bad = tiny_module(6);
    bad.patterns[0].at(0, 0).instrument = 9;
    EXPECT_THROW(encode_xm(bad), Error);
}

TEST(Instruments, SampleLoopsJoinWithoutAStep) {
    for (int t = int(Timbre::SquareLead); t <= int(Timbre::Clap); ++t)
        for (bool compact : {false, true}) {
            const Instrument in = make_instrument(Timbre(t), 3, compact);
            SCOPED_TRACE(in.name + (compact ? " compact" : ""));
            const Sample& s = in.sample;
            ASSERT_FALSE(s.data.empty());
            if (s.loop == LoopType::None) {
                EXPECT_LT(std::abs(s.data.back()), 600);  // decays to silence
                continue;
            }
            ASSERT_LE(size_t(s.loop_start + s.loop_length), s.data.size());
            EXPECT_EQ(s.loop_length % 2, 0);  // MOD stores loops in words
            // The jump from loop end to loop start is like any other step in the loop.
            int max_step = 0;
            for (int i = s.loop_start + 1; i < s.loop_start + s.loop_length; ++i)
                max_step = std::max(max_step, std::abs(s.data[size_t(i)] - s.data[size_t(i - 1)]));
            const int seam = std::abs(s.data[size_t(s.loop_start)] -
                                      s.data[size_t(s.loop_start + s.loop_length - 1)]);
            EXPECT_LE(seam, max_step + 64);
        }
}

class DemoSong : public testing::TestWithParam<std::string> {};

TEST_P(DemoSong, PlaysAtLeastAMinuteAndLoopsCleanly) {
    for (ModuleFormat fmt : {ModuleFormat::Xm, ModuleFormat::Mod}) {
        SCOPED_TRACE(fmt == ModuleFormat::Xm ? "xm" : "mod");
        Style st = style_by_name(GetParam());
        st.format = fmt;
        const Song song = compose(7, st);
        const Bytes bytes = encode_song(song, fmt);
        EXPECT_EQ(bytes, encode_song(compose(7, st), fmt));  // deterministic
        const Loaded l = inspect(bytes);
        EXPECT_EQ(l.warnings, "");
        const double total = song.intro_seconds + song.loop_seconds;
        EXPECT_GE(total, 60.0);
        EXPECT_LE(total, 181.0);
        EXPECT_NEAR(l.seconds, total, 0.5);  // libopenmpt sees the loop where we put it

        // Through the host's stream: it plays to the end of one pass without errors.
        std::string err;
        auto stream = host::open_module(bytes, 0, &err);
        ASSERT_TRUE(stream) << err;
        host::Pcm once;
        ASSERT_TRUE(host::decode_all(*stream, once));
        EXPECT_GE(double(once.frames()) / once.rate, 60.0);

        // Render past the loop seam: after the seam the song goes on as at the loop start.
        const int rate = 44100;
        const Rendered r = render_tracked(bytes, total + 6.0);
        const std::vector<float>& v = r.mono;
        ASSERT_GE(v.size(), size_t((total + 5.0) * rate));
        size_t first = 0, seam = 0;
        int seen = 0;
        for (const auto& [order, frame] : r.order_starts)
            if (order == song.loop_order && seen++ < 2) (seen == 1 ? first : seam) = frame;
        ASSERT_EQ(seen, 2) << "the song never came back to its loop";
        EXPECT_NEAR(double(first) / rate, song.intro_seconds, 0.1);
        EXPECT_NEAR(double(seam) / rate, total, 0.5);
        double best = 1e9;
        for (int lag = -40; lag <= 40; ++lag) {  // order changes are seen at 32-frame steps
            double diff = 0, ref = 0;
            for (size_t i = size_t(0.5 * rate); i < size_t(3.0 * rate); i += 2) {
                const double a = v[first + i], c = v[size_t(long(seam + i) + lag)];
                diff += (a - c) * (a - c);
                ref += a * a;
            }
            best = std::min(best, std::sqrt(diff / ref));
        }
        EXPECT_LT(best, 0.2) << "second pass differs from the first";
        // No silence gap and no jump in level at the seam.
        const double before = window_rms(v, seam - rate / 4, seam),
                     after = window_rms(v, seam, seam + rate / 4);
        EXPECT_GT(before, 0.01);
        EXPECT_GT(after, 0.01);
        EXPECT_LT(std::max(before, after) / std::min(before, after), 4.0);
        // No click: the largest sample step near the seam is like those elsewhere in the song.
        std::vector<float> steps;
        for (size_t i = 1; i < seam; ++i) steps.push_back(std::fabs(v[i] - v[i - 1]));
        std::nth_element(steps.begin(), steps.begin() + long(steps.size() * 999 / 1000),
                         steps.end());
        const float typical = steps[steps.size() * 999 / 1000];
        float at_seam = 0;
        for (size_t i = seam - 441; i < seam + 441; ++i)
            at_seam = std::max(at_seam, std::fabs(v[i] - v[i - 1]));
        EXPECT_LE(at_seam, std::max(typical * 2.5f, 0.02f));
        // Not clipping hard.
        float pk = 0;
        for (float x : v) pk = std::max(pk, std::fabs(x));
        EXPECT_LT(pk, 0.999f);
        EXPECT_GT(window_rms(v, 0, v.size()), 0.03);
    }
}

INSTANTIATE_TEST_SUITE_P(Styles, DemoSong, testing::ValuesIn(style_names()));

TEST(Composer, SeedsAndStylesGiveDifferentSongsAndBadStylesThrow) {
    const Style st = style_by_name("level");
    EXPECT_NE(encode_xm(compose(1, st).module), encode_xm(compose(2, st).module));
    EXPECT_THROW(style_by_name("polka"), Error);
    Style shortsong = st;
    shortsong.seconds = 30;
    EXPECT_THROW(compose(1, shortsong), Error);
    Style longsong = st;
    longsong.seconds = 170;
    longsong.bpm = 180;
    for (ModuleFormat f : {ModuleFormat::Xm, ModuleFormat::Mod}) {
        longsong.format = f;
        const Song s = compose(3, longsong);
        EXPECT_GT(s.intro_seconds + s.loop_seconds, 150);
        EXPECT_LE(s.intro_seconds + s.loop_seconds, 181);
        EXPECT_EQ(inspect(encode_song(s, f)).warnings, "");
    }
}
