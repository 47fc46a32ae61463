// Enemies: patrol, sight, walls between, melee timing, the rabbit's shots, knives to kill.
#include <cmath>

#include "Fixture.h"

using krobo_test::Game;
using Enemies = Game;

TEST_F(Enemies, PatrolTurnsAtLedgesAndWalls) {
    Level(30, 15, 10);
    for (int c = 0; c < 30; ++c)
        if (c < 5 || c > 14) Cell(c, 10, TCollisionMapItem::zero);  // platform of columns 5..14
    for (int r = 7; r < 10; ++r) Cell(14, r, TCollisionMapItem::solid);  // a wall at its right end
    TEnemy1* e = Enemy<TEnemy1>(8 * 32, 320, 1);
    float minX = e->X, maxX = e->X;
    int turns = 0;
    uint8_t dir = e->Direction;
    for (int i = 0; i < 1200; ++i) {
        Tick();
        minX = std::min(minX, e->X);
        maxX = std::max(maxX, e->X);
        if (e->Direction != dir) ++turns, dir = e->Direction;
    }
    EXPECT_GE(turns, 4);
    EXPECT_GE(minX + e->Collide.Left, 5 * 32 - 2);  // never walks off the left end
    EXPECT_LE(maxX + e->Collide.Right, 14 * 32);    // nor into the wall
    EXPECT_LT(e->Y + e->Collide.Bottom, 321);
}

TEST_F(Enemies, InTheAirItDoesNotTurn) {
    Level(30, 30, 25);
    TEnemy1* e = Enemy<TEnemy1>(300, 200, 1);
    Tick(5);
    EXPECT_EQ(e->Direction, 1);
    EXPECT_FALSE(e->OnGround);
}

TEST_F(Enemies, SightBandWallsAndRange) {
    Level(40, 15, 10);
    TKrobo* h = Hero(600, 320);
    TEnemy1* e = Enemy<TEnemy1>(400, 320, 0);  // facing away, left of the hero
    e->WalkSpeed = 0;                          // keep it in place
    Tick();
    EXPECT_FALSE(e->SeesHero);
    e->Direction = 1;  // now it faces the hero
    Tick();
    EXPECT_TRUE(e->SeesHero);
    // The hero leaves the vertical band: it forgets him.
    h->Y = 100;
    Tick();
    EXPECT_FALSE(e->SeesHero);
    EXPECT_TRUE(WallBetween({100, 300}, {300, 300}) == false);
    Cell(6, 9, TCollisionMapItem::solid);
    EXPECT_TRUE(WallBetween({100, 300}, {300, 300}));
    EXPECT_FALSE(WallBetween({100, 200}, {300, 200}));
}

TEST_F(Enemies, OldManHitsEveryEightyTicksAndHealthStopsAtZero) {
    Level(30, 15, 10);
    TKrobo* h = Hero(300, 320);
    TEnemy1* e = Enemy<TEnemy1>(280, 320, 1);
    int hits = 0, firstHit = -1, secondHit = -1;
    for (int i = 0; i < 400 && !h->Dying; ++i) {
        const int before = form->Health;
        Tick();
        if (form->Health < before) {
            EXPECT_EQ(before - form->Health, std::min(before, 20));
            if (++hits == 1)
                firstHit = i;
            else if (hits == 2)
                secondHit = i;
        }
    }
    ASSERT_GE(hits, 2);
    EXPECT_EQ(secondHit - firstHit, 80);
    EXPECT_EQ(e->AttackDelay, 80);
    EXPECT_GE(int(form->Health), 0);
    EXPECT_GE(Count("-20"), 1);
}

