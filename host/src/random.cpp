// The C runtime and Delphi pseudo-random generators, bit for bit.
#include "host/random.h"

#include <chrono>
#include <cstdlib>
#include <ctime>

#include "host/env.h"

namespace host {

int CrtRand::rand() {
    state_ = state_ * 214013u + 2531011u;
    return static_cast<int>((state_ >> 16) & 0x7FFFu);
}

void DelphiRandom::Randomize() {
    seed_ = default_seed();
}

int DelphiRandom::Random(int range) {
    seed_ = seed_ * 134775813u + 1u;
    if (range <= 0) return 0;
    return static_cast<int>((static_cast<uint64_t>(seed_) * static_cast<uint32_t>(range)) >> 32);
}

double DelphiRandom::Random() {
    seed_ = seed_ * 134775813u + 1u;
    return static_cast<double>(seed_) * (1.0 / 4294967296.0);
}

uint32_t default_seed() {
    if (const auto seed = seed_env()) return *seed;
    // What srand(time(0)) / Randomize gave: a value that changes from run to run.
    auto now = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

}  // namespace host
