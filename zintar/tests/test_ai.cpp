// Monster behaviour: line of sight, noticing, chasing, biting and wandering.
#include "Fixture.h"
#include "RoundEven.h"
#include "uAI.h"

namespace {

class AI : public World {};

TEST_F(AI, LineOfSight) {
    Solid(10, 10, 5, 5);  // x 160..175, y 80..95
    EXPECT_TRUE(LineOfSight(100, 88, 150, 88));
    EXPECT_FALSE(LineOfSight(100, 88, 200, 88));
    EXPECT_FALSE(LineOfSight(200, 88, 100, 88));
    EXPECT_TRUE(LineOfSight(100, 40, 200, 40));
    EXPECT_TRUE(LineOfSight(170, 88, 170, 88));  // n = 0: the start is not tested
    // Diagonal through the tile's corner area.
    EXPECT_FALSE(LineOfSight(150, 70, 190, 110));
    // The walk stops one step short of the end point: a solid target tile alone is not met.
    EXPECT_TRUE(LineOfSight(140, 88, 160, 88));
    EXPECT_FALSE(LineOfSight(140, 88, 161, 88));
}

TEST_F(AI, NoticingNeedsFacingAndSightUnlessVeryClose) {
    struct Case {
        float monster_x;
        int angle;
        bool wall;
        bool alerted;
    };
    const Case cases[] = {
        {500, 180, false, true},   // faces the player, 300 away, clear view
        {500, 0, false, false},    // faces away
        {500, 180, true, false},   // wall between
        {230, 0, true, true},      // closer than 40: noticed even facing away
        {700, 180, false, false},  // 500 away: too far
    };
    for (const Case& c : cases) {
        SetUp();
        Solid(0, 60, 20, 22);
        if (c.wall) Solid(15, 15, 10, 19);
        Add(KIND_MAN, 200, 20);
        Add(KIND_MONSTER, c.monster_x, 20, c.angle);
        ThinkCreatures();
        EXPECT_EQ(Creatures[1].Alerted, c.alerted) << c.monster_x << " " << c.angle;
        if (!c.alerted) {
            EXPECT_EQ(Creatures[1].LeftInput + Creatures[1].RightInput, 0);  // stands still
        }
    }
}

TEST_F(AI, AlertedMonsterChasesThePlayer) {
    Solid(0, 60, 20, 22);
    Add(KIND_MAN, 200, 20);
    Add(KIND_MONSTER, 450, 20, 0);  // faces away but alerted (e.g. shot)
    Creatures[1].Alerted = 1;
    for (int tick = 0; tick < 200 && Creatures[1].Angle != 180; ++tick) {
        ThinkCreatures();
        Steps(35);
    }
    EXPECT_EQ(Creatures[1].Angle, 180);  // turned toward the player (1 in 10 per tick)
    ThinkCreatures();
    EXPECT_EQ(Creatures[1].LeftInput, 1);
    EXPECT_EQ(Creatures[1].RightInput, 0);
    const float x = Creatures[1].X;
    for (int tick = 0; tick < 50; ++tick) {
        ThinkCreatures();
        Steps(35);
    }
    EXPECT_LT(Creatures[1].X, x - 20);
}

TEST_F(AI, FiveBitesKillThePlayer) {
    Solid(0, 60, 20, 22);
    Add(KIND_MAN, 200, 20);
    Add(KIND_MONSTER, 230, 20, 180);  // 30 pixels to the right, facing left
    Creatures[1].Alerted = 1;
    int bites = 0, last_health = 100;
    for (int tick = 0; tick < 3000 && Creatures[0].Alive; ++tick) {
        ThinkCreatures();
        Creatures[1].X = 230;  // keep the distance fixed
        Creatures[1].VX = 0;
        Steps(35);
        if (Creatures[0].Health < last_health) {
            ++bites;
            EXPECT_EQ(last_health - Creatures[0].Health, 20);
            last_health = Creatures[0].Health;
        }
    }
    EXPECT_EQ(bites, 5);
    EXPECT_EQ(Creatures[0].Alive, 0);
    EXPECT_EQ(Creatures[0].Health, 0);
    // Afterwards the alerted monster wanders: it walks again.
    for (int tick = 0; tick < 20; ++tick) {
        ThinkCreatures();
        Steps(35);
    }
    EXPECT_EQ(Creatures[1].Attacking, 0);
    EXPECT_EQ(Creatures[1].LeftInput + Creatures[1].RightInput, 1);
}

TEST_F(AI, BiteHurtsOnlyAtPositionElevenAndInFront) {
    Solid(0, 60, 20, 22);
    Add(KIND_MAN, 200, 20);
    Add(KIND_MONSTER, 230, 20, 180);
    TCreature& m = Creatures[1];
    m.Attacking = 1;
    m.Reload = 3000;        // set with every bite: below 950 the attack stops
    m.AttackFrame = 10.4f;  // RoundEven 10
    Steps(1);
    EXPECT_EQ(Creatures[0].Health, 100);
    int n = 0;
    while (RoundEven(Creatures[1].AttackFrame) != 11 && n++ < 100) Steps(1);
    EXPECT_EQ(Creatures[0].Health, 80);
    EXPECT_EQ(Creatures[1].HitDone, 1);
    Steps(30);  // still at 11: hurts once per bite
    EXPECT_EQ(Creatures[0].Health, 80);
    EXPECT_EQ(ActiveParticles(IMG_BLOOD), 4);

    // Facing away: no hit.
    SetUp();
    Solid(0, 60, 20, 22);
    Add(KIND_MAN, 200, 20);
    Add(KIND_MONSTER, 230, 20, 0);
    Creatures[1].Attacking = 1;
    Creatures[1].Reload = 3000;
    Creatures[1].AttackFrame = 10.6f;
    Steps(40);
    EXPECT_EQ(Creatures[0].Health, 100);
}

TEST_F(AI, BiteAnimationWrapsAndEndsTheAttack) {
    Solid(0, 60, 20, 22);
    Add(KIND_MAN, 100, 20);
    Add(KIND_MONSTER, 400, 20, 180);
    Creatures[1].Attacking = 1;
    Creatures[1].Reload = 3000;
    int steps = 0;
    while (Creatures[1].Attacking && steps < 2000) {
        Steps(1);
        ++steps;
    }
    EXPECT_NEAR(steps, 675, 2);  // 13.5 / 0.02
    EXPECT_EQ(Creatures[1].AttackFrame, 0.0f);
    EXPECT_EQ(Creatures[1].HitDone, 0);
}

TEST_F(AI, StuckMonsterTurnsAround) {
    Solid(0, 60, 20, 22);
    Add(KIND_MAN, 900, 20);
    Add(KIND_MONSTER, 400, 20, 180);
    Creatures[0].Alive = 0;  // nobody to chase: it wanders
    Creatures[1].Alerted = 1;
    Solid(23, 23, 10, 19);  // wall just left of the monster
    Creatures[1].X = 398;   // left probe at x 382 (the wall's column)
    bool turned = false;
    for (int tick = 0; tick < 300 && !turned; ++tick) {
        ThinkCreatures();
        Steps(35);
        turned = Creatures[1].Angle == 0;
    }
    EXPECT_TRUE(turned);
}

TEST_F(AI, NothingHappensWithFewerThanTwoCreatures) {
    Add(KIND_MAN, 100, 20);
    ThinkCreatures();
    EXPECT_EQ(Creatures[0].LeftInput + Creatures[0].RightInput, 0);
}

}  // namespace
