// A second, small tool window (the editor's settings form): always on top, its own renderer
// and canvas. Not made when headless; the form then runs without a window.
#pragma once
#include <memory>
#include <string>

#include "host/events.h"
#include "pack/Canvas.h"

namespace host {
class Window;
}

namespace pack {

class TFormWindow {
  public:
    static std::unique_ptr<TFormWindow> Create(const std::string& caption, int w, int h, int x,
                                               int y, bool alwaysOnTop, TImages* images,
                                               TFonts* fonts);
    ~TFormWindow();
    void Show();
    void Hide();
    bool Poll(host::Event& e);
    TCanvas& Canvas() { return canvas_; }
    void BeginFrame(uint32_t color);
    void Present();

  private:
    TFormWindow() = default;
    std::unique_ptr<host::Window> window_;
    TCanvas canvas_;
    TImages* images_ = nullptr;
    TFonts* fonts_ = nullptr;
};

// The main window, which keeps the keyboard focus when the tool window appears.
void SetMainWindow(host::Window* w);

// True when an input script drives the program.
bool Scripted();
bool HeadlessRun();

}  // namespace pack
