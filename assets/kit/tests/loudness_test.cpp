// Loudness figures (peak, RMS over the sounding part) through the games' decoders, the mix check
// between effects and songs, and songs whose repeats are written anew.
#include "kit/loudness.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <set>

#include "kit/music.h"
#include "kit/synth.h"
#include "scenario.h"

using namespace kit;
namespace fs = std::filesystem;

namespace {

// A sine of the given amplitude after `lead` seconds of silence, then `tail` seconds of silence.
Sound Tone(double amplitude, double lead, double seconds, double tail, int rate = 22050) {
    Sound s(rate, 1, size_t((lead + seconds + tail) * rate));
    const size_t a = size_t(lead * rate), b = a + size_t(seconds * rate);
    for (size_t i = a; i < b; ++i)
        s.samples[i] = float(amplitude * std::sin(2 * M_PI * 440.0 * double(i) / rate));
    return s;
}

struct Scratch {
    fs::path dir = scenario::temp_dir("kit_loudness");
    Scratch() {
        fs::create_directories(dir / "music");
        fs::create_directories(dir / "sound");
    }
    ~Scratch() { fs::remove_all(dir); }
};

TEST(Loudness, SilenceAroundASoundDoesNotLowerItsRms) {
    const Loudness alone = measure(Tone(0.5, 0, 1.0, 0));
    const Loudness padded = measure(Tone(0.5, 2.0, 1.0, 3.0));
    EXPECT_NEAR(alone.peak_db, -6.02, 0.05);
    EXPECT_NEAR(alone.rms_db, -9.03, 0.05);          // a sine's RMS is its amplitude / sqrt 2
    EXPECT_NEAR(padded.rms_db, alone.rms_db, 0.25);  // windows across the edges are part silent
    EXPECT_NEAR(padded.seconds, 6.0, 0.01);
    EXPECT_NEAR(padded.sounding_seconds, 1.0, 0.06);
    EXPECT_EQ(measure(Sound(22050, 1, 1000)).rms_db, -120);  // all silent
}

TEST(Loudness, SetLoudnessReachesTheRmsUnlessThePeakWouldClip) {
    Sound s = Tone(0.9, 0.5, 1.0, 0.5);
    set_loudness(s, -20.0, -3.0);
    EXPECT_NEAR(measure(s).rms_db, -20.0, 0.05);
    // A sine can be at most 3 dB above its RMS: asking for -2 dB RMS under a -3 dB peak stops
    // at the peak.
    set_loudness(s, -2.0, -3.0);
    EXPECT_NEAR(measure(s).peak_db, -3.0, 0.05);
    EXPECT_NEAR(measure(s).rms_db, -6.0, 0.3);
}

TEST(Loudness, FilesAreMeasuredAsTheGamesDecodeThem) {
    Scratch t;
    Sound s = Tone(0.25, 0.3, 0.8, 0.2);
    save_sound((t.dir / "a.wav").string(), s);
    save_sound((t.dir / "a.mp3").string(), s);
    const Loudness direct = measure(s);
    EXPECT_NEAR(measure_file((t.dir / "a.wav").string()).rms_db, direct.rms_db, 0.05);
    EXPECT_NEAR(measure_file((t.dir / "a.mp3").string()).rms_db, direct.rms_db, 0.5);
    // A module plays once through, so its length is the song's.
    Style st = style_by_name("calm");
    st.seconds = 60;
    const Song song = compose(3, st);
    write_file((t.dir / "song.xm").string(), encode_song(song, ModuleFormat::Xm));
    const Loudness m = measure_file((t.dir / "song.xm").string());
    EXPECT_NEAR(m.seconds, song.intro_seconds + song.loop_seconds, 1.0);
    EXPECT_GT(m.rms_db, -40);
    EXPECT_THROW(measure_file((t.dir / "missing.wav").string()), Error);
    write_file((t.dir / "broken.wav").string(), Bytes{'R', 'I', 'F', 'F', 1, 2});
    EXPECT_THROW(measure_file((t.dir / "broken.wav").string()), Error);
}

TEST(MixCheck, AnEffectMoreThanSixDbAboveTheQuietestSongFails) {
    Scratch t;
    // Songs at -12 and -20 dB RMS; effects at -15 (fine), -14.5 (5.5 dB above) and -13 (7 dB).
    const struct {
        const char* file;
        double rms;
    } files[] = {{"music/loud.wav", -12},
                 {"music/quiet.wav", -20},
                 {"sound/a.wav", -15},
                 {"sound/b.wav", -14.5},
                 {"sound/c.wav", -13}};
    for (const auto& f : files) {
        Sound s = Tone(0.5, 0.2, 1.0, 0.2);
        set_loudness(s, f.rms, -0.5);
        save_sound((t.dir / f.file).string(), s);
    }
    const MixReport r = check_mix((t.dir / "music").string(), (t.dir / "sound").string());
    ASSERT_EQ(r.entries.size(), 5u);
    EXPECT_NEAR(r.quietest_song_db, -20, 0.1);
    EXPECT_EQ(r.too_loud, std::vector<std::string>{"c.wav"});
    EXPECT_NE(r.table().find("quiet.wav"), std::string::npos);
}

TEST(Composer, VariedRepeatsWriteEveryPassAnew) {
    Style st = style_by_name("action");
    st.format = ModuleFormat::Mod;
    st.seconds = 150;
    const Song plain = compose(17, st);
    st.vary_repeats = true;
    const Song varied = compose(17, st);
    auto distinct = [](const Module& m) {
        std::set<std::vector<uint8_t>> seen;
        for (const Pattern& p : m.patterns) {
            std::vector<uint8_t> b;
            for (const Cell& c : p.cells)
                b.insert(b.end(), {c.note, c.instrument, c.volume, c.effect, c.param});
            seen.insert(b);
        }
        return seen.size();
    };
    EXPECT_LE(distinct(plain.module), 8u);
    EXPECT_EQ(varied.module.order.size(), plain.module.order.size());  // same form and length
    EXPECT_GE(distinct(varied.module), 14u);
    EXPECT_EQ(distinct(varied.module), varied.module.order.size());
    EXPECT_NEAR(varied.loop_seconds, plain.loop_seconds, 0.01);
    EXPECT_EQ(encode_song(compose(17, st), ModuleFormat::Mod),
              encode_song(varied, ModuleFormat::Mod));
    // The song begins as it would without variation: intro and first verse are the same.
    for (int i : {0, 1}) {
        const auto& a = varied.module.patterns[size_t(i)].cells;
        const auto& b = plain.module.patterns[size_t(i)].cells;
        ASSERT_EQ(a.size(), b.size());
        for (size_t k = 0; k < a.size(); ++k)
            EXPECT_TRUE(a[k].note == b[k].note && a[k].volume == b[k].volume) << i;
    }
}

}  // namespace
