// The fixed-step timer's arithmetic: elapsed time accumulates and whole ticks fall due,
// exactly 60 per second; after a long stall only a bounded number run in a row.
#pragma once
#include <cstdint>

namespace pack {

class TFixedStep {
  public:
    TFixedStep(int speed, int maxCatchUp)
        : speed_(uint64_t(speed)), maxCatchUp_(uint64_t(maxCatchUp)) {}
    void Start(uint64_t nowUs) {
        start_ = nowUs;
        n_ = 0;
    }
    // Ticks to run at this moment.
    int Due(uint64_t nowUs) {
        if (nowUs < start_) return 0;
        const uint64_t reached = (nowUs - start_) * speed_ / 1000000 + 1;  // ticks due by now
        if (reached > n_ + maxCatchUp_) n_ = reached - maxCatchUp_;        // older debt is dropped
        const int due = int(reached - n_);
        n_ = reached;
        return due;
    }
    // When the next tick falls due.
    uint64_t NextUs() const { return start_ + (n_ * 1000000 + speed_ - 1) / speed_; }

  private:
    uint64_t speed_, maxCatchUp_;
    uint64_t start_ = 0, n_ = 0;  // ticks run since the start
};

}  // namespace pack
