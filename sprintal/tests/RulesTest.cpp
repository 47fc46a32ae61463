// Bo's rules: jumping, walking, falling, carrots and mushrooms, and the camera.
#include <algorithm>

#include "Sandbox.h"

using namespace sprintal_test;
using forms::VK_LEFT;
using forms::VK_RIGHT;
using forms::VK_SPACE;

namespace {

// Highest point of one jump from the floor: the feet line's smallest value.
int JumpApex(Game& g) {
    int apex = g.form.BoY;
    g.Key(VK_SPACE);
    for (int i = 0; i < 200 && (g.form.Airborne || i == 0); ++i) {
        g.Tick();
        apex = std::min(apex, g.form.BoY);
    }
    return apex;
}

}  // namespace

TEST(SprintalJump, RisesByTheSumOfTheSpeedsAfterEachIncrement) {
    // Speed is incremented before each step: a jump from -2*Size rises (2*Size-1) + ... + 1.
    struct Case {
        int size;
        int rise;
    };
    for (const Case c : {Case{5, 45}, Case{10, 190}, Case{1, 1}}) {
        LevelText level;
        const int carrots = c.size - 5;
        for (int i = 0; i < std::max(0, carrots); ++i) level.Set(2 + 2 * i, 39, 'c');
        for (int i = 0; i < std::max(0, -carrots); ++i) level.Set(2 + 2 * i, 39, 'g');
        Game g(level.Text());
        g.Start();
        g.Key(VK_RIGHT);
        g.Tick(100);
        g.KeyUp(VK_RIGHT);
        g.Tick(3);
        ASSERT_EQ(g.form.Size, c.size);
        ASSERT_EQ(g.form.BoY, 1000);
        EXPECT_EQ(1000 - JumpApex(g), c.rise) << "size " << c.size;
        EXPECT_FALSE(g.form.Airborne);
        EXPECT_EQ(g.form.BoY, 1000);  // lands back on the floor line
        EXPECT_EQ(g.form.VerticalSpeed, -g.form.JumpPower);
    }
}

TEST(SprintalJump, CeilingEndsTheJumpWithoutMoving) {
    // Ceiling at row 37: Bo's head (953) may rise to 950, the wall's bottom edge.
    Game g(LevelText().Fill(0, 79, 37, 37, 'w').Text());
    g.Start();
    g.Key(VK_SPACE);
    g.Tick();  // v = -9: head line 944 is in row 37, a wall
    EXPECT_FALSE(g.form.Airborne);
    EXPECT_EQ(g.form.BoY, 1000);
    EXPECT_EQ(g.form.VerticalSpeed, -10);
}

TEST(SprintalJump, LandsOnTheTopOfTheWallRow) {
    // A 1-cell step: jumping right onto it ends with the feet on its top line, 975.
    Game g(LevelText().Fill(5, 79, 39, 39, 'w').Text());
    g.Start();
    g.Key(VK_RIGHT);
    g.Tick(60);
    EXPECT_LT(g.form.BoX, 125);  // stopped by the step
    g.Key(VK_SPACE);
    g.Tick(40);
    EXPECT_FALSE(g.form.Airborne);
    EXPECT_EQ(g.form.BoY, 975);
    EXPECT_GT(g.form.BoX, 125);
}

TEST(SprintalWalk, StopsShortOfWallsAndTheLeftEdge) {
    Game g(LevelText().Fill(10, 10, 30, 39, 'w').Text());
    g.Start();
    g.Key(VK_RIGHT);
    g.Tick(200);
    const int gap = 250 - (g.form.BoX + g.form.BoWidth);
    EXPECT_GE(gap, 1);
    EXPECT_LE(gap, 3);
    EXPECT_TRUE(g.form.Frame == 4 || g.form.Frame == 5);
    g.KeyUp(VK_RIGHT);
    g.Key(VK_LEFT);
    g.Tick(200);
    EXPECT_LE(g.form.BoX, 2);
    EXPECT_GE(g.form.BoX, 0);
    EXPECT_TRUE(g.form.Frame == 2 || g.form.Frame == 3);

    // Walking left into a wall stops 0 to 2 pixels right of it.
    Game h(LevelText().Fill(3, 3, 30, 39, 'w').Text());
    h.Start();
    h.form.BoX = 200;
    h.Key(VK_LEFT);
    h.Tick(200);
    EXPECT_GE(h.form.BoX - 100, 0);
    EXPECT_LE(h.form.BoX - 100, 2);
}

TEST(SprintalWalk, EachWalkingPictureShowsForTenTicks) {
    Game g(LevelText().Text());
    g.Start();
    g.Key(VK_RIGHT);
    std::vector<int> frames;
    for (int i = 0; i < 40; ++i) {
        g.Tick();
        frames.push_back(g.form.Frame);
    }
    // WalkTicks runs 1..19, 0: picture 4 for ticks with WalkTicks 0..9, then 5.
    EXPECT_EQ(std::count(frames.begin(), frames.end(), 4), 20);
    EXPECT_EQ(std::count(frames.begin(), frames.end(), 5), 20);
    EXPECT_EQ(frames[0], 4);
    EXPECT_EQ(frames[9], 5);
}

TEST(SprintalWalk, ArrowHeldBeforeTheJumpCarriesBoSidewaysButNotOnePressedInTheAir) {
    Game g(LevelText().Text());
    g.Start();
    g.form.BoX = 300;
    g.Key(VK_RIGHT);
    g.Key(VK_SPACE);
    g.Tick(5);
    EXPECT_EQ(g.form.BoX, 315);

    Game h(LevelText().Text());
    h.Start();
    h.form.BoX = 300;
    h.Key(VK_SPACE);
    h.Tick();
    h.Key(VK_LEFT);  // ignored while airborne
    h.Tick(5);
    EXPECT_EQ(h.form.BoX, 300);
    EXPECT_FALSE(h.form.WalkLeft);
}

