// Every sound effect (as .wav, .ogg and .au files) and the five songs of the game.
#include "Gen.h"

namespace varkon_gen {
namespace {

kit::Sound Fx(kit::Effect e, float pitch, float length, uint32_t seed) {
    kit::EffectOptions o;
    o.pitch = pitch;
    o.length = length;
    o.seed = seed;
    return kit::make_effect(e, o);
}

}  // namespace

void WriteAudio(Output& out) {
    using E = kit::Effect;
    out.Effect("General", "SOUND_VK2_cut", "vk2_cut.ogg", Fx(E::Blade, 1.0f, 1.0f, 1));
    out.Effect("General", "SOUND_VK2_die", "vk2_die.wav", Fx(E::Die, 0.9f, 1.2f, 2));
    out.Effect("General", "SOUND_VK2_fire", "vk2_fire.wav", Fx(E::Shot, 1.0f, 1.0f, 3));
    out.Effect("General", "SOUND_VK2_pond", "vk2_pond.au", Fx(E::Laser, 0.5f, 1.6f, 4));
    out.Effect("Level1", "SOUND_DP_cut", "dp_cut.au", Fx(E::Hit, 0.9f, 1.0f, 5));
    out.Effect("Level1", "SOUND_DP_die", "dp_die.wav", Fx(E::Ow, 0.85f, 1.0f, 6));
    out.Effect("Level1", "SOUND_DP_fire", "dp_fire.ogg", Fx(E::Rocket, 1.3f, 0.8f, 7));
    out.Effect("Level1", "SOUND_Ele_cut", "ele_cut.ogg", Fx(E::Blade, 1.35f, 0.8f, 8));
    out.Effect("Level1", "SOUND_Ele_die", "ele_die.au", Fx(E::Die, 1.4f, 0.8f, 9));
    out.Effect("Level2", "SOUND_Grif_die", "grif_die.ogg", Fx(E::Die, 1.8f, 0.9f, 10));
    out.Effect("Level2", "SOUND_Grif_hit", "grif_hit.wav", Fx(E::Bite, 1.0f, 1.0f, 11));
    out.Effect("Level3", "SOUND_Ke_cut", "ke_cut.wav", Fx(E::Blade, 0.6f, 1.3f, 12));
    out.Effect("Level3", "SOUND_Ke_cut2", "ke_cut2.au", Fx(E::Hit, 0.6f, 1.2f, 13));
    out.Effect("Level3", "SOUND_Ke_die", "ke_die.ogg", Fx(E::BigExplosion, 0.8f, 1.0f, 14));
    // Not the game's: the framework's menu-command sound (Ctrl+Alt+D), outside the manifest.
    out.Raw("sounds/menu_command.wav", kit::encode_wav(Fx(E::Click, 1.0f, 1.0f, 15)));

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
