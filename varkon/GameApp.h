// The game's application object: identity, start-up loading, the music list and the board.
#pragma once

#include <memory>
#include <optional>

#include "GameHost.h"
#include "app/VexaAppBase.h"

class Board;
class GameApp;

// The board's view of the application (GameHost) over VexaAppBase.
class GameAppHost : public GameHost {
  public:
    explicit GameAppHost(GameApp* app) : app(app) {}
    Vexa::ResourceManager* GetResourceManager() override;
    void ReportResourceFailure() override;
    bool ReadSettingBool(const std::string& name, bool& value) override;
    bool WriteSettingBool(const std::string& name, bool value) override;
    double GetMusicVolume() override;
    void SetMusicVolume(double v) override;
    double GetSfxVolume() override;
    void SetSfxVolume(double v) override;
    bool IsWindowedRequested() override;
    void ChangeScreenMode(bool windowed, bool use3D) override;
    void Shutdown() override;
    void PlayEffect(int soundId) override;
    void FadeIn(int songId, int offset, double speed, bool noLoop) override;
    void FadeOut(int songId, bool stopWhenFaded, double speed) override;

  private:
    GameApp* app;
};

class GameApp : public Vexa::VexaAppBase {
  public:
    GameApp();
    ~GameApp() override;
    void Init() override;
    void LoadingCompleted() override;
    void AutomationState(nlohmann::json& state) override;
    // --fullscreen / --windowed win over the saved screen mode.
    void LoadSettings() override;
    std::optional<bool> fullScreenOption;

    std::unique_ptr<Board> board;
    GameAppHost host{this};
    int songsLoaded = 0;
};
