// Map files: the game's and the editor's loading, saving round trip, malformed files, and
// the grid queries.
#include <filesystem>
#include <fstream>

#include "Fixture.h"
#include "MapFile.h"
#include "scenario.h"

using krobo_test::Game;
namespace fs = std::filesystem;

namespace {

class Maps : public Game {
  protected:
    void SetUp() override {
        Game::SetUp();
        dir = scenario::temp_dir("krobo_maps");
    }
    void TearDown() override {
        Game::TearDown();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string Write(const std::string& name, const TMapFile& m, size_t cut = 0) {
        std::vector<uint8_t> b = WriteMapFile(m);
        if (cut) b.resize(b.size() - cut);
        const std::string p = (dir / name).string();
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
        return p;
    }
    void LoadInGame(const std::string& p) {
        form->ClearLevel();
        form->State = TGameState::playing;
        form->Map->LoadFromFile(p);
    }
    fs::path dir;
};

TMapFile Basic() {
    TMapFile m;
    m.Width = 30;
    m.Height = 20;
    m.Surface = 15;
    m.TimeOfDay = 2;
    return m;
}

}  // namespace

TEST_F(Maps, HeroOnlyFileAndObjectRules) {
    TMapFile m = Basic();
    m.Objects = {{100, 50, 0}};
    LoadInGame(Write("hero.map", m));
    ASSERT_NE(form->Hero, nullptr);
    EXPECT_EQ(form->World->Count(), 1);
    EXPECT_EQ(form->Map->Width, 30);
    EXPECT_EQ(form->SkyColors[1], kSkyEvening[1]);
    // Two heroes: the last one wins, also for the start point. Bonuses sit in their cell's
    // middle; unknown kinds are skipped.
    m.Objects = {{100, 50, 0}, {64, 96, 4}, {200, 70, 0}, {64, 96, 8}, {1, 1, 99}, {300, 40, 6}};
    LoadInGame(Write("two.map", m));
    EXPECT_EQ(form->Hero->X, 200.0f);
    EXPECT_EQ(form->Map->StartPoint.Y, 70.0f);
    EXPECT_EQ(CountOf<TKrobo>(), 1);
    EXPECT_EQ(CountOf<TEnemy2>(), 1);
    for (auto* s : form->World->List()) {
        if (dynamic_cast<TBonus*>(s)) {
            EXPECT_TRUE(s->X == 80.0f && s->Y == 112.0f);
        }
    }
    EXPECT_EQ(CountOf<TBonus>(), 2);
}

TEST_F(Maps, CellRecordsOutsideTheGridOrOfOtherItemsAreIgnored) {
    TMapFile m = Basic();
    m.Cells = {{1, 1, 1}, {2, 2, 0}, {3, 3, 4}, {-1, 5, 1}, {30, 5, 1}, {5, 20, 2}, {4, 4, 3}};
    m.Objects = {{10, 10, 0}};
    LoadInGame(Write("cells.map", m));
    EXPECT_EQ(form->Map->GetCell(1, 1), TCollisionMapItem::solid);
    EXPECT_EQ(form->Map->GetCell(4, 4), TCollisionMapItem::water);
    EXPECT_EQ(form->Map->GetCell(3, 3), TCollisionMapItem::zero);
    int filled = 0;
    for (auto& col : form->Map->Cells)
        for (auto c : col) filled += c != TCollisionMapItem::zero;
    EXPECT_EQ(filled, 2);
}

TEST_F(Maps, ShortFileStopsWithAnErrorAndKeepsWhatWasRead) {
    TMapFile m = Basic();
    m.Cells = {{1, 1, 1}};
    m.Objects = {{10, 10, 0}, {64, 64, 4}, {96, 96, 8}};
    const std::string p = Write("short.map", m, 5);
    LoadInGame(p);
    EXPECT_NE(pack::LastMessage().find(p), std::string::npos) << pack::LastMessage();
    EXPECT_NE(form->Hero, nullptr);
    EXPECT_EQ(CountOf<TBonus>(), 1);
    EXPECT_EQ(form->Map->GetCell(1, 1), TCollisionMapItem::solid);
    // A header cut short, and a missing file (silently nothing).
    pack::ClearLastMessage();
    LoadInGame(Write("header.map", Basic(), 6));
    EXPECT_NE(pack::LastMessage().find("header.map"), std::string::npos);
    pack::ClearLastMessage();
    LoadInGame((dir / "none.map").string());
    EXPECT_EQ(pack::LastMessage(), "");
    EXPECT_EQ(form->Map->Width, 20);
}

TEST_F(Maps, EditorSavesAndLoadsTheSameLevel) {
    form->StartEditor();
    form->Map->SetSize(25, 30, false);  // surface stays on the bottom row
    EXPECT_EQ(form->SurfaceLevel, 29);
    form->Map->SetCell(3, 4, TCollisionMapItem::ladder);
    form->Map->SetCell(24, 29, TCollisionMapItem::solid);
    new TTile(form->World.get(), 33.7f, 65.2f, 300);  // 300 is stored as 44
    new TTile(form->World.get(), 0, 0, 5);
    form->PlayerStart = {123, 456};
    form->MapObjects = {{10, 20, 5}, {64, 96, 4}, {7, 8, 42}};
    form->frmEditor->ComboBox2 = 2;
    const std::string p = (dir / "round.map").string();
    ASSERT_TRUE(form->Map->SaveToFile(p));
    form->ClearLevel();
    EXPECT_TRUE(form->MapObjects.empty());
    form->Map->LoadFromFile(p);
    EXPECT_EQ(form->Map->Width, 25);
    EXPECT_EQ(form->Map->Height, 30);
    EXPECT_EQ(form->SurfaceLevel, 29);
    EXPECT_EQ(form->Map->GetCell(3, 4), TCollisionMapItem::ladder);
    EXPECT_EQ(form->Map->GetCell(24, 29), TCollisionMapItem::solid);
    EXPECT_EQ(form->PlayerStart.X, 123);
    EXPECT_EQ(form->PlayerStart.Y, 456);
    ASSERT_EQ(form->MapObjects.size(), 3u);
    EXPECT_EQ(form->MapObjects[2].Kind, 42);  // kept in the editor
    EXPECT_EQ(form->frmEditor->ComboBox2, 2);
    EXPECT_EQ(form->frmEditor->Edit1, "25");
    std::vector<std::pair<float, int>> tiles;
    for (auto* s : form->World->List())
        if (dynamic_cast<TTile*>(s)) tiles.push_back({s->X, s->PatternIndex});
    ASSERT_EQ(tiles.size(), 2u);
    EXPECT_TRUE((tiles[0] == std::pair<float, int>{33.0f, 44} ||
                 tiles[1] == std::pair<float, int>{33.0f, 44}));
    EXPECT_EQ(form->Hero, nullptr);  // the editor holds records, not actors
}

TEST_F(Maps, SurfaceOnTheLastRowFollowsTheStoredHeight) {
    TMapFile m = Basic();
    m.Height = 40;
    m.Surface = 29;  // the bottom row of the 30 rows ClearLevel leaves
    m.Objects = {{0, 0, 0}};
    LoadInGame(Write("deep.map", m));
    EXPECT_EQ(form->SurfaceLevel, 39);
}

TEST_F(Maps, HugeSizesAreRefused) {
    TMapFile m = Basic();
    m.Width = 65535;
    m.Height = 65535;
    m.Objects = {{0, 0, 0}};
    LoadInGame(Write("huge.map", m));
    EXPECT_NE(pack::LastMessage().find("too large"), std::string::npos);
    EXPECT_EQ(form->Map->Width, 20);
}

TEST_F(Maps, GridQueries) {
    form->ClearLevel();
    form->Map->SetCell(0, 3, TCollisionMapItem::solid);
    form->Map->SetCell(1, 3, TCollisionMapItem::water);
    EXPECT_FALSE(IsFree(-10, 100));  // column 0
    EXPECT_TRUE(IsFree(-40, 100));   // outside
    EXPECT_TRUE(IsFree(40, 100));
    EXPECT_EQ(CellAt(40, 100), TCollisionMapItem::water);
    EXPECT_EQ(CellAt(40, 10000), TCollisionMapItem::zero);
    EXPECT_TRUE(IsFree(1e30f, 0));
}
