// One game window over SDL (or an off-screen target when headless) with a fixed logical size.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/events.h"

namespace host {

class Renderer;

enum class Backend {
    Framebuffer,  // the game hands over finished 32-bit ARGB frames (present)
    Renderer,     // the game draws textured quads through renderer()
    OpenGL,       // a compatibility-profile GL context; the game calls GL itself
};

// The system pointer shapes a game asks for over its window.
enum class CursorShape {
    Arrow,
    Hand,        // a link or button
    Drag,        // moving something (four arrows)
    Text,        // the text beam
    NotAllowed,  // a crossed circle
    Hidden,      // no pointer over the window
};

struct WindowDesc {
    std::string title;
    int logical_w = 640, logical_h = 480;  // the size the game draws in
    int client_w = 0, client_h = 0;        // initial client size; 0 = logical size
    Backend backend = Backend::Framebuffer;
    bool resizable = true;
    bool fullscreen = false;  // desktop fullscreen, aspect-correct scaling
    bool visible = true;
    bool always_on_top = false;
    bool borderless = false;
    bool centered = true;
    bool vsync = true;
    int gl_depth_bits = 24;
    int codepage = 1252;    // Char events: 1251 or 1252
    bool headless = false;  // forced off-screen (also implied by QUINTET_HEADLESS=1)
    // Alt+Enter switches desktop full screen (or presses the program's own full-screen key,
    // see program.h); the Enter of it does not reach the game.
    bool alt_enter = true;
    // Pads reach this window as the keys of the program's gamepad table (gamepad.h).
    bool gamepad = true;
};

// Starts the video system now, as the first OpenGL or visible window would (the off-screen
// driver when headless or QUINTET_HEADLESS=1), for a program that starts other threads before
// its window: SDL's start-up runs slower once the process has more than one. Windows made
// later share it; each successful start_video is ended by one stop_video. false with *error.
bool start_video(bool headless, std::string* error = nullptr);
void stop_video();

class Window {
  public:
    // nullptr with *error set when it cannot be made.
    static std::unique_ptr<Window> create(const WindowDesc& desc, std::string* error = nullptr);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    bool headless() const;
    void set_title(const std::string& utf8);
    // Window icon from w*h 0xAARRGGBB pixels.
    void set_icon(const uint32_t* argb, int w, int h);
    void show();
    void hide();
    void raise();
    void minimize();
    void restore();
    void set_fullscreen(bool on);  // desktop fullscreen
    bool fullscreen() const;
    void set_client_size(int w, int h);
    void set_position(int x, int y);
    void center();
    void set_always_on_top(bool on);
    int client_w() const;  // real pixels
    int client_h() const;
    int logical_w() const;
    int logical_h() const;
    int codepage() const;  // of its Char events: 1251 or 1252
    // A Renderer window gets a new drawing surface of the new size: its textures are gone.
    void set_logical_size(int w, int h);
    // Drawable size in real pixels (what a GL viewport needs).
    void drawable_size(int& w, int& h) const;
    // The letterboxed rectangle of the logical picture in the drawable, as glViewport takes
    // it (origin bottom-left).
    void gl_viewport(int& x, int& y, int& w, int& h) const;

    // Next pending event for this window; false when none. Pumps the OS queue.
    bool poll_event(Event& out);
    // Blocks until an event arrives or timeout_ms passes (0: just pump). Headless windows have
    // no outside events and return at once.
    bool wait_event(Event& out, int timeout_ms);
    // Queues an event as if it came from the window (scripted input, second-instance notices).
    void push_event(const Event& e);

    // Framebuffer backend: shows a 32-bit 0xAARRGGBB frame (alpha ignored), scaled to the
    // client area keeping the aspect ratio, black bars around.
    void present(const uint32_t* argb, int w, int h, int pitch_pixels);

    // Renderer backend.
    Renderer* renderer();

    // OpenGL backend.
    bool gl_make_current();
    void gl_swap();
    void* gl_proc(const char* name);

    // The last frame shown (after present / renderer present / gl_swap), as ARGB, logical
    // size for Framebuffer and Renderer, drawable size for OpenGL. Used for screenshots.
    // False when that frame was shown with capture off (an older frame is never handed out).
    bool read_frame(std::vector<uint32_t>& argb, int& w, int& h);
    // Writes the last frame as PNG (screenshots for QUINTET_SHOT); false as read_frame.
    bool save_frame_png(const std::string& path, std::string* error = nullptr);
    // While on, every backend copies each frame it shows for read_frame; off, presenting costs
    // no copy. Starts on when QUINTET_SHOT is set, off otherwise.
    void set_frame_capture(bool on);
    // On: 2D frames are stretched over the whole client area, their shape not kept, each pixel
    // repeated (nearest), as games did that stretched their picture over the desktop
    // themselves. Off (the default): letterboxed, shape kept.
    void set_fill_client(bool on);
    // How frames reach the screen: "x11-render" (the window's own surface, the X server
    // scaling), "surface" (the window's own surface, scaled here), both chosen when the
    // renderer or GL driver is a software one; "renderer" (the GPU through SDL's renderer),
    // "gl" (the game's GL context) or "none" (headless).
    const char* present_path() const;

    void set_mouse_position(int logical_x, int logical_y);
    // Shown or hidden over the window. When Alt+Enter switches the screen mode of a game that
    // has no full-screen key of its own, the pointer goes back to what the game last chose in
    // the new mode (leaving full screen: shown unless the game hid it while windowed).
    void show_cursor(bool on);
    // The system pointer over the window; Hidden hides it (as show_cursor(false)), any other
    // shape shows it. Headless windows only remember the choice.
    void set_cursor_shape(CursorShape shape);
    CursorShape cursor_shape() const;  // Arrow until set
    // While on, mouse motion and button releases keep reaching this window when the pointer
    // leaves it (a drag that ends outside). false when the system refused (SDL's capture
    // needs the window to have the input focus); headless windows only remember it and
    // return true. Off always succeeds.
    bool capture_mouse(bool on);
    bool mouse_captured() const;
    // The window manager's frame around the client area in real pixels (title bar included
    // in top). All 0 headless, borderless, in full screen, with no window manager, or before
    // the manager has framed the window.
    void frame_size(int& left, int& top, int& right, int& bottom) const;
    void set_key_repeat(bool on);  // off: auto-repeated KeyDowns are dropped
    // Off: keyboard, text and mouse events of the real devices are dropped (a script drives
    // the game); window events (close, focus, ...) and pushed events still arrive.
    void set_input_enabled(bool on);

    // The SDL_Window behind this window (nullptr when headless without one), for host/ itself.
    void* native_handle() const;

    // Test hook: translates one SDL_Event (passed as a pointer to it) into this window's queue.
    bool inject_sdl_event_for_test(const void* sdl_event);

    struct Impl;

  private:
    explicit Window(std::unique_ptr<Impl> impl);
    static std::unique_ptr<Window> finish_create(std::unique_ptr<Impl> impl,
                                                 bool press_fullscreen_key);
    std::unique_ptr<Impl> impl_;
};

}  // namespace host
