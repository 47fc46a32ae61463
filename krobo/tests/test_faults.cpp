// Faults found by attacking the game: refused maps, far-out positions and pointer values,
// the last life at a start above a pit.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>

#include "Fixture.h"
#include "MapFile.h"
#include "host/renderer.h"
#include "host/window.h"
#include "scenario.h"
#include "uDialogs.h"

using krobo_test::Game;
namespace fs = std::filesystem;

namespace {

class Faults : public Game {
  protected:
    void SetUp() override {
        Game::SetUp();
        dir = scenario::temp_dir("krobo_faults");
    }
    std::string Write(const std::string& name, const TMapFile& m) {
        const std::vector<uint8_t> b = WriteMapFile(m);
        const std::string p = (dir / name).string();
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
        return p;
    }
    fs::path dir;
};

TMapFile HeroAt(int32_t x, int32_t y) {
    TMapFile m;
    m.Width = 20;
    m.Height = 30;
    m.Surface = 29;
    m.Objects = {{x, y, 0}};
    return m;
}

scenario::RunOptions NewGameIn(const scenario::RunFolder& copy, uint64_t ticks) {
    scenario::RunOptions o;
    o.game = "krobo";
    o.run_dir = copy.path();
    o.ticks = ticks;
    o.seed = 1;
    o.script = "10 mouse move 320 203\n11 mouse down left\n13 mouse up left\n";  // НОВАЯ ИГРА
    return o;
}

}  // namespace

// Each refused file leaves the running level exactly as it was and says why, in the game and
// in the editor; only a name with nothing at all behind it is passed over in silence.
TEST_F(Faults, RefusedMapsSayWhyAndTouchNothing) {
    TMapFile huge = HeroAt(64, 64);
    huge.Width = huge.Height = 65535;
    const std::string tooLarge = Write("huge.map", huge);
    const std::string folder = (dir / "folder.map").string();
    fs::create_directory(folder);
    const std::string fifo = (dir / "fifo.map").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string broken = (dir / "broken.map").string();
    fs::create_symlink(dir / "nowhere.map", broken);
    const std::string big = (dir / "big.map").string();  // 70 MB, over the reading limit
    const int fd = ::open(big.c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, 70 << 20), 0);
    ::close(fd);
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {{tooLarge, "too large (65535 x 65535 cells)"},
                 {folder, "is a folder"},
                 {fifo, "not a regular file"},
                 {broken, "No such file"},
                 {big, "too large (73400320 bytes"}};
    for (const TGameState state : {TGameState::playing, TGameState::editor}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.path);
            form->ClearLevel();
            form->State = state;
            ASSERT_TRUE(form->Map->LoadFromFile(Write("good.map", HeroAt(100, 50))));
            const int sprites = form->World->Count();
            const uint32_t sky = form->SkyColors[0];
            pack::ClearLastMessage();
            EXPECT_FALSE(form->Map->LoadFromFile(c.path));
            EXPECT_NE(pack::LastMessage().find(c.path), std::string::npos) << pack::LastMessage();
            EXPECT_NE(pack::LastMessage().find(c.reason), std::string::npos) << pack::LastMessage();
            EXPECT_EQ(form->World->Count(), sprites);
            EXPECT_EQ(form->SkyColors[0], sky);
            EXPECT_EQ(form->Map->Width, 20);
            if (state == TGameState::playing) {
                EXPECT_NE(form->Hero, nullptr);
            }
        }
    }
    pack::ClearLastMessage();
    EXPECT_TRUE(form->Map->LoadFromFile((dir / "none.map").string()));
    EXPECT_EQ(pack::LastMessage(), "");
}

// A hero at the far ends of 32 bits: the camera and the creatures stay within sums that fit.
TEST_F(Faults, HeroAtTheEndsOfThirtyTwoBits) {
    for (const auto& [x, y] : {std::pair<int32_t, int32_t>{INT32_MAX, INT32_MAX},
                               {INT32_MIN, INT32_MIN},
                               {INT32_MAX, INT32_MIN}}) {
        SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
        form->Levels->assign({Write("far.map", HeroAt(x, y))});
        form->Lives = 3;
        form->LoadLevel(0);
        ASSERT_NE(form->Hero, nullptr);
        EXPECT_EQ(form->World->WorldY, (y > 0 ? 1 << 24 : -(1 << 24)) - 320);
        form->State = TGameState::playing;
        Tick(3);
        EXPECT_GE(form->World->WorldY, 0);
        EXPECT_LE(form->World->WorldY, 30 * 32 - 480);
        form->DeviceRender();
    }
}

// Pointer and wheel values from an input script at the ends of 32 bits, in the editor.
TEST_F(Faults, EditorTakesPointerAndWheelAtTheEnds) {
    form->StartEditor();
    form->MapObjects = {{INT32_MAX, INT32_MAX, 7}, {INT32_MIN, INT32_MIN, 4}};
    form->PlayerStart = {INT32_MAX, INT32_MIN};
    form->World->WorldX = -200;  // a map smaller than the screen
    Mouse(host::EventType::MouseMove, INT32_MAX, INT32_MIN);
    Tick();
    EXPECT_EQ(form->CursorCell.X, (1 << 20) / 32 * 32 - 224);
    EXPECT_EQ(form->CursorCell.Y, -(1 << 20) / 32 * 32);
    Mouse(host::EventType::MouseDown, INT32_MAX, INT32_MAX, host::MouseButton::Right);
    Tick();
    form->DeviceRender();
    const int n = form->Img("tiles")->PatternCount();
    for (const int notches : {INT32_MAX, INT32_MIN, INT32_MIN + 1}) {
        SCOPED_TRACE(notches);
        form->CurrentTile = 0;
        host::Event e;
        e.type = host::EventType::Wheel;
        e.wheel = notches;
        form->FormEvent(e);
        form->FormEvent(e);  // the pack's wheel sum as well
        Tick();
        EXPECT_EQ(form->CurrentTile, int((int64_t(notches) * 2 % n + n) % n));
    }
    form->OpenDialog(false);  // its list scrolls by the wheel too
    for (const int notches : {INT32_MIN, INT32_MAX}) {
        host::Event e;
        e.type = host::EventType::Wheel;
        e.wheel = notches;
        form->FormEvent(e);
    }
    ASSERT_NE(form->Dialog, nullptr);
}

