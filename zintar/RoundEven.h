// Rounding of reals to integers with halves to even, as the original's runtime did.
#pragma once
#include <cmath>

inline int RoundEven(double v) {
    // Outside the int range the conversion would be undefined; the game never gets there.
    if (!(v > -2.0e9)) return -2000000000;
    if (!(v < 2.0e9)) return 2000000000;
    return int(std::nearbyint(v));  // default rounding mode: to nearest, ties to even
}
