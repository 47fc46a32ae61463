// Every sound effect (as .wav, .ogg and .au files) and the five songs of the game.
#include "Gen.h"

namespace varkon_gen {
namespace {

// Effects sit at the songs' loudness (about -22 dB RMS) with headroom below full scale, so the
// lossy and µ-law files stay under -1 dBFS after their encoders.
constexpr double kEffectRmsDb = -21.0, kEffectPeakDb = -3.0;
constexpr int kRate = 22050;

kit::Sound Fx(kit::Effect e, float pitch, float length, uint32_t seed) {
    kit::EffectOptions o;
    o.pitch = pitch;
    o.length = length;
    o.seed = seed;
    return kit::make_effect(e, o);
}

kit::Tone Shape(kit::Wave w, float f0, float f1, float hold, kit::Adsr env, float volume) {
    kit::Tone t;
    t.wave = w;
    t.freq = f0;
    t.freq_end = f1;
    t.duration = hold;
    t.env = env;
    t.volume = volume;
    return t;
}

// The body of a blow or a fall: a short falling sine.
kit::Sound Thud(float f0, float length, float volume) {
    return kit::render(
        Shape(kit::Wave::Sine, f0, f0 * 0.45f, 0.01f, {0.002f, length, 0.0f, 0.05f}, volume),
        kRate);
}

// Filtered noise swept from one brightness to another: swishes, roars, cracks and air.
kit::Sound Air(float hold, kit::Adsr env, float lp0, float lp1, float hp, float volume,
               uint32_t seed, int grit = 1) {
    kit::Tone t = Shape(kit::Wave::Noise, float(kRate), 0, hold, env, volume);
    t.lowpass = lp0;
    t.lowpass_end = lp1;
    t.highpass = hp;
    t.noise_period = grit;
    t.seed = seed;
    return kit::render(t, kRate);
}

// A struck metal: a few inharmonic partials dying away at different speeds.
kit::Sound Ring(float f, float length, float volume) {
    kit::Sound s = kit::silence(0.01, kRate);
    const float ratio[4] = {1.0f, 1.52f, 2.31f, 3.17f}, level[4] = {1.0f, 0.6f, 0.4f, 0.22f};
    for (int i = 0; i < 4; ++i)
        kit::mix_into(
            s, kit::render(Shape(kit::Wave::Sine, f * ratio[i], f * ratio[i] * 0.995f, 0.0f,
                                 {0.001f, length / float(i + 1), 0.0f, 0.02f}, volume * level[i]),
                           kRate));
    return s;
}

// Every effect ends the same way: no click at the end, then set among the songs.
kit::Sound Finish(kit::Sound s) {
    kit::highpass(s, 40);
    kit::trim_tail(s, 0.0005f);
    kit::fade_out(s, std::min(0.03, s.seconds() / 4));
    kit::set_loudness(s, kEffectRmsDb, kEffectPeakDb);
    return s;
}

// ---- the hero ------------------------------------------------------------------------------
kit::Sound HeroShot() {
    // crack, the chamber's thump and a short room tail
    kit::Sound s = Fx(kit::Effect::Shot, 1.0f, 0.8f, 3);
    kit::gain(s, 0.6f);
    kit::mix_into(s, Thud(160, 0.09f, 0.7f));
    kit::mix_into(s, Air(0.02f, {0.001f, 0.08f, 0.0f, 0.05f}, 6000, 1200, 300, 0.35f, 31));
    kit::echo(s, 0.06, 0.22f, 2);
    return Finish(s);
}

kit::Sound HeroBlade() {
    // the swish rising through the air and the steel's ring as it bites
    kit::Sound s = Air(0.14f, {0.04f, 0.06f, 0.5f, 0.08f}, 900, 5200, 500, 0.8f, 41);
    kit::mix_into(s, Fx(kit::Effect::Blade, 1.0f, 1.0f, 1), 0.0, 0.4f);
    kit::mix_into(s, Ring(1850, 0.35f, 0.22f), 0.12);
    return Finish(s);
}

kit::Sound HeroSpecial() {
    // the bomb's whistle as it drops from high above, then the blast where it lands
    kit::Tone whistle = Shape(kit::Wave::Sine, 2200, 520, 0.75f, {0.05f, 0.1f, 0.9f, 0.05f}, 0.35f);
    whistle.vibrato_hz = 7;
    whistle.vibrato_depth = 0.15f;
    kit::Sound s = kit::render(whistle, kRate);
    kit::mix_into(s, Air(0.7f, {0.3f, 0.2f, 0.5f, 0.1f}, 3000, 1500, 800, 0.08f, 51));
    kit::Sound boom = Fx(kit::Effect::BigExplosion, 0.8f, 0.9f, 4);
    kit::mix_into(s, boom, 0.8, 0.8f);
    kit::mix_into(s, Thud(90, 0.4f, 0.7f), 0.8);
    kit::lowpass(s, 7000);
    return Finish(s);
}

kit::Sound HeroDeath() {
    kit::Sound s = Fx(kit::Effect::Die, 0.9f, 1.2f, 2);
    kit::mix_into(s, Thud(120, 0.18f, 0.6f), 0.05);
    kit::mix_into(s, Thud(90, 0.22f, 0.7f), 0.7);  // the body falling
    kit::mix_into(s, Air(0.05f, {0.005f, 0.15f, 0.0f, 0.05f}, 1500, 300, 80, 0.3f, 61), 0.7);
    return Finish(s);
}

// ---- level 1 -------------------------------------------------------------------------------
kit::Sound SoldierBlow() {
    kit::Sound s = Air(0.08f, {0.03f, 0.05f, 0.4f, 0.05f}, 700, 2500, 200, 0.6f, 71);
    kit::mix_into(s, Fx(kit::Effect::Hit, 0.9f, 1.0f, 5), 0.1, 0.7f);
    kit::mix_into(s, Thud(130, 0.12f, 0.6f), 0.1);
    return Finish(s);
}

kit::Sound SoldierDeath() {
    kit::Sound s = Fx(kit::Effect::Ow, 0.85f, 1.0f, 6);
    kit::mix_into(s, Thud(100, 0.2f, 0.6f), 0.35);
    kit::mix_into(s, Ring(620, 0.2f, 0.12f), 0.38);  // the dropped flamer
    return Finish(s);
}

kit::Sound SoldierFlamer() {
    // ignition pop, then a roaring gritty jet that rises and dies
    kit::Sound s = Air(0.55f, {0.06f, 0.2f, 0.7f, 0.25f}, 900, 2600, 120, 0.6f, 81, 3);
    kit::mix_into(s, Air(0.6f, {0.1f, 0.2f, 0.6f, 0.2f}, 300, 500, 40, 0.5f, 82));
    kit::mix_into(s, Fx(kit::Effect::Rocket, 1.3f, 0.6f, 7), 0.0, 0.3f);
    kit::mix_into(s, Thud(200, 0.06f, 0.5f));
    return Finish(s);
}

kit::Sound AttackerSlash() {
    kit::Sound s = Fx(kit::Effect::Blade, 1.35f, 0.8f, 8);
    kit::gain(s, 0.6f);
    // three claws scraping through
    for (int i = 0; i < 3; ++i)
        kit::mix_into(
            s, Air(0.03f, {0.003f, 0.05f, 0.0f, 0.03f}, 7000, 3000, 1800, 0.35f, 91 + uint32_t(i)),
            0.05 + 0.025 * i);
    return Finish(s);
}

kit::Sound AttackerDeath() {
    kit::Sound s = Fx(kit::Effect::Die, 1.4f, 0.8f, 9);
    kit::mix_into(s, Thud(140, 0.15f, 0.5f), 0.3);
    return Finish(s);
}

// ---- level 2 -------------------------------------------------------------------------------
kit::Sound FlyerDeath() {
    // a falling screech and the beat of failing wings
    kit::Tone cry = Shape(kit::Wave::Saw, 1400, 500, 0.45f, {0.01f, 0.1f, 0.7f, 0.2f}, 0.35f);
    cry.vibrato_hz = 14;
    cry.vibrato_depth = 0.6f;
    cry.lowpass = 3500;
    cry.lowpass_end = 1200;
    kit::Sound s = kit::render(cry, kRate);
    kit::mix_into(s, Fx(kit::Effect::Die, 1.8f, 0.9f, 10), 0.0, 0.5f);
    for (int i = 0; i < 4; ++i)
        kit::mix_into(s,
                      Air(0.04f, {0.02f, 0.06f, 0.0f, 0.02f}, 1200, 600, 150, 0.35f - 0.06f * i,
                          101 + uint32_t(i)),
                      0.1 + 0.14 * i);
    return Finish(s);
}

kit::Sound FlyerStrike() {
    kit::Sound s = Fx(kit::Effect::Bite, 1.0f, 1.0f, 11);
    kit::Tone cry = Shape(kit::Wave::Saw, 900, 1500, 0.12f, {0.01f, 0.05f, 0.6f, 0.1f}, 0.3f);
    cry.vibrato_hz = 18;
    cry.vibrato_depth = 0.5f;
    cry.lowpass = 4000;
    kit::mix_into(s, kit::render(cry, kRate), 0.0, 0.6f);
    kit::mix_into(s, Air(0.08f, {0.02f, 0.06f, 0.3f, 0.06f}, 1500, 900, 200, 0.3f, 111));
    return Finish(s);
}

// ---- level 3: the boss ---------------------------------------------------------------------
kit::Sound BossSwing() {
    // a heavy blade through the air, low and slow
    kit::Sound s = Air(0.25f, {0.08f, 0.1f, 0.5f, 0.12f}, 300, 1600, 80, 0.8f, 121);
    kit::mix_into(s, Fx(kit::Effect::Blade, 0.6f, 1.3f, 12), 0.0, 0.4f);
    kit::mix_into(s, Thud(80, 0.15f, 0.4f), 0.1);
    return Finish(s);
}

kit::Sound BossImpact() {
    kit::Sound s = Fx(kit::Effect::Hit, 0.6f, 1.2f, 13);
    kit::mix_into(s, Thud(70, 0.3f, 0.8f));
    kit::mix_into(s, Ring(310, 0.6f, 0.25f), 0.005);  // the axe meeting armour
    return Finish(s);
}

kit::Sound BossDeath() {
    // his roar, cut off by the blast that ends him
    kit::Tone roar = Shape(kit::Wave::Saw, 150, 55, 0.9f, {0.05f, 0.2f, 0.8f, 0.4f}, 0.4f);
    roar.vibrato_hz = 9;
    roar.vibrato_depth = 0.8f;
    roar.lowpass = 1400;
    roar.lowpass_end = 300;
    kit::Sound s = kit::render(roar, kRate);
    kit::mix_into(s, Fx(kit::Effect::BigExplosion, 0.8f, 1.0f, 14), 0.25, 0.8f);
    kit::mix_into(s, Thud(60, 0.5f, 0.7f), 0.25);
    return Finish(s);
}

}  // namespace

void WriteAudio(Output& out) {
    out.Effect("General", "SOUND_VK2_cut", "vk2_cut.ogg", HeroBlade());
    out.Effect("General", "SOUND_VK2_die", "vk2_die.wav", HeroDeath());
    out.Effect("General", "SOUND_VK2_fire", "vk2_fire.wav", HeroShot());
    out.Effect("General", "SOUND_VK2_pond", "vk2_pond.au", HeroSpecial());
    out.Effect("Level1", "SOUND_DP_cut", "dp_cut.au", SoldierBlow());
    out.Effect("Level1", "SOUND_DP_die", "dp_die.wav", SoldierDeath());
    out.Effect("Level1", "SOUND_DP_fire", "dp_fire.ogg", SoldierFlamer());
    out.Effect("Level1", "SOUND_Ele_cut", "ele_cut.ogg", AttackerSlash());
    out.Effect("Level1", "SOUND_Ele_die", "ele_die.au", AttackerDeath());
    out.Effect("Level2", "SOUND_Grif_die", "grif_die.ogg", FlyerDeath());
    out.Effect("Level2", "SOUND_Grif_hit", "grif_hit.wav", FlyerStrike());
    out.Effect("Level3", "SOUND_Ke_cut", "ke_cut.wav", BossSwing());
    out.Effect("Level3", "SOUND_Ke_cut2", "ke_cut2.au", BossImpact());
    out.Effect("Level3", "SOUND_Ke_die", "ke_die.ogg", BossDeath());
    // Not the game's: the framework's menu-command sound (Ctrl+Alt+D), outside the manifest.
    out.Raw("sounds/menu_command.wav",
            kit::encode_wav(Finish(Fx(kit::Effect::Click, 1.0f, 1.0f, 15))));

    // Songs as tracker modules, named without an extension as the game asks for them.
    struct SongPlan {
        const char* file;
        const char* style;
        uint32_t seed;
        int seconds;
    } songs[] = {
        {"music/intro", "menu", 2101, 80}, {"music/1", "action", 2102, 110},
        {"music/2", "tense", 2103, 100},   {"music/3", "dark", 2104, 100},
        {"music/boss", "boss", 2105, 90},
    };
    for (const auto& s : songs) {
        kit::Style style = kit::style_by_name(s.style);
        style.seconds = s.seconds;
        const kit::Song song = kit::compose(s.seed, style);
        out.Raw(s.file, kit::encode_song(song, style.format));
    }
}

}  // namespace varkon_gen
