// Deterministic random numbers: splitmix64 seeding into xoshiro128**.
#include "kit/rng.h"

namespace kit {

static uint64_t splitmix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

Rng::Rng(uint64_t seed) : seed_(seed) {
    uint64_t x = seed;
    const uint64_t a = splitmix(x), b = splitmix(x);
    s_[0] = uint32_t(a);
    s_[1] = uint32_t(a >> 32);
    s_[2] = uint32_t(b);
    s_[3] = uint32_t(b >> 32);
    if (!(s_[0] | s_[1] | s_[2] | s_[3])) s_[0] = 1;
}

static inline uint32_t rotl(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

uint32_t Rng::next() {
    const uint32_t result = rotl(s_[1] * 5, 7) * 9;
    const uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 11);
    return result;
}

int Rng::range(int lo, int hi) {
    if (hi <= lo) return lo;
    const uint64_t span = uint64_t(int64_t(hi) - int64_t(lo)) + 1;
    return int(int64_t(lo) + int64_t((uint64_t(next()) * span) >> 32));
}

double Rng::real() {
    return double(next() >> 8) * (1.0 / 16777216.0);
}

size_t Rng::weighted(const std::vector<double>& w) {
    double total = 0;
    for (double v : w) total += v > 0 ? v : 0;
    if (total <= 0) return 0;
    double r = real() * total;
    for (size_t i = 0; i < w.size(); ++i) {
        const double v = w[i] > 0 ? w[i] : 0;
        if (r < v) return i;
        r -= v;
    }
    return w.size() - 1;
}

Rng Rng::fork(uint64_t label) const {
    uint64_t x = seed_ ^ (label * 0xD1B54A32D192ED03ull);
    return Rng(splitmix(x));
}

uint64_t hash_name(const char* text) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (const char* p = text; *p; ++p) {
        h ^= uint8_t(*p);
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace kit
