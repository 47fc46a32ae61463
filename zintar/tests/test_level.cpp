// The level file, the solid-ground query and the tile and border drawing.
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "Fixture.h"
#include "RoundEven.h"
#include "scenario.h"

namespace {

class Level : public World {};

std::vector<uint8_t> LevelBytes(std::vector<std::array<uint8_t, 10>> records, size_t extra = 0) {
    std::vector<uint8_t> b(CreaturesOffset + 10 * records.size() + extra, 0);
    b[3 * MapBytes] = uint8_t(records.size());
    b[3 * MapBytes + 1] = uint8_t(records.size() >> 8);
    for (size_t i = 0; i < records.size(); ++i)
        std::memcpy(&b[CreaturesOffset + 10 * i], records[i].data(), 10);
    return b;
}

std::array<uint8_t, 10> Record(uint8_t kind, float x, float y, uint8_t facing) {
    std::array<uint8_t, 10> r{};
    r[0] = kind;
    std::memcpy(&r[1], &x, 4);
    std::memcpy(&r[5], &y, 4);
    r[9] = facing;
    return r;
}

std::string WriteTemp(const std::string& name, const std::vector<uint8_t>& bytes) {
    static const std::filesystem::path dir = scenario::temp_dir("zintar_level_test");
    const auto path = dir / name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path.string();
}

TEST_F(Level, IsWallTruncatesTowardZeroAndIsOpenOutside) {
    WallMap[MapIndex(0, 0)] = 1;
    WallMap[MapIndex(250, 200)] = 1;
    WallMap[MapIndex(3, 4)] = 2;  // any value but 1 is open
    struct Case {
        int x, y;
        bool wall;
    };
    const Case cases[] = {{0, 0, true},        {15, 15, true},      {-1, -1, true},
                          {-15, 5, true},      {5, -15, true},      {-16, 5, false},
                          {5, -16, false},     {16, 0, false},      {4015, 3215, true},
                          {4016, 3215, false}, {4015, 3216, false}, {50, 70, false}};
    for (const Case& c : cases) EXPECT_EQ(IsWall(c.x, c.y), c.wall) << c.x << "," << c.y;
}

TEST_F(Level, ReadsMapsColumnMajorAndCreatureRecords) {
    auto bytes = LevelBytes(
        {Record(1, 100.5f, 200.25f, 1), Record(2, 300, 400, 0), Record(2, 500, 600, 2)}, 7);
    bytes[201 * 3 + 4] = 1;                  // wall tile (3, 4)
    bytes[MapBytes + 201 * 5 + 6] = 8;       // ground tile (5, 6)
    bytes[2 * MapBytes + 201 * 7 + 8] = 12;  // over tile (7, 8)
    std::string error;
    ASSERT_TRUE(LoadLevel(WriteTemp("ok.lev", bytes), &error)) << error;
    EXPECT_TRUE(IsWall(3 * 16, 4 * 16));
    EXPECT_EQ(GroundLayer[MapIndex(5, 6)], 8);
    EXPECT_EQ(OverLayer[MapIndex(7, 8)], 12);
    ASSERT_EQ(Creatures.size(), 3u);
    EXPECT_FLOAT_EQ(Creatures[0].X, 100.5f);
    EXPECT_FLOAT_EQ(Creatures[0].Y, 200.25f);
    EXPECT_EQ(Creatures[0].Angle, 180);
    EXPECT_EQ(Creatures[1].Angle, 0);
    EXPECT_EQ(Creatures[2].Angle, 0);
    EXPECT_EQ(Creatures[0].Health, 100);
    EXPECT_EQ(Creatures[1].Health, 20);
    EXPECT_EQ(Creatures[1].Bottom, 26);
    for (const auto& c : Creatures) EXPECT_EQ(c.Alive, 1);
}

TEST_F(Level, ReaderTakesExactSizeAndTrailingBytesButNotAShortFile) {
    struct Case {
        std::vector<uint8_t> bytes;
        bool ok;
        size_t creatures;
    };
    const Case cases[] = {
        {LevelBytes({}), true, 0},                         // exactly 151355 bytes
        {LevelBytes({Record(1, 8, 8, 0)}, 470), true, 1},  // bytes after the list are ignored
        {std::vector<uint8_t>(CreaturesOffset - 1, 0), false, 0},  // one byte short of the count
    };
    ASSERT_EQ(cases[0].bytes.size(), 151355u);
    for (const Case& c : cases) {
        static TLevelData level;
        std::string error;
        EXPECT_EQ(ReadLevel(c.bytes.data(), c.bytes.size(), level, &error), c.ok)
            << c.bytes.size() << " " << error;
        if (c.ok) {
            EXPECT_EQ(level.Creatures.size(), c.creatures) << c.bytes.size();
        }
    }
}

TEST_F(Level, RefusesMissingShortAndEmptyFiles) {
    struct Case {
        std::string name;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    auto one_short = LevelBytes({Record(1, 1, 1, 0)});
    one_short.pop_back();
    const Case cases[] = {
        {"exact.lev", LevelBytes({}), "no creature"},  // exactly 151355 bytes: no player
        {"short.lev", std::vector<uint8_t>(151354, 0), "too short"},
        {"cut.lev", one_short, "cut short"},
    };
    for (const Case& c : cases) {
        if (c.name == "exact.lev") {
            ASSERT_EQ(c.bytes.size(), 151355u);
        }
        std::string error;
        EXPECT_FALSE(LoadLevel(WriteTemp(c.name, c.bytes), &error));
        EXPECT_NE(error.find(c.name), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(LoadLevel("/nonexistent/Levels/Level1.lev", &error));
    EXPECT_NE(error.find("Level1.lev"), std::string::npos);
}

class Drawing : public World {
  protected:
    RecordingRenderer rec;
    void SetUp() override {
        World::SetUp();
        engine::SetRenderer(&rec);
        LoadFakeImages();
    }
    // Border frames drawn with picture b at a tile position (dx, dy).
    std::vector<std::tuple<int, float, float>> Borders(int b) {
        std::vector<std::tuple<int, float, float>> out;
        for (const auto& c : rec.calls) {
            int w = 0, h = 0;
            rec.texture_size(c.tex, w, h);
            if (c.tex == Images[size_t(b)]->Handle)
                out.emplace_back(int(c.q.src_x) / 16 + 1, c.q.dst_x, c.q.dst_y);
        }
        return out;
    }
};

TEST_F(Drawing, StoneNextToEmptyGetsABorderButNotNextToGrass) {
    Solid(10, 10, 10, 10, 8);  // stone
    Solid(11, 11, 10, 10, 6);  // grass on its right
    Solid(10, 10, 11, 11, 8);  // stone below
    DrawBorders();
    const auto stone = Borders(IMG_BORDER3);
    auto has = [&](int frame, float x, float y) {
        return std::find(stone.begin(), stone.end(), std::make_tuple(frame, x, y)) != stone.end();
    };
    EXPECT_TRUE(has(1, 158, 160));   // left edge of (10, 10)
    EXPECT_TRUE(has(2, 160, 158));   // top edge
    EXPECT_FALSE(has(3, 162, 160));  // right: grass, no border
    EXPECT_FALSE(has(4, 160, 162));  // below: the same stone
    EXPECT_TRUE(has(3, 162, 176));   // (10, 11) has empty on its right
    EXPECT_TRUE(has(4, 160, 178));
    // Grass against empty gets its own borders; never against grass.
    const auto grass = Borders(IMG_BORDER1);
    EXPECT_NE(std::find(grass.begin(), grass.end(), std::make_tuple(2, 176.0f, 158.0f)),
              grass.end());
    EXPECT_NE(std::find(grass.begin(), grass.end(), std::make_tuple(1, 174.0f, 160.0f)),
              grass.end());
}

TEST_F(Drawing, InnerCornerAndLevelEdges) {
    Solid(5, 6, 5, 6, 7);  // 2x2 ground
    GroundLayer[MapIndex(5, 5)] =
        0;  // opening at the top-left: (6, 6) sees L = U = ground, UL empty
    WallMap[MapIndex(5, 5)] = 0;
    Solid(0, 0, 0, 0, 7);  // at the level corner: no left or top rule
    DrawBorders();
    const auto b = Borders(IMG_BORDER2);
    auto count = [&](int frame, float x, float y) {
        return std::count(b.begin(), b.end(), std::make_tuple(frame, x, y));
    };
    EXPECT_EQ(count(5, 16 * 6 - 2, 16 * 6 - 2), 1);
    EXPECT_EQ(count(1, -2, 0), 0);
    EXPECT_EQ(count(2, 0, -2), 0);
    EXPECT_EQ(count(3, 2, 0), 1);
}

TEST_F(Drawing, BackgroundSkyInScreenSpaceThenTilesInWorldSpace) {
    Camera->X = 1000;
    Camera->Y = 500;
    GroundLayer[MapIndex(1000 / 16 - 8, 500 / 16 - 8)] = 14;  // a big picture's tile in the margin
    GroundLayer[MapIndex(1000 / 16 - 9, 500 / 16)] = 14;      // beyond the margin: not visited
    Images[14] = FakeTexture(200, 200);
    GroundLayer[MapIndex(70, 40)] = 30;  // no such picture: not drawn
    DrawBackground();
    // Rows 0..9 of the 11 x 13 sky tiles reach the screen (row 10 starts below it).
    ASSERT_EQ(rec.calls.size(), 130u + 1u);
    EXPECT_EQ(rec.calls[0].q.dst_x, 0);
    EXPECT_EQ(rec.calls[129].q.dst_x, 64 * 12);
    EXPECT_EQ(rec.calls[129].q.dst_y, 64 * 9);
    EXPECT_EQ(rec.calls[130].q.dst_x, float(16 * (1000 / 16 - 8) - 1000));
    EXPECT_EQ(rec.calls[130].q.dst_w, 200);
    EXPECT_EQ(Camera->On, 1);
}

}  // namespace

namespace {

// The shipped level: the player first, at least 26 monsters, everyone standing on ground.
TEST_F(Level, ShippedLevelHoldsThePlayerFirstAndStandingMonsters) {
    const char* run = std::getenv("QUINTET_RUN_DIR");
    const std::string dir = run ? run : "";
    std::string error;
    if (!std::filesystem::exists(dir + "/Levels/Level1.lev")) GTEST_SKIP() << "no run folder";
    ASSERT_TRUE(LoadLevel(dir + "/Levels/Level1.lev", &error)) << error;
    ASSERT_GE(Creatures.size(), 27u);
    EXPECT_EQ(Creatures[0].Kind, KIND_MAN);
    for (size_t i = 1; i < Creatures.size(); ++i) EXPECT_EQ(Creatures[i].Kind, KIND_MONSTER) << i;
    std::vector<float> y;
    for (const auto& c : Creatures) y.push_back(c.Y);
    Steps(2000);
    for (size_t i = 0; i < Creatures.size(); ++i) {
        EXPECT_EQ(Creatures[i].Y, y[i]) << "creature " << i << " is not standing on ground";
        EXPECT_EQ(Creatures[i].Alive, 1);
    }
}

}  // namespace

namespace {

// A simple runner plays the shipped level without monsters: right with a jump at every pit
// edge or wall, then up the climbing shaft ledge by ledge, then right again to the far end.
TEST_F(Level, ShippedLevelCanBeRunFromStartToTheFarEnd) {
    const char* run = std::getenv("QUINTET_RUN_DIR");
    const std::string dir = run ? run : "";
    std::string error;
    if (!std::filesystem::exists(dir + "/Levels/Level1.lev")) GTEST_SKIP() << "no run folder";
    ASSERT_TRUE(LoadLevel(dir + "/Levels/Level1.lev", &error)) << error;
    Creatures.resize(1);
    TCreature& c = Creatures[0];
    auto run_right = [&](float until_x) {
        for (int tick = 0; tick < 20000 && c.Alive && c.X < until_x; ++tick) {
            const int px = RoundEven(c.X), py = RoundEven(c.Y);
            c.RightInput = 1;
            c.JumpInput =
                !IsWall(px + 10, py + 22) || IsWall(px + 12, py + 10) || IsWall(px + 12, py - 10);
            Steps(35);
        }
    };
    run_right(16 * 150);
    ASSERT_EQ(c.Alive, 1);
    ASSERT_GE(c.X, 16 * 150) << "stuck before the cavern";
    // The shaft: ledges at x 2448..2527 (left) and 2560..2639 (right), three rows apart.
    bool right = true;
    int row = 107;
    for (int tick = 0; tick < 20000 && row > 62; ++tick) {
        const int feet = (RoundEven(c.Y) + 19) / 16;
        const bool ground = c.VY == 0 && IsWall(RoundEven(c.X), RoundEven(c.Y) + 19);
        if (ground && feet < row) {
            row = feet;
            right = !right;
        }
        const float target = right ? 2600 : 2488, launch = right ? 2520 : 2568;
        c.LeftInput = c.RightInput = 0;
        if (ground && std::fabs(c.X - launch) > 3) {
            (c.X < launch ? c.RightInput : c.LeftInput) = 1;
        } else if (ground) {
            c.JumpInput = 1;
            (right ? c.RightInput : c.LeftInput) = 1;
        } else if (std::fabs(c.X - target) > 6) {
            (c.X < target ? c.RightInput : c.LeftInput) = 1;
        }
        Steps(35);
    }
    ASSERT_LE(row, 62) << "stuck in the shaft";
    c.LeftInput = 0;
    run_right(16 * 244);
    EXPECT_EQ(c.Alive, 1);
    EXPECT_GE(c.X, 16 * 244) << "did not reach the far end";
}

}  // namespace
