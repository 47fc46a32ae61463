// The example application: VexaAppBase with one widget that shows a picture and text.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/VexaAppBase.h"
#include "widgets/Widget.h"

namespace vexa_example {

class ExampleApp;

// Draws the backdrop, the badge (moved by the arrow keys or a click) and a status line.
class ExampleBoard : public Vexa::Widget {
  public:
    explicit ExampleBoard(ExampleApp* app);
    void Draw(Vexa::Graphics* g) override;
    void Update() override;
    void KeyDown(int key) override;
    void KeyChar(char ch) override;
    void MouseMove(int mx, int my) override;
    void MouseDown(int mx, int my, int clickCode) override;
    void MouseWheel(int delta) override;
    void KeyUp(int key) override;
    void MouseUp(int mx, int my, int clickCode) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void GotFocus() override;
    void LostFocus() override;
    // Every input call and the tick it came at, folded into one number: a replay that feeds an
    // event at another tick or in another order ends with another one.
    void Note(int kind, int a = 0, int b = 0, int c = 0);

    ExampleApp* app;
    int badgeX = 296, badgeY = 216;
    int clicks = 0;
    int lastKey = 0;
    std::string typed;
    int mouseX = 0, mouseY = 0;
    int wheel = 0;
    int pulse = 0;
    int lastRandom = -1;
    int settingFlips = 0;  // the B key: 1 for each flag read back on, 100 for each off
    uint32_t inputHash = 2166136261u;
    int inputCount = 0;
};

class ExampleApp : public Vexa::VexaAppBase {
  public:
    ExampleApp();
    ~ExampleApp() override;
    void Init() override;
    // --fullscreen / --windowed win over the saved screen mode.
    void LoadSettings() override;
    std::optional<bool> fullScreenOption;
    void LoadingCompleted() override;
    void AutomationState(nlohmann::json& state) override;

    std::unique_ptr<ExampleBoard> board;
};

}  // namespace vexa_example
