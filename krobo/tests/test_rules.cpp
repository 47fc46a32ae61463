// Bonuses, pop-ups, the fade, extra lives, death and game over, menu states and levels.
#include <cmath>

#include "Fixture.h"

using krobo_test::Game;
using Rules = Game;

TEST_F(Rules, ScoreBonusIsTakenFromTheCellOfHeroXPlus16AtItsRowOrBelow) {
    Level(30, 15, 10);
    TKrobo* h = Hero(64, 320);  // Y = 275: rows 8 and 9
    auto* far = new TScoreBonus(form->World.get(), 5 * 32 + 16, 9 * 32 + 16);
    auto* above = new TScoreBonus(form->World.get(), 2 * 32 + 16, 7 * 32 + 16);
    auto* here = new TScoreBonus(form->World.get(), 2 * 32 + 16, 9 * 32 + 16);  // the row below
    (void)far, (void)above, (void)here;
    Tick(2);
    EXPECT_EQ(form->Score, 100);
    EXPECT_EQ(Count("+100"), 1);
    EXPECT_EQ(CountOf<TScoreBonus>(), 2);
    EXPECT_EQ(h->X, 64.0f);
}

TEST_F(Rules, HealthBonusAddsThirtyUpToAHundred) {
    Level(30, 15, 10);
    Hero(64, 320);
    form->Health = 90;
    new THealthBonus(form->World.get(), 2 * 32 + 16, 8 * 32 + 16);
    Tick(2);
    EXPECT_EQ(form->Health, 100);
    EXPECT_EQ(Count("+30 ЗДОРОВЬЯ"), 1);
}

TEST_F(Rules, PopupFadesAfterNinetyTicksAndGoesOnItsHundredSixteenth) {
    Level(30, 15, 10);
    Hero(64, 320);
    form->ShowPopup("hi", 0xFF);
    Tick(91);
    EXPECT_EQ(Count("HI"), 1);
    Tick(24);  // 115 ticks: alpha 5
    EXPECT_EQ(Count("HI"), 1);
    Tick();  // the 116th marks it, the list frees it at the next tick
    Tick();
    EXPECT_EQ(Count("HI"), 0);
}

TEST_F(Rules, FadeEndsOnItsTwentySixthTickAndIsNotRestarted) {
    form->StartFade();
    Tick(13);
    EXPECT_EQ(form->FadeAlpha, 255 - 130);
    form->StartFade();  // does not go back to 255
    Tick(12);
    EXPECT_TRUE(form->Fading);
    EXPECT_EQ(form->FadeAlpha, 5);
    Tick();
    EXPECT_FALSE(form->Fading);
    EXPECT_EQ(form->FadeAlpha, 255);
}

TEST_F(Rules, TenThousandPointsGiveALifeEachTick) {
    Level(30, 15, 10);
    Hero(64, 320);
    form->Lives = 3;
    form->Score = 25000;
    Tick();
    EXPECT_EQ(form->Lives, 4);
    EXPECT_EQ(form->Score, 15000);
    Tick();
    EXPECT_EQ(form->Lives, 5);
    EXPECT_EQ(form->Score, 5000);
    Tick();
    EXPECT_EQ(form->Lives, 5);
    EXPECT_EQ(Count("+1 ЖИЗНЬ!"), 2);
}

TEST_F(Rules, DeathFliesBackToTheStartWithFullHealth) {
    Level(30, 30, 25);
    TKrobo* h = Hero(200, 800);
    form->Lives = 2;
    form->Score = 100;
    Tick();
    h->X = 600;
    form->Health = 0;
    Tick();
    EXPECT_TRUE(h->Dying);
    EXPECT_EQ(form->Lives, 1);
    EXPECT_EQ(form->Score, -200);
    EXPECT_EQ(form->Particles->Count(), 1);
    int ticks = 0;
    while (h->Dying && ticks < 2000) Tick(), ++ticks;
    EXPECT_FALSE(h->Dying);
    EXPECT_EQ(h->X, 200.0f);
    EXPECT_EQ(form->Health, 100);
    EXPECT_EQ(h->Alpha, 255);
    EXPECT_EQ(form->Particles->Count(), 0);
    EXPECT_EQ(form->State, TGameState::playing);
}

TEST_F(Rules, LastDeathRisesForeverAndEndsTheGame) {
    Level(30, 30, 25);
    TKrobo* h = Hero(200, 800);
    form->Lives = 0;
    Tick();
    h->X = 600;  // away from the start, where a dying hero would come back to life
    form->Health = 0;
    Tick();
    EXPECT_EQ(form->Lives, -1);
    float y = h->Y;
    Tick();
    EXPECT_EQ(h->Y, y - 4);
    while (form->State == TGameState::playing && h->Y > -200) {
        y = h->Y;
        Tick();
    }
    EXPECT_EQ(form->State, TGameState::gameOver);
    EXPECT_LT(y - 2, -100.0f);  // the first rise of that tick took it above -100
    EXPECT_GE(y + 2, -100.0f);  // and not a tick earlier
}

