// Menus, settings, credits and the game screen: navigation, Escape, resuming and the clock.
#include "Fixture.h"
#include "uDraw.h"

namespace mirefall::test {
namespace {

class ScreensTest : public GameTest {
  protected:
    void Press(int key) {
        Keys[key] = 1;
        UpdateFrame();
    }
};

TEST(ClockText, MinutesColonTwoDigitSeconds) {
    const struct {
        int t;
        const char* text;
    } cases[] = {{180, "3:00"}, {125, "2:05"}, {9, "0:09"},
                 {0, "0:00"},   {70, "1:10"},  {59, "0:59"}};
    for (const auto& c : cases) EXPECT_EQ(ClockText(c.t), c.text);
    // The four digit squares of 2:05 drawn at (130, 0).
    EXPECT_EQ(DigitX(130, 1), 170);
    EXPECT_EQ(DigitX(130, 4), 290);
}

TEST_F(ScreensTest, MainMenuWrapsBothWays) {
    Press(kKeyUp);
    EXPECT_EQ(MenuIndex, 4);
    EXPECT_EQ(Keys[kKeyUp], 0);  // taken
    Press(kKeyDown);
    EXPECT_EQ(MenuIndex, 0);
    for (int i = 0; i < 4; ++i) Press(kKeyDown);
    EXPECT_EQ(MenuIndex, 4);
    Press(kKeyDown);
    EXPECT_EQ(MenuIndex, 0);
    // A held key acts once until auto-repeat sets the flag again.
    Keys[kKeyDown] = 1;
    UpdateFrame();
    UpdateFrame();
    EXPECT_EQ(MenuIndex, 1);
}

TEST_F(ScreensTest, EnterOnEachMainMenuLine) {
    MenuIndex = 2;  // "Рекорды" does nothing
    Press(kKeyEnter);
    EXPECT_EQ(Screen, ScreenMenu);
    EXPECT_EQ(MenuIndex, 2);
    MenuIndex = 1;
    Press(kKeyEnter);
    EXPECT_EQ(Screen, ScreenSettings);
    EXPECT_EQ(MenuIndex, 0);
    Screen = ScreenMenu;
    MenuIndex = 3;
    Press(kKeyEnter);
    EXPECT_EQ(Screen, ScreenCredits);
    EXPECT_EQ(MenuIndex, 0);
    Screen = ScreenMenu;
    MenuIndex = 4;
    EXPECT_FALSE(QuitPosted);
    Press(kKeyEnter);
    EXPECT_TRUE(QuitPosted);
}

TEST_F(ScreensTest, EscapeByScreen) {
    Press(kKeyEscape);  // main menu: the program ends, the flag stays set
    EXPECT_TRUE(QuitPosted);
    EXPECT_EQ(Keys[kKeyEscape], 1);
    ResetGame();
    Screen = ScreenCredits;
    Press(kKeyEscape);
    EXPECT_EQ(Screen, ScreenCredits);
    EXPECT_FALSE(QuitPosted);
    Keys[kKeyEscape] = 0;
    Screen = ScreenSettings;
    MenuIndex = 1;
    Press(kKeyEscape);
    EXPECT_EQ(Screen, ScreenMenu);
    EXPECT_EQ(MenuIndex, 1);  // kept: only Enter resets it
    EXPECT_EQ(Keys[kKeyEscape], 0);
}

TEST_F(ScreensTest, CreditsLeaveOnSpaceWithTheAuthorLineLit) {
    Screen = ScreenCredits;
    UpdateFrame();
    EXPECT_EQ(MenuIndex, 3);
    Keys[kKeyEnter] = 1;
    UpdateFrame();
    EXPECT_EQ(Screen, ScreenCredits);
    Keys[kKeyEnter] = 0;
    Keys[kKeySpace] = 1;
    UpdateFrame();
    EXPECT_EQ(Screen, ScreenMenu);
    EXPECT_EQ(MenuIndex, 3);
    EXPECT_EQ(Keys[kKeySpace], 1);
}

TEST_F(ScreensTest, SettingsToggleSoundAndGoBack) {
    Screen = ScreenSettings;
    Press(kKeyUp);
    EXPECT_EQ(MenuIndex, 1);
    Press(kKeyDown);
    EXPECT_EQ(MenuIndex, 0);
    Press(kKeyDown);
    Press(kKeyDown);
    EXPECT_EQ(MenuIndex, 0);
    Press(kKeyEnter);
    EXPECT_EQ(SoundOn, 0);
    Press(kKeyEnter);
    EXPECT_EQ(SoundOn, 1);
    EXPECT_EQ(Screen, ScreenSettings);
    Press(kKeyDown);
    Press(kKeyEnter);
    EXPECT_EQ(Screen, ScreenMenu);
    EXPECT_EQ(MenuIndex, 0);
    EXPECT_EQ(SoundOn, 1);
}

TEST_F(ScreensTest, TheClockRunsOnlyOnTheGameScreenAndStopsAtZero) {
    ClockTick();
    EXPECT_EQ(TimeLeft, 180);
    Press(kKeyEnter);
    ASSERT_EQ(Screen, ScreenGame);
    ClockTick();
    EXPECT_EQ(TimeLeft, 179);
    TimeLeft = 0;
    ClockTick();
    EXPECT_EQ(TimeLeft, 0);
}

TEST_F(ScreensTest, LeavingAndResumingKeepsTheGameUntilTheClockEnds) {
    Press(kKeyEnter);
    ASSERT_EQ(Screen, ScreenGame);
    EXPECT_EQ(Keys[kKeyEnter], 0);
    for (int i = 0; i < 300; ++i) UpdateFrame();
    Player->Score = 30;
    TimeLeft = 100;
    Souls[0].Active = 0;
    const TtPlayer* before = Player.get();
    Press(kKeyEscape);
    EXPECT_EQ(Screen, ScreenMenu);
    EXPECT_EQ(Keys[kKeyEscape], 0);
    EXPECT_FALSE(QuitPosted);
    Press(kKeyEnter);
    EXPECT_EQ(Screen, ScreenGame);
    EXPECT_EQ(Player.get(), before);
    EXPECT_EQ(Player->Score, 30);
    EXPECT_EQ(TimeLeft, 100);
    EXPECT_EQ(Souls[0].Active, 0);
    // Clock at zero: the game ends; choosing the game again starts a new one.
    TimeLeft = 0;
    UpdateFrame();
    EXPECT_EQ(Player->State, 2);
    Press(kKeyEscape);
    Press(kKeyEnter);
    EXPECT_EQ(Screen, ScreenGame);
    EXPECT_EQ(TimeLeft, 180);
    EXPECT_EQ(Player->Score, 0);
    EXPECT_EQ(Player->State, 0);
}

TEST_F(ScreensTest, MenuTextsConvertToCp1251) {
    EXPECT_EQ(gl::ToCp1251(MainMenuLines[4]), "\xC2\xFB\xF5\xEE\xE4");  // "Выход"
    EXPECT_EQ(gl::ToCp1251(SettingsLines[1]), "<< \xCD\xE0\xE7\xE0\xE4");
    EXPECT_EQ(std::string(CreditLines[0]), "             Программинг:");
    EXPECT_EQ(std::string(CreditLines[11]), "       Используемые инструменты:");
    EXPECT_EQ(std::string(CreditLines[4]), "");
    for (const char* line : CreditLines)
        EXPECT_EQ(gl::ToCp1251(line).find('?'), std::string::npos) << line;
}

}  // namespace
}  // namespace mirefall::test
