// Time for game loops: a steady clock, a precise sleep, and the virtual clock of automation.
#pragma once
#include <cstdint>

namespace host {

// Milliseconds / microseconds of a steady clock since an arbitrary start.
uint64_t steady_ms();
uint64_t steady_us();
// Sleeps about this long, waking within ~0.2 ms (coarse sleep, then a short spin).
void sleep_precise_us(uint64_t us);

// The time source a game loop reads. Real: follows steady_us. Virtual (QUINTET_FAST): moves
// only when advance() is called, and sleep() advances it instead of waiting.
class Clock {
  public:
    explicit Clock(bool virtual_time);
    bool is_virtual() const { return virtual_; }
    uint64_t now_us() const;
    uint64_t now_ms() const { return now_us() / 1000; }
    void sleep_us(uint64_t us);
    void advance_us(uint64_t us);  // virtual clock only; no effect on a real one

  private:
    bool virtual_;
    uint64_t start_us_;
    uint64_t virtual_us_ = 0;
};

}  // namespace host