TEST(SprintalFall, SteadyFivePixelsAndSpaceStartsAFullJumpInTheAir) {
    // Floor at row 39 for the first columns only: Bo walks off the edge and falls.
    Game g(LevelText().Fill(0, 79, 30, 30, 'w').Fill(5, 79, 30, 30, 'e').Text());
    g.Start();
    g.form.BoY = 750;  // standing on row 30 at the left
    g.Tick();
    EXPECT_EQ(g.form.BoY, 750);
    g.form.BoX = 130;  // past the edge
    g.Tick();
    EXPECT_EQ(g.form.BoY, 755);
    g.Tick();
    EXPECT_EQ(g.form.BoY, 760);
    g.Key(VK_SPACE);
    g.Tick();
    EXPECT_TRUE(g.form.Airborne);
    EXPECT_EQ(g.form.BoY, 751);  // the full jump speed: -9 on its first step
    g.Tick(300);
    EXPECT_EQ(g.form.BoY, 1000);
}

TEST(SprintalFood, CarrotsGrowMushroomsShrinkWithinLimits) {
    // Five carrots in a row take Bo from 5 to 10; the sixth one stays.
    LevelText level;
    for (int i = 0; i < 6; ++i) level.Set(3 + 3 * i, 39, 'c');
    for (int i = 0; i < 10; ++i) level.Set(30 + 3 * i, 39, 'g');
    Game g(level.Text());
    g.Start();
    ASSERT_EQ(g.form.Carrots.size(), 6u);
    g.Key(VK_RIGHT);
    int lastSize = 5;
    while (g.form.BoX < 700) {
        g.Tick();
        if (g.form.Size != lastSize) {
            lastSize = g.form.Size;
            EXPECT_EQ(g.form.JumpPower, 2 * g.form.Size);
            if (!g.form.Airborne) {
                EXPECT_EQ(g.form.VerticalSpeed, -g.form.JumpPower);
            }
        }
    }
    EXPECT_EQ(g.form.Size, 10);
    EXPECT_EQ(g.form.BoWidth, 47);
    EXPECT_EQ(g.form.BoHeight, 72);
    EXPECT_EQ(g.form.ActiveCount(g.form.Carrots), 1);
    EXPECT_EQ(g.form.ImageList3.Width, 47);
    EXPECT_EQ(g.form.ImageList3.Height, 72);
    // Ten mushrooms: size 10 down to 1, the last one stays.
    while (g.form.BoX < 1700) g.Tick();
    EXPECT_EQ(g.form.Size, 1);
    EXPECT_EQ(g.form.BoWidth, 20);
    EXPECT_EQ(g.form.BoHeight, 27);
    EXPECT_EQ(g.form.ActiveCount(g.form.Mushrooms), 1);
}

TEST(SprintalFood, EatenCarrotIsPaintedOverAndANewGameBringsItBack) {
    Game g(LevelText().Set(4, 39, 'c').Text());
    g.Start();
    const forms::TColor before = g.form.LevelImage.Canvas.GetPixel(4 * 25 + 12, 39 * 25 + 12);
    g.Key(VK_RIGHT);
    g.Tick(40);
    EXPECT_EQ(g.form.Size, 6);
    EXPECT_EQ(g.form.ActiveCount(g.form.Carrots), 0);
    const forms::TColor eaten = g.form.LevelImage.Canvas.GetPixel(4 * 25 + 12, 39 * 25 + 12);
    EXPECT_NE(before, eaten);
    g.KeyUp(VK_RIGHT);
    g.Key(forms::VK_ESCAPE);  // to the menu
    EXPECT_FALSE(g.form.InGame);
    g.Key(forms::VK_RETURN);  // "Новая игра"
    EXPECT_EQ(g.form.Size, 5);
    EXPECT_EQ(g.form.BoWidth, 32);
    EXPECT_EQ(g.form.BoX, 0);
    EXPECT_EQ(g.form.BoY, 1000);
    EXPECT_EQ(g.form.ActiveCount(g.form.Carrots), 1);
    EXPECT_EQ(g.form.LevelImage.Canvas.GetPixel(4 * 25 + 12, 39 * 25 + 12), before);
}

TEST(SprintalCamera, FollowsBoInsideTheLevelBounds) {
    struct Case {
        int boX, boY, camX, scrX, camY, scrY;
    };
    const Case cases[] = {
        {0, 1000, 0, 0, 520, 480},      {320, 760, 0, 320, 520, 240},
        {321, 759, 1, 320, 519, 240},   {1000, 500, 680, 320, 260, 240},
        {1679, 241, 1359, 320, 1, 240}, {1680, 240, 1360, 320, 0, 240},
        {1967, 47, 1360, 607, 0, 47},
    };
    Game g(LevelText().Text());
    g.Start();
    for (const Case& c : cases) {
        g.form.BoX = c.boX;
        g.form.BoY = c.boY;
        g.form.Airborne = true;
        g.form.VerticalSpeed = -1;  // the step moves by 0
        g.Tick();
        EXPECT_EQ(g.form.CameraX, c.camX) << c.boX;
        EXPECT_EQ(g.form.ScreenX, c.scrX) << c.boX;
        EXPECT_EQ(g.form.CameraY, c.camY) << c.boY;
        EXPECT_EQ(g.form.ScreenY, c.scrY) << c.boY;
    }
}
