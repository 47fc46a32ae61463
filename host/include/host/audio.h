// Sound: one output device, a software mixer with voices, and the decoders the games need.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace host {

// Decoded sound in memory: interleaved signed 16-bit, 1 or 2 channels.
struct Pcm {
    int rate = 44100;
    int channels = 1;
    std::vector<int16_t> samples;
    size_t frames() const { return channels ? samples.size() / channels : 0; }
};

// Reads RIFF WAVE (PCM 8/16-bit, mono/stereo, any rate; also IMA ADPCM is not required).
// false with *error set on anything malformed or truncated.
bool decode_wav(const uint8_t* data, size_t size, Pcm& out, std::string* error = nullptr);

// A decoder producing 16-bit interleaved frames on demand (music is streamed).
class Stream {
  public:
    virtual ~Stream() = default;
    virtual int rate() const = 0;
    virtual int channels() const = 0;
    // Up to frames frames into out (frames*channels samples); 0 at the end.
    virtual size_t read(int16_t* out, size_t frames) = 0;
    virtual bool rewind() = 0;
    // Total length in frames when known, else 0.
    virtual uint64_t length_frames() const { return 0; }
    // Moves to a frame from the start; false when the stream cannot seek there.
    virtual bool seek_frame(uint64_t frame) {
        (void)frame;
        return false;
    }
    // Modules only: moves to an order (and row) of the song; false for other streams.
    virtual bool seek_order(int order, int row = 0) {
        (void)order;
        (void)row;
        return false;
    }
};

// Each returns nullptr with *error set when the data is not of its kind or is broken.
// The stream keeps its own copy of the bytes.
std::unique_ptr<Stream> open_wav_stream(std::vector<uint8_t> bytes, std::string* error = nullptr);
std::unique_ptr<Stream> open_vorbis(std::vector<uint8_t> bytes, std::string* error = nullptr);
std::unique_ptr<Stream> open_mp3(std::vector<uint8_t> bytes, std::string* error = nullptr);
// Tracker module (MOD, XM, S3M, IT, ...); repeat: -1 loops forever, 0 plays once.
std::unique_ptr<Stream> open_module(std::vector<uint8_t> bytes, int repeat = -1,
                                    std::string* error = nullptr);
// WAV and Ogg are recognised by their signatures; anything else tries module, then MP3.
std::unique_ptr<Stream> open_any(std::vector<uint8_t> bytes, std::string* error = nullptr);
// Decodes a whole stream into memory (for effects).
bool decode_all(Stream& s, Pcm& out);

// Volume and pan in the units the originals used.
float db100_to_gain(int hundredths_db);  // DirectSound volume: 0 = 1.0, -10000 = silence
int gain_to_db100(float gain);
// DirectSound pan -10000 (left) .. 10000 (right): the far side is attenuated by |pan| dB/100.
void ds_pan_gains(int pan, float& left, float& right);

using VoiceId = uint32_t;  // 0 is never a voice

struct VoiceParams {
    float volume = 1.0f;          // linear gain
    float pan = 0.0f;             // -1 left .. +1 right, linear balance (1.0 on the near side)
    float left = -1, right = -1;  // when >= 0 these per-side gains are used instead of pan
    double pitch = 1.0;           // playback-rate factor
    bool loop = false;
    bool paused = false;
};

// The one mixer of the process. Thread-safe: every call may come from the game thread while
// the audio callback mixes.
class Mixer {
  public:
    static Mixer& instance();

    // Opens the device (44100 Hz stereo). With want_device false, under QUINTET_HEADLESS, or
    // when no device opens, a silent device is used and every call still works: it consumes
    // audio in real time, so one-shots end on time. Returns has_device(). Opening again
    // switches the output and keeps the voices; close() also stops every voice.
    bool open(bool want_device = true);
    // A silent device with no clock: voices move only through mix() / advance() (tests, or a
    // headless loop that wants sound state tied to its own ticks).
    void open_manual();
    void close();
    bool has_device() const;  // a real output device is open
    int rate() const { return 44100; }

    // 0 when there is nothing playable. A voice without loop releases itself at its end; a
    // looping stream rewinds there (a module opened with repeat -1 never ends by itself).
    // The Pcm is shared, not copied: it must not change while a voice plays it.
    VoiceId play(std::shared_ptr<const Pcm> pcm, const VoiceParams& p = {});
    VoiceId play_stream(std::unique_ptr<Stream> s, const VoiceParams& p = {});
    void stop(VoiceId v);
    void stop_all();
    bool playing(VoiceId v) const;  // false once finished, stopped or unknown
    void set_volume(VoiceId v, float gain);
    void set_pan(VoiceId v, float pan);  // also drops per-side gains set before
    void set_side_gains(VoiceId v, float left, float right);  // e.g. from ds_pan_gains
    void set_pitch(VoiceId v, double factor);
    void set_loop(VoiceId v, bool loop);
    void set_paused(VoiceId v, bool paused);
    void set_master(float gain);
    size_t voice_count() const;

    // Mixes frames of stereo 16-bit output (the device callback uses this; tests call it).
    void mix(int16_t* out, size_t frames);
    // Mixes and drops frames (drives a manual device).
    void advance(size_t frames);

    struct Impl;

  private:
    Mixer();
    ~Mixer();
    std::unique_ptr<Impl> impl_;
};

}  // namespace host
