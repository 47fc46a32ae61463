// The window-system side mirefall was written against: one GL window, its messages and timers.
#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "gl/WindowsNames.h"

namespace host {
class Window;
}

namespace mirefall::gl {

// Window messages the game handles (the window system's numbers).
constexpr unsigned WM_CREATE = 0x0001, WM_SIZE = 0x0005, WM_PAINT = 0x000F, WM_CLOSE = 0x0010,
                   WM_QUIT = 0x0012, WM_KEYDOWN = 0x0100, WM_KEYUP = 0x0101, WM_TIMER = 0x0113;

struct MSG {
    unsigned message = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
};

using WNDPROC = intptr_t (*)(unsigned message, uintptr_t wParam, intptr_t lParam);

// Size messages pack the client size as the window system did: low word width, high word height.
inline int LOWORD(intptr_t v) {
    return int(uintptr_t(v) & 0xFFFF);
}
inline int HIWORD(intptr_t v) {
    return int((uintptr_t(v) >> 16) & 0xFFFF);
}

struct WindowDesc {
    std::string caption;
    int width = 1024, height = 768;
    bool fullscreen = false;
    int depth_bits = 24;
};

// Creates the window with a compatibility GL context (double-buffered RGBA, depth buffer),
// sends WM_CREATE to proc while creating, makes the context current and shows the window.
// false when no window or context could be made.
// Starts the window system ahead of the window; DestroyGLWindow ends it. A failure here is
// left for CreateGLWindow to report.
void StartVideo();
// Loads and starts the system's GL driver on the calling thread (a worker, while the window
// system starts on the main one): the driver is a large library whose loading takes a good
// part of a window's making, and the window's context then finds it in memory. Does nothing
// where the driver cannot be reached that way.
void WarmGLDriver();
bool CreateGLWindow(const WindowDesc& desc, WNDPROC proc);
void DestroyGLWindow();
// The platform window under it (nullptr before CreateGLWindow); tests push window events in.
host::Window* HostWindow();
bool IsFullScreen();
void ShowCursor(bool on);

// Window timers. interval 0 gets the shortest interval the system has: 15.625 ms (64 Hz).
void SetTimer(unsigned id, unsigned interval_ms);
void KillTimer(unsigned id);

// WM_PAINT comes when the window's picture was lost: uncovered, shown again or restored
// (paint requests waiting together are one message).
// Takes the next message. Never spins: when none is ready it waits for the next timer or
// input event first, and returns false only when that wait produced nothing.
bool PeekMessage(MSG& msg);
intptr_t DispatchMessage(const MSG& msg);
void PostQuitMessage(int code);
// Sends a message straight to the window procedure.
intptr_t SendMessage(unsigned message, uintptr_t wParam, intptr_t lParam);

// Real size of the drawing surface in pixels.
void GetClientSize(int& w, int& h);
// Shows the back buffer; writes the automation screenshots wanted for this frame.
void SwapBuffers();

// Frame-timer ticks delivered since start (the automation tick).
uint64_t FrameTicks();

// While a frame tick is handled: a screenshot is wanted of the frame drawn after it.
bool ShotDue();
// Fast automation of a window nobody sees (headless): only frames a screenshot is due of are
// worth drawing.
bool OnlyShotFrames();
// Frames shown by SwapBuffers since start.
uint64_t FramesShown();

// Automation: the game hands over its state JSON, written at exit when asked for.
void WriteAutomationState(const nlohmann::json& state);

}  // namespace mirefall::gl
