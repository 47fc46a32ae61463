// The 10 ms update: calibration, aiming, firing and reload, camera, Escape.
#include "Fixture.h"
#include "RoundEven.h"

namespace {

class Update : public World {
  protected:
    void SetUp() override {
        World::SetUp();
        Solid(0, 250, 100, 110);
        Add(KIND_MAN, 1000, 100);
    }
    static void Send(host::EventType type, int vk = 0, int x = 0, int y = 0,
                     host::MouseButton b = host::MouseButton::None) {
        host::Event e;
        e.type = type;
        e.vk = vk;
        e.x = x;
        e.y = y;
        e.button = b;
        engine::HandleEvent(e);
    }
};

TEST_F(Update, StepsPerTickFollowTheFrameRateOnlyDuringTheFirstTicks) {
    const std::pair<int, int> table[] = {{0, 35},  {60, 35},  {69, 35}, {70, 28},
                                         {79, 28}, {80, 25},  {89, 25}, {90, 23},
                                         {99, 23}, {100, 21}, {300, 21}};
    for (auto [fps, steps] : table) EXPECT_EQ(StepsForFPS(fps), steps) << fps;
    engine::SetFPS(85);
    GameUpdate();
    EXPECT_EQ(StepsPerTick, 25);
    TickCount = 199;
    engine::SetFPS(120);
    GameUpdate();  // tick 200: no longer recalibrated
    EXPECT_EQ(StepsPerTick, 25);
}

TEST_F(Update, BeforeTheMouseMovesTheAimIsTheCameraCorner) {
    engine::SetFPS(60);
    GameUpdate();
    // Camera follows the player after the steps; the aim was taken from the old camera (0, 0).
    EXPECT_EQ(Creatures[0].Angle, M_FindAngle(0, 0, 1000, RoundEven(16 * 100 - 19)));
    Send(host::EventType::MouseMove, 0, 500, 300);
    GameUpdate();
    EXPECT_EQ(MouseX, 500);
    EXPECT_EQ(Creatures[0].Angle, 0);  // camera x = 600, so the pointer is 100 px right of the man
}

TEST_F(Update, HoldingFireShootsOncePerReload) {
    engine::SetFPS(60);
    Send(host::EventType::MouseMove, 0, 400, 0);  // straight up from the centred player
    Send(host::EventType::MouseDown, 0, 400, 0, host::MouseButton::Left);
    GameUpdate();  // the camera is still at (0, 0) in this first tick
    ASSERT_EQ(Bullets.size(), 1u);
    std::vector<int> shots = {1};
    for (int tick = 2; tick <= 100; ++tick) {
        const size_t before = Bullets.size();
        const int active_before =
            int(std::count_if(Bullets.begin(), Bullets.end(), [](auto& b) { return b.Active; }));
        GameUpdate();
        const int active =
            int(std::count_if(Bullets.begin(), Bullets.end(), [](auto& b) { return b.Active; }));
        if (Bullets.size() > before || active > active_before) shots.push_back(tick);
    }
    EXPECT_EQ(shots, (std::vector<int>{1, 33, 65, 97}));  // 1100 steps at 35 a tick
    EXPECT_EQ(Creatures[0].Attacking, 1);
}

TEST_F(Update, BulletLeavesTwentyPixelsFromTheCentreTowardThePointer) {
    engine::SetFPS(60);
    FollowPlayer();
    Send(host::EventType::MouseMove, 0, 400 + 30, 300);
    Send(host::EventType::MouseDown, 0, 430, 300, host::MouseButton::Left);
    StepsPerTick = 0;
    TickCount = 500;  // keep StepsPerTick at 0: no flight yet
    GameUpdate();
    ASSERT_EQ(Bullets.size(), 1u);
    EXPECT_FLOAT_EQ(Bullets[0].X, 1020);
    EXPECT_FLOAT_EQ(Bullets[0].Y, float(RoundEven(Creatures[0].Y)));
    EXPECT_EQ(Creatures[0].Reload, 1100);
}

TEST_F(Update, CameraClampsAtTheLevelEdges) {
    struct Case {
        float x, y;
        int cx, cy;
    };
    const Case cases[] = {{100, 100, 0, 0}, {3900, 3100, 3200, 2600}, {2000, 1500, 1600, 1200}};
    for (const Case& c : cases) {
        Creatures[0].X = c.x;
        Creatures[0].Y = c.y;
        FollowPlayer();
        EXPECT_EQ(Camera->X, c.cx);
        EXPECT_EQ(Camera->Y, c.cy);
    }
}

TEST_F(Update, EscapeQuitsAfterTheRestOfTheTick) {
    engine::SetFPS(60);
    Send(host::EventType::KeyDown, 27);
    Send(host::EventType::KeyDown, 39);
    GameUpdate();
    EXPECT_TRUE(engine::QuitRequested());
    EXPECT_GT(Creatures[0].VX, 0.0f);  // the steps of this tick still ran
    EXPECT_EQ(TickCount, 1);
}

TEST_F(Update, DeadPlayerTakesNoInputButTheWorldGoesOn) {
    engine::SetFPS(60);
    Creatures[0].Alive = 0;
    AddParticle(IMG_TRAIL, false, false, 10, 10, 1, 0, 100, false);
    Send(host::EventType::KeyDown, 39);
    Send(host::EventType::MouseDown, 0, 0, 0, host::MouseButton::Left);
    GameUpdate();
    EXPECT_EQ(Creatures[0].RightInput, 0);
    EXPECT_TRUE(Bullets.empty());
    EXPECT_FLOAT_EQ(Particles[0].X, 45);
}

}  // namespace

namespace {

TEST_F(Update, ATapBetweenTwoTicksCountsForOneTick) {
    engine::SetFPS(60);
    Send(host::EventType::KeyDown, 27);
    Send(host::EventType::KeyUp, 27);
    Send(host::EventType::MouseDown, 0, 0, 0, host::MouseButton::Left);
    Send(host::EventType::MouseUp, 0, 0, 0, host::MouseButton::Left);
    GameUpdate();
    EXPECT_TRUE(engine::QuitRequested());
    EXPECT_EQ(Bullets.size(), 1u);  // the click fired once
    engine::EndTick();
    EXPECT_FALSE(Key_Down(27));
    EXPECT_EQ(Mouse_Down(1), 0);
}

}  // namespace