TEST_F(Enemies, RabbitShotFliesSixPixelsATickAndStopsAtAWall) {
    Level(40, 15, 10);
    TKrobo* h = Hero(900, 320);
    (void)h;
    TEnemy2* e = Enemy<TEnemy2>(700, 320, 1);
    for (int r = 0; r < 10; ++r) Cell(25, r, TCollisionMapItem::solid);  // between them
    TEnemyBullet* b = nullptr;
    for (int i = 0; i < 200 && !b; ++i) {
        Tick();
        for (auto* s : form->World->List())
            if ((b = dynamic_cast<TEnemyBullet*>(s))) break;
    }
    // The wall hides the hero: no shot. Without it the rabbit fires.
    EXPECT_EQ(b, nullptr);
    for (int r = 0; r < 10; ++r) Cell(25, r, TCollisionMapItem::zero);
    for (int r = 0; r < 10; ++r) Cell(27, r, TCollisionMapItem::solid);
    h->X = 850;
    for (int i = 0; i < 200 && !b; ++i) {
        Tick();
        for (auto* s : form->World->List())
            if ((b = dynamic_cast<TEnemyBullet*>(s))) break;
    }
    (void)e;
    ASSERT_EQ(b, nullptr) << "the wall at 27 stands between them again";
    for (int r = 0; r < 10; ++r) Cell(27, r, TCollisionMapItem::zero);
    for (int r = 0; r < 10; ++r) Cell(30, r, TCollisionMapItem::solid);  // behind the hero
    for (int i = 0; i < 200 && !b; ++i) {
        Tick();
        for (auto* s : form->World->List())
            if ((b = dynamic_cast<TEnemyBullet*>(s))) break;
    }
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Z(), 1);
    EXPECT_EQ(b->Velocity.X, 6.0f);
    const float x = b->X;
    Tick();
    EXPECT_EQ(b->X, x + 6);
}

TEST_F(Enemies, ShotStopsAtAWallAndHurtsTheHero) {
    Level(40, 15, 10);
    for (int r = 0; r < 10; ++r) Cell(20, r, TCollisionMapItem::solid);
    auto* b = new TEnemyBullet(form->World.get());
    b->SetImageName("enemy_bullet");
    b->X = 500;
    b->Y = 300;
    b->Velocity = {6, 0};
    b->Damage = 30;
    Tick(40);
    EXPECT_EQ(CountOf<TEnemyBullet>(), 0);
    TKrobo* h = Hero(400, 320);
    auto* c = new TEnemyBullet(form->World.get());
    c->SetImageName("enemy_bullet");
    c->X = 300;
    c->Y = h->Y + 16;
    c->Velocity = {6, 0};
    c->Damage = 30;
    Tick(40);
    EXPECT_EQ(form->Health, 70);
    EXPECT_EQ(Count("-30"), 1);
}

TEST_F(Enemies, KnivesToKillEachKind) {
    struct Case {
        int kind, knives, score;
    };
    for (const Case k : {Case{1, 2, 200}, Case{2, 3, 400}, Case{3, 5, 600}}) {
        SCOPED_TRACE(k.kind);
        Level(40, 15, 10);
        form->Score = 0;
        TEnemy* e = k.kind == 1   ? static_cast<TEnemy*>(Enemy<TEnemy1>(600, 320, 0))
                    : k.kind == 2 ? static_cast<TEnemy*>(Enemy<TEnemy2>(600, 320, 0))
                                  : static_cast<TEnemy*>(Enemy<TEnemy3>(600, 320, 0));
        e->WalkSpeed = 0;
        for (int i = 0; i < k.knives; ++i) {
            EXPECT_FALSE(e->Dying);
            auto* knife = new TPlayerBullet(form->World.get());
            knife->SetImageName("knife");
            knife->X = e->X + float(e->Collide.Left) - 4;
            knife->Y = e->Y + float(e->Collide.Bottom) - 20;
            knife->Velocity = {5, 0};
            knife->Damage = 15;
            Tick();
        }
        Tick();
        EXPECT_TRUE(e->Dying);
        EXPECT_EQ(form->Score, k.score);
        EXPECT_EQ(Count("+" + std::to_string(k.score)), 1);
        Tick(400);  // falls off the map and is freed
        EXPECT_EQ(CountOf<TEnemy>(), 0);
    }
}
