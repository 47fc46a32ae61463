// Test stand-ins for the application, and a board fixture over the game's generated data.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Board.h"
#include "GameHost.h"
#include "GameRandom.h"
#include "ResourceIds.h"
#include "core/AppCore.h"
#include "core/SoundManager.h"
#include "graphics/Image.h"
#include "graphics/MemoryImage.h"
#include "resources/ResourceManager.h"
#include "widgets/WidgetManager.h"

namespace varkon_test {

// Sounds "load" when one of the game's sound files is there.
class FileSoundManager : public Vexa::SoundManager {
  public:
    bool LoadSound(int id, const std::string& path) override {
        for (const char* ext : {".wav", ".ogg", ".au"})
            if (std::filesystem::exists(path + ext)) return id >= 0 && id <= 255;
        return false;
    }
    bool SetBaseVolume(int, double) override { return true; }
    bool SetBasePan(int, int) override { return true; }
};

class FakeCore : public Vexa::AppCore {
  public:
    std::vector<std::string> fatalErrors;
    FileSoundManager sounds;
    void ShowFatalError(const std::string& text) override { fatalErrors.push_back(text); }
    void SetCursorKind(int) override {}
    std::unique_ptr<Vexa::MemoryImage> CreateDisplayImage() override {
        return std::make_unique<Vexa::MemoryImage>(this);
    }
    Vexa::SoundManager* GetSoundManager() override { return &sounds; }
};

// Records what the board asks of the application.
class FakeHost : public GameHost {
  public:
    Vexa::ResourceManager* resources = nullptr;
    std::map<std::string, bool> settings;
    double music = 0.85, sfx = 0.85;
    bool windowed = true;
    bool shutdown = false;
    int resourceFailures = 0;
    std::vector<std::string> calls;  // "FadeIn 1", "FadeOut 0", "ScreenMode 0", "Write Level2=1"
    std::vector<int> sounds;

    Vexa::ResourceManager* GetResourceManager() override { return resources; }
    void ReportResourceFailure() override { ++resourceFailures; }
    bool ReadSettingBool(const std::string& name, bool& value) override {
        auto it = settings.find(name);
        if (it == settings.end()) return false;
        value = it->second;
        return true;
    }
    bool WriteSettingBool(const std::string& name, bool value) override {
        settings[name] = value;
        calls.push_back("Write " + name + "=" + (value ? "1" : "0"));
        return true;
    }
    double GetMusicVolume() override { return music; }
    void SetMusicVolume(double v) override { music = v; }
    double GetSfxVolume() override { return sfx; }
    void SetSfxVolume(double v) override { sfx = v; }
    bool IsWindowedRequested() override { return windowed; }
    void ChangeScreenMode(bool w, bool) override {
        windowed = w;
        calls.push_back(std::string("ScreenMode ") + (w ? "1" : "0"));
    }
    void Shutdown() override { shutdown = true; }
    void PlayEffect(int id) override { sounds.push_back(id); }
    void FadeIn(int song, int offset, double speed, bool noLoop) override {
        calls.push_back("FadeIn " + std::to_string(song) + " " + std::to_string(offset) + " " +
                        std::to_string(speed) + (noLoop ? " once" : " loop"));
    }
    void FadeOut(int song, bool stop, double speed) override {
        calls.push_back("FadeOut " + std::to_string(song) + (stop ? " stop " : " keep ") +
                        std::to_string(speed));
    }
};

// The run folder with the generated data (the test main puts it in QUINTET_RUN_DIR).
inline std::filesystem::path RunDir() {
    const char* dir = std::getenv("QUINTET_RUN_DIR");
    return dir != nullptr ? dir : "";
}

// The game's manifest read once per test program, "General" loaded and bound.
class GameData {
  public:
    static GameData& Get() {
        static GameData data;
        return data;
    }
    FakeCore core;
    std::unique_ptr<Vexa::ResourceManager> resources;
    bool ok = false;
    std::string error;

  private:
    GameData() {
        std::filesystem::current_path(RunDir());
        resources = std::make_unique<Vexa::ResourceManager>(&core);
        ok = resources->ReadManifest("properties/resources.xml") &&
             resources->LoadResourceGroup("General") && BindGeneralResources(resources.get());
        error = resources->ErrorText();
    }
};

// A board on a widget manager (for the key table), with the real data when asked for.
class BoardTest : public ::testing::Test {
  protected:
    FakeCore core;
    FakeHost host;
    Vexa::WidgetManager widgets{&core};
    std::unique_ptr<Board> board;

    void SetUp() override {
        varkon::SeedRandom(1);
        board = std::make_unique<Board>(&host);
        board->Resize(0, 0, 640, 480);
        widgets.AddWidget(board.get());
        widgets.SetFocus(board.get());
    }
    void TearDown() override {
        if (board && board->level != 0 && host.resources != nullptr) board->EndLevel();
        widgets.RemoveWidget(board.get());
    }
    // Loads the real data; false (and a failure) when the generated folder is missing.
    bool UseData() {
        GameData& data = GameData::Get();
        EXPECT_TRUE(data.ok) << data.error;
        host.resources = data.resources.get();
        return data.ok;
    }
    void Press(int key) { board->KeyDown(key); }
    void Press(std::initializer_list<int> keys) {
        for (int k : keys) board->KeyDown(k);
    }
    void Hold(int key, bool down = true) { widgets.keyDown[key] = down; }
    void Ticks(int n) {
        for (int i = 0; i < n; ++i) board->Update();
    }
    // A board in play without loading data: level number and the hero at a place.
    template <class T>
    T* Add(int x, int y) {
        auto actor = std::make_unique<T>(board.get(), x, y);
        T* raw = actor.get();
        board->AddActor(std::move(actor));
        return raw;
    }
};

// A destination that records every picture drawn and every fill, for order and position checks.
struct DrawCall {
    enum Kind { Blit, Stretch, Fill } kind;
    Vexa::Image* source;
    Vexa::Rect dest;
    Vexa::Rect src;
    Vexa::Color color;
};

class RecordingScreen : public Vexa::Image {
  public:
    RecordingScreen() {
        width = 640;
        height = 480;
    }
    void Blt(Vexa::Image* source, int x, int y, const Vexa::Rect& srcRect, const Vexa::Color& color,
             int) override {
        calls.push_back({DrawCall::Blit, source, {x, y, srcRect.w, srcRect.h}, srcRect, color});
    }
    void StretchBlt(Vexa::Image* source, const Vexa::Rect& destRect, const Vexa::Rect& srcRect,
                    const Vexa::Rect&, const Vexa::Color& color, int, bool) override {
        calls.push_back({DrawCall::Stretch, source, destRect, srcRect, color});
    }
    void FillRect(const Vexa::Rect& rect, const Vexa::Color& color, int) override {
        calls.push_back({DrawCall::Fill, nullptr, rect, {}, color});
    }
    std::vector<DrawCall> calls;
};

}  // namespace varkon_test
