// Bullets: flight, walls with sparks, hits with knock-back, trails and slot reuse.
#include <cmath>

#include "Fixture.h"

namespace {

class BulletTest : public World {};

TEST_F(BulletTest, WallStopsTheBulletWithSparksFromThePreviousPosition) {
    Solid(10, 10, 0, 30);  // x 160..175
    SpawnBullet(1, 0, 159.8, 100.0, 0.3);
    StepBullets();
    EXPECT_EQ(Bullets[0].Active, 0);
    int sparks = 0;
    for (const auto& p : Particles)
        if (p.Picture == IMG_SPARK) {
            ++sparks;
            EXPECT_FLOAT_EQ(p.X, 159.8f);
            EXPECT_FLOAT_EQ(p.Y, 100.0f);
            EXPECT_GE(p.Alpha, 200.0f);
            EXPECT_LT(p.Alpha, 250.0f);
            EXPECT_EQ(p.Gravity, 1);
            EXPECT_EQ(p.Bounce, 0);
        }
    EXPECT_EQ(sparks, 8);
}

TEST_F(BulletTest, PointBlankIntoAWallStillHurtsTheCreatureAtTheImpact) {
    Solid(10, 10, 0, 30);
    Add(KIND_MONSTER, 165, 20);  // standing inside the wall column: the impact point
    const float y = Creatures[0].Y;
    SpawnBullet(1, 0, 159.9, y, 0.3);
    StepBullets();
    EXPECT_EQ(Bullets[0].Active, 0);
    EXPECT_EQ(Creatures[0].Health, 15);
    EXPECT_EQ(Creatures[0].Alerted, 1);
    EXPECT_EQ(ActiveParticles(IMG_SPARK), 8);
    EXPECT_EQ(ActiveParticles(IMG_BLOOD), 4);
}

TEST_F(BulletTest, OneBulletHitsTwoOverlappingMonstersInOneStep) {
    Add(KIND_MAN, 40, 20);
    Add(KIND_MONSTER, 200, 20);
    Add(KIND_MONSTER, 205, 20);
    const float y = Creatures[1].Y;
    SpawnBullet(1, 0, 199.9, y, 0.3);
    StepBullets();
    EXPECT_EQ(Creatures[1].Health, 15);
    EXPECT_EQ(Creatures[2].Health, 15);
    EXPECT_EQ(Creatures[0].Health, 100);
    EXPECT_NEAR(Creatures[1].VX, 0.1, 1e-6);  // knock-back along the bullet
    EXPECT_NEAR(Creatures[2].VX, 0.1, 1e-6);
    EXPECT_EQ(ActiveParticles(IMG_BLOOD), 8);
}

TEST_F(BulletTest, FourHitsKillAMonsterWithTheDeathBurst) {
    Add(KIND_MAN, 40, 20);
    Add(KIND_MONSTER, 200, 20);
    for (int i = 0; i < 4; ++i) {
        SpawnBullet(1, 0, 199.9, Creatures[1].Y, 0.3);
        Creatures[1].X = 200;
        Steps(1);
    }
    EXPECT_EQ(Creatures[1].Alive, 1);  // dies at its next step
    Steps(1);
    EXPECT_EQ(Creatures[1].Alive, 0);
    EXPECT_EQ(Creatures[1].Health, 0);
    int pieces = 0;
    for (const auto& p : Particles)
        if (p.Active && p.Picture >= IMG_PIECE1 && p.Picture < IMG_PIECE1 + 4) {
            ++pieces;
            EXPECT_EQ(p.Spinning, 1);
            EXPECT_EQ(p.Bounce, 1);
            EXPECT_EQ(p.Alpha, 255.0f);
        }
    EXPECT_EQ(pieces, 6);
}

TEST_F(BulletTest, TrailOnlyWhenTheRoundedPositionChanges) {
    SpawnBullet(1, 0, 100.0, 100.0, 0.3);
    StepBullets();  // 100.3: same rounded pixel
    EXPECT_EQ(ActiveParticles(IMG_TRAIL), 0);
    StepBullets();  // 100.6 -> 101
    EXPECT_EQ(ActiveParticles(IMG_TRAIL), 1);
    EXPECT_EQ(Particles[0].Alpha, 100.0f);
    EXPECT_EQ(Particles[0].Gravity, 0);
}

TEST_F(BulletTest, LeavingTheLevelEndsTheBulletAndSlotsAreReused) {
    SpawnBullet(1, 180, -19.9, 100, 0.3);
    SpawnBullet(1, 90, 50, 100, 0.3);
    StepBullets();
    EXPECT_EQ(Bullets[0].Active, 0);
    EXPECT_EQ(Bullets[1].Active, 1);
    SpawnBullet(1, 0, 10, 10, 0.3);
    ASSERT_EQ(Bullets.size(), 2u);
    EXPECT_EQ(Bullets[0].Active, 1);
    EXPECT_FLOAT_EQ(Bullets[0].X, 10);
}

TEST_F(BulletTest, DirectionFollowsTheAngle) {
    SpawnBullet(1, 90, 100, 100, 0.3);
    StepBullets();
    EXPECT_NEAR(Bullets[0].X, 100, 1e-4);
    EXPECT_NEAR(Bullets[0].Y, 100.3, 1e-4);  // 90 degrees points down
}

}  // namespace
