// Small deterministic random generator for generators (same seed, same data on every build).
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kit {

// splitmix64-seeded xoshiro128**: fast, good enough for art and music, identical everywhere.
class Rng {
  public:
    explicit Rng(uint64_t seed = 1);
    uint32_t next();
    // Integer in [lo, hi] (inclusive); lo when hi < lo.
    int range(int lo, int hi);
    // Real in [0, 1).
    double real();
    // Real in [lo, hi).
    double real(double lo, double hi) { return lo + (hi - lo) * real(); }
    bool chance(double p) { return real() < p; }
    // Index chosen with the given non-negative weights (0 when all are 0).
    size_t weighted(const std::vector<double>& weights);
    template <class T>
    const T& pick(const std::vector<T>& v) {
        return v[size_t(range(0, int(v.size()) - 1))];
    }
    // An independent generator derived from this one's seed and a label.
    Rng fork(uint64_t label) const;

  private:
    uint64_t seed_;
    uint32_t s_[4];
};

// Stable 64-bit hash of a text (to derive seeds from names).
uint64_t hash_name(const char* text);

}  // namespace kit
