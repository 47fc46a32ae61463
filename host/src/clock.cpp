// Steady time, precise sleeping and the virtual clock used in automation.
#include "host/clock.h"

#include <chrono>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "page_yield.h"
#endif

namespace host {

#ifdef __EMSCRIPTEN__
namespace {
uint64_t last_yield_us = 0;
}

void page_yielded() {
    last_yield_us = steady_us();
}

void yield_to_page_if_due() {
    // A loop that polls without sleeping would hold the page: hand it a turn now and then.
    if (steady_us() - last_yield_us < 8000) return;
    emscripten_sleep(0);
    page_yielded();
}
#endif

uint64_t steady_us() {
    using namespace std::chrono;
    return static_cast<uint64_t>(
        duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
}

uint64_t steady_ms() {
    return steady_us() / 1000;
}

void sleep_precise_us(uint64_t us) {
#ifdef __EMSCRIPTEN__
    // In a page a sleep hands the thread back to the browser, which draws and delivers input.
    emscripten_sleep(static_cast<unsigned>(us / 1000));
    page_yielded();
    return;
#endif
    const uint64_t end = steady_us() + us;
    // Coarse sleep while far away; the scheduler may overshoot by about a millisecond.
    for (;;) {
        uint64_t now = steady_us();
        if (now >= end) return;
        uint64_t left = end - now;
        if (left > 1500) {
            std::this_thread::sleep_for(std::chrono::microseconds(left - 1000));
        } else if (left > 200) {
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        } else {
            std::this_thread::yield();
        }
    }
}

Clock::Clock(bool virtual_time) : virtual_(virtual_time), start_us_(steady_us()) {}

uint64_t Clock::now_us() const {
    return virtual_ ? virtual_us_ : steady_us() - start_us_;
}

void Clock::sleep_us(uint64_t us) {
    if (virtual_)
        virtual_us_ += us;
    else
        sleep_precise_us(us);
}

void Clock::advance_us(uint64_t us) {
    if (virtual_) virtual_us_ += us;
}

}  // namespace host
