// Sound library calls over host::Mixer: sample table, WAV loading, 2-D and 3-D playback.
#include "pack/Squall.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/audio.h"
#include "host/files.h"

namespace {

struct Sample {
    std::shared_ptr<const host::Pcm> pcm;  // in memory
    std::string path;                      // streamed from the file
};

struct Library {
    bool ready = false;
    bool failInit = false;
    std::map<int, Sample> samples;
    int next = 1;
    int started = 0;
    float rolloff = 1.0f, distance = 1.0f, doppler = 1.0f;
};

Library& Lib() {
    static Library lib;
    return lib;
}

std::vector<uint8_t> ReadAll(const char* path) {
    auto data = host::read_file(path);
    return data ? std::move(*data) : std::vector<uint8_t>{};
}

int Play(const Sample& s, int loop, float gain, float pan, int frequency) {
    host::Mixer& m = host::Mixer::instance();
    host::VoiceParams p;
    p.volume = gain;
    p.pan = pan;
    p.loop = loop != 0;
    host::VoiceId v = 0;
    if (s.pcm) {
        if (frequency > 0 && s.pcm->rate > 0) p.pitch = double(frequency) / s.pcm->rate;
        v = m.play(s.pcm, p);
    } else {
        std::string err;
        auto st = host::open_wav_stream(ReadAll(s.path.c_str()), &err);
        if (!st) return SQUALL_ERROR_SAMPLE_BAD;
        if (frequency > 0 && st->rate() > 0) p.pitch = double(frequency) / st->rate();
        v = m.play_stream(std::move(st), p);
    }
    if (v == 0) return SQUALL_ERROR_NO_FREE_CHANNEL;
    ++Lib().started;
    return int(v & 0x7FFFFFFF);
}

}  // namespace

int SQUALL_Init(const void*) {
    Library& l = Lib();
    if (l.failInit) return SQUALL_ERROR_NO_SOUND;
    host::Mixer::instance().open(true);
    l.ready = true;
    return 0;
}

void SQUALL_Free() {
    Library& l = Lib();
    if (!l.ready) return;
    host::Mixer::instance().stop_all();
    l.samples.clear();
    l.ready = false;
}

int SQUALL_Sample_LoadFile(const char* fileName, int memFlag, const void*) {
    Library& l = Lib();
    if (!l.ready) return SQUALL_ERROR_UNINITIALIZED;
    if (!fileName) return SQUALL_ERROR_INVALID_PARAM;
    std::vector<uint8_t> bytes = ReadAll(fileName);
    if (bytes.empty()) return SQUALL_ERROR_FILE_NOT_FOUND;
    Sample s;
    if (memFlag) {
        auto pcm = std::make_shared<host::Pcm>();
        if (!host::decode_wav(bytes.data(), bytes.size(), *pcm)) return SQUALL_ERROR_SAMPLE_BAD;
        s.pcm = std::move(pcm);
    } else {
        if (!host::open_wav_stream(bytes)) return SQUALL_ERROR_SAMPLE_BAD;
        s.path = fileName;
    }
    const int id = l.next++;
    l.samples[id] = std::move(s);
    return id;
}

int SQUALL_Sample_Unload(int sampleId) {
    return Lib().samples.erase(sampleId) ? 0 : SQUALL_ERROR_INVALID_PARAM;
}

int SQUALL_Sample_PlayEx(int sampleId, int loop, int, int, int, int volume, int frequency,
                         int pan) {
    Library& l = Lib();
    if (!l.ready) return SQUALL_ERROR_UNINITIALIZED;
    auto it = l.samples.find(sampleId);
    if (it == l.samples.end()) return SQUALL_ERROR_INVALID_PARAM;
    const float gain = float(std::clamp(volume, 0, 100)) / 100.0f;
    const float p = float(std::clamp(pan, 0, 100) - 50) / 50.0f;
    return Play(it->second, loop, gain, p, frequency);
}

int SQUALL_Sample_Play3DEx(int sampleId, int loop, int, int, const float* position, const float*,
                           int, int volume, int frequency, float minDist, float maxDist) {
    Library& l = Lib();
    if (!l.ready) return SQUALL_ERROR_UNINITIALIZED;
    auto it = l.samples.find(sampleId);
    if (it == l.samples.end()) return SQUALL_ERROR_INVALID_PARAM;
    float d = 0, pan = 0;
    if (position) {
        d = std::sqrt(position[0] * position[0] + position[1] * position[1] +
                      position[2] * position[2]) *
            l.distance;
        if (d > 0) pan = std::clamp(position[0] * l.distance / d, -1.0f, 1.0f);
    }
    float att = 1.0f;  // inverse-distance roll-off between the two distances
    if (d > minDist && minDist > 0)
        att = minDist / (minDist + l.rolloff * (std::min(d, maxDist) - minDist));
    if (d >= maxDist && maxDist > 0) att = std::min(att, minDist / std::max(maxDist, 1e-3f));
    const float gain = float(std::clamp(volume, 0, 100)) / 100.0f * att;
    return Play(it->second, loop, gain, pan, frequency);
}

int SQUALL_Listener_SetRolloffFactor(float f) {
    if (!(f >= 0)) return SQUALL_ERROR_INVALID_PARAM;
    Lib().rolloff = f;
    return 0;
}
int SQUALL_Listener_SetDistanceFactor(float f) {
    if (!(f >= 0)) return SQUALL_ERROR_INVALID_PARAM;
    Lib().distance = f;
    return 0;
}
int SQUALL_Listener_SetDopplerFactor(float f) {
    if (!(f >= 0)) return SQUALL_ERROR_INVALID_PARAM;
    Lib().doppler = f;
    return 0;
}
int SQUALL_Listener_GetRolloffFactor(float* f) {
    if (f) *f = Lib().rolloff;
    return 0;
}
int SQUALL_Listener_GetDistanceFactor(float* f) {
    if (f) *f = Lib().distance;
    return 0;
}
int SQUALL_Listener_GetDopplerFactor(float* f) {
    if (f) *f = Lib().doppler;
    return 0;
}

void SQUALL_TestFailInit(bool fail) {
    Lib().failInit = fail;
}
int SQUALL_TestChannelsStarted() {
    return Lib().started;
}
