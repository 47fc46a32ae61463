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
    // One sleep to just short of the end, then yields for the rest: the kernel wakes a sleeper
    // within tens of microseconds, and a loop of short sleeps kept a core busy every frame.
    constexpr uint64_t kYieldUs = 100;
    const uint64_t end = steady_us() + us;
    const uint64_t now = steady_us();
    if (end > now + kYieldUs)
        std::this_thread::sleep_for(std::chrono::microseconds(end - now - kYieldUs));
    while (steady_us() < end) std::this_thread::yield();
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
