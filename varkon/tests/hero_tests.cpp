// The hero: keys at steps, the shot, the blade, the special weapon, jumping, walls, death and
// respawn.
#include "DP.h"
#include "Fixture.h"
#include "VK2.h"

namespace varkon_test {
namespace {

class Hero : public BoardTest {
  protected:
    CVK2* hero = nullptr;
    void SetUp() override {
        BoardTest::SetUp();
        hero = Add<CVK2>(100, 280);  // standing on the ground block below
        board->hero = hero;
        board->AddBlock(-1000, 400, 5000, 100);
        board->state = Board::Playing;
    }
    // Runs whole ticks of the board (keys from the widget manager's table).
    void Run(int ticks) { Ticks(ticks); }
    std::vector<CBullet*> Shots() {
        std::vector<CBullet*> out;
        for (auto& [k, s] : board->shots) out.push_back(s.get());
        return out;
    }
};

TEST_F(Hero, FireIsSeenAtAStepAndTheShotLeavesOneStepLater) {
    Run(1);
    ASSERT_TRUE(hero->onGround);
    Hold(VK_NUMPAD1);
    Run(9);  // tick 10 is the first step
    EXPECT_EQ(hero->heroState, CVK2::Firing);
    EXPECT_EQ(hero->frame, 5);
    EXPECT_EQ(host.sounds, std::vector<int>{SOUND_VK2_fire});
    EXPECT_TRUE(board->shots.empty());
    Hold(VK_NUMPAD1, false);
    const int x = hero->x, y = hero->y;
    Run(10);
    ASSERT_EQ(board->shots.size(), 1u);
    const CBullet* shot = Shots()[0];
    EXPECT_TRUE(shot->vx == 2 || shot->vx == 3) << shot->vx;
    EXPECT_EQ(shot->vy, 0);
    EXPECT_EQ(shot->x, x + 100 + shot->vx);  // created, tested, then moved in the same tick
    EXPECT_EQ(shot->y, y + 59);
    EXPECT_EQ(shot->lifetime, 199);
    EXPECT_EQ(shot->image, IMAGE_RedBullet);
    EXPECT_EQ(shot->hit, (Vexa::Rect{0, 0, 4, 4}));
    EXPECT_EQ(hero->heroState, CVK2::Ready);
    EXPECT_EQ(hero->frame, 4);
}

TEST_F(Hero, FireWinsOverBladeAndZStandsInForTheKeypad) {
    Hold(VK_KEY_Z);
    Hold(VK_NUMPAD2);
    Run(10);
    EXPECT_EQ(hero->heroState, CVK2::Firing);
}

TEST_F(Hero, AShortPressBetweenStepsIsMissed) {
    Hold(VK_NUMPAD1);
    Run(5);
    Hold(VK_NUMPAD1, false);
    Run(5);
    EXPECT_EQ(hero->heroState, CVK2::Ready);
    EXPECT_TRUE(host.sounds.empty());
}

TEST_F(Hero, TheBladeReachesLowerWithEachOfItsFourBoxes) {
    Hold(VK_NUMPAD2);
    Run(10);
    Hold(VK_NUMPAD2, false);
    ASSERT_EQ(hero->heroState, CVK2::Blade);
    std::vector<int> offsets;
    for (int step = 0; step < 5; ++step) {
        for (int t = 0; t < 9; ++t) hero->Think();
        const size_t before = board->shots.size();
        const int y = hero->y;
        hero->Think();  // the step
        if (board->shots.size() > before) {
            const CBullet* box = board->shots.rbegin()->second.get();
            offsets.push_back(box->y - y);
            EXPECT_EQ(box->x, hero->x + 60);
            EXPECT_EQ(box->lifetime, 2);
            EXPECT_EQ(box->hit, (Vexa::Rect{20, 0, 20, 60}));
        }
    }
    EXPECT_EQ(offsets, (std::vector<int>{-21, 9, 39, 69}));
    EXPECT_EQ(hero->heroState, CVK2::Ready);
    EXPECT_EQ(hero->frame, 4);
}

TEST_F(Hero, SpecialWeaponFallsFromAboveFasterToTheRight) {
    board->holdSpecial = true;
    for (int i = 0; i < 10; ++i) hero->Think();
    ASSERT_EQ(board->shots.size(), 1u);
    const CBullet* right = Shots()[0];
    EXPECT_EQ(right->x, hero->x + 100);
    EXPECT_EQ(right->y, hero->y - 500);
    EXPECT_EQ(right->vy, 6);
    EXPECT_EQ(right->lifetime, 1000);
    EXPECT_EQ(right->image, IMAGE_pond);
    EXPECT_EQ(right->hit, (Vexa::Rect{0, 0, 20, 30}));
    hero->facingRight = false;
    for (int i = 0; i < 10; ++i) hero->Think();
    const CBullet* left = board->shots.rbegin()->second.get();
    EXPECT_EQ(left->x, hero->x - 100);
    EXPECT_EQ(left->vy, 4);
}

// The step sets the fall speed to -20 and gravity adds 1 before it becomes this tick's motion, so
// the hero rises 19 + 18 + ... + 1 pixels over 19 ticks.
TEST_F(Hero, HoldingUpJumpsOnTheNextStep) {
    Run(9);
    const int ground = hero->y;
    Hold(VK_UP);
    Run(1);  // the step sees up on the ground
    Hold(VK_UP, false);
    int top = hero->y, topTick = 0;
    for (int t = 1; t <= 45; ++t) {
        Run(1);
        if (hero->y < top) top = hero->y, topTick = t;
    }
    EXPECT_EQ(ground - top, 190);
    EXPECT_EQ(topTick, 18);  // the step's own tick rose 19 already
    EXPECT_EQ(hero->y, ground);
    EXPECT_TRUE(hero->onGround);
}

TEST_F(Hero, WalkingTurnsAtTheFirstStepThenCyclesFramesEvenAgainstAWall) {
    board->AddBlock(190, 0, 50, 400);  // a wall just right of the hero's box (x + 70 = 170)
    Hold(VK_LEFT);
    Run(10);
    EXPECT_FALSE(hero->facingRight);
    EXPECT_EQ(hero->frame, 0);
    Hold(VK_LEFT, false);
    Hold(VK_RIGHT);
    Run(10);
    EXPECT_TRUE(hero->facingRight);
    std::vector<int> frames;
    for (int step = 0; step < 6; ++step) {
        Run(10);
        frames.push_back(hero->frame);
    }
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 4, 0, 1}));
    EXPECT_EQ(hero->x + hero->hit.x + hero->hit.w, 190);  // stopped flush at the wall
    Hold(VK_RIGHT, false);
    Run(10);
    EXPECT_EQ(hero->frame, 4);  // standing
}

