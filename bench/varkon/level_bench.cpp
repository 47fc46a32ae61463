// One logic tick and one drawn frame of level 1, over the game's generated data.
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
        Restart();
    }
    ~Game() {
        board.EndLevel();
        widgets.RemoveWidget(&board);
    }
    void Restart() {
        varkon::SeedRandom(1);
        if (board.level != 0) board.EndLevel();
        board.LoadLevel(1);
        widgets.keyDown[VK_RIGHT] = true;  // the hero walks on, as in play
    }
};

Game& TheGame() {
    static Game game;
    return game;
}

void BM_Level1Tick(benchmark::State& state) {
    Game& game = TheGame();
    game.Restart();
    int ticks = 0;
    for (auto _ : state) {
        game.board.Update();
        if (++ticks == 2000) {  // keep the level near its start: soldiers, sparks and all
            state.PauseTiming();
            game.Restart();
            ticks = 0;
            state.ResumeTiming();
        }
    }
    state.counters["actors"] = double(game.board.actors.size());
    state.counters["sprites"] = double(game.board.sprites.size());
}
BENCHMARK(BM_Level1Tick);

void BM_Level1Frame(benchmark::State& state) {
    Game& game = TheGame();
    game.Restart();
    for (int i = 0; i < 300; ++i) game.board.Update();  // soldiers landed, the hero under way
    Vexa::MemoryImage screen(&game.core);
    screen.Create(640, 480);
    for (auto _ : state) {
        Vexa::Graphics g(&screen);
        game.board.Draw(&g);
        benchmark::DoNotOptimize(screen.GetPixels());
    }
}
BENCHMARK(BM_Level1Frame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
