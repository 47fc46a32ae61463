// BassMusicInterface: songs by id on mixer voices, per-tick fades, volumes and gains.
#include "sound/BassMusicInterface.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "host/audio.h"
#include "sound/AudioBinding.h"
#include "sound/SoundReaders.h"

namespace Vexa {

namespace {
host::Mixer& Mixer() {
    return host::Mixer::instance();
}

std::string Extension(const std::string& fileName) {
    const size_t dot = fileName.rfind('.');
    if (dot == std::string::npos) return "";
    std::string ext = fileName.substr(dot + 1);
    for (char& ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return ext;
}

// A stream of any of the streamed kinds, recognised by its contents.
std::unique_ptr<host::Stream> OpenStream(const std::vector<uint8_t>& bytes) {
    if (auto s = host::open_wav_stream(bytes)) return s;
    if (auto s = host::open_vorbis(bytes)) return s;
    return host::open_mp3(bytes);
}

int Hundredths(double v) {
    if (!std::isfinite(v)) return 0;
    return static_cast<int>(std::trunc(std::clamp(v, -1e6, 1e6) * 100));
}
}  // namespace

BassMusicInterface::BassMusicInterface(host::Window* window) {
    (void)window;  // the mixer plays for the process; the window only mattered to the library
    // The originals saved and restored the system output volume around starting the
    // library; ours is the program's own master volume, which opening leaves alone.
    bound = AudioBinding::Acquire();
}

BassMusicInterface::~BassMusicInterface() {
    for (auto& [id, song] : songs) FreeVoice(song);
    songs.clear();
    if (bound) AudioBinding::Release();
}

BassMusicInterface::Song* BassMusicInterface::Find(int songId) {
    auto it = songs.find(songId);
    return it == songs.end() ? nullptr : &it->second;
}

const BassMusicInterface::Song* BassMusicInterface::GetSong(int songId) const {
    auto it = songs.find(songId);
    return it == songs.end() ? nullptr : &it->second;
}

bool BassMusicInterface::LoadMusic(int songId, const std::string& fileName) {
    std::vector<uint8_t> bytes;
    if (!ReadSoundFile(fileName, bytes)) return false;
    Song song;
    const std::string ext = Extension(fileName);
    if (ext == "wav" || ext == "ogg" || ext == "mp3") {
        if (!OpenStream(bytes)) return false;
    } else if (host::open_module(bytes, 0)) {
        song.isModule = true;
    } else if (!OpenStream(bytes)) {
        return false;  // neither a module nor a stream
    }
    song.bytes = std::move(bytes);
    if (Song* old = Find(songId)) FreeVoice(*old);
    songs[songId] = std::move(song);
    return true;
}

void BassMusicInterface::ApplyVolume(Song& song) {
    if (song.voice == 0) return;
    // The library took channel volumes 0...100 and refused others.
    double gain = std::clamp(Hundredths(song.volume), 0, 100) / 100.0 * (musicLevel / 100.0);
    if (song.isModule) gain *= song.amplify / double(kDefaultAmplify);
    Mixer().set_volume(song.voice, static_cast<float>(std::max(gain, 0.0)));
}

void BassMusicInterface::FreeVoice(Song& song) {
    if (song.voice != 0) Mixer().stop(song.voice);
    song.voice = 0;
    song.stopped = true;
    song.paused = false;
}

void BassMusicInterface::ChannelStop(Song& song) {
    // Stopped, the voice keeps its place (paused) so that a later start can go on from there.
    if (song.voice != 0) Mixer().set_paused(song.voice, true);
    song.stopped = true;
    song.paused = false;
}

void BassMusicInterface::ChannelPlay(Song& song, bool restart, int offset, bool loop) {
    host::Mixer& mixer = Mixer();
    const bool alive = song.voice != 0 && mixer.playing(song.voice);
    // A module's looping is part of its rendering, so a change of loop mode re-opens it.
    if (!restart && alive && (!song.isModule || song.voiceLoops == loop)) {
        if (!song.isModule) mixer.set_loop(song.voice, loop);
        mixer.set_paused(song.voice, false);
    } else {
        FreeVoice(song);
        std::unique_ptr<host::Stream> stream =
            song.isModule ? host::open_module(song.bytes, loop ? -1 : 0) : OpenStream(song.bytes);
        if (!stream) return;
        if (restart && offset > 0) {
            if (song.isModule)
                stream->seek_order(offset);
            else  // a stream's offset is in milliseconds
                stream->seek_frame(uint64_t(offset) * uint64_t(stream->rate()) / 1000);
        }
        host::VoiceParams params;
        params.volume = 0.0f;  // ApplyVolume below sets the real one
        params.loop = loop && !song.isModule;
        song.voice = mixer.play_stream(std::move(stream), params);
        song.voiceLoops = loop;
    }
    song.stopped = song.voice == 0;
    song.paused = false;
    ApplyVolume(song);
}

void BassMusicInterface::PlayMusic(int songId, int offset, bool noLoop) {
    Song* song = Find(songId);
    if (!song) return;
    song->volume = song->maxVolume;
    song->fadeSpeed = 0.0;
    song->flag = noLoop;
    ApplyVolume(*song);
    ChannelStop(*song);
    ChannelPlay(*song, offset != -1, offset, !noLoop);
}

void BassMusicInterface::FadeIn(int songId, int offset, double speed, bool noLoop) {
    Song* song = Find(songId);
    if (!song) return;
    song->fadeSpeed = speed;
    song->flag = noLoop;
    ChannelStop(*song);
    ApplyVolume(*song);
    ChannelPlay(*song, offset != -1, offset, !noLoop);
}

void BassMusicInterface::FadeOut(int songId, bool stopWhenFaded, double speed) {
    Song* song = Find(songId);
    if (!song || song->volume == 0.0) return;
    song->fadeSpeed = -speed;
    song->flag = stopWhenFaded;
}

void BassMusicInterface::FadeOutEverySong(bool stopWhenFaded, double speed) {
    for (auto& [id, song] : songs) {
        song.fadeSpeed = -speed;
        song.flag = stopWhenFaded;
    }
}

void BassMusicInterface::Update() {
    for (auto& [id, song] : songs) {
        if (song.fadeSpeed == 0.0) continue;
        song.volume += song.fadeSpeed;
        if (song.volume > song.maxVolume) {
            song.volume = song.maxVolume;
            song.fadeSpeed = 0.0;
        } else if (song.volume < 0.0) {
            song.volume = 0.0;
            song.fadeSpeed = 0.0;
            if (song.flag) ChannelStop(song);
        }
        ApplyVolume(song);
    }
}

void BassMusicInterface::StopMusic(int songId) {
    if (Song* song = Find(songId)) {
        song->volume = 0.0;
        ApplyVolume(*song);
        ChannelStop(*song);
    }
}

void BassMusicInterface::StopAllMusic() {
    for (auto& [id, song] : songs) StopMusic(id);
}

void BassMusicInterface::PauseMusic(int songId) {
    Song* song = Find(songId);
    if (!song || song->stopped || song->voice == 0) return;
    Mixer().set_paused(song->voice, true);
    song->paused = true;
}

void BassMusicInterface::ResumeMusic(int songId) {
    Song* song = Find(songId);
    if (!song || !song->paused) return;  // only a paused song resumes; a stopped one needs a play
    Mixer().set_paused(song->voice, false);
    song->paused = false;
}

void BassMusicInterface::PauseAllMusic() {
    for (auto& [id, song] : songs) PauseMusic(id);
}

void BassMusicInterface::ResumeAllMusic() {
    for (auto& [id, song] : songs) ResumeMusic(id);
}

void BassMusicInterface::UnloadMusic(int songId) {
    Song* song = Find(songId);
    if (!song) return;
    StopMusic(songId);
    FreeVoice(*song);
    songs.erase(songId);
}

void BassMusicInterface::UnloadAllMusic() {
    StopAllMusic();
    for (auto& [id, song] : songs) FreeVoice(song);
    songs.clear();
}

void BassMusicInterface::SetSongVolume(int songId, double volume) {
    if (Song* song = Find(songId)) {
        song->volume = volume;
        ApplyVolume(*song);
    }
}

void BassMusicInterface::SetSongVolumeCap(int songId, double volume) {
    if (Song* song = Find(songId)) {
        song->maxVolume = volume;
        song->volume = std::min(song->volume, volume);
        ApplyVolume(*song);
    }
}

bool BassMusicInterface::IsPlaying(int songId) {
    const Song* song = Find(songId);
    return song && song->voice != 0 && !song->stopped && !song->paused &&
           Mixer().playing(song->voice);
}

void BassMusicInterface::SetMusicVolume(double volume) {
    musicLevel = std::clamp(Hundredths(volume), 0, 100);
    for (auto& [id, song] : songs) ApplyVolume(song);
}

void BassMusicInterface::SetModuleGain(int songId, double gain) {
    Song* song = Find(songId);
    if (!song || !song->isModule) return;  // amplification applies to modules only
    song->amplify = std::clamp(Hundredths(gain), 0, 100);
    ApplyVolume(*song);
}

std::unique_ptr<MusicInterface> MakeMusicPlayer(host::Window* invisibleWindow, bool noSound,
                                                bool useFMod) {
    (void)useFMod;
    if (noSound) return std::make_unique<MusicInterface>();
    auto player = std::make_unique<BassMusicInterface>(invisibleWindow);
    if (!player->Bound()) return std::make_unique<MusicInterface>();
    return player;
}

}  // namespace Vexa
