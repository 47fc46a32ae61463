// The fixed-step platform physics: standing, jumping, walking speed, friction and the probes.
#include <cmath>

#include "Fixture.h"

namespace {

class Physics : public World {};

TEST_F(Physics, StandingStillOnFlatGroundKeepsYExactly) {
    Solid(0, 30, 20, 22);
    Add(KIND_MAN, 200.5f, 20);
    Add(KIND_MONSTER, 300, 20);
    const float man_y = Creatures[0].Y, monster_y = Creatures[1].Y;
    Steps(5000);
    EXPECT_EQ(Creatures[0].Y, man_y);
    EXPECT_EQ(Creatures[1].Y, monster_y);
    EXPECT_EQ(Creatures[0].VY, 0.0f);
    EXPECT_EQ(Creatures[0].X, 200.5f);
}

TEST_F(Physics, JumpRisesAboutSeventyOnePixelsAndHangsNearTheTop) {
    Solid(0, 30, 20, 22);
    Add(KIND_MAN, 200, 20);
    const float start = Creatures[0].Y;
    Creatures[0].JumpInput = 1;
    Steps(1);
    EXPECT_NEAR(Creatures[0].VY, -0.12f + 0.0f, 1e-6);  // set after gravity, moved once
    float top = start;
    int hang = 0;
    for (int i = 0; i < 3000; ++i) {
        const float before = Creatures[0].Y;
        Steps(1);
        top = std::min(top, Creatures[0].Y);
        if (Creatures[0].Y == before && Creatures[0].VY != 0) ++hang;
    }
    EXPECT_NEAR(start - top, 71.0f, 1.5f);
    EXPECT_NEAR(hang, 200, 5);
    EXPECT_NEAR(Creatures[0].Y, start, 0.6f);  // back on the floor
    EXPECT_EQ(Creatures[0].VY, 0.0f);
    EXPECT_EQ(Creatures[0].JumpInput, 0);
}

TEST_F(Physics, WalkingSpeedTopsOutAndFrictionBringsItToRest) {
    Solid(0, 250, 20, 22);
    Add(KIND_MAN, 100, 20);
    Creatures[0].RightInput = 1;
    float top = 0;
    for (int i = 0; i < 2000; ++i) {
        Steps(1);
        top = std::max(top, Creatures[0].VX);
    }
    EXPECT_LE(top, 0.0806f);
    EXPECT_GT(top, 0.079f);
    Creatures[0].RightInput = 0;
    int n = 0;
    while (Creatures[0].VX != 0 && n < 2000) {
        Steps(1);
        ++n;
    }
    EXPECT_EQ(Creatures[0].VX, 0.0f);
    EXPECT_NEAR(n, 533, 6);  // 0.08 / 0.00015 steps
    EXPECT_EQ(Creatures[0].Frame, 0.0f);
}

TEST_F(Physics, WallsStopSidewaysAndUpwardMotion) {
    Solid(0, 250, 20, 22);
    Solid(13, 13, 17, 19);  // a wall one tile right of the man (x 208..223)
    TCreature& m = Add(KIND_MAN, 199, 20);
    m.VX = 0.05f;
    Steps(1);
    EXPECT_EQ(Creatures[0].VX, 0.0f);  // right probe at x 199 + 8 + 1 = 208
    Solid(0, 30, 15, 15);              // low ceiling over the head
    Creatures[0].X = 150;
    Creatures[0].VY = -0.1f;
    Creatures[0].Y = float(16 * 16 + 18);  // head probe at y 16*16 - 1 = 255 (row 15)
    Steps(1);
    EXPECT_EQ(Creatures[0].VY, 0.0f + 0.0f);
}

TEST_F(Physics, ProbeOffsetsOfManAndMonster) {
    // A single solid tile tests which points a probe reaches.
    struct Case {
        uint8_t kind;
        int tile_dx;  // solid tile relative to the creature's column (feet row)
        bool stops;   // falling stopped
    };
    // Man: feet points at -8, 7, 8; monster: -15 and 0 only (its +15 end point is never tested).
    const Case cases[] = {{KIND_MAN, 0, true}, {KIND_MONSTER, 0, true}};
    for (const Case& c : cases) {
        SetUp();
        Solid(10, 10, 20, 20);
        TCreature& t = Add(c.kind, 168, 20);
        t.VY = 0.05f;
        Steps(1);
        EXPECT_EQ(Creatures[0].VY == 0, c.stops) << int(c.kind);
    }
    // Monster whose right edge (+15) alone is over ground keeps falling.
    SetUp();
    Solid(11, 11, 20, 20);  // x 176..191
    Add(KIND_MONSTER, 176 - 15, 20).VY =
        0.05f;  // points -15 -> 146, 0 -> 161: open; +15 -> 176 untested
    Steps(1);
    EXPECT_GT(Creatures[0].VY, 0.05f);
    // The man's end point (+8) does stop him.
    SetUp();
    Solid(11, 11, 20, 20);
    Add(KIND_MAN, 176 - 8, 20).VY = 0.05f;
    Steps(1);
    EXPECT_EQ(Creatures[0].VY, 0.0f);
}

TEST_F(Physics, ManOnLedgeWithOnlyTheEndPointOverGroundCannotJump) {
    Solid(11, 20, 20, 22);       // ledge starting at x 176
    Add(KIND_MAN, 176 - 8, 20);  // only the +8 end point is over solid ground
    Creatures[0].JumpInput = 1;
    Steps(1);
    EXPECT_GE(Creatures[0].VY, 0.0f);
    // One pixel further in, the walk point +7 is over ground: the jump starts.
    Creatures[0].X = 176 - 7;
    Creatures[0].JumpInput = 1;
    Steps(1);
    EXPECT_LT(Creatures[0].VY, -0.1f);
}

TEST_F(Physics, FallingOutOfTheLevelKillsWithoutBurst) {
    Add(KIND_MAN, 100, 200).Y = 3399.9f;
    Creatures[0].VY = 0.5f;
    Steps(1);
    EXPECT_EQ(Creatures[0].Alive, 0);
    EXPECT_EQ(ActiveParticles(), 0);
    EXPECT_EQ(Creatures[0].Health, 100);
}

TEST_F(Physics, OtherKindsKeepZerosAndDieAtTheirFirstStep) {
    Add(7, 100, 20);
    Steps(1);
    EXPECT_EQ(Creatures[0].Alive, 0);
    EXPECT_EQ(ActiveParticles(), 24);  // the death burst: 18 drops and 6 pieces
}

TEST_F(Physics, WalkingAnimationWrapsAndFollowsFacing) {
    Solid(0, 250, 20, 22);
    Add(KIND_MAN, 100, 20);
    Creatures[0].RightInput = 1;
    float highest = 0;
    for (int i = 0; i < 5000; ++i) {
        Steps(1);
        highest = std::max(highest, Creatures[0].Frame);
    }
    EXPECT_LE(highest, 11.52f);  // RoundEven(Frame) stays within 0..11
    EXPECT_GE(highest, 11.4f);
    // Facing left while moving right runs the animation backwards, wrapping to FrameCount.
    Creatures[0].Angle = 180;
    Creatures[0].Frame = 0.3f;
    Steps(45);
    EXPECT_GT(Creatures[0].Frame, 10.0f);
}

}  // namespace
