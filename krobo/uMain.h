// The main form: start-up and shut-down, game states, the logic tick, drawing, the menu,
// lives, health, score, level progression and the fade-in.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "SquallSound.h"
#include "host/events.h"
#include "pack/Canvas.h"
#include "pack/Images.h"
#include "pack/Input.h"
#include "pack/Particles.h"
#include "pack/Sprites.h"
#include "uMap.h"
#include "uTools.h"

class TKrobo;
class TfrmEditor;
class TMapDialog;

enum class TGameState : uint8_t { menu = 0, playing = 1, gameOver = 2, editor = 3, credits = 4 };

struct TMapObject {
    int32_t X = 0, Y = 0;
    uint8_t Kind = 0;
};

struct TIntPoint {
    int32_t X = 0, Y = 0;
};

// The time-of-day colour sets, corners top-left, top-right, bottom-right, bottom-left.
extern const uint32_t kSkyMorning[4], kSkyDay[4], kSkyEvening[4];

class TfrmMain {
  public:
    TfrmMain();
    ~TfrmMain();

    // Components of the form.
    pack::TCanvas* Canvas = nullptr;  // the device's canvas (none in plain logic tests)
    pack::TCanvas OwnCanvas;
    pack::TImages Images;
    pack::TFonts Fonts;
    pack::TKeyboard Keyboard;
    pack::TMouse Mouse;
    std::unique_ptr<pack::TSpriteEngine> World, MenuSprites;
    std::unique_ptr<pack::TParticleManager> Particles;
    std::unique_ptr<TSoundSystem> SoundSystem;
    TSound* PickupSound = nullptr;
    TSound* HurtSound = nullptr;
    pack::TParticlePreset BonusEffect, DeathEffect, HealthEffect;
    std::unique_ptr<TfrmEditor> frmEditor;
    std::unique_ptr<TMapDialog> Dialog;  // the open or save dialog while one is shown
    int FrameRate = 0;

    // Game variables.
    TGameState State = TGameState::menu;
    int32_t Score = 0, Lives = 3;
    uint8_t Health = 100;
    uint16_t LevelIndex = 0;
    std::unique_ptr<std::vector<std::string>> Levels;
    bool Fading = false;
    uint8_t FadeAlpha = 255;
    uint32_t TickCount = 0;
    uint32_t SkyColors[4];
    uint16_t SurfaceLevel = 29;
    TKrobo* Hero = nullptr;
    int32_t MouseX = 0, MouseY = 0;
    std::unique_ptr<TMap> Map;

    // Editor values.
    uint8_t EditorObject = 0;
    int32_t CurrentTile = 0;
    TIntPoint CursorCell, PlayerStart{-100, -100};
    std::vector<TMapObject> MapObjects;

    bool CloseRequested = false;
    std::string ProgramFolder;  // data is found relative to it
    std::string UserMaps;       // the player's maps folder when installed (see MapFolders.h)
    std::string InitError;      // why the device could not start

    // Editor input and view (the editor module).
    bool EditorInput();  // false: the rest of the tick is skipped
    void EditorRender();
    void RemoveTileAt(float x, float y);
    bool RemoveObjectAt(float x, float y);
    void OpenDialog(bool save);
    void FinishDialog();

    // Form events.
    bool FormCreate();  // false: the device could not start (the error box has been shown)
    void FormDestroy();
    bool DeviceInitialize();
    void DeviceFinalize();
    void DeviceRender();
    void TimerProcess();
    void FormEvent(const host::Event& e);  // window input between ticks
    void FormMouseWheelDown();
    void FormMouseWheelUp();

    // Form operations.
    void ClearLevel();
    void ScanLevels();
    void LoadLevel(int index);
    void CreateClouds();
    void CreateScenery();
    void CreateMenu();
    void HideMenuGroups(std::initializer_list<int> groups);
    void ShowMenuGroups(std::initializer_list<int> groups);
    void ContinueGame();
    void NewGame();
    void StartEditor();
    void ShowCredits();
    void BackToMenu();
    void Close();
    void ShowPopup(const std::string& text, uint32_t color);
    void TextOutLines(pack::TFont* font, const std::string& text, float x, float y, uint32_t top,
                      uint32_t bottom, pack::TBlendMode blend = pack::TBlendMode::Normal);
    void StartFade() { Fading = true; }
    void SetSky(int timeOfDay);  // 0, 1, 2; other values change nothing
    void PlaySound(TSound* s);

    pack::TImage* Img(const std::string& name) const { return Images.Find(name); }
    pack::TFont* Fnt(const std::string& name) const { return Fonts.Find(name); }
    // The automation state.
    nlohmann::json StateJson() const;

  private:
    void DrawPlaying();
    void DrawHud();
    void DrawGround();
    // A level that can be read and has a hero; *why says what is wrong with one that cannot.
    bool LevelPlayable(const std::string& path, std::string* why) const;
    // Loads a playable level; false (with *why) when it turned out to have no hero after all.
    bool StartLevel(int index, std::string* why);
    bool created_ = false;
    bool initErrorShown_ = false;
};

extern TfrmMain* frmMain;

// The notice on the title screen and the credits beside the headings.
extern const char* const kMenuNotice;
// Each block starts on the line of its heading (the headings' rows in kCreditsRows).
extern const char* const kCreditsText[4];
extern const int kCreditsRows[4];