// A start above a pit with no input: the last fall rises past the start for good.
TEST(FaultsRun, AStartAbovePitEndsInGameOver) {
    if (!fs::exists(scenario::run_dir() / "krobo")) GTEST_SKIP() << "no run folder";
    scenario::RunFolder copy;
    for (const auto& e : fs::directory_iterator(copy / "data/maps")) fs::remove(e.path());
    TMapFile m = HeroAt(64, 100);  // nothing to stand on
    const std::vector<uint8_t> b = WriteMapFile(m);
    copy.write("data/maps/level1.map", std::string(b.begin(), b.end()));
    const auto r = scenario::run_game(NewGameIn(copy, 2600));
    ASSERT_EQ(r.exit_code, 0) << r.describe();
    EXPECT_EQ(r.state["State"], "gameOver");
    EXPECT_EQ(r.state["Lives"], -1);
    EXPECT_EQ(r.state["Score"], -1200);  // four deaths of 300 points
}

// A first level whose header asks for more than 4096 x 4096 cells: New Game stays in the menu
// with the reason, and nothing of the game starts.
TEST(FaultsRun, ARefusedFirstLevelStaysInTheMenu) {
    if (!fs::exists(scenario::run_dir() / "krobo")) GTEST_SKIP() << "no run folder";
    scenario::RunFolder copy;
    TMapFile m = HeroAt(64, 64);
    m.Width = m.Height = 65535;
    const std::vector<uint8_t> b = WriteMapFile(m);
    copy.write("data/maps/a.map", std::string(b.begin(), b.end()));
    const auto r = scenario::run_game(NewGameIn(copy, 60));
    ASSERT_EQ(r.exit_code, 0) << r.describe();
    EXPECT_EQ(r.state["State"], "menu");
    EXPECT_EQ(r.state.count("Hero"), 0u);
    EXPECT_NE(r.stderr_text.find("a.map"), std::string::npos) << r.stderr_text;
    EXPECT_NE(r.stderr_text.find("too large"), std::string::npos) << r.stderr_text;
    for (const auto& button : r.state["MenuButtons"])
        if (button["Caption"] == "НОВАЯ ИГРА") {
            EXPECT_TRUE(button["Active"].get<bool>());
        }
}

// Tiles at the ends of 32 bits are saved where they were (the fuzzer's find: 2^31 - 1 becomes
// 2^31 as a float, which no 32-bit integer holds).
TEST_F(Faults, EditorSavesTilesAtTheEndsOfThirtyTwoBits) {
    TMapFile m = HeroAt(0, 0);
    m.Tiles = {{INT32_MAX, INT32_MIN, 3}, {INT32_MIN, INT32_MAX, 4}};
    const std::string p = Write("far_tiles.map", m);
    form->StartEditor();
    ASSERT_TRUE(form->Map->LoadFromFile(p));
    ASSERT_TRUE(form->Map->SaveToFile(p));
    std::ifstream in(p, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    TMapFile back;
    ASSERT_TRUE(ParseMapFile(bytes.data(), bytes.size(), back, nullptr));
    ASSERT_EQ(back.Tiles.size(), 2u);
    for (const TMapRecord& t : back.Tiles) {
        EXPECT_EQ(t.X, t.Value == 3 ? INT32_MAX : INT32_MIN);
        EXPECT_EQ(t.Y, t.Value == 3 ? INT32_MIN : INT32_MAX);
    }
}

// The game's pointer is drawn over the open and save dialogs, not under them.
TEST_F(Faults, ThePointerShowsOverTheDialogs) {
    host::WindowDesc d;
    d.backend = host::Backend::Renderer;
    d.headless = true;
    auto window = host::Window::create(d);
    ASSERT_NE(window, nullptr);
    window->set_frame_capture(true);
    pack::TCanvas canvas;
    canvas.SetRenderer(window->renderer());
    canvas.SetTargetSize(640, 480);
    form->Canvas = &canvas;
    form->StartEditor();
    form->OpenDialog(true);
    auto frame = [&](int x, int y) {
        form->MouseX = x, form->MouseY = y;
        window->renderer()->clear(0xFF000000);
        form->DeviceRender();
        window->renderer()->present();
        std::vector<uint32_t> argb;
        int w = 0, h = 0;
        EXPECT_TRUE(window->read_frame(argb, w, h));
        return argb;
    };
    const std::vector<uint32_t> with = frame(300, 200), without = frame(-100, -100);
    int changed = 0;
    for (int y = 200; y < 210; ++y)
        for (int x = 300; x < 306; ++x)
            changed += with[size_t(y * 640 + x)] != without[size_t(y * 640 + x)];
    EXPECT_GT(changed, 10);
    form->Images.Forget(window->renderer());
    form->Fonts.Forget(window->renderer());
    form->Canvas = &form->OwnCanvas;
}
