// The figure: collision against the grid, moves, friction, the step and the state machine.
#include <cmath>

#include "Fixture.h"

namespace mirefall::test {
namespace {

class PlayerTest : public GameTest {
  protected:
    // An empty world with a floor of one layer everywhere.
    void FlatFloor() {
        FillBox(0, 0, 0, 49, 49, 5, 0);
        FillBox(0, 0, 0, 49, 49, 0, 6);
    }
    TtPlayer& P() { return *Player; }
};

TEST_F(PlayerTest, BlockedUsesWholeLayersSidewaysAndSixTenthsBelow) {
    FlatFloor();
    Cells[12][10][1] = 4;
    P().X = 11.5;
    P().Y = 10;
    P().Z = 0.8;  // layers RoundEven(0.8)=1 and RoundEven(1.1)=1
    EXPECT_TRUE(P().Blocked(12, Axis::X));
    EXPECT_FALSE(P().Blocked(11, Axis::X));
    P().Z = 1.6;  // above the wall block: layers 2 and 2
    EXPECT_FALSE(P().Blocked(12, Axis::X));
    // Standing: one layer is 0.6 high.
    P().X = 11;
    EXPECT_TRUE(P().Blocked(0, Axis::Z));
    EXPECT_FALSE(P().Blocked(1, Axis::Z));
    P().X = 12;
    EXPECT_TRUE(P().Blocked(1, Axis::Z));  // column of two: 1 < 1.2
    EXPECT_FALSE(P().Blocked(2, Axis::Z));
    // Beyond the edge every query is empty.
    P().X = -3;
    EXPECT_FALSE(P().Blocked(0, Axis::Z));
    EXPECT_FALSE(P().Blocked(-3, Axis::X));
}

TEST_F(PlayerTest, MovesBackOffWallsAndReportTheCorrection) {
    FlatFloor();
    for (int y = 0; y < 50; ++y) Cells[12][y][1] = 4;
    P().X = 11.0;
    P().Y = 20;
    P().Z = 0.8;
    EXPECT_FALSE(P().MoveX(0.1));
    EXPECT_NEAR(P().X, 11.1, 1e-12);
    EXPECT_TRUE(P().MoveX(0.3));
    EXPECT_LT(RoundEven(P().X + P().SizeX), 12);
    EXPECT_GT(P().X, 11.15);
    // MoveZ only corrects upward.
    P().X = 20;
    P().Z = 0.3;
    EXPECT_TRUE(P().MoveZ(-0.1));
    EXPECT_GT(P().Z, 0.5);
    EXPECT_LT(P().Z, 0.52);
    EXPECT_FALSE(P().MoveZ(0.5));
}

TEST_F(PlayerTest, WallHitReversesAndShrinksTheSpeed) {
    FlatFloor();
    for (int y = 0; y < 50; ++y) Cells[12][y][1] = 4;
    P().X = 11.3;
    P().Y = 20;
    P().Z = 0.51;
    P().VX = 0.2;
    P().Step();
    EXPECT_NEAR(P().VX, -0.65 * 0.2, 0.002);  // friction first, then the bounce
}

TEST_F(PlayerTest, FrictionBrakesAlongTheMotion) {
    const struct {
        double vx, vy, m, ex, ey;
    } cases[] = {
        {-1, 0, 0.1, -0.9, 0},      // VecAngle 0 is corrected to 180
        {0.3, 0, 0.2, 0.1, 0},      // along +x
        {0.05, 0, 0.1, 0, 0},       // slower than the braking: stops
        {0.6, 0.8, 0.5, 0.3, 0.4},  // diagonal
        {0, 1, 0.1, -0.1, 1},       // exactly along y: VecAngle 0 brakes sideways
    };
    for (const auto& c : cases) {
        P().VX = c.vx;
        P().VY = c.vy;
        P().ApplyFriction(c.m);
        EXPECT_NEAR(P().VX, c.ex, 1e-9) << c.vx << "," << c.vy;
        EXPECT_NEAR(P().VY, c.ey, 1e-9) << c.vx << "," << c.vy;
    }
    P().VX = 3;
    P().VY = 4;
    P().LimitSpeed(1);
    EXPECT_NEAR(P().VX, 0.6, 1e-9);
    EXPECT_NEAR(P().VY, 0.8, 1e-9);
}

TEST_F(PlayerTest, NewGameDropsOntoTheStartTileAndSettlesJustAboveHalf) {
    EXPECT_EQ(P().X, 25);
    EXPECT_EQ(P().Y, 27);
    EXPECT_EQ(P().Z, 3.0);
    EXPECT_EQ(P().Angle, 90);
    EXPECT_EQ(TimeLeft, 180);
    Ticks(300);
    EXPECT_EQ(P().State, 0);
    EXPECT_GT(P().Z, 0.5);
    EXPECT_LT(P().Z, 0.52);
    EXPECT_EQ(RoundEven(P().Z), 1);
    EXPECT_EQ(P().VZ, 0);
    EXPECT_EQ(CameraX, 21);
    EXPECT_EQ(CameraY, 30);
}

TEST_F(PlayerTest, PhysicsRunsOnEverySecondCall) {
    Ticks(300);
    Keys[kKeyRight] = 1;
    const int a = P().Angle;
    Ticks(10);
    EXPECT_EQ(P().Angle, a + 10);
    Keys[kKeyRight] = 0;
    Keys[kKeyLeft] = 1;
    Ticks(100);
    EXPECT_EQ(P().Angle, (a + 10 - 100 + 360) % 360);
}

TEST_F(PlayerTest, FallOffTheFloorRespawnsAtTheStartAfter300Ticks) {
    Ticks(300);
    P().X = 6;  // the moat
    P().Y = 20;
    P().VX = 0.01;
    P().Angle = 33;
    int t = 0;
    while (P().State == 0 && t < 200) {
        Player->Update();
        ++t;
    }
    ASSERT_EQ(P().State, 1);
    EXPECT_LT(P().Z, 0);
    EXPECT_EQ(FallTimer, 300);
    const double z = P().Z;
    const double cx = CameraX;
    Ticks(299);
    EXPECT_EQ(P().State, 1);
    EXPECT_NEAR(P().Z, z - 29.9, 1e-9);
    EXPECT_NE(CameraX, 0);
    EXPECT_EQ(CameraX, cx);  // no velocities while falling
    Ticks(1);
    EXPECT_EQ(P().State, 0);
    EXPECT_EQ(P().X, 25);
    EXPECT_EQ(P().Y, 27);
    EXPECT_NEAR(P().Z, 1.2, 1e-12);
    EXPECT_EQ(P().Angle, 90);
    EXPECT_EQ(P().VX, 0);
    EXPECT_EQ(P().VZ, 0);
}

TEST_F(PlayerTest, LeavingTheGridSideways) {
    Ticks(300);
    P().X = 49.9;
    P().Y = 48;
    P().Z = 1.3;
    P().VX = 0.5;
    Ticks(2);
    EXPECT_EQ(P().State, 1);
}

TEST_F(PlayerTest, OneJumpPerPress) {
    Ticks(300);
    auto count_jumps = [&](int ticks) {
        int jumps = 0;
        double last = P().VZ;
        for (int i = 0; i < ticks; ++i) {
            Player->Update();
            if (P().VZ > 0.3 && last <= 0.3) ++jumps;
            last = P().VZ;
        }
        return jumps;
    };
    Keys[kKeySpace] = 1;
    EXPECT_EQ(count_jumps(300), 1);
    EXPECT_EQ(P().State, 0);
    Keys[kKeySpace] = 0;
    EXPECT_EQ(count_jumps(4), 0);
    Keys[kKeySpace] = 1;
    EXPECT_EQ(count_jumps(100), 1);
}

TEST_F(PlayerTest, ClockEndTurnsInPlaceAndFreezesTheCamera) {
    Ticks(300);
    Keys[kKeyUp] = 1;
    Ticks(40);
    TimeLeft = 0;
    Player->Update();
    EXPECT_EQ(P().State, 2);
    EXPECT_EQ(FallTimer, 0);
    const double cx = CameraX, cy = CameraY, x = P().X, y = P().Y;
    const int a0 = P().Angle;
    Ticks(101);
    EXPECT_EQ(CameraX, cx);
    EXPECT_EQ(CameraY, cy);
    EXPECT_NEAR(P().X, x, 0.02);
    EXPECT_NEAR(P().Y, y, 0.02);
    // Left for 91 of the 101 ticks (pausing while FallTimer < 10), a step every second call.
    const int turned = (a0 - P().Angle + 360) % 360;
    EXPECT_GE(turned, 88);
    EXPECT_LE(turned, 94);
    EXPECT_EQ(FallTimer, 0);
}

TEST_F(PlayerTest, FallingWhenTheClockEndsFinishesTheFallFirst) {
    Ticks(300);
    P().State = 1;
    FallTimer = 3;
    TimeLeft = 0;
    Ticks(2);
    EXPECT_EQ(P().State, 1);
    Ticks(1);
    EXPECT_EQ(P().State, 2);
}

}  // namespace
}  // namespace mirefall::test
