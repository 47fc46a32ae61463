// The music player interface: songs by id, started, stopped and faded once per logic tick.
#pragma once

#include <string>

namespace Vexa {

// The base does nothing (the player when sound is off); BassMusicInterface plays.
// Virtual operations in slot order. A song id that is not loaded is ignored by every one.
class MusicInterface {
  public:
    virtual ~MusicInterface();
    virtual bool LoadMusic(int songId, const std::string& fileName);
    // offset: the module's order position to start at, -1 to go on from where it stopped.
    virtual void PlayMusic(int songId, int offset, bool noLoop);
    virtual void StopMusic(int songId);
    virtual void PauseMusic(int songId);
    virtual void ResumeMusic(int songId);
    virtual void StopAllMusic();
    virtual void UnloadMusic(int songId);
    virtual void UnloadAllMusic();
    virtual void PauseAllMusic();
    virtual void ResumeAllMusic();
    // Starts the song at its current volume, which then rises by speed every Update.
    virtual void FadeIn(int songId, int offset, double speed, bool noLoop);
    // The volume falls by speed every Update; at silence the song stops if stopWhenFaded.
    virtual void FadeOut(int songId, bool stopWhenFaded, double speed);
    virtual void FadeOutEverySong(bool stopWhenFaded, double speed);
    virtual void SetSongVolume(int songId, double volume);
    virtual void SetSongVolumeCap(int songId, double volume);
    virtual bool IsPlaying(int songId);
    // The music volume 0...1 over all songs.
    virtual void SetMusicVolume(double volume);
    virtual void SetModuleGain(int songId, double gain);
    // Once per logic tick: the fades.
    virtual void Update();
};

}  // namespace Vexa
