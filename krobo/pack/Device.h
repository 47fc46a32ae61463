// The device and its timer: the 640 x 480 window (host's Renderer backend, the same pixels
// headless and windowed), 60 fixed logic ticks per second with bounded catch-up, paced frames,
// and the automation hooks (scripted input, screenshots, tick limit, state file).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "host/events.h"
#include "pack/Canvas.h"

namespace host {
class Window;
class Renderer;
}  // namespace host

namespace pack {

struct TDeviceEvents {
    std::function<bool()> OnInitialize;  // resources; false = the device fails
    std::function<void()> OnFinalize;
    std::function<void()> OnRender;                   // after the clear
    std::function<void()> OnProcess;                  // one logic tick
    std::function<void(const host::Event&)> OnEvent;  // window input, before the tick it belongs to
    std::function<void()> OnFrame;                    // once per loop turn (other windows)
    std::function<nlohmann::json()> OnState;
};

class TDevice {
  public:
    static constexpr int Width = 640, Height = 480, Speed = 60;
    TDevice();
    ~TDevice();
    TDeviceEvents Events;
    // Opens the window and raises OnInitialize; false when either fails.
    bool Initialize(const std::string& caption);
    void Finalize();
    // Runs until Close(); the timer starts enabled.
    void Run();
    void Close() { quit_ = true; }
    void HideCursor();
    bool Closing() const { return quit_; }
    int FrameRate() const { return fps_; }
    uint64_t Ticks() const { return tick_; }
    TCanvas& Canvas() { return canvas_; }
    host::Window* Window() const { return window_.get(); }
    bool Headless() const;
    // Renders and presents one frame now (screenshots, benchmarks).
    void RenderFrame();

  private:
    void RunTick();
    std::unique_ptr<host::Window> window_;
    TCanvas canvas_;
    bool quit_ = false, initialized_ = false;
    int fps_ = 0;
    uint64_t tick_ = 0;
};

}  // namespace pack
