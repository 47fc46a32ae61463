// Level grid queries, the fill operations, the level recipe, soul placement and vector maths.
#include "uLevel.h"

#include <cmath>

#include "gl/System.h"

namespace mirefall {

uint8_t Cells[kGridSize][kGridSize][kLayers] = {};
double StartX = 25.0, StartY = 27.0;
TStar Stars[kStarCount] = {};
TSoul Souls[kSoulCount] = {};

namespace {
constexpr double kDegToRad = 3.14159265358979323846 / 180.0;

bool InGrid(int x, int y, int z) {
    return x >= 0 && x <= 49 && y >= 0 && y <= 49 && z >= 0 && z <= 5;
}
}  // namespace

int RoundEven(double v) {
    double r = std::floor(v + 0.5);
    if (r - v == 0.5 && std::fmod(r, 2.0) != 0.0) r -= 1.0;
    return int(r);
}

bool IsSolid(int x, int y, int layer) {
    if (x < 0 || x > 50 || y < 0 || y > 50 || layer < 0 || layer > 5) return false;
    return Cells[x][y][layer] != 0;
}

int ColumnHeight(int x, int y) {
    if (x < 0 || x > 49 || y < 0 || y > 49) return -1;
    int h = 0;
    while (h < kLayers && Cells[x][y][h] != 0) ++h;
    return h;
}

// The recipe writes x and y 0..49 and layers 0..4 only; anything else is left alone.
void FillBox(int x1, int y1, int z1, int x2, int y2, int z2, uint8_t t) {
    for (int x = x1; x <= x2; ++x)
        for (int y = y1; y <= y2; ++y)
            for (int z = z1; z <= z2; ++z)
                if (InGrid(x, y, z)) Cells[x][y][z] = t;
}

void FillChecker(int x1, int y1, int z1, int x2, int y2, int z2, uint8_t even, uint8_t odd) {
    for (int x = x1; x <= x2; ++x)
        for (int y = y1; y <= y2; ++y)
            for (int z = z1; z <= z2; ++z)
                if (InGrid(x, y, z)) Cells[x][y][z] = ((x + y + z) % 2 == 0) ? even : odd;
}

void FillRandom(int x1, int y1, int z1, int x2, int y2, int z2, uint8_t base, int range) {
    for (int x = x1; x <= x2; ++x)
        for (int y = y1; y <= y2; ++y)
            for (int z = z1; z <= z2; ++z) {
                const int r = gl::Random(4);
                const uint8_t v = r != 0 ? 0 : uint8_t(base + gl::Random(range));
                if (InGrid(x, y, z)) Cells[x][y][z] = v;
            }
}

void BuildLevel() {
    StartX = 25.0;
    StartY = 27.0;
    FillBox(0, 0, 0, 49, 49, 4, 0);
    FillChecker(0, 0, 0, 49, 49, 0, 1, 2);
    FillChecker(0, 0, 0, 9, 9, 1, 1, 3);
    FillChecker(0, 40, 0, 9, 49, 1, 1, 3);
    FillChecker(40, 0, 0, 49, 9, 1, 1, 3);
    FillChecker(40, 40, 0, 49, 49, 1, 1, 3);
    FillBox(10, 0, 1, 39, 0, 1, 4);
    FillBox(0, 10, 1, 0, 39, 1, 4);
    FillBox(10, 49, 1, 39, 49, 1, 4);
    FillBox(49, 10, 1, 49, 39, 1, 4);
    FillBox(5, 5, 0, 44, 44, 4, 0);
    FillBox(7, 7, 0, 42, 42, 0, 6);
    FillRandom(10, 10, 1, 39, 39, 1, 1, 5);
    FillBox(21, 20, 0, 31, 29, 1, 0);
    FillBox(24, 23, 0, 28, 26, 0, 6);
    Cells[25][27][0] = 9;
    Cells[25][25][1] = 8;
    FillBox(25, 29, 0, 25, 31, 0, 6);
}

void SpawnSoul(TSoul& soul) {
    do {
        soul.X = 2 + gl::Random(47);
        soul.Y = 2 + gl::Random(47);
    } while (Cells[int(soul.X)][int(soul.Y)][0] == 0);
    soul.Z = 2 + 0.6 * gl::Random(3);
    soul.Spin = gl::Random(360);
    soul.Active = 1;
    soul.Clockwise = gl::Random(100) > 50 ? 1 : 0;
}

void FillStars() {
    for (TStar& s : Stars) {
        s.x = gl::Random(1024);
        s.y = gl::Random(768);
        s.brightness = gl::Random(255);
    }
}

double VecLength(double a, double b) {
    return std::sqrt(a * a + b * b);
}
double PolarX(double angle, double m) {
    return m * std::cos(angle * kDegToRad);
}
double PolarY(double angle, double m) {
    return m * std::sin(angle * kDegToRad);
}

double VecAngle(double vx, double vy) {
    if (vx == 0 || vy == 0) return 0;
    const double a = std::atan(vy / vx) / kDegToRad;
    if (vx > 0 && vy > 0) return a;
    if (vx < 0) return a + 180;
    return a + 360;  // vx > 0, vy < 0
}

}  // namespace mirefall
