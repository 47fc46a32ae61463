// Sound library calls mapped onto host::Mixer: modules through libopenmpt, streams otherwise.
#include "gl/fmod.h"

#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "gl/System.h"
#include "host/audio.h"
#include "host/automation.h"

namespace mirefall::gl {
namespace {

// Whole files read: tracker modules up to 16 MB (the game's are about 100 KB), sampled
// sounds and streams up to 64 MB (several minutes of CD-quality WAV).
constexpr uint64_t kModuleFileLimit = 16ull << 20;
constexpr uint64_t kStreamFileLimit = 64ull << 20;

struct Song {
    std::vector<uint8_t> bytes;
    host::VoiceId voice = 0;
};

struct Stream {
    std::unique_ptr<host::Stream> stream;
    bool loop = false;
    host::VoiceId voice = 0;
};

struct Library {
    std::mutex lock;
    std::map<uint32_t, Song> songs;
    std::map<uint32_t, Stream> streams;
    uint32_t next = 1;
    bool started = true;  // false after FSOUND_Close
};

Library& L() {
    static Library l;
    return l;
}

host::Mixer& mixer() {
    return host::Mixer::instance();
}

// Streams whose sound has ended are forgotten (the game never closes its effect streams).
void forget_finished_streams(Library& l) {
    for (auto it = l.streams.begin(); it != l.streams.end();) {
        if (it->second.voice != 0 && !mixer().playing(it->second.voice))
            it = l.streams.erase(it);
        else
            ++it;
    }
}

}  // namespace

// A start fails when no output device opens, as on a machine without a sound card; a
// headless run asks for the silent output on purpose and counts as started.
bool FSOUND_Init(int, int, unsigned) {
    const bool device = mixer().open(true);
    L().started = device || host::Automation::get().headless();
    return L().started;
}

// After a failed start nothing loads or plays (handles stay 0), as with a closed library.
void FSOUND_Close() {
    mixer().close();
    L().started = false;
}

FMUSIC_MODULE FMUSIC_LoadSong(const std::string& path) {
    if (!L().started) return 0;
    auto bytes = ReadWholeFile(path, kModuleFileLimit);
    if (!bytes || bytes->empty()) return 0;
    if (!host::open_module(*bytes, -1)) return 0;
    Library& l = L();
    std::lock_guard<std::mutex> g(l.lock);
    const uint32_t id = l.next++;
    l.songs[id].bytes = std::move(*bytes);
    return id;
}

bool FMUSIC_PlaySong(FMUSIC_MODULE mod) {
    Library& l = L();
    std::lock_guard<std::mutex> g(l.lock);
    auto it = l.songs.find(mod);
    if (it == l.songs.end()) return false;
    if (it->second.voice) mixer().stop(it->second.voice);
    auto s = host::open_module(it->second.bytes, -1);
    if (!s) return false;
    it->second.voice = mixer().play_stream(std::move(s));
    return it->second.voice != 0;
}

bool FMUSIC_StopSong(FMUSIC_MODULE mod) {
    Library& l = L();
    std::lock_guard<std::mutex> g(l.lock);
    auto it = l.songs.find(mod);
    if (it == l.songs.end()) return false;
    if (it->second.voice) mixer().stop(it->second.voice);
    it->second.voice = 0;
    return true;
}

bool FMUSIC_FreeSong(FMUSIC_MODULE mod) {
    Library& l = L();
    std::lock_guard<std::mutex> g(l.lock);
    auto it = l.songs.find(mod);
    if (it == l.songs.end()) return false;
    if (it->second.voice) mixer().stop(it->second.voice);
    l.songs.erase(it);
    return true;
}

bool FMUSIC_IsPlaying(FMUSIC_MODULE mod) {
    Library& l = L();
    std::lock_guard<std::mutex> g(l.lock);
    auto it = l.songs.find(mod);
    return it != l.songs.end() && it->second.voice && mixer().playing(it->second.voice);
}

FSOUND_STREAM FSOUND_Stream_OpenFile(const std::string& path, unsigned mode, int) {
    if (!L().started) return 0;
    auto bytes = ReadWholeFile(path, kStreamFileLimit);
    if (!bytes || bytes->empty()) return 0;
    auto s = host::open_any(std::move(*bytes));
    if (!s) return 0;
    Library& l = L();
    std::lock_guard<std::mutex> g(l.lock);
    forget_finished_streams(l);
    const uint32_t id = l.next++;
    Stream& st = l.streams[id];
    st.stream = std::move(s);
    st.loop = (mode & FSOUND_LOOP_NORMAL) != 0;
    return id;
}

int FSOUND_Stream_Play(int, FSOUND_STREAM stream) {
    Library& l = L();
    std::lock_guard<std::mutex> g(l.lock);
    auto it = l.streams.find(stream);
    if (it == l.streams.end() || !it->second.stream) return -1;
    host::VoiceParams p;
    p.loop = it->second.loop;
    it->second.voice = mixer().play_stream(std::move(it->second.stream), p);
    return it->second.voice ? int(it->second.voice & 0x7FFFFFFF) : -1;
}

bool FSOUND_Stream_Stop(FSOUND_STREAM stream) {
    Library& l = L();
    std::lock_guard<std::mutex> g(l.lock);
    auto it = l.streams.find(stream);
    if (it == l.streams.end()) return false;
    if (it->second.voice) mixer().stop(it->second.voice);
    return true;
}

int FSOUND_GetChannelsPlaying() {
    return int(mixer().voice_count());
}

}  // namespace mirefall::gl