// A start above a pit: each fall rises straight back through the start point. A hero with
// lives left comes back to life there; the last one rises on and the game ends.
TEST_F(Rules, AStartAbovePitRevivesOnlyWhileLivesAreLeft) {
    Level(30, 30, 25);
    for (int r = 0; r < 30; ++r) Cell(6, r, TCollisionMapItem::zero);
    TKrobo* h = Hero(6 * 32, 600);
    form->Lives = 1;
    int revivals = 0, ticks = 0;
    bool wasDying = false;
    while (form->State == TGameState::playing && ticks < 6000) {
        Tick(), ++ticks;
        if (wasDying && !h->Dying) ++revivals;
        wasDying = h->Dying;
        ASSERT_GE(form->Lives, -1) << "tick " << ticks;
    }
    EXPECT_EQ(form->State, TGameState::gameOver);
    EXPECT_EQ(form->Lives, -1);
    EXPECT_EQ(revivals, 1);  // the first fall had a life to spare, the second not
    EXPECT_TRUE(h->Dying);
    EXPECT_LT(h->Y, -100.0f);
}

TEST_F(Rules, EscapeAndContinueResumeExactly) {
    form->NewGame();
    ASSERT_EQ(form->State, TGameState::playing);
    Key(Game::kRight, true);
    Tick(60);
    Key(Game::kRight, false);
    Tick(20);  // standing again
    const float x = form->Hero->X, y = form->Hero->Y;
    const int cx = form->World->WorldX, sprites = form->World->Count();
    Key(Game::kEsc, true);
    Tick();
    Key(Game::kEsc, false);
    EXPECT_EQ(form->State, TGameState::menu);
    Tick(50);
    EXPECT_EQ(form->Hero->X, x);
    EXPECT_EQ(form->Hero->Y, y);
    EXPECT_EQ(form->World->WorldX, cx);
    EXPECT_EQ(form->World->Count(), sprites);
    Click(250, 153 + 15);  // "ПРОДОЛЖИТЬ"
    EXPECT_EQ(form->State, TGameState::playing);
    EXPECT_EQ(form->Hero->X, x);
}

TEST_F(Rules, FinishingTheLastLevelGoesToTheMenu) {
    form->NewGame();
    ASSERT_GE(form->Levels->size(), 4u);
    EXPECT_EQ(form->LevelIndex, 0);
    TKrobo* h = form->Hero;
    h->X = float(form->Map->Width * 32 - 64 - h->Collide.Right) + 1;
    Tick();
    EXPECT_EQ(form->LevelIndex, 1);
    EXPECT_EQ(form->State, TGameState::playing);
    EXPECT_TRUE(form->Fading);
    form->LevelIndex = uint16_t(form->Levels->size() - 1);
    form->LoadLevel(form->LevelIndex);
    form->Hero->X = float(form->Map->Width * 32);
    Tick();
    EXPECT_EQ(form->State, TGameState::menu);
    EXPECT_EQ(form->Hero, nullptr);
    for (auto* s : form->MenuSprites->List()) {
        auto* b = dynamic_cast<TMenuButton*>(s);
        EXPECT_EQ(b->Active, b->Group == 1) << b->Caption;
    }
}

TEST_F(Rules, MenuEscapeQuitsCreditsAndGameOverReturn) {
    Click(250, 258 + 15);  // "АВТОРЫ"
    EXPECT_EQ(form->State, TGameState::credits);
    Click(320, 440 + 15);  // "НАЗАД"
    EXPECT_EQ(form->State, TGameState::menu);
    form->State = TGameState::gameOver;
    Key(Game::kEsc, true);
    Tick();
    Key(Game::kEsc, false);
    EXPECT_EQ(form->State, TGameState::menu);
    EXPECT_FALSE(form->CloseRequested);
    Tick();
    Key(Game::kEsc, true);
    Tick();
    EXPECT_TRUE(form->CloseRequested);
}

TEST_F(Rules, MenuButtonPulsesAndClicksOnlyWhenReleasedOverIt) {
    TMenuButton* b = nullptr;
    for (auto* s : form->MenuSprites->List())
        if (auto* m = dynamic_cast<TMenuButton*>(s); m && m->Caption == "АВТОРЫ") b = m;
    ASSERT_NE(b, nullptr);
    Tick(50);
    EXPECT_EQ(b->Pulse, 50);
    Tick(2);
    EXPECT_EQ(b->Pulse, 49);  // held at 50 for the turning tick
    Mouse(host::EventType::MouseMove, 250, 270);
    Mouse(host::EventType::MouseDown, 250, 270);
    Tick();
    EXPECT_TRUE(b->Down && b->Hover);
    Mouse(host::EventType::MouseMove, 250, 400);
    Mouse(host::EventType::MouseUp, 250, 400);
    Tick();
    EXPECT_FALSE(b->Down);
    EXPECT_EQ(form->State, TGameState::menu);
}
