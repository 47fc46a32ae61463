// Small helpers shared by the game's modules: geometry, the sine table, signs, upper case.
#pragma once
#include <cstdint>
#include <string>

struct TPoint2 {
    float X = 0, Y = 0;
};

float Distance(TPoint2 p1, TPoint2 p2);
// Mathematical angle with Y pointing up: moving by (cos a, -sin a) goes from p1 towards p2.
float Angle(TPoint2 p1, TPoint2 p2);
// sin(2 pi (i mod 256) / 256), read from a 256-entry cosine table at (i + 192) mod 256.
float sin256(int i);
inline int Sign(float v) {
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}
// The integer part of a position, held within ±2^30 (NaN gives 0) so that the pixel sums made
// of it cannot overflow, however far out a map put its creature.
int32_t TruncInt(float v);
// Upper case of UTF-8 text, Cyrillic included (as the Windows ANSI upper-casing did).
std::string AnsiUpperCase(const std::string& utf8);
