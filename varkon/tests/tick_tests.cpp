// The play loop: removal, the order of a tick, shot and obstacle collisions, the level rules, the
// camera.
#include "DP.h"
#include "Ele.h"
#include "Fixture.h"
#include "Grif.h"
#include "Ke.h"
#include "VK2.h"
#include "graphics/Graphics.h"

namespace varkon_test {
namespace {

// An actor that does what it is told: a fixed motion, counts its hits.
class Dummy : public CEnemy {
  public:
    Dummy(Board* b, int x, int y) : CEnemy(b, x, y) { hit = {0, 0, 50, 50}; }
    void Think() override {
        vx = moveX;
        vy = moveY;
        if (gravity) vy = ++fallSpeed;
        if (onThink) onThink();
    }
    void Kill() override { ++kills; }
    const char* Kind() const override { return "Dummy"; }
    int moveX = 0, moveY = 0, kills = 0;
    bool gravity = false;
    std::function<void()> onThink;
};

class Tick : public BoardTest {
  protected:
    void SetUp() override {
        BoardTest::SetUp();
        board->state = Board::Playing;
    }
    std::unique_ptr<CBullet> Shot(int x, int y, int vx, int vy, int life, Vexa::Rect hit) {
        auto s = std::make_unique<CBullet>(nullptr, x, y, vx, vy, life);
        s->hit = hit;
        return s;
    }
};

TEST_F(Tick, AShotOverlappingTwoActorsKillsOnlyTheFirst) {
    auto* a = Add<Dummy>(100, 100);
    auto* b = Add<Dummy>(110, 100);
    board->AddShot(Shot(120, 120, 0, 0, 5, {0, 0, 10, 10}));
    Ticks(1);
    EXPECT_EQ(a->kills, 1);
    EXPECT_EQ(b->kills, 0);
    EXPECT_TRUE(board->shots.empty());
}

TEST_F(Tick, TouchingNeverCollidesAndTheShotIsTestedWhereItMovesTo) {
    auto* a = Add<Dummy>(100, 100);                           // box 100..150
    board->AddShot(Shot(150, 100, 0, 0, 5, {0, 0, 10, 10}));  // touching the right edge
    board->AddShot(Shot(80, 100, 10, 0, 5, {0, 0, 10, 10}));  // reaches 90..100 this tick: touching
    board->AddShot(Shot(80, 200, 11, -60, 5, {0, 0, 10, 10}));  // moves into 91..101, 140..150
    Ticks(1);
    EXPECT_EQ(a->kills, 1);
    EXPECT_EQ(board->shots.size(), 2u);
    EXPECT_EQ(board->shots.begin()->second->x, 150);  // not moving
    EXPECT_EQ(std::next(board->shots.begin())->second->x, 90);
}

TEST_F(Tick, ShotsStopAtBlocksAndLiveTheirLifetimeInTicks) {
    board->AddBlock(0, 300, 100, 10);
    board->AddShot(Shot(10, 280, 0, 15, 50, {0, 0, 10, 10}));  // reaches the block's top this tick
    board->AddShot(Shot(10, 280, 0, 10, 50, {0, 0, 10, 10}));  // touches it: lives on
    board->AddShot(Shot(500, 0, 0, 0, 2, {0, 0, 10, 10}));
    Ticks(1);
    EXPECT_EQ(board->shots.size(), 2u);
    Ticks(1);
    EXPECT_EQ(board->shots.size(),
              1u);  // the toucher went in this time; the two-tick shot is still there
    EXPECT_EQ(board->shots.begin()->second->lifetime, 0);
    Ticks(1);
    EXPECT_EQ(board->shots.size(), 0u);  // removed at the start of the third tick
}

TEST_F(Tick, ShotsMadeWhileThinkingHitInTheSameTickAndMoveAfterTheTests) {
    auto* target = Add<Dummy>(300, 100);
    auto* thrower = Add<Dummy>(0, 100);
    std::vector<std::string> order;
    thrower->onThink = [&] {
        EXPECT_TRUE(board->shots.empty() || board->shots.begin()->second->x == 1000);
        board->AddShot(Shot(310, 110, 0, 0, 2, {0, 0, 5, 5}));
    };
    board->AddShot(Shot(1000, 0, 3, 0, 9, {0, 0, 1, 1}));
    Ticks(1);
    EXPECT_EQ(target->kills, 1);
    EXPECT_EQ(board->shots.begin()->second->x, 1003);
}

TEST_F(Tick, DeadActorsGoAtTheNextTickButNeverTheHero) {
    auto* hero = Add<CVK2>(0, 0);
    board->hero = hero;
    auto* boss = Add<CKe>(500, 0);
    board->boss = boss;
    Add<Dummy>(900, 0);
    hero->dead = true;
    boss->dead = true;
    Ticks(1);
    EXPECT_EQ(board->actors.size(), 2u);
    EXPECT_EQ(board->boss, nullptr);
    EXPECT_EQ(board->hero, hero);
}

TEST_F(Tick, ActorsLandOnBlocksAndOnEachOther) {
    board->AddBlock(0, 400, 1000, 100);
    auto* low = Add<Dummy>(100, 340);
    auto* high = Add<Dummy>(110, 200);
    low->gravity = high->gravity = true;
    Ticks(60);
    EXPECT_EQ(low->y, 350);
    EXPECT_TRUE(low->onGround);
    EXPECT_EQ(low->fallSpeed, 0);
    // On the other's head: landed against where the lower one was going (one pixel down, before
    // the ground cut that), so it rests one pixel into it.
    EXPECT_EQ(high->y, 301);
    EXPECT_TRUE(high->onGround);
}

TEST_F(Tick, ACeilingStopsAJumpFlushAndWallsStopWalking) {
    board->AddBlock(0, 100, 1000, 20);  // ceiling 100..120
    auto* a = Add<Dummy>(100, 140);
    a->moveY = -30;
    Ticks(1);
    EXPECT_EQ(a->y, 120);
    EXPECT_EQ(a->fallSpeed, 0);

    board->AddBlock(400, 200, 20, 200);
    auto* walker = Add<Dummy>(345, 250);
    walker->moveX = 3;
    Ticks(1);
    EXPECT_EQ(walker->x, 348);
    Ticks(1);
    EXPECT_EQ(walker->x, 350);  // cut to the 2 pixels left
    Ticks(3);
    EXPECT_EQ(walker->x, 350);
    auto* back = Add<Dummy>(421, 250);
    back->moveX = -3;
    Ticks(1);
    EXPECT_EQ(back->x, 420);
}

TEST_F(Tick, ActorsBlockEachOtherSideways) {
    auto* a = Add<Dummy>(100, 100);
    auto* b = Add<Dummy>(152, 100);
    a->moveX = 5;
    Ticks(1);
    EXPECT_EQ(a->x, 102);
    EXPECT_EQ(b->x, 152);
}

// ---- level rules with the real data ---------------------------------------------------------

class LevelRules : public BoardTest {};

TEST_F(LevelRules, LevelOneWonPastX14000UnlocksLevelTwo) {
    ASSERT_TRUE(UseData());
    board->LoadLevel(1);
    host.calls.clear();
    board->hero->x = 14001;
    Ticks(1);
    EXPECT_EQ(board->state, Board::LevelSelect);
    EXPECT_EQ(board->level, 0);
    EXPECT_TRUE(board->level2Unlocked);
    EXPECT_TRUE(host.settings["Level2"]);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"Write Level2=1", "FadeOut 1 stop 0.004000",
                                                    "FadeIn 0 -1 0.002000 loop"}));
    EXPECT_TRUE(board->actors.empty());
}

