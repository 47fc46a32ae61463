// The board's screens: key handling on every screen, the level unlock rules and the settings.
#include <functional>

#include "Fixture.h"

namespace varkon_test {
namespace {

struct KeyCase {
    const char* name;
    bool level2, level3;    // unlock settings before "PLAY"
    std::vector<int> keys;  // pressed after entering the screen
    int state, mainItem, levelItem, optionsItem;
};

class BoardKeys : public BoardTest {};

TEST_F(BoardKeys, MenuScreensTable) {
    const int Main = Board::MainMenu, Select = Board::LevelSelect, About = Board::About,
              Options = Board::Options;
    const KeyCase cases[] = {
        {"up stops at PLAY", false, false, {VK_UP, VK_UP}, Main, 0, 0, 0},
        {"down stops at EXIT",
         false,
         false,
         {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN},
         Main,
         3,
         0,
         0},
        {"PLAY opens level select", false, false, {VK_RETURN}, Select, 0, 0, 0},
        {"locked levels are skipped going down",
         false,
         false,
         {VK_RETURN, VK_DOWN},
         Select,
         0,
         3,
         0},
        {"and going up", false, false, {VK_RETURN, VK_DOWN, VK_UP}, Select, 0, 0, 0},
        {"level 2 open, level 3 locked",
         true,
         false,
         {VK_RETURN, VK_DOWN, VK_DOWN},
         Select,
         0,
         3,
         0},
        {"up from BACK lands on level 2",
         true,
         false,
         {VK_RETURN, VK_DOWN, VK_DOWN, VK_UP},
         Select,
         0,
         1,
         0},
        {"level 3 open alone", false, true, {VK_RETURN, VK_DOWN}, Select, 0, 2, 0},
        {"both open", true, true, {VK_RETURN, VK_DOWN, VK_DOWN}, Select, 0, 2, 0},
        {"BACK returns to the menu", false, false, {VK_RETURN, VK_DOWN, VK_RETURN}, Main, 0, 3, 0},
        {"Escape leaves level select", false, false, {VK_RETURN, VK_ESCAPE}, Main, 0, 0, 0},
        {"ABOUT and Enter back", false, false, {VK_DOWN, VK_DOWN, VK_RETURN}, About, 2, 0, 0},
        {"about closes on Escape",
         false,
         false,
         {VK_DOWN, VK_DOWN, VK_RETURN, VK_ESCAPE},
         Main,
         2,
         0,
         0},
        {"about closes on Enter",
         false,
         false,
         {VK_DOWN, VK_DOWN, VK_RETURN, VK_RETURN},
         Main,
         2,
         0,
         0},
        {"options open on BACK", false, false, {VK_DOWN, VK_RETURN}, Options, 1, 0, 3},
        {"options from the menu stop at BACK",
         false,
         false,
         {VK_DOWN, VK_RETURN, VK_DOWN, VK_DOWN},
         Options,
         1,
         0,
         3},
        {"options up stops at MUSIC",
         false,
         false,
         {VK_DOWN, VK_RETURN, VK_UP, VK_UP, VK_UP, VK_UP},
         Options,
         1,
         0,
         0},
        {"BACK closes the options", false, false, {VK_DOWN, VK_RETURN, VK_RETURN}, Main, 1, 0, 3},
        {"Escape closes the options on any line",
         false,
         false,
         {VK_DOWN, VK_RETURN, VK_UP, VK_ESCAPE},
         Main,
         1,
         0,
         2},
        {"keys without a meaning do nothing",
         false,
         false,
         {VK_LEFT, VK_RIGHT, VK_ESCAPE, 65},
         Main,
         0,
         0,
         0},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakeHost fresh;
        fresh.settings["Level2"] = c.level2;
        fresh.settings["Level3"] = c.level3;
        Board b(&fresh);
        for (int k : c.keys) b.KeyDown(k);
        EXPECT_EQ(b.state, c.state);
        EXPECT_EQ(b.mainMenuItem, c.mainItem);
        EXPECT_EQ(b.levelMenuItem, c.levelItem);
        EXPECT_EQ(b.optionsItem, c.optionsItem);
    }
}

TEST_F(BoardKeys, PlayReadsTheUnlockSettingsAndWritesMissingOnesAsLocked) {
    Press(VK_RETURN);
    EXPECT_FALSE(board->level2Unlocked);
    EXPECT_FALSE(board->level3Unlocked);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"Write Level2=0", "Write Level3=0"}));

    host.calls.clear();
    host.settings["Level2"] = true;
    Press({VK_ESCAPE, VK_RETURN});
    EXPECT_TRUE(board->level2Unlocked);
    EXPECT_FALSE(board->level3Unlocked);
    EXPECT_TRUE(host.calls.empty());  // both present now
}

