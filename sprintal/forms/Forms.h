// The form (a window with a 32-bit client canvas) and the application that runs its messages.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ExtCtrls.h"
#include "Graphics.h"

namespace host {
class Window;
}

namespace forms {

using WORD = uint16_t;
struct TShiftState {
    bool Shift = false, Ctrl = false, Alt = false;
};

// Virtual-key codes the forms deliver.
constexpr WORD VK_RETURN = 13, VK_CONTROL = 17, VK_ESCAPE = 27, VK_SPACE = 32, VK_LEFT = 37,
               VK_UP = 38, VK_RIGHT = 39, VK_DOWN = 40;

enum class TBorderStyle { bsNone, bsSingle, bsSizeable };
enum class TWindowState { wsNormal, wsMaximized };

class TForm {
  public:
    TForm();
    virtual ~TForm();
    TForm(const TForm&) = delete;
    TForm& operator=(const TForm&) = delete;

    std::string Caption;
    TCanvas& Canvas() { return surface_.Canvas; }
    int ClientWidth() const { return surface_.Width(); }
    int ClientHeight() const { return surface_.Height(); }
    void SetClientSize(int w, int h);
    // A maximised borderless form's client area is the whole desktop; otherwise the size set.
    void SyncClientSize();
    TBorderStyle BorderStyle() const { return border_; }
    TWindowState WindowState() const { return state_; }
    void SetBorderStyle(TBorderStyle s);
    void SetWindowState(TWindowState s);  // maximised without border fills the desktop
    void SetOuterSize(int w, int h);      // border included (8 wide, 34 high)
    void CenterOnDesktop();

    std::function<void()> OnCreate;
    std::function<void(WORD& key, TShiftState shift)> OnKeyDown;
    std::function<void(WORD& key, TShiftState shift)> OnKeyUp;
    std::function<void()> OnPaint;
    // Values written as the automation state file when the program ends.
    std::function<nlohmann::json()> OnAutomationState;

    // The timers this form owns, fired by the application loop.
    std::vector<TTimer*> Timers;

    // The client area as last drawn (what the window shows).
    const TBitmap& Surface() const { return surface_; }
    host::Window* Window() const { return window_; }
    void AttachWindow(host::Window* w);

  private:
    TBitmap surface_;
    int normalW_ = 640, normalH_ = 480;
    TBorderStyle border_ = TBorderStyle::bsSingle;
    TWindowState state_ = TWindowState::wsNormal;
    host::Window* window_ = nullptr;
    void applyWindowState();
    void resizeSurface(int w, int h);
};

// Error box of the platform: caption and text; printed to stderr when headless.
void ShowErrorBox(const std::string& caption, const std::string& text, host::Window* parent);

class TApplication {
  public:
    std::string Title = "Project1";
    // Creates the main form and calls its OnCreate; a start-up failure calls Terminate.
    void CreateForm(TForm& form);
    void Terminate() { terminated_ = true; }
    bool Terminated() const { return terminated_; }
    // Opens the window and runs messages and timers until the window closes. Returns the
    // process exit code.
    int Run();

    // Base period of the message loop in automation: one tick is one 20 ms timer period.
    static constexpr int kTickMs = 20;

  private:
    TForm* main_ = nullptr;
    bool terminated_ = false;
};

TApplication& Application();

}  // namespace forms
