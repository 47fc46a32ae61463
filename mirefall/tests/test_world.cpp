// The block world: rounding, grid queries, the level recipe, souls and the vector maths.
#include <cmath>

#include "Fixture.h"

namespace mirefall::test {
namespace {

TEST(RoundEven, HalvesGoToTheEvenNeighbour) {
    const struct {
        double v;
        int expected;
    } cases[] = {{0.5, 0},  {1.5, 2},   {2.5, 2},   {-0.5, 0},  {-1.5, -2}, {0.49, 0},
                 {0.51, 1}, {24.7, 25}, {25.3, 25}, {-0.6, -1}, {3.0, 3}};
    for (const auto& c : cases) EXPECT_EQ(RoundEven(c.v), c.expected) << c.v;
}

TEST(VecAngle, QuadrantsAndTheZeroCases) {
    const struct {
        double vx, vy, deg;
    } cases[] = {{1, 1, 45}, {-1, 1, 135}, {-1, -1, 225}, {1, -1, 315}, {-1, 0, 0},
                 {1, 0, 0},  {0, 1, 0},    {0, -1, 0},    {0, 0, 0}};
    for (const auto& c : cases)
        EXPECT_NEAR(VecAngle(c.vx, c.vy), c.deg, 1e-9) << c.vx << "," << c.vy;
    EXPECT_NEAR(PolarX(90, 2), 0, 1e-12);
    EXPECT_NEAR(PolarY(90, 2), 2, 1e-12);
    EXPECT_DOUBLE_EQ(VecLength(3, 4), 5);
}

class WorldTest : public GameTest {};

TEST_F(WorldTest, GridQueriesTreatOutsideAsEmpty) {
    EXPECT_FALSE(IsSolid(-1, 0, 0));
    EXPECT_FALSE(IsSolid(0, 51, 0));
    EXPECT_FALSE(IsSolid(0, 0, 6));
    EXPECT_FALSE(IsSolid(50, 50, 0));  // row and column 50 stay empty
    EXPECT_TRUE(IsSolid(0, 0, 0));
    EXPECT_EQ(ColumnHeight(-1, 3), -1);
    EXPECT_EQ(ColumnHeight(50, 3), -1);
    EXPECT_EQ(ColumnHeight(25, 27), 1);  // the start tile
    EXPECT_EQ(ColumnHeight(0, 0), 2);    // corner plinth
    EXPECT_EQ(ColumnHeight(6, 20), 0);   // the moat
}

TEST_F(WorldTest, LevelRecipeCellByStep) {
    EXPECT_EQ(StartX, 25.0);
    EXPECT_EQ(StartY, 27.0);
    // Ground checker outside the pit (step 2), corner plinths (3..6), edge walls (7..10).
    EXPECT_EQ(Cells[15][2][0], 2);  // 17 odd
    EXPECT_EQ(Cells[16][2][0], 1);
    EXPECT_EQ(Cells[15][2][1], 0);
    for (auto [x, y] : {std::pair{0, 0}, {9, 0}, {0, 49}, {49, 49}, {45, 5}}) {
        EXPECT_EQ(Cells[x][y][0], (x + y) % 2 == 0 ? 1 : 3) << x << "," << y;
        EXPECT_EQ(Cells[x][y][1], (x + y + 1) % 2 == 0 ? 1 : 3) << x << "," << y;
    }
    for (int i = 10; i <= 39; ++i) {
        EXPECT_EQ(Cells[i][0][1], 4);
        EXPECT_EQ(Cells[0][i][1], 4);
        EXPECT_EQ(Cells[i][49][1], 4);
        EXPECT_EQ(Cells[49][i][1], 4);
    }
    // Pit (11) with the inner floor (12) leaving a moat two cells wide.
    for (int z = 0; z <= 4; ++z) {
        EXPECT_EQ(Cells[5][20][z], 0);
        EXPECT_EQ(Cells[6][20][z], 0);
        EXPECT_EQ(Cells[44][20][z], 0);
    }
    EXPECT_EQ(Cells[7][7][0], 6);
    EXPECT_EQ(Cells[42][42][0], 6);
    EXPECT_EQ(Cells[43][42][0], 0);
    // Scattered blocks (13): on layer 1 of 10..39 only, values 1..5, about a quarter filled.
    int filled = 0;
    for (int x = 10; x <= 39; ++x)
        for (int y = 10; y <= 39; ++y) {
            const uint8_t v = Cells[x][y][1];
            if (x >= 21 && x <= 31 && y >= 20 && y <= 29 && !(x == 25 && y == 25)) {
                EXPECT_EQ(v, 0);  // the central hole (14)
                continue;
            }
            if (x == 25 && y == 25) continue;
            EXPECT_LE(v, 5);
            filled += v != 0;
        }
    EXPECT_GT(filled, 100);
    EXPECT_LT(filled, 260);
    EXPECT_EQ(Cells[8][20][1], 0);
    // Central hole with its island (15), start tile (16), island block (17), strip (18).
    EXPECT_EQ(Cells[21][20][0], 0);
    EXPECT_EQ(Cells[31][29][0], 0);
    EXPECT_EQ(Cells[24][23][0], 6);
    EXPECT_EQ(Cells[28][26][0], 6);
    EXPECT_EQ(Cells[25][27][0], 9);
    EXPECT_EQ(Cells[25][25][1], 8);
    EXPECT_EQ(Cells[25][28][0], 0);  // the gap before the landing strip
    EXPECT_EQ(Cells[25][29][0], 6);
    EXPECT_EQ(Cells[25][31][0], 6);
    EXPECT_EQ(Cells[25][32][0], 6);  // inner floor again beyond the hole
    for (int z = 0; z < kLayers; ++z) EXPECT_EQ(Cells[50][3][z], 0);
    for (int x = 0; x < 50; ++x) EXPECT_EQ(Cells[x][3][5], 0);
}

TEST_F(WorldTest, FillsIgnoreEmptyRanges) {
    const uint8_t before = Cells[3][3][0];
    FillBox(3, 3, 0, 2, 3, 0, 7);
    FillChecker(3, 3, 0, 3, 2, 0, 7, 7);
    FillRandom(3, 3, 1, 3, 3, 0, 7, 1);
    EXPECT_EQ(Cells[3][3][0], before);
}

TEST_F(WorldTest, SoulsStandOverFloorAndStartHigh) {
    for (const TSoul& s : Souls) {
        EXPECT_EQ(s.Active, 1);
        EXPECT_GE(s.X, 2);
        EXPECT_LE(s.X, 48);
        EXPECT_EQ(s.X, std::floor(s.X));
        EXPECT_NE(Cells[int(s.X)][int(s.Y)][0], 0);
        EXPECT_TRUE(std::fabs(s.Z - 2.0) < 1e-9 || std::fabs(s.Z - 2.6) < 1e-9 ||
                    std::fabs(s.Z - 3.2) < 1e-9);
        EXPECT_GE(s.Spin, 0);
        EXPECT_LT(s.Spin, 360);
    }
    for (const TStar& s : Stars) {
        EXPECT_LT(s.x, 1024);
        EXPECT_LT(s.y, 768);
        EXPECT_LT(s.brightness, 255);
    }
}

TEST_F(WorldTest, SoulsSinkOntoTheirStackAndAreTakenInEveryState) {
    TSoul& s = Souls[0];
    s.X = 16;
    s.Y = 16;
    s.Z = 2.0;
    const int h = ColumnHeight(16, 16);
    for (int i = 0; i < 400; ++i) UpdateSouls();
    if (s.X == 16 && s.Y == 16) {
        EXPECT_NEAR(s.Z, 0.37 * h, 0.011);
    }

    for (uint8_t state : {0, 1, 2}) {
        ResetGame();
        Player->State = state;
        Player->Z = state == 1 ? -5.0 : 9.0;  // height does not matter
        for (TSoul& other : Souls) other.Active = 0;
        Souls[3].Active = 1;
        Souls[3].X = std::round(Player->X);
        Souls[3].Y = std::round(Player->Y) + 0.5;
        const int before = Player->Score;
        UpdateSouls();
        EXPECT_EQ(Player->Score, before + 10) << int(state);
        EXPECT_EQ(Souls[3].Active, 1);  // placed again at once
    }
}

}  // namespace
}  // namespace mirefall::test