TEST_F(BoardKeys, ExitShutsTheApplicationDown) {
    Press({VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN});
    EXPECT_TRUE(host.shutdown);
}

TEST_F(BoardKeys, VolumesStepByAFortiethAndStopAtTheEnds) {
    Press({VK_DOWN, VK_RETURN, VK_UP, VK_UP, VK_UP});  // options, MUSIC
    host.music = 0.5;
    Press(VK_RIGHT);
    EXPECT_DOUBLE_EQ(host.music, 0.525);
    for (int i = 0; i < 30; ++i) Press(VK_RIGHT);
    EXPECT_DOUBLE_EQ(host.music, 1.0);
    Press(VK_DOWN);  // SOUND
    host.sfx = 0.01;
    Press(VK_LEFT);
    EXPECT_DOUBLE_EQ(host.sfx, 0.0);
    Press(VK_RIGHT);
    EXPECT_DOUBLE_EQ(host.sfx, 0.025);
    EXPECT_DOUBLE_EQ(host.music, 1.0);    // the other bar untouched
    Press({VK_DOWN, VK_LEFT, VK_RIGHT});  // FULLSCREEN ignores left and right
    EXPECT_DOUBLE_EQ(host.sfx, 0.025);
}

TEST_F(BoardKeys, FullScreenLineTogglesTheScreenMode) {
    Press({VK_DOWN, VK_RETURN, VK_UP, VK_RETURN});
    EXPECT_FALSE(host.windowed);
    Press(VK_RETURN);
    EXPECT_TRUE(host.windowed);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"ScreenMode 0", "ScreenMode 1"}));
    EXPECT_EQ(board->state, Board::Options);
}

TEST_F(BoardKeys, EscapePausesIntoOptionsAndResumesExactly) {
    ASSERT_TRUE(UseData());
    Press({VK_RETURN, VK_RETURN});  // PLAY, LEVEL1
    ASSERT_EQ(board->state, Board::Playing);
    Hold(VK_RIGHT);
    Ticks(37);
    const int x = board->hero->x, y = board->hero->y, t = board->tickCount;
    Press(VK_ESCAPE);
    EXPECT_EQ(board->state, Board::Options);
    EXPECT_EQ(board->optionsItem, 3);
    EXPECT_FALSE(board->optionsFromMenu);
    Ticks(50);  // paused: nothing moves
    EXPECT_EQ(board->hero->x, x);
    EXPECT_EQ(board->hero->y, y);
    EXPECT_EQ(board->tickCount, t);
    Press({VK_DOWN, VK_DOWN});  // down stops at SUSPEND
    EXPECT_EQ(board->optionsItem, 4);
    Press(VK_ESCAPE);
    EXPECT_EQ(board->state, Board::Playing);
    Ticks(1);
    EXPECT_EQ(board->tickCount, t + 1);
}

TEST_F(BoardKeys, ResumeAndSuspend) {
    ASSERT_TRUE(UseData());
    Press({VK_RETURN, VK_RETURN});
    Press({VK_ESCAPE, VK_RETURN});  // RESUME
    EXPECT_EQ(board->state, Board::Playing);
    host.calls.clear();
    Press({VK_ESCAPE, VK_DOWN, VK_RETURN});  // SUSPEND
    EXPECT_EQ(board->state, Board::MainMenu);
    EXPECT_EQ(board->level, 0);
    EXPECT_EQ(board->hero, nullptr);
    EXPECT_TRUE(board->actors.empty() && board->sprites.empty() && board->blocks.empty() &&
                board->shots.empty());
    EXPECT_EQ(host.calls,
              (std::vector<std::string>{"FadeOut 1 stop 0.004000", "FadeIn 0 -1 0.002000 loop"}));
    EXPECT_THROW(host.resources->GetImage("IMAGE_DP_w1"), Vexa::ResourceManagerException);
}

