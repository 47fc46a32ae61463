// The editor: placing and removing, the wheel, the settings form, the dialogs and saving.
#include <algorithm>
#include <filesystem>

#include "Fixture.h"
#include "scenario.h"
#include "uDialogs.h"

using krobo_test::Game;
namespace fs = std::filesystem;

namespace {

class Editor : public Game {
  protected:
    void SetUp() override {
        Game::SetUp();
        // A writable copy of the data, so saving has a maps folder of its own.
        dir = scenario::temp_dir("krobo_editor");
        fs::copy(krobo_test::RunDir() + "/data", dir / "data", fs::copy_options::recursive);
        form->ProgramFolder = dir.string();
        Click(250, 223 + 15);  // "РЕДАКТОР"
        ASSERT_EQ(form->State, TGameState::editor);
    }
    void TearDown() override {
        Game::TearDown();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void Type(const std::string& text) {
        for (char c : text) {
            host::Event e;
            e.type = host::EventType::Char;
            e.ch = uint8_t(c);
            form->FormEvent(e);
        }
    }
    void Press(int vk) {
        host::Event e;
        e.type = host::EventType::KeyDown;
        e.vk = vk;
        form->FormEvent(e);
    }
    void Release(int scan) {
        Key(scan, true);
        Tick();
        Key(scan, false);
        Tick();
    }
    fs::path dir;
};

}  // namespace

TEST(EditorText, DigitsOnly) {
    EXPECT_EQ(DigitsOnly("12a3"), "123");
    EXPECT_EQ(DigitsOnly("-5"), "5");
    EXPECT_EQ(DigitsOnly("x"), "");
}

TEST_F(Editor, StartsEmptyWithTheSettingsShown) {
    EXPECT_TRUE(form->frmEditor->Visible());
    EXPECT_EQ(form->Map->Width, 20);
    EXPECT_EQ(form->PlayerStart.X, -100);
    EXPECT_EQ(form->frmEditor->Edit3, "29");
}

TEST_F(Editor, RightClickTogglesCellKinds) {
    form->EditorObject = 1;  // "Лестница"
    Click(40, 40, host::MouseButton::Right);
    EXPECT_EQ(form->Map->GetCell(1, 1), TCollisionMapItem::ladder);
    form->EditorObject = 0;  // "Стена" over a ladder makes it solid, then empty
    Click(40, 40, host::MouseButton::Right);
    EXPECT_EQ(form->Map->GetCell(1, 1), TCollisionMapItem::solid);
    Click(40, 40, host::MouseButton::Right);
    EXPECT_EQ(form->Map->GetCell(1, 1), TCollisionMapItem::zero);
}

TEST_F(Editor, RightClickOnAnObjectRemovesItThenPlacesAgain) {
    form->EditorObject = 5;
    Click(100, 100, host::MouseButton::Right);
    ASSERT_EQ(form->MapObjects.size(), 1u);
    EXPECT_EQ(form->MapObjects[0].X, 100);
    Click(110, 130, host::MouseButton::Right);  // inside its 32 x 64 marker
    EXPECT_TRUE(form->MapObjects.empty());
    Click(110, 130, host::MouseButton::Right);
    EXPECT_EQ(form->MapObjects.size(), 1u);
    form->EditorObject = 4;  // bonuses snap to the cell
    Click(300, 300, host::MouseButton::Right);
    EXPECT_EQ(form->MapObjects.back().X, 288);
    form->EditorObject = 3;
    Click(77, 88, host::MouseButton::Right);
    EXPECT_EQ(form->PlayerStart.X, 77);
}

TEST_F(Editor, LeftClickReplacesTilesShiftDeletes) {
    form->CurrentTile = 3;
    Click(50, 50);
    Click(50, 50);
    EXPECT_EQ(CountOf<TTile>(), 1);
    Key(Game::kLShift, true);
    Click(50, 50);
    Key(Game::kLShift, false);
    EXPECT_EQ(CountOf<TTile>(), 0);
}

TEST_F(Editor, WheelWrapsAroundTheTiles) {
    const int n = form->Img("tiles")->PatternCount();
    host::Event w;
    w.type = host::EventType::Wheel;
    w.wheel = -1;
    form->FormEvent(w);
    EXPECT_EQ(form->CurrentTile, n - 1);
    w.wheel = 1;
    form->FormEvent(w);
    EXPECT_EQ(form->CurrentTile, 0);
    form->State = TGameState::menu;
    form->FormEvent(w);
    EXPECT_EQ(form->CurrentTile, 0);
}

TEST_F(Editor, SettingsFormFieldsAndErrors) {
    TfrmEditor& e = *form->frmEditor;
    e.Edit1 = "12a3";
    e.Edit2 = "-40";
    e.Button1Click();
    EXPECT_EQ(e.Edit1, "123");
    EXPECT_EQ(form->Map->Width, 123);
    EXPECT_EQ(form->Map->Height, 40);
    EXPECT_EQ(form->SurfaceLevel, 39);  // was on the bottom row
    EXPECT_EQ(e.Edit3, "39");
    e.Edit1 = "abc";
    e.Button1Click();
    EXPECT_EQ(pack::LastMessage(), "'' is not a valid integer value");
    EXPECT_EQ(form->Map->Width, 123);
    e.Edit3 = "7x";
    e.Button2Click();
    EXPECT_EQ(form->SurfaceLevel, 7);
    e.ComboBox2 = 0;
    e.ComboBox2Change();
    EXPECT_EQ(form->SkyColors[0], kSkyMorning[0]);
    e.ComboBox1 = 7;
    e.ComboBox1Change();
    EXPECT_EQ(form->EditorObject, 7);
    // ClearLevel shows the first entries again without changing the values behind them.
    form->ClearLevel();
    EXPECT_EQ(e.ComboBox1, 0);
    EXPECT_EQ(form->EditorObject, 7);
    EXPECT_EQ(form->SkyColors[0], kSkyMorning[0]);
}

TEST_F(Editor, SettingsFormByMouseAndKeys) {
    TfrmEditor& e = *form->frmEditor;
    auto ev = [&](host::EventType t, int x, int y) {
        host::Event m;
        m.type = t;
        m.x = x;
        m.y = y;
        m.button = host::MouseButton::Left;
        e.HandleEvent(m);
    };
    ev(host::EventType::MouseDown, 100, 30);  // opens the object list
    ev(host::EventType::MouseUp, 100, 30);
    ev(host::EventType::MouseDown, 100, 45 + 16 * 6 + 5);  // "Враг2 (Кролик)"
    EXPECT_EQ(form->EditorObject, 6);
    ev(host::EventType::MouseDown, 30, 95);  // the width field
    host::Event k;
    k.type = host::EventType::KeyDown;
    k.vk = 8;
    e.HandleEvent(k);
    e.HandleEvent(k);
    host::Event c;
    c.type = host::EventType::Char;
    c.ch = '4';
    e.HandleEvent(c);
    e.HandleEvent(c);
    EXPECT_EQ(e.Edit1, "44");
    ev(host::EventType::MouseDown, 160, 95);  // "Применить"
    ev(host::EventType::MouseUp, 160, 95);
    EXPECT_EQ(form->Map->Width, 44);
}

TEST_F(Editor, SpaceTogglesTheSettingsAndEscapeHidesThem) {
    Release(Game::kSpace);
    EXPECT_FALSE(form->frmEditor->Visible());
    Release(Game::kSpace);
    EXPECT_TRUE(form->frmEditor->Visible());
    Release(Game::kEsc);
    EXPECT_EQ(form->State, TGameState::menu);
    EXPECT_FALSE(form->frmEditor->Visible());
}

TEST_F(Editor, SaveDialogWritesIntoTheMapsFolderAndLoadReadsIt) {
    form->Map->SetCell(2, 2, TCollisionMapItem::water);
    form->PlayerStart = {40, 50};
    Release(Game::kS);
    ASSERT_NE(form->Dialog, nullptr);
    EXPECT_EQ(form->Dialog->Title(), "Сохранить как");
    Type("../mine.txt");  // only a plain name inside the maps folder, extension .map
    Press(13);
    Tick();
    EXPECT_EQ(form->Dialog, nullptr);
    EXPECT_TRUE(fs::exists(dir / "data/maps/mine.map"));
    EXPECT_FALSE(fs::exists(dir / "data/mine.txt"));
    // L clears the level, then the open dialog lists the folder.
    Release(Game::kL);
    ASSERT_NE(form->Dialog, nullptr);
    EXPECT_EQ(form->Map->GetCell(2, 2), TCollisionMapItem::zero);
    const auto files = form->Dialog->Files();
    EXPECT_NE(std::find(files.begin(), files.end(), "mine.map"), files.end());
    Type("mine");
    Press(13);
    Tick();
    EXPECT_EQ(form->Map->GetCell(2, 2), TCollisionMapItem::water);
    EXPECT_EQ(form->PlayerStart.X, 40);
    // Cancelling the open dialog leaves the empty map.
    Release(Game::kL);
    Press(27);
    Tick();
    EXPECT_EQ(form->Dialog, nullptr);
    EXPECT_EQ(form->Map->GetCell(2, 2), TCollisionMapItem::zero);
}

TEST_F(Editor, AFailedSaveIsReportedAndDestroysNothing) {
    // Something that cannot be replaced stands where the map should go.
    fs::create_directories(dir / "data/maps/keep.map/inside");
    form->Map->SetCell(1, 1, TCollisionMapItem::solid);
    EXPECT_FALSE(form->Map->SaveToFile("data\\maps\\keep.map"));
    EXPECT_TRUE(fs::exists(dir / "data/maps/keep.map/inside"));
    EXPECT_NE(pack::LastMessage().find("keep.map"), std::string::npos);
    int leftovers = 0;
    for (const auto& e : fs::directory_iterator(dir / "data/maps"))
        leftovers += e.path().filename().string()[0] == '.';
    EXPECT_EQ(leftovers, 0);
}

TEST_F(Editor, InstalledTheEditorSavesIntoThePlayersFolderAndBothAreListed) {
    // Installed, the shipped maps are read-only: the player's folder takes the saves.
    const fs::path mine = dir / "user_maps";
    fs::create_directories(mine);
    form->UserMaps = mine.string();
    form->PlayerStart = {40, 50};
    form->Map->SetCell(3, 3, TCollisionMapItem::ladder);
    Release(Game::kS);
    ASSERT_NE(form->Dialog, nullptr);
    Type("level1");  // the same name as a shipped level
    Press(13);
    Tick();
    ASSERT_TRUE(fs::exists(mine / "level1.map"));
    EXPECT_FALSE(fs::exists(dir / "data/maps/mine.map"));
    // The player's copy hides the shipped one in the game's level list and in the open dialog;
    // a folder named like a map is no level.
    fs::create_directories(mine / "folder.map");
    form->ScanLevels();
    const std::vector<std::string>& levels = *form->Levels;
    ASSERT_FALSE(levels.empty());
    EXPECT_EQ(levels[0], (mine / "level1.map").string());
    EXPECT_EQ(std::count_if(
                  levels.begin(), levels.end(),
                  [](const std::string& l) { return l.find("level1.map") != std::string::npos; }),
              1);
    EXPECT_NE(std::find(levels.begin(), levels.end(), "data\\maps\\level2.map"), levels.end());
    EXPECT_EQ(levels.size(), 8u);  // the shipped eight, one hidden by the player's own
    Release(Game::kL);
    ASSERT_NE(form->Dialog, nullptr);
    const auto files = form->Dialog->Files();
    EXPECT_EQ(std::count(files.begin(), files.end(), "level1.map"), 1);
    EXPECT_NE(std::find(files.begin(), files.end(), "level2.map"), files.end());
    Type("level1.map");
    Press(13);
    Tick();
    EXPECT_EQ(form->Map->GetCell(3, 3), TCollisionMapItem::ladder);
    EXPECT_EQ(form->PlayerStart.X, 40);
}
