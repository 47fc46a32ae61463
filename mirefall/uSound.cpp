// Sound over the sound library: module first, stream otherwise; every fault goes to the log.
#include "uSound.h"

#include <exception>

#include "gl/System.h"
#include "gl/fmod.h"
#include "uLog.h"
#include "uMain.h"

namespace mirefall {
namespace {

gl::FMUSIC_MODULE musicSong = 0;
gl::FSOUND_STREAM musicStream = 0;
gl::FMUSIC_MODULE soundSong = 0;
gl::FSOUND_STREAM soundStream = 0;

template <class F>
void Guarded(F&& f) {
    try {
        f();
    } catch (const std::exception&) {
        WriteLog("Ошибка FMod", true, true);
    }
}

}  // namespace

void InitSound() {
    Guarded([] {
        if (!gl::FSOUND_Init(22050, 32, 0)) {
            gl::FSOUND_Close();
            WriteLog("Ошибка инициализации звука!", true, true);
            SoundOn = 0;
        }
    });
}

void PlayMusicFile(const std::string& name) {
    Guarded([&] {
        const std::string path = ProgramDir + "data\\music\\" + name;
        if (!gl::FileExists(path)) {
            WriteLog("Ошибка FMod: Файл [\"" + path + "\"] не найден!", true, true);
            return;
        }
        if (!SoundOn) return;
        musicSong = gl::FMUSIC_LoadSong(path);
        if (musicSong != 0) {
            gl::FMUSIC_PlaySong(musicSong);
        } else {
            musicStream = gl::FSOUND_Stream_OpenFile(path, gl::FSOUND_LOOP_NORMAL, 0);
            // An empty or unreadable file would otherwise leave no trace at all.
            if (musicStream == 0)
                WriteLog("Ошибка FMod: Файл [\"" + path + "\"] не читается!", true, true);
            gl::FSOUND_Stream_Play(gl::FSOUND_FREE, musicStream);
        }
    });
}

void StopMusicFile() {
    Guarded([] {
        gl::FMUSIC_StopSong(musicSong);
        gl::FMUSIC_FreeSong(musicSong);
        gl::FSOUND_Stream_Stop(musicStream);
        musicStream = 0;
        musicSong = 0;
    });
}

void PlaySoundFile(const std::string& name) {
    Guarded([&] {
        soundSong = 0;
        const std::string path = ProgramDir + "data\\sound\\" + name;
        if (!gl::FileExists(path)) {
            WriteLog("Ошибка FMod: File not found [\"" + path + "\"]", true, true);
            return;
        }
        if (!SoundOn) return;
        soundSong = gl::FMUSIC_LoadSong(path);
        if (soundSong != 0) {
            gl::FMUSIC_PlaySong(soundSong);
        } else {
            soundStream = gl::FSOUND_Stream_OpenFile(path, gl::FSOUND_NORMAL, 0);
            gl::FSOUND_Stream_Play(gl::FSOUND_FREE, soundStream);
        }
    });
}

void StopSoundFile() {
    Guarded([] {
        if (!SoundOn) return;
        if (gl::FMUSIC_IsPlaying(soundSong)) {
            gl::FMUSIC_StopSong(soundSong);
            gl::FMUSIC_FreeSong(soundSong);
        } else {
            gl::FSOUND_Stream_Stop(soundStream);
        }
    });
}

}  // namespace mirefall
