// Internal: where mixed audio goes — an SDL device, a silent real-time clock, or nothing.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>

namespace host::audio {

using MixFn = void (*)(void* user, int16_t* out, size_t frames);

class OutputDevice {
  public:
    enum class Kind { Manual, Sdl, SilentClock };
    ~OutputDevice() { close(); }

    // Opens the default SDL output at 44100 Hz stereo 16-bit; false when none opens.
    bool open_sdl(MixFn fn, void* user);
    // A thread that pulls audio in real time and drops it.
    void open_silent_clock(MixFn fn, void* user);
    // Back to manual: no callback runs after this returns.
    void close();
    Kind kind() const { return kind_.load(); }

  private:
    static void sdl_callback(void* self, uint8_t* stream, int len);
    void clock_loop();

    std::atomic<Kind> kind_{Kind::Manual};
    MixFn fn_ = nullptr;
    void* user_ = nullptr;
    uint32_t sdl_dev_ = 0;
    std::thread clock_;
    std::mutex clock_mutex_;
    std::condition_variable clock_cv_;
    bool clock_quit_ = false;
};

}  // namespace host::audio