TEST_F(BoardKeys, LoadLevelSwitchesTheMusicAndBuildsTheLevel) {
    ASSERT_TRUE(UseData());
    host.settings["Level3"] = true;
    Press({VK_RETURN, VK_DOWN, VK_RETURN});  // LEVEL3
    EXPECT_EQ(board->level, 3);
    EXPECT_EQ(board->state, Board::Playing);
    EXPECT_EQ(host.calls.back(), "FadeIn 3 -1 0.002000 loop");
    EXPECT_EQ(host.calls[host.calls.size() - 2], "FadeOut 0 stop 0.004000");
    EXPECT_NE(board->boss, nullptr);
}

TEST_F(BoardKeys, ALevelGroupThatCannotLoadEndsTheProgram) {
    FakeCore localCore;
    Vexa::ResourceManager rm(&localCore);
    ASSERT_TRUE(
        rm.ReadManifestText("<ResourceManifest><Resources id=\"Level1\">"
                            "<Image id=\"IMAGE_DP_c1\" path=\"images/no_such_picture\"/>"
                            "</Resources></ResourceManifest>",
                            "test.xml"));
    host.resources = &rm;
    board->LoadLevel(1);
    EXPECT_EQ(host.resourceFailures, 1);
    EXPECT_EQ(board->state, Board::MainMenu);
    EXPECT_TRUE(board->actors.empty());
    EXPECT_EQ(rm.ErrorText(), "Failed to load image: images/no_such_picture");
}

}  // namespace
}  // namespace varkon_test

namespace varkon_test {
namespace {

// The board is drawn (and the frame presented) only after ticks that changed its picture.
TEST_F(BoardKeys, AStillMenuIsDrawnOnlyWhenWhatItShowsChanges) {
    ASSERT_TRUE(UseData());
    // Opaque black, as the display's screen starts.
    Vexa::MemoryImage screen;
    const std::vector<uint32_t> black(640 * 480, 0xFF000000u);
    screen.SetPixels(black.data(), 640, 480);
    widgets.SetImage(&screen);
    auto drawnAfterTick = [&] {
        board->Update();
        return widgets.DrawScreen();
    };
    EXPECT_TRUE(drawnAfterTick()) << "the first picture";
    const std::vector<uint32_t> first(screen.GetPixels(), screen.GetPixels() + 640 * 480);
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(drawnAfterTick()) << "nothing moves";
    board->MarkDirty();
    EXPECT_TRUE(drawnAfterTick()) << "the application asked for a redraw";
    EXPECT_EQ(std::vector<uint32_t>(screen.GetPixels(), screen.GetPixels() + 640 * 480), first);

    struct Change {
        const char* what;
        std::function<void()> act;
    };
    const Change changes[] = {
        {"highlight moves", [&] { Press(VK_DOWN); }},  // OPTIONS
        {"screen changes", [&] { Press(VK_RETURN); }},
        {"music volume", [&] { host.music = 0.5; }},
        {"sound volume",
         [&] {
             Press({VK_UP, VK_UP, VK_RIGHT});
         }},
        {"full screen", [&] { host.windowed = false; }},
        {"back to the menu",
         [&] {
             Press({VK_DOWN, VK_DOWN, VK_RETURN});
         }},
        {"unlocked levels shown",
         [&] {
             host.settings["Level2"] = true;
             Press({VK_UP, VK_RETURN});
         }},
    };
    for (const Change& c : changes) {
        c.act();
        EXPECT_TRUE(drawnAfterTick()) << c.what;
        EXPECT_FALSE(drawnAfterTick()) << c.what << ", then still";
    }
    EXPECT_TRUE(board->level2Unlocked);

    // In play every tick is drawn; the pause screen stands still again.
    Press({VK_UP, VK_RETURN});
    ASSERT_EQ(board->state, Board::Playing);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(drawnAfterTick()) << "in play, tick " << i;
    Press(VK_ESCAPE);
    EXPECT_TRUE(drawnAfterTick());
    EXPECT_FALSE(drawnAfterTick()) << "paused";
    widgets.SetImage(nullptr);
}

}  // namespace
}  // namespace varkon_test