TEST_F(LevelRules, AttackersComeEveryHundredTicksPastX7000) {
    ASSERT_TRUE(UseData());
    board->LoadLevel(1);
    for (auto it = board->actors.begin(); it != board->actors.end();)  // the hero alone
        it = it->second.get() == board->hero ? std::next(it) : board->actors.erase(it);
    auto* hero = board->hero;
    hero->x = 7001;
    hero->y = 280;
    auto eles = [&] {
        int n = 0;
        for (auto& [k, a] : board->actors) n += dynamic_cast<CEle*>(a.get()) != nullptr;
        return n;
    };
    Ticks(99);
    EXPECT_EQ(eles(), 0);
    Ticks(1);
    ASSERT_EQ(eles(), 1);
    const CEnemy* ele = board->actors.rbegin()->second.get();
    EXPECT_EQ(board->eleSpawnCountdown, 100);
    EXPECT_LE(std::abs(ele->x - (hero->x - 400)), 3);
    hero->dead = true;  // no attackers for a dead hero
    Ticks(200);
    EXPECT_EQ(eles(), 1);
}

TEST_F(LevelRules, LevelTwoFallenHeroComesBackNearTheStart) {
    ASSERT_TRUE(UseData());
    board->LoadLevel(2);
    for (auto it = board->actors.begin(); it != board->actors.end();)
        it = it->second.get() == board->hero ? std::next(it) : board->actors.erase(it);
    auto* hero = static_cast<CVK2*>(board->hero);
    hero->x = 2480;  // his box (x + 20 ... x + 70) just fits the gap between 2500 and 2550
    hero->y = 280;
    int ticks = 0;
    while (!hero->dead && ticks < 400) {
        Ticks(1);
        ++ticks;
    }
    ASSERT_TRUE(hero->dead);
    EXPECT_EQ(hero->heroState, CVK2::Dying);
    EXPECT_EQ(hero->x, 302);
    EXPECT_EQ(hero->y, 200 + hero->vy);
}

