// The enemies' decisions, attacks, hits and deaths.
#include <host/random.h>

#include "DP.h"
#include "Ele.h"
#include "Fixture.h"
#include "Grif.h"
#include "Ke.h"
#include "MLRS.h"
#include "VK2.h"

namespace varkon_test {
namespace {

class Enemies : public BoardTest {
  protected:
    CVK2* hero = nullptr;
    void SetUp() override {
        BoardTest::SetUp();
        hero = Add<CVK2>(1000, 280);
        board->hero = hero;
    }
    // Runs ticks up to and including the next step of the actor.
    static void Step(CEnemy* a) {
        a->tickCount = 9;
        a->Think();
    }
    std::vector<CBullet*> Shots() {
        std::vector<CBullet*> out;
        for (auto& [k, s] : board->shots) out.push_back(s.get());
        return out;
    }
};

// The soldier's control routine: one chance in 25 for each of six flags, from rand() % 25.
TEST_F(Enemies, SoldierControlRoutineFollowsTheGenerator) {
    int seen[6] = {};
    for (uint32_t seed = 1; seed <= 400; ++seed) {
        board->shots.clear();
        auto* dp = Add<CDP>(1100, 310);
        dp->onGround = true;
        host::CrtRand expect(seed);
        varkon::SeedRandom(seed);
        const int n = expect.rand() % 25;
        Step(dp);
        switch (n) {
            case FLAG_LEFT:
                EXPECT_TRUE(!dp->facingRight && dp->walking && dp->vx == -2);
                break;
            case FLAG_UP:
                EXPECT_EQ(dp->fallSpeed, -19);
                break;
            case FLAG_RIGHT:
                EXPECT_TRUE(dp->facingRight && dp->walking && dp->frame == 1 && dp->vx == 2);
                break;
            case FLAG_DOWN:
                EXPECT_TRUE(dp->state == CDP::Walk && !dp->walking);
                break;
            case FLAG_FIRE:
                EXPECT_EQ(dp->state, CDP::Fire);
                break;
            case FLAG_CLOSE:
                EXPECT_EQ(dp->state, CDP::CloseCombat);
                break;
            default:
                EXPECT_TRUE(dp->state == CDP::Walk && !dp->walking && dp->vx == 0);
                break;
        }
        if (n < 6) ++seen[n];
    }
    for (int f = 0; f < 6; ++f) EXPECT_GT(seen[f], 0) << f;
}

TEST_F(Enemies, SoldierFiresThreeBlobsAtTheThirdFrame) {
    for (bool right : {true, false}) {
        board->shots.clear();
        auto* dp = Add<CDP>(1100, 310);
        dp->facingRight = right;
        dp->state = CDP::Fire;
        Step(dp);
        Step(dp);
        EXPECT_EQ(dp->frame, 2);
        EXPECT_TRUE(board->shots.empty());
        Step(dp);
        ASSERT_EQ(board->shots.size(), 3u);
        const int vy[] = {0, 1, -1}, life[] = {100, 80, 80};
        int i = 0;
        for (CBullet* s : Shots()) {
            EXPECT_NE(dynamic_cast<CFireBlob*>(s), nullptr);
            EXPECT_EQ(s->x, right ? 1200 : 1060);
            EXPECT_EQ(s->y, 310);
            EXPECT_EQ(s->vx, right ? 2 : -2);
            EXPECT_EQ(s->vy, vy[i]);
            EXPECT_EQ(s->lifetime, life[i]);
            EXPECT_EQ(s->hit, (Vexa::Rect{0, 0, 35, 36}));
            ++i;
        }
        EXPECT_EQ(dp->state, CDP::Walk);
    }
}

TEST_F(Enemies, SoldierStrikesInFrontThenBehind) {
    auto* dp = Add<CDP>(1100, 310);
    dp->state = CDP::CloseCombat;
    Step(dp);  // frame 0: no box yet
    EXPECT_TRUE(board->shots.empty());
    Step(dp);
    Step(dp);
    ASSERT_EQ(board->shots.size(), 2u);
    EXPECT_EQ(Shots()[0]->hit, (Vexa::Rect{60, 0, 40, 100}));
    EXPECT_EQ(Shots()[1]->hit, (Vexa::Rect{-70, 0, 50, 50}));
    EXPECT_EQ(Shots()[0]->lifetime, 2);
    EXPECT_EQ(dp->state, CDP::Walk);
    board->shots.clear();
    dp->facingRight = false;
    dp->state = CDP::CloseCombat;
    dp->frame = 1;
    Step(dp);
    Step(dp);
    EXPECT_EQ(Shots()[0]->hit, (Vexa::Rect{-70, 0, 40, 100}));
    EXPECT_EQ(Shots()[1]->hit, (Vexa::Rect{100, 0, 50, 50}));
}

TEST_F(Enemies, TwoSoldiersFacingEachOtherKillEachOther) {
    board->state = Board::Playing;
    board->AddBlock(0, 400, 3000, 100);
    auto* a = Add<CDP>(1300, 310);
    auto* b = Add<CDP>(1500, 310);
    b->facingRight = false;
    a->state = b->state = CDP::Fire;
    a->frame = b->frame = 2;
    a->tickCount = b->tickCount = 9;
    Ticks(1);
    EXPECT_EQ(board->shots.size(), 6u);
    Ticks(60);
    EXPECT_EQ(a->state, CDP::Dying);
    EXPECT_EQ(b->state, CDP::Dying);
}

TEST_F(Enemies, SoundsOnlyNearTheHero) {
    const struct {
        int x, y;
        bool heard;
    } cases[] = {{1499, 280, true}, {1500, 280, false}, {501, 280, true},
                 {500, 280, false}, {1000, 779, true},  {1000, -220, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        host.sounds.clear();
        auto* dp = Add<CDP>(c.x, c.y);
        dp->Kill();
        EXPECT_EQ(dp->state, CDP::Dying);  // dies either way
        EXPECT_EQ(host.sounds.size(), c.heard ? 1u : 0u);
        dp->Kill();  // ignored while dying
        EXPECT_EQ(dp->frame, 0);
    }
}

TEST_F(Enemies, SoldierDyingTakesFourSteps) {
    auto* dp = Add<CDP>(1100, 310);
    dp->Kill();
    for (int i = 0; i < 3; ++i) Step(dp);
    EXPECT_EQ(dp->frame, 3);
    EXPECT_FALSE(dp->dead);
    Step(dp);
    EXPECT_TRUE(dp->dead);
}

TEST_F(Enemies, AttackerClosesInOnAHeroAtMiddleDistance) {
    const struct {
        int dx;
        int flag;  // -1: decided by the generator
    } cases[] = {{200, FLAG_RIGHT}, {101, FLAG_RIGHT}, {299, FLAG_RIGHT}, {-200, FLAG_LEFT},
                 {300, -1},         {100, -1},         {-100, -1},        {50, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dx);
        auto* ele = Add<CEle>(hero->x - c.dx, 325);
        ele->facingRight = true;
        varkon::SeedRandom(3);
        Step(ele);
        if (c.flag == FLAG_RIGHT) {
            EXPECT_TRUE(ele->walking && ele->facingRight && ele->vx == 3);
        } else if (c.flag == FLAG_LEFT) {
            EXPECT_TRUE(ele->walking && !ele->facingRight && ele->vx == -3);
        }
        // Only a wandering attacker asks the generator.
        EXPECT_EQ(varkon::RandomState() != 3u, c.flag < 0);
    }
}

TEST_F(Enemies, AttackerLeavesTwoPointBoxesThenTheLunge) {
    auto* ele = Add<CEle>(1100, 325);
    ele->state = CEle::CloseCombat;
    for (int i = 0; i < 4; ++i) Step(ele);
    ASSERT_EQ(board->shots.size(), 3u);
    EXPECT_EQ(Shots()[0]->hit, (Vexa::Rect{0, 0, 0, 0}));
    EXPECT_EQ(Shots()[1]->hit, (Vexa::Rect{0, 0, 0, 0}));
    EXPECT_EQ(Shots()[2]->hit, (Vexa::Rect{60, 10, 60, 40}));
    EXPECT_EQ(ele->state, CEle::Walk);
    // A point box hits only an actor whose box holds the point strictly inside.
    EXPECT_TRUE(Overlaps({5, 5, 0, 0}, {0, 0, 10, 10}));
    EXPECT_FALSE(Overlaps({0, 0, 0, 0}, {0, 0, 10, 10}));
}

TEST_F(Enemies, FlyerNeedsSixHitsAndBeatsItsWingsBelowTheHero) {
    auto* grif = Add<CGrif>(2000, 200);  // far from the hero: no sounds
    for (int i = 0; i < 5; ++i) grif->Kill();
    EXPECT_EQ(grif->state, CGrif::Fly);
    EXPECT_EQ(grif->hitsLeft, 0);
    grif->Kill();
    EXPECT_EQ(grif->state, CGrif::Dying);
    for (int i = 0; i < 4; ++i) Step(grif);
    EXPECT_FALSE(grif->dead);
    Step(grif);
    EXPECT_TRUE(grif->dead);

    auto* low = Add<CGrif>(hero->x + 1000, hero->y - 99);
    low->fallSpeed = -9;
    Step(low);
    EXPECT_EQ(low->fallSpeed, -9 - 4 + 1);
    auto* high = Add<CGrif>(hero->x + 1000, hero->y - 100);
    Step(high);
    EXPECT_EQ(high->fallSpeed, 1);  // no beat
    auto* rising = Add<CGrif>(hero->x + 1000, hero->y);
    rising->fallSpeed = -10;
    Step(rising);
    EXPECT_EQ(rising->fallSpeed, -9);  // already rising fast enough
}

TEST_F(Enemies, FlyerSwoopsOnceThenFliesOn) {
    auto* grif = Add<CGrif>(1100, 200);
    grif->state = CGrif::Attack;
    Step(grif);
    ASSERT_EQ(board->shots.size(), 1u);
    EXPECT_EQ(Shots()[0]->hit, (Vexa::Rect{60, 50, 60, 40}));
    EXPECT_EQ(grif->state, CGrif::Attack);
    Step(grif);
    EXPECT_EQ(grif->state, CGrif::Fly);
    EXPECT_EQ(board->shots.size(), 1u);
}

TEST_F(Enemies, LauncherFiresCreepsAbsorbsFiftyHitsAndFades) {
    auto* mlrs = Add<CMLRS>(300, 150);
    varkon::SeedRandom(11);
    host::CrtRand expect(11);
    Step(mlrs);
    const int count = 1 + expect.rand() % 4;
    ASSERT_EQ(int(board->shots.size()), count);
    for (CBullet* s : Shots()) {
        const int vy = -(expect.rand() % 5), vx = expect.rand() % 5;
        EXPECT_NE(dynamic_cast<CRocket*>(s), nullptr);
        EXPECT_EQ(s->x, 450);
        EXPECT_EQ(s->y, 150);
        EXPECT_EQ(s->vx, vx);
        EXPECT_EQ(s->vy, vy);
        EXPECT_EQ(s->lifetime, 150);
    }
    EXPECT_EQ(mlrs->vx, 2);
    EXPECT_EQ(mlrs->frame, 1);
    mlrs->Think();
    EXPECT_EQ(mlrs->vx, 0);  // between steps it stands

    for (int i = 0; i < 50; ++i) mlrs->Kill();
    EXPECT_FALSE(mlrs->destroyed);
    mlrs->Kill();
    EXPECT_TRUE(mlrs->destroyed);
    board->shots.clear();
    Step(mlrs);
    EXPECT_TRUE(board->shots.empty());
    EXPECT_EQ(mlrs->tint, (Vexa::Color{254, 254, 254, 255}));
    for (int i = 0; i < 254; ++i) Step(mlrs);
    EXPECT_EQ(mlrs->brightness, 0);
    EXPECT_FALSE(mlrs->dead);
    Step(mlrs);
    EXPECT_TRUE(mlrs->dead);
}

TEST_F(Enemies, BossKeepsToItsArenaAndNeeds201Hits) {
    const struct {
        int x, heroX;
        bool mayWalkLeft, mayWalkRight;
    } cases[] = {{49, -500, false, false},
                 {50, -500, true, false},
                 {1501, 3000, false, false},
                 {1500, 3000, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        hero->x = c.heroX;
        for (uint32_t seed = 1; seed < 40; ++seed) {
            auto* ke = Add<CKe>(c.x, 325);
            varkon::SeedRandom(seed);
            Step(ke);
            EXPECT_EQ(ke->walking && !ke->facingRight, c.mayWalkLeft);
            EXPECT_EQ(ke->walking && ke->facingRight, c.mayWalkRight);
        }
    }
    hero->x = 5000;
    auto* ke = Add<CKe>(1000, 325);
    for (int i = 0; i < 200; ++i) ke->Kill();
    EXPECT_EQ(ke->state, CKe::Walk);
    ke->Kill();
    EXPECT_EQ(ke->state, CKe::Dying);
    ke->Kill();
    EXPECT_EQ(ke->hitsLeft, -1);  // hits while dying still count down
    Step(ke);
    Step(ke);
    EXPECT_FALSE(ke->dead);
    Step(ke);
    EXPECT_TRUE(ke->dead);
}

TEST_F(Enemies, BossBoxesFollowFromItsBody) {
    auto* ke = Add<CKe>(1000, 325);
    for (bool right : {true, false}) {
        board->shots.clear();
        ke->facingRight = right;
        ke->state = CKe::CloseCombat;
        ke->frame = 0;
        Step(ke);
        EXPECT_TRUE(board->shots.empty());
        Step(ke);
        ke->state = CKe::Attack;
        ke->frame = 0;
        Step(ke);
        Step(ke);
        Step(ke);
        ASSERT_EQ(board->shots.size(), 2u);
        EXPECT_EQ(Shots()[0]->hit,
                  right ? (Vexa::Rect{50, 0, 100, 75}) : (Vexa::Rect{-100, 0, 100, 75}));
        EXPECT_EQ(Shots()[1]->hit,
                  right ? (Vexa::Rect{50, -37, 50, 112}) : (Vexa::Rect{-50, -37, 50, 112}));
        EXPECT_EQ(ke->state, CKe::Walk);
    }
}

}  // namespace
}  // namespace varkon_test
