// GameApp: the settings of the game, its start-up, the board's creation and the shutdown.
#include "GameApp.h"

#include <nlohmann/json.hpp>

#include "Board.h"
#include "GameRandom.h"
#include "ResourceIds.h"
#include "resources/ResourceManager.h"
#include "sound/MusicInterface.h"
#include "widgets/WidgetManager.h"

namespace {
// Song ids: the menus, the three levels, and the boss song (loaded, never started).
const char* const kSongs[] = {"music/intro", "music/1", "music/2", "music/3", "music/boss"};
}  // namespace

GameApp::GameApp() {
    productName = "Varkon 2.1";
    productVersion = "2.1";
    windowTitle = "Varkon 2.1: Grimveld";
    registryKeyName = "Varkon 2.1";
    settingsFolder = "varkon";
    demoFileStem = "varkon";
    demoFileName = "varkon.dmo";
    width = 640;
    height = 480;
    enable3DByDefault = true;
}

GameApp::~GameApp() {
    if (board && widgetManager) widgetManager->RemoveWidget(board.get());
    board.reset();
    if (resourceManager) resourceManager->UnloadGroup("General");
}

void GameApp::Init() {
    VexaAppBase::Init();
    // The game draws from the C runtime's generator, seeded as the application seeded its own
    // (from the clock, QUINTET_SEED or a demo being played back).
    varkon::SeedRandom(randomSeed);
    if (!LoadResourceManifest()) {
        exitRequested = true;
        ReportResourceError(true);
        return;
    }
    if (!resourceManager->LoadResourceGroup("General") ||
        !BindGeneralResources(resourceManager.get())) {
        exitRequested = true;
        ReportResourceError(true);
        return;
    }
    // The game loads everything here, so its loading thread would have nothing to do: loading
    // counts as finished at once and the board comes with the first tick, not whenever a thread
    // got its turn (which made scripted and recorded runs depend on the machine's load).
    startLoaderAutomatically = false;
    loaderFinished = true;
    SetCursorKind(Vexa::CURSOR_NONE);
    // The game goes on without a song that failed; the count is for the automation state.
    for (int song = 0; song < 5; ++song)
        songsLoaded += musicInterface->LoadMusic(song, kSongs[song]) ? 1 : 0;
    musicInterface->FadeIn(0, -1, 0.002, false);
}

void GameApp::LoadSettings() {
    VexaAppBase::LoadSettings();
    if (fullScreenOption) windowedRequested = !*fullScreenOption;
}

void GameApp::LoadingCompleted() {
    if (exitRequested) return;
    BeginSettingsBatch();  // the board's unlock defaults: one write of the settings file
    board = std::make_unique<Board>(&host);
    EndSettingsBatch();
    board->Resize(0, 0, width, height);
    widgetManager->AddWidget(board.get());
    widgetManager->SetFocus(board.get());
}

void GameApp::AutomationState(nlohmann::json& state) {
    VexaAppBase::AutomationState(state);
    state["TickCount"] = updateCount;
    state["Seed"] = randomSeed;
    if (board) board->WriteState(state);
    state["SongsLoaded"] = songsLoaded;
    // The application's own flag: whether full screen was asked for.
    state["Windowed"] = windowedRequested;
}

// ---- the board's view -------------------------------------------------------------------------

Vexa::ResourceManager* GameAppHost::GetResourceManager() {
    return app->resourceManager.get();
}
void GameAppHost::ReportResourceFailure() {
    app->exitRequested = true;
    app->ReportResourceError(true);
}
bool GameAppHost::ReadSettingBool(const std::string& name, bool& value) {
    return app->ReadSettingBool(name, value);
}
bool GameAppHost::WriteSettingBool(const std::string& name, bool value) {
    return app->WriteSettingBool(name, value);
}
double GameAppHost::GetMusicVolume() {
    return app->GetMusicVolume();
}
void GameAppHost::SetMusicVolume(double v) {
    app->SetMusicVolume(v);
}
double GameAppHost::GetSfxVolume() {
    return app->GetSfxVolume();
}
void GameAppHost::SetSfxVolume(double v) {
    app->SetSfxVolume(v);
}
bool GameAppHost::IsWindowedRequested() {
    return app->windowedRequested;
}
void GameAppHost::ChangeScreenMode(bool windowed, bool use3D) {
    app->ChangeScreenMode(windowed, use3D);
}
void GameAppHost::Shutdown() {
    app->Shutdown();
}
void GameAppHost::PlayEffect(int soundId) {
    app->PlayEffect(soundId);
}
void GameAppHost::FadeIn(int songId, int offset, double speed, bool noLoop) {
    if (app->musicInterface) app->musicInterface->FadeIn(songId, offset, speed, noLoop);
}
void GameAppHost::FadeOut(int songId, bool stopWhenFaded, double speed) {
    if (app->musicInterface) app->musicInterface->FadeOut(songId, stopWhenFaded, speed);
}