TEST_F(LevelRules, LevelTwoFlyersComeEvery280TicksAndX4000Wins) {
    ASSERT_TRUE(UseData());
    board->LoadLevel(2);
    for (auto it = board->actors.begin(); it != board->actors.end();)
        it = it->second.get() == board->hero ? std::next(it) : board->actors.erase(it);
    board->hero->x = 600;
    Ticks(279);
    EXPECT_EQ(board->actors.size(), 1u);
    Ticks(1);
    ASSERT_EQ(board->actors.size(), 2u);
    const CEnemy* grif = board->actors.rbegin()->second.get();
    EXPECT_GE(grif->x, 600 - 100 - 3);
    EXPECT_LE(grif->x, 600 + 539 + 3);
    board->hero->x = 4001;
    Ticks(1);
    EXPECT_EQ(board->state, Board::LevelSelect);
    EXPECT_TRUE(host.settings["Level3"]);
}

TEST_F(LevelRules, LevelThreeIsWonWhenTheBossDies) {
    ASSERT_TRUE(UseData());
    board->LoadLevel(3);
    auto* boss = static_cast<CKe*>(board->boss);
    boss->hitsLeft = 0;
    boss->Kill();
    while (!boss->dead) {
        EXPECT_EQ(board->message, 0);
        Ticks(1);
    }
    EXPECT_EQ(board->message, 2);  // the rules run after the actors thought
    Ticks(1);
    EXPECT_EQ(board->boss, nullptr);  // removed; the message stays
    Ticks(50);
    EXPECT_EQ(board->message, 2);
    EXPECT_EQ(board->state, Board::Playing);
}

TEST_F(LevelRules, TheCameraKeepsTheHeroAtScreenX300) {
    ASSERT_TRUE(UseData());
    for (int level : {1, 2}) {
        SCOPED_TRACE(level);
        board->LoadLevel(level);
        board->hero->x = 1234;
        board->hero->y = 250;
        RecordingScreen screen;
        Vexa::Graphics g(&screen);
        board->Draw(&g);
        ASSERT_FALSE(screen.calls.empty());
        EXPECT_EQ(screen.calls[0].source, IMAGE_Level_Background);
        bool heroDrawn = false;
        for (const DrawCall& c : screen.calls)
            if (c.source == IMAGE_Vk_r) {
                heroDrawn = true;
                EXPECT_EQ(c.dest.x, 300);
                EXPECT_EQ(c.dest.y, level == 1 ? 300 : 310);
            }
        EXPECT_TRUE(heroDrawn);
        if (level == 1) {
            EXPECT_EQ(screen.calls[1].kind, DrawCall::Fill);
            EXPECT_EQ(screen.calls[1].dest,
                      (Vexa::Rect{0, 50 + 414, 640, 16}));  // clipped to the screen
            EXPECT_EQ(screen.calls[1].color, (Vexa::Color{0, 0, 0, 255}));
        }
        board->EndLevel();
    }
}

}  // namespace
}  // namespace varkon_test
