// The example application and its one widget.
#include "ExampleApp.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "fonts/Font.h"
#include "graphics/Graphics.h"
#include "resources/ResourceManager.h"
#include "widgets/WidgetManager.h"

namespace vexa_example {

using namespace Vexa;

ExampleBoard::ExampleBoard(ExampleApp* owner) : app(owner) {
    Resize(0, 0, owner->width, owner->height);
}

void ExampleBoard::Draw(Graphics* g) {
    ResourceManager& rm = *app->resourceManager;
    g->DrawImage(rm.GetImage("IMAGE_Backdrop"), 0, 0);
    const int lift = pulse < 25 ? pulse : 50 - pulse;
    g->DrawImage(rm.GetImage("IMAGE_Badge"), badgeX, badgeY - lift / 5);
    g->SetFont(rm.GetFont("FONT_Small"));
    g->SetColor(Color(255, 255, 255));
    g->DrawString(
        "Vexa example  clicks " + std::to_string(clicks) + "  key " + std::to_string(lastKey), 12,
        24);
    g->SetColor(Color(255, 220, 120));
    g->DrawString("typed: " + typed, 12, 46);
    g->DrawString("mouse " + std::to_string(mouseX) + ", " + std::to_string(mouseY), 12, 468);
}

void ExampleBoard::Update() {
    pulse = (pulse + 1) % 50;
    MarkDirty();
}

void ExampleBoard::Note(int kind, int a, int b, int c) {
    for (const int v : {app->updateCount, kind, a, b, c})
        for (int shift = 0; shift < 32; shift += 8)
            inputHash = (inputHash ^ ((uint32_t(v) >> shift) & 0xFF)) * 16777619u;
    ++inputCount;
}

void ExampleBoard::KeyDown(int key) {
    Note(1, key);
    lastKey = key;
    switch (key) {
        case 37:
            badgeX = std::max(0, badgeX - 8);
            break;
        case 39:
            badgeX = std::min(app->width - 48, badgeX + 8);
            break;
        case 38:
            badgeY = std::max(0, badgeY - 8);
            break;
        case 40:
            badgeY = std::min(app->height - 48, badgeY + 8);
            break;
        case 'M':
            app->IsMuted() ? app->Unmute(false) : app->Mute(false);
            break;
        case 'C':
            app->SetCursorKind((app->cursorKind + 1) % 6);
            break;
        case 'B': {
            // A setting written and read back in the middle of a run (a replay takes both
            // from the recording).
            bool flag = false;
            app->ReadSettingBool("ExampleFlag", flag);
            app->WriteSettingBool("ExampleFlag", !flag);
            if (app->ReadSettingBool("ExampleFlag", flag)) settingFlips += flag ? 1 : 100;
            break;
        }
        case 27:
            app->Shutdown();
            break;
        default:
            break;
    }
    MarkDirty();
}

void ExampleBoard::KeyChar(char ch) {
    Note(2, static_cast<unsigned char>(ch));
    if (ch >= 32 && ch < 127 && typed.size() < 40) typed += ch;
    if (ch == '+') app->SetMusicVolume(std::min(1.0, app->GetMusicVolume() + 0.05));
    if (ch == '-') app->SetSfxVolume(std::max(0.0, app->GetSfxVolume() - 0.05));
    MarkDirty();
}

void ExampleBoard::MouseMove(int mx, int my) {
    Note(3, mx, my);
    mouseX = mx;
    mouseY = my;
}

void ExampleBoard::MouseDown(int mx, int my, int clickCode) {
    Note(4, mx, my, clickCode);
    ++clicks;
    badgeX = std::clamp(mx - 24, 0, app->width - 48);
    badgeY = std::clamp(my - 24, 0, app->height - 48);
    // A random number at each click: a replayed demo must draw the same ones.
    lastRandom = app->Rand();
    MarkDirty();
}

void ExampleBoard::MouseWheel(int delta) {
    Note(5, delta);
    wheel += delta;
}

void ExampleBoard::KeyUp(int key) {
    Note(6, key);
}
void ExampleBoard::MouseUp(int mx, int my, int clickCode) {
    Note(7, mx, my, clickCode);
}
void ExampleBoard::MouseEnter() {
    Note(8);
}
void ExampleBoard::MouseLeave() {
    Note(9);
}
void ExampleBoard::GotFocus() {
    Note(10);
}
void ExampleBoard::LostFocus() {
    Note(11);
}

ExampleApp::ExampleApp() {
    productName = "Vexa Example";
    productVersion = "1.0";
    windowTitle = "Vexa Example";
    registryKeyName = "Vexa Example";
    settingsFolder = "vexa-example";
    demoFileStem = "example";
    demoFileName = "example.dmo";
    width = 640;
    height = 480;
}

ExampleApp::~ExampleApp() {
    if (board && widgetManager) widgetManager->RemoveWidget(board.get());
}

void ExampleApp::Init() {
    VexaAppBase::Init();
    if (!LoadResourceManifest() || !resourceManager->LoadResourceGroup("General")) {
        exitRequested = true;
        ReportResourceError(true);
    }
}

void ExampleApp::LoadSettings() {
    VexaAppBase::LoadSettings();
    if (fullScreenOption) windowedRequested = !*fullScreenOption;
}

void ExampleApp::LoadingCompleted() {
    board = std::make_unique<ExampleBoard>(this);
    widgetManager->AddWidget(board.get());
    widgetManager->SetFocus(board.get());
}

void ExampleApp::AutomationState(nlohmann::json& state) {
    VexaAppBase::AutomationState(state);
    if (!board) return;
    state["BadgeX"] = board->badgeX;
    state["BadgeY"] = board->badgeY;
    state["Clicks"] = board->clicks;
    state["LastKey"] = board->lastKey;
    state["Typed"] = board->typed;
    state["MouseX"] = board->mouseX;
    state["MouseY"] = board->mouseY;
    state["Wheel"] = board->wheel;
    state["LastRandom"] = board->lastRandom;
    state["SettingFlips"] = board->settingFlips;
    state["InputHash"] = board->inputHash;
    state["InputCount"] = board->inputCount;
}

}  // namespace vexa_example
