// The music player over host's mixer: tracker modules and streamed WAV, Ogg Vorbis and MP3.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "sound/MusicInterface.h"

namespace host {
class Window;
}

namespace Vexa {

class BassMusicInterface : public MusicInterface {
  public:
    // The module amplification a song starts with (1.0 gain).
    static constexpr int kDefaultAmplify = 50;

    struct Song {
        std::vector<uint8_t> bytes;  // the file, re-opened whenever the song restarts
        bool isModule = false;
        uint32_t voice = 0;       // the mixer voice; kept (paused) while stopped
        bool voiceLoops = false;  // the loop mode the voice's stream was opened with
        bool stopped = true;      // stopped (not paused): IsPlaying is false
        bool paused = false;
        double volume = 0.0;
        double fadeSpeed = 0.0;  // per tick; 0 = no fade
        double maxVolume = 1.0;
        bool flag = false;  // no-loop (playing) or stop-when-faded (fading out)
        int amplify = kDefaultAmplify;
    };

    // window: the invisible window of the application (the mixer needs none).
    explicit BassMusicInterface(host::Window* window);
    ~BassMusicInterface() override;

    bool LoadMusic(int songId, const std::string& fileName) override;
    void PlayMusic(int songId, int offset, bool noLoop) override;
    void StopMusic(int songId) override;
    void PauseMusic(int songId) override;
    void ResumeMusic(int songId) override;
    void StopAllMusic() override;
    void UnloadMusic(int songId) override;
    void UnloadAllMusic() override;
    void PauseAllMusic() override;
    void ResumeAllMusic() override;
    void FadeIn(int songId, int offset, double speed, bool noLoop) override;
    void FadeOut(int songId, bool stopWhenFaded, double speed) override;
    void FadeOutEverySong(bool stopWhenFaded, double speed) override;
    void SetSongVolume(int songId, double volume) override;
    void SetSongVolumeCap(int songId, double volume) override;
    bool IsPlaying(int songId) override;
    void SetMusicVolume(double volume) override;
    void SetModuleGain(int songId, double gain) override;
    void Update() override;

    // The song record, or nullptr when the id is not loaded (tests).
    const Song* GetSong(int songId) const;
    // The global music volume in hundredths.
    int MusicVolumeLevel() const { return musicLevel; }
    // False when the audio output could not be had.
    bool Bound() const { return bound; }

  private:
    Song* Find(int songId);
    void ApplyVolume(Song& song);
    void ChannelStop(Song& song);
    // Starts the voice: restart (from the offset) or go on from where it stopped.
    void ChannelPlay(Song& song, bool restart, int offset, bool loop);
    void FreeVoice(Song& song);

    std::map<int, Song> songs;
    int musicLevel = 100;
    bool bound = false;
};

// The application's music player: the do-nothing base when sound is off or the audio output
// cannot be had (the game then runs silently, without a message), else the mixer's player.
// useFMod would select the FMOD back-end, which is not provided: the same player is made.
std::unique_ptr<MusicInterface> MakeMusicPlayer(host::Window* invisibleWindow, bool noSound,
                                                bool useFMod);

}  // namespace Vexa