TEST_F(Hero, BothWalkKeysEndFacingRight) {
    hero->facingRight = false;
    Hold(VK_LEFT);
    Hold(VK_RIGHT);
    Run(10);
    EXPECT_TRUE(hero->facingRight);
    EXPECT_EQ(hero->frame, 0);
}

TEST_F(Hero, DeathRespawnTwiceThenTheDeadMessage) {
    for (int life = 3; life >= 1; --life) {
        SCOPED_TRACE(life);
        hero->Kill();
        EXPECT_EQ(hero->heroState, CVK2::Dying);
        EXPECT_EQ(hero->frame, 11);
        EXPECT_EQ(host.sounds.back(), SOUND_VK2_die);
        const size_t sounds = host.sounds.size();
        hero->Kill();  // ignored while dying
        EXPECT_EQ(host.sounds.size(), sounds);
        Run(70);  // frames 12..17, then the dead flag
        EXPECT_EQ(hero->frame, 17);
        EXPECT_TRUE(hero->dead);
        board->shots.clear();
        Hold(VK_DOWN);
        Run(10);
        Hold(VK_DOWN, false);
        EXPECT_EQ(hero->lives, life - 1);
        if (life > 1) {
            EXPECT_EQ(hero->heroState, CVK2::Respawning);
            ASSERT_EQ(board->shots.size(), 200u);
            for (auto& [k, s] : board->shots) {
                EXPECT_NE(dynamic_cast<CHolyBolt*>(s.get()), nullptr);
                EXPECT_GE(s->x - s->vx, hero->x - 66);
                EXPECT_LE(s->x - s->vx, hero->x + 133 + 3);
            }
            hero->Kill();  // ignored while respawning
            EXPECT_EQ(hero->heroState, CVK2::Respawning);
            board->shots.clear();
            Run(350);
            EXPECT_EQ(hero->heroState, CVK2::Ready);
            EXPECT_FALSE(hero->dead);
            EXPECT_EQ(hero->frame, 4);
            EXPECT_EQ(board->message, 0);
        } else {
            EXPECT_EQ(board->message, 1);
            EXPECT_TRUE(hero->dead);
            EXPECT_TRUE(board->shots.empty());
        }
    }
    EXPECT_EQ(board->actors.size(), 1u);  // the dead hero is never removed
}

TEST_F(Hero, TheSparksOfARespawnKillEnemiesTheyTouch) {
    Add<CDP>(150, 310);
    hero->Kill();
    Run(70);
    Hold(VK_DOWN);
    Run(10);
    Hold(VK_DOWN, false);
    ASSERT_EQ(hero->heroState, CVK2::Respawning);
    Run(100);
    for (auto& [k, a] : board->actors)
        if (auto* dp = dynamic_cast<CDP*>(a.get())) {
            EXPECT_EQ(dp->state, CDP::Dying);
        }
}

}  // namespace
}  // namespace varkon_test
