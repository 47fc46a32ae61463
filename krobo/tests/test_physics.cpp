// Gravity, walls, ground, ceiling, water, ladders, jumps and knives of the hero.
#include <cmath>

#include "Fixture.h"

using krobo_test::Game;
using Physics = Game;

TEST_F(Physics, StandingStaysAndSteppingOffFallsWithTenthPixelPerTick) {
    Level(20, 15, 10);
    TKrobo* h = Hero(64, 320);
    const float y0 = h->Y;
    Tick(100);
    EXPECT_TRUE(h->OnGround);
    EXPECT_EQ(h->Y, y0);
    EXPECT_EQ(h->Velocity.Y, 0.0f);
    // Over a hole the speed grows by the gravity each tick.
    form->Map->SetCell(2, 10, TCollisionMapItem::zero);
    form->Map->SetCell(1, 10, TCollisionMapItem::zero);
    form->Map->SetCell(3, 10, TCollisionMapItem::zero);
    Tick();
    EXPECT_FALSE(h->OnGround);
    EXPECT_NEAR(h->Velocity.Y, 0.1f, 1e-6);
    Tick();
    EXPECT_NEAR(h->Velocity.Y, 0.2f, 1e-6);
}

TEST_F(Physics, WallsStopOnBothSidesAtTheCellEdge) {
    Level(20, 15, 10);
    for (int r = 5; r < 10; ++r)
        Cell(8, r, TCollisionMapItem::solid), Cell(2, r, TCollisionMapItem::solid);
    TKrobo* h = Hero(150, 320);
    // The walk key adds its speed again after the wall took it, so the stop shows once the
    // key is let go.
    Key(Game::kRight, true);
    Tick(120);
    Key(Game::kRight, false);
    Tick();
    EXPECT_EQ(h->X + float(h->Collide.Right), 8.0f * 32);
    EXPECT_EQ(h->Velocity.X, 0.0f);
    Key(Game::kLeft, true);
    Tick(150);
    Key(Game::kLeft, false);
    Tick();
    EXPECT_EQ(h->X + float(h->Collide.Left), 2.0f * 32 + 31);
    EXPECT_EQ(h->Velocity.X, 0.0f);
    EXPECT_LT(h->ScaleX, 0.0f);  // faces left
}

TEST_F(Physics, LowCeilingStopsTheHeadAndTheJump) {
    Level(20, 15, 10);
    for (int c = 0; c < 20; ++c) Cell(c, 7, TCollisionMapItem::solid);  // bottom edge at 256
    TKrobo* h = Hero(64, 320);
    Tick();
    Key(Game::kUp, true);
    bool hit = false;
    for (int i = 0; i < 30 && !hit; ++i) {
        Tick();
        hit = h->Velocity.Y == 0.0f && !h->OnGround && h->Y == 256.0f;
    }
    EXPECT_TRUE(hit) << "Y " << h->Y;
}

TEST_F(Physics, WaterNumbers) {
    Level(30, 20, 18);
    for (int c = 0; c < 30; ++c)
        for (int r = 5; r < 18; ++r) Cell(c, r, TCollisionMapItem::water);
    TKrobo* h = Hero(300, 400);
    Tick();
    ASSERT_TRUE(h->InWater);
    h->Velocity = {0, 0};
    Tick();
    EXPECT_NEAR(h->Velocity.Y, 0.009f, 1e-6);  // gravity × 0.09
    // Up changes the speed by 0.02 a tick; upward speed is held at 1.2.
    h->Velocity = {0, 0};
    Key(Game::kUp, true);
    Tick();
    EXPECT_NEAR(h->Velocity.Y, -0.02f + 0.009f, 1e-6);
    h->Velocity = {0, -3};
    Tick();
    EXPECT_NEAR(h->Velocity.Y, -1.2f - 0.02f + 0.009f, 1e-5);
    Key(Game::kUp, false);
    // Downward speed above 1.2 loses 0.2 a tick; no friction, horizontal speed held at 1.2.
    h->Velocity = {3, 2};
    Tick();
    EXPECT_NEAR(h->Velocity.Y, 2.0f - 0.2f + 0.009f, 1e-5);
    EXPECT_NEAR(h->Velocity.X, 1.2f, 1e-6);
    h->Velocity = {0.5f, 0};
    Tick(5);
    EXPECT_NEAR(h->Velocity.X, 0.5f, 1e-6);
}

