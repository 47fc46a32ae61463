// The three songs (menu, game, end of time) and the three effects (fall, boom, soul taken).
#include "Gen.h"

namespace mirefall_gen {
namespace {

// Effects sit among the songs (about -18 to -22 dB RMS), so none of them jumps out of the music.
constexpr double kEffectRmsDb = -20.0, kEffectPeakDb = -3.0;

kit::Sound FallWhistle() {
    // A long falling whistle over rushing wind.
    kit::Tone whistle;
    whistle.wave = kit::Wave::Sine;
    whistle.freq = 1400;
    whistle.freq_end = 180;
    whistle.duration = 1.3f;
    whistle.env = {0.02f, 0.2f, 0.8f, 0.3f};
    whistle.vibrato_hz = 6;
    whistle.vibrato_depth = 0.3f;
    whistle.volume = 0.6f;
    kit::Sound s = kit::render(whistle);
    kit::Tone wind;
    wind.wave = kit::Wave::Noise;
    wind.duration = 1.5f;
    wind.env = {0.3f, 0.3f, 0.7f, 0.3f};
    wind.lowpass = 2500;
    wind.lowpass_end = 400;
    wind.volume = 0.35f;
    wind.seed = 7;
    kit::mix_into(s, kit::render(wind), 0.0, 1.0f);
    kit::set_loudness(s, kEffectRmsDb, kEffectPeakDb);
    return s;
}

kit::Sound Boom() {
    kit::EffectOptions o;
    o.seed = 3;
    o.length = 1.2f;
    kit::Sound s = kit::make_effect(kit::Effect::BigExplosion, o);
    kit::set_loudness(s, kEffectRmsDb, kEffectPeakDb);
    return s;
}

kit::Sound SoulTaken() {
    // A bright pick-up with a ghostly bell arpeggio and echo.
    kit::EffectOptions o;
    o.seed = 5;
    o.pitch = 1.3f;
    kit::Sound s = kit::make_effect(kit::Effect::Pickup, o);
    kit::gain(s, 0.5f);
    const float notes[] = {76, 79, 83, 88};
    for (int i = 0; i < 4; ++i) {
        kit::Tone bell;
        bell.wave = kit::Wave::Sine;
        bell.freq = kit::note_hz(notes[i]);
        bell.duration = 0.12f;
        bell.env = {0.003f, 0.15f, 0.3f, 0.25f};
        bell.vibrato_hz = 5;
        bell.vibrato_depth = 0.15f;
        bell.volume = 0.5f;
        kit::mix_into(s, kit::render(bell), 0.06 * i, 1.0f);
    }
    kit::echo(s, 0.11, 0.35f, 3);
    kit::set_loudness(s, kEffectRmsDb, kEffectPeakDb);
    return s;
}

void WriteSong(const std::string& path, const char* title, uint32_t seed, const char* style,
               kit::ModuleFormat f, int seconds, bool vary = false) {
    kit::Style st = kit::style_by_name(style);
    st.format = f;
    st.seconds = seconds;
    st.vary_repeats = vary;
    kit::Song song = kit::compose(seed, st);
    song.module.title = title;
    kit::write_file(path, kit::encode_song(song, f));
}

}  // namespace

void WriteAudio(const std::string& data) {
    WriteSong(data + "/music/2.mod", "Mirefall: Mire Moon", 2, "mystery", kit::ModuleFormat::Mod,
              90);
    WriteSong(data + "/music/Aryx.mod", "Mirefall: Soul Run", 17, "action", kit::ModuleFormat::Mod,
              150, true);
    WriteSong(data + "/music/EndGame.xm", "Mirefall: Time Is Up", 23, "dark", kit::ModuleFormat::Xm,
              75);
    kit::write_file(data + "/sound/Fall.wav", kit::encode_wav(FallWhistle(), 16));
    kit::write_file(data + "/sound/Boom.mp3", kit::encode_mp3(Boom(), 128));
    kit::write_file(data + "/sound/Eath.wav", kit::encode_wav(SoulTaken(), 16));
}

}  // namespace mirefall_gen
