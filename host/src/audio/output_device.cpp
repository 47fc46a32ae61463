// The mixer's output: SDL audio device, or a silent device consuming audio in real time.
#include "audio/output_device.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <vector>

namespace host::audio {

void OutputDevice::sdl_callback(void* self, uint8_t* stream, int len) {
    auto* d = static_cast<OutputDevice*>(self);
    d->fn_(d->user_, reinterpret_cast<int16_t*>(stream), static_cast<size_t>(len) / 4);
}

bool OutputDevice::open_sdl(MixFn fn, void* user) {
    close();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "audio: no sound (%s)\n", SDL_GetError());
        return false;
    }
    fn_ = fn;
    user_ = user;
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    // 46 ms a block: effects still start within about one, and the mixer wakes half as often
    // as with 23 ms ones.
    want.samples = 2048;
    want.callback = &OutputDevice::sdl_callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    sdl_dev_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);  // SDL converts if needed
    if (sdl_dev_ == 0) {
        std::fprintf(stderr, "audio: no sound device (%s)\n", SDL_GetError());
        // The subsystem stays up: quitting it here waits for SDL's device-probing thread,
        // which costs a start-up on a machine without sound most of a tenth of a second.
        return false;
    }
    kind_ = Kind::Sdl;
    SDL_PauseAudioDevice(sdl_dev_, 0);
    return true;
}

void OutputDevice::open_silent_clock(MixFn fn, void* user) {
    close();
    fn_ = fn;
    user_ = user;
    clock_quit_ = false;
    kind_ = Kind::SilentClock;
    clock_ = std::thread([this] { clock_loop(); });
}

void OutputDevice::close() {
    if (sdl_dev_) {
        SDL_CloseAudioDevice(sdl_dev_);  // waits for a running callback
        sdl_dev_ = 0;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    if (clock_.joinable()) {
        {
            std::lock_guard lock(clock_mutex_);
            clock_quit_ = true;
        }
        clock_cv_.notify_all();
        clock_.join();
    }
    kind_ = Kind::Manual;
}

void OutputDevice::clock_loop() {
    using clock = std::chrono::steady_clock;
    constexpr size_t kChunk = 1024;
    constexpr uint64_t kRate = 44100;
    std::vector<int16_t> buf(kChunk * 2);
    const auto start = clock::now();
    uint64_t done = 0;
    std::unique_lock lock(clock_mutex_);
    while (
        !clock_cv_.wait_for(lock, std::chrono::milliseconds(10), [this] { return clock_quit_; })) {
        lock.unlock();
        auto us = std::chrono::duration_cast<std::chrono::microseconds>(clock::now() - start);
        uint64_t due = static_cast<uint64_t>(us.count()) * kRate / 1000000;
        if (due - done > kRate) done = due - kRate;  // after a long stall, skip ahead
        while (done < due) {
            size_t n = static_cast<size_t>(std::min<uint64_t>(kChunk, due - done));
            fn_(user_, buf.data(), n);
            done += n;
        }
        lock.lock();
    }
}

}  // namespace host::audio
