// The part of the sound manager that the framework core (the resource manager) relies on.
#pragma once

#include <string>

namespace Vexa {

// Sound effects by id 0...255. The platform half derives its real manager from this and
// adds instances, volumes and playback; the core only loads sounds and sets their bases.
class SoundManager {
public:
    virtual ~SoundManager() = default;
    // Loads the sound file (path without extension) under id; false when no reader accepts it.
    virtual bool LoadSound(int id, const std::string& path) = 0;
    virtual bool SetBaseVolume(int id, double volume) = 0;
    virtual bool SetBasePan(int id, int pan) = 0;
};

} // namespace Vexa
