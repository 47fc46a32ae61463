// The process-wide hold on host's mixer shared by the sound manager and the music player.
#pragma once

namespace Vexa::AudioBinding {

// Counted: the first user opens the mixer, the last one closes it. False when the audio
// output cannot be had (the caller then plays nothing).
bool Acquire();
void Release();
int Users();

// Tests: the next opening uses the mixer's manual clock (voices move only by advance()).
void UseManualClock(bool manual);

// The program's own master output volume 0...1 in 1/65535 steps (the originals set the
// system's wave-output volume; ours never touches the system mixer).
double GetMasterVolume();
void SetMasterVolume(double volume);

}  // namespace Vexa::AudioBinding
