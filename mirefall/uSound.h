// Music and effects: one music track at a time, effects that may overlap, problems to the log.
#pragma once
#include <string>

namespace mirefall {

void InitSound();
void PlayMusicFile(const std::string& name);  // from data\music\, loops
void StopMusicFile();
void PlaySoundFile(const std::string& name);  // from data\sound\, once
void StopSoundFile();

}  // namespace mirefall