TEST_F(Physics, LadderHasNoGravityAndStopsSoon) {
    Level(20, 20, 15);
    for (int r = 5; r < 15; ++r) Cell(5, r, TCollisionMapItem::ladder);
    TKrobo* h = Hero(5 * 32 - 5, 480);
    Tick();
    ASSERT_TRUE(h->OnLadder);
    Key(Game::kUp, true);
    Tick();
    EXPECT_NEAR(h->Velocity.Y, -1.0f, 1e-6);  // half of the walk speed
    Tick();
    EXPECT_NEAR(h->Velocity.Y, -1.8f, 1e-6);  // friction 0.2 took away
    Tick(5);
    const float before = h->Y;
    Tick();
    EXPECT_NEAR(h->Y - before, -2.0f, 1e-4);  // the limit (the key adds 1.0 after it)
    Key(Game::kUp, false);
    Tick(12);
    EXPECT_EQ(h->Velocity.Y, 0.0f);
    const float y = h->Y;
    Tick(10);
    EXPECT_EQ(h->Y, y);  // hangs there
}

TEST_F(Physics, DoubleJumpOnlyWithinTenTicks) {
    Level(20, 15, 10);
    TKrobo* h = Hero(64, 320);
    Tick();
    Key(Game::kUp, true);
    Tick();
    EXPECT_NEAR(h->Velocity.Y, -4.5f, 1e-5);  // on the ground: no gravity before the jump
    Key(Game::kUp, false);
    Tick(3);
    const float vy = h->Velocity.Y;
    Key(Game::kUp, true);
    Tick();
    EXPECT_NEAR(h->Velocity.Y, vy - 1.5f + 0.1f, 1e-5);
    EXPECT_EQ(Count("ДВОЙНОЙ ПРЫЖОК!"), 1);
    // Too late for a second one: the window has passed.
    Key(Game::kUp, false);
    Tick(200);
    ASSERT_TRUE(h->OnGround);
    Key(Game::kUp, true);
    Tick();
    Key(Game::kUp, false);
    Tick(12);
    const float late = h->Velocity.Y;
    Key(Game::kUp, true);
    Tick();
    EXPECT_NEAR(h->Velocity.Y, late + 0.1f, 1e-5);
}

TEST_F(Physics, KnifeDelayBlocksJumpsAndClimbing) {
    Level(20, 15, 10);
    TKrobo* h = Hero(64, 320);
    Tick();
    Key(Game::kSpace, true);
    Tick();
    EXPECT_EQ(h->ShotDelay, 30);
    EXPECT_EQ(CountOf<TPlayerBullet>(), 1);
    Key(Game::kUp, true);
    Tick();
    EXPECT_TRUE(h->OnGround);  // no jump while Space waits for the next knife
    EXPECT_EQ(h->Velocity.Y, 0.0f);
    Tick(29);
    EXPECT_EQ(CountOf<TPlayerBullet>(), 2);  // the next knife came after 30 ticks
}

TEST_F(Physics, CameraFollowsAndLooksDown) {
    Level(60, 40, 30);
    TKrobo* h = Hero(1000, 960);
    Tick(300);
    EXPECT_EQ(form->World->WorldX, 1000 - 320);
    EXPECT_EQ(form->World->WorldY, int(h->Y) - 320);
    Key(Game::kDown, true);
    Tick(300);
    EXPECT_EQ(form->World->WorldY, int(h->Y) - 160);
}
