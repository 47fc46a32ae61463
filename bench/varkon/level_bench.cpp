// A logic tick of level 1 and drawn frames at points over levels 1 and 2, over the game's data.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "Board.h"
#include "GameHost.h"
#include "GameRandom.h"
#include "ResourceIds.h"
#include "core/AppCore.h"
#include "core/SoundManager.h"
#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"
#include "resources/ResourceManager.h"
#include "widgets/WidgetManager.h"

namespace {

class Sounds : public Vexa::SoundManager {
  public:
    bool LoadSound(int, const std::string&) override { return true; }
    bool SetBaseVolume(int, double) override { return true; }
    bool SetBasePan(int, int) override { return true; }
};

class Core : public Vexa::AppCore {
  public:
    Sounds sounds;
    void ShowFatalError(const std::string&) override {}
    void SetCursorKind(int) override {}
    std::unique_ptr<Vexa::MemoryImage> CreateDisplayImage() override {
        return std::make_unique<Vexa::MemoryImage>(this);
    }
    Vexa::SoundManager* GetSoundManager() override { return &sounds; }
};

class Host : public GameHost {
  public:
    Vexa::ResourceManager* rm = nullptr;
    Vexa::ResourceManager* GetResourceManager() override { return rm; }
    void ReportResourceFailure() override { std::abort(); }
    bool ReadSettingBool(const std::string&, bool&) override { return false; }
    bool WriteSettingBool(const std::string&, bool) override { return true; }
    double GetMusicVolume() override { return 1; }
    void SetMusicVolume(double) override {}
    double GetSfxVolume() override { return 1; }
    void SetSfxVolume(double) override {}
    bool IsWindowedRequested() override { return true; }
    void ChangeScreenMode(bool, bool) override {}
    void Shutdown() override {}
    void PlayEffect(int) override {}
    void FadeIn(int, int, double, bool) override {}
    void FadeOut(int, bool, double) override {}
};

struct Game {
    Core core;
    Host host;
    Vexa::ResourceManager rm{&core};
    Vexa::WidgetManager widgets{&core};
    Board board{&host};
    Game() {
        std::filesystem::current_path(VARKON_RUN_DIR);
        host.rm = &rm;
        if (!rm.ReadManifest("properties/resources.xml") || !rm.LoadResourceGroup("General") ||
            !BindGeneralResources(&rm))
            std::abort();
        widgets.AddWidget(&board);
        Restart(1);
    }
    ~Game() {
        board.EndLevel();
        widgets.RemoveWidget(&board);
    }
    void Restart(int level) {
        varkon::SeedRandom(1);
        if (board.level != 0) board.EndLevel();
        board.LoadLevel(level);
        for (bool& held : widgets.keyDown) held = false;
        widgets.keyDown[VK_RIGHT] = true;  // the hero walks on, as in play
    }
    // One tick of play: walking right, jumping and firing in turns so the hero gets past the
    // crates and the soldiers, as a player does.
    void Step(int tick) {
        widgets.keyDown[VK_UP] = tick % 40 < 20;
        widgets.keyDown[VK_KEY_Z] = tick % 30 < 3;
        board.Update();
    }
    void PlayTo(int level, int ticks) {
        Restart(level);
        for (int t = 0; t < ticks; ++t) Step(t);
    }
};

Game& TheGame() {
    static Game game;
    return game;
}

void BM_Level1Tick(benchmark::State& state) {
    Game& game = TheGame();
    game.Restart(1);
    int ticks = 0;
    for (auto _ : state) {
        game.board.Update();
        if (++ticks == 2000) {  // keep the level near its start: soldiers, sparks and all
            state.PauseTiming();
            game.Restart(1);
            ticks = 0;
            state.ResumeTiming();
        }
    }
    state.counters["actors"] = double(game.board.actors.size());
    state.counters["sprites"] = double(game.board.sprites.size());
}
BENCHMARK(BM_Level1Tick);

// How many scenery sprites drawn stretched (cars, van, truck) overlap the screen.
int StretchedOnScreen(Board& board) {
    if (board.hero == nullptr) return 0;
    const int camX = 300 - board.hero->x;
    const int camY = board.level == 1 ? 300 - board.hero->y : 60;
    int n = 0;
    for (auto& [key, sprite] : board.sprites)
        if (auto* s = dynamic_cast<CStrechedSprite*>(sprite.get()))
            if (s->x + camX < 640 && s->x + camX + s->w > 0 && s->y + camY < 480 &&
                s->y + camY + s->h > 0)
                ++n;
    return n;
}

// A drawn frame after the given number of ticks of play (level, ticks): the level's state is
// reached once, then the same picture is drawn over and over.
void BM_Frame(benchmark::State& state) {
    Game& game = TheGame();
    game.PlayTo(int(state.range(0)), int(state.range(1)));
    Vexa::MemoryImage screen(&game.core);
    screen.Create(640, 480);
    for (auto _ : state) {
        Vexa::Graphics g(&screen);
        game.board.Draw(&g);
        benchmark::DoNotOptimize(screen.GetPixels());
    }
    state.counters["heroX"] = game.board.hero ? double(game.board.hero->x) : -1;
    state.counters["stretched"] = double(StretchedOnScreen(game.board));
    state.counters["actors"] = double(game.board.actors.size());
}
// Level 1 from its start to past the van (cars, truck and van are on screen from about tick 100
// to 1300, the hero held up by soldiers from 300 to 700), then level 2 with its 99 flyers.
BENCHMARK(BM_Frame)
    ->ArgNames({"level", "tick"})
    ->Args({1, 0})
    ->Args({1, 150})
    ->Args({1, 300})
    ->Args({1, 500})
    ->Args({1, 850})
    ->Args({1, 1000})
    ->Args({1, 1050})
    ->Args({1, 1250})
    ->Args({1, 1500})
    ->Args({1, 3000})
    ->Args({2, 100})
    ->Args({2, 500})
    ->Args({2, 1000})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
