// The block world: the level grid and its recipe, the stars, the souls and the small maths.
#pragma once
#include <cstdint>

namespace mirefall {

constexpr int kGridSize = 51;  // x and y 0..50
constexpr int kLayers = 6;     // layers 0..5
constexpr int kStarCount = 301;
constexpr int kSoulCount = 41;

// 0 empty, t in 1..10 a block drawn with tile texture t - 1.
extern uint8_t Cells[kGridSize][kGridSize][kLayers];
extern double StartX, StartY;

struct TStar {
    int x = 0, y = 0;
    int brightness = 0;
};
extern TStar Stars[kStarCount];

struct TSoul {
    uint8_t Active = 0;
    double X = 0, Y = 0, Z = 0;
    int32_t Spin = 0;
    uint8_t Clockwise = 0;
};
extern TSoul Souls[kSoulCount];

// Nearest integer, halves to the even one.
int RoundEven(double v);

bool IsSolid(int x, int y, int layer);
// -1 outside 0..49; otherwise the filled cells from layer 0 up to the first empty one.
int ColumnHeight(int x, int y);

void FillBox(int x1, int y1, int z1, int x2, int y2, int z2, uint8_t t);
void FillChecker(int x1, int y1, int z1, int x2, int y2, int z2, uint8_t even, uint8_t odd);
void FillRandom(int x1, int y1, int z1, int x2, int y2, int z2, uint8_t base, int range);
void BuildLevel();
void SpawnSoul(TSoul& soul);
void FillStars();

double VecLength(double a, double b);
double PolarX(double angle, double m);
double PolarY(double angle, double m);
double VecAngle(double vx, double vy);

}  // namespace mirefall
