// The random generators the originals' runtimes had, re-implemented bit for bit.
#pragma once
#include <cstdint>

namespace host {

// Microsoft C runtime rand(): state = state * 214013 + 2531011, result (state >> 16) & 0x7FFF.
class CrtRand {
  public:
    static constexpr int RAND_MAX_ = 0x7FFF;
    explicit CrtRand(uint32_t seed = 1) : state_(seed) {}
    void srand(uint32_t seed) { state_ = seed; }
    int rand();
    uint32_t state() const { return state_; }

  private:
    uint32_t state_;
};

// Delphi System.Random: RandSeed = RandSeed * 134775813 + 1; Random(n) = (RandSeed * n) >> 32.
class DelphiRandom {
  public:
    explicit DelphiRandom(uint32_t seed = 0) : seed_(seed) {}
    void Randomize();       // from QUINTET_SEED when set, else from the clock
    int Random(int range);  // 0 .. range-1 (0 when range <= 0)
    double Random();        // [0, 1)
    uint32_t RandSeed() const { return seed_; }
    void SetRandSeed(uint32_t s) { seed_ = s; }

  private:
    uint32_t seed_;
};

// QUINTET_SEED when set, else a value from the clock (what srand(time(0)) / Randomize gave).
uint32_t default_seed();

}  // namespace host
