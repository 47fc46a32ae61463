// Shared SDL video start-up and the letterbox maths of the windows (internal).
#pragma once

#include <string>

namespace host {

// Starts SDL's video subsystem once per window (reference counted by SDL). offscreen asks for
// the off-screen driver when video is not running yet. false with *error when it fails.
bool video_acquire(bool offscreen, std::string* error);
void video_release();

// True when neither the environment nor the runtime folder's "bus" socket says where the
// session bus is (libdbus would then try to start one).
bool session_bus_unknown(const char* address, const char* runtime_dir);

// The program's wish for the screen saver (allowed unless it said otherwise), applied each time
// video starts.
void set_screen_saver_wish(bool allow);
bool screen_saver_wish();

// Largest rectangle of the logical aspect ratio centred in an output of out_w x out_h.
struct Letterbox {
    int x = 0, y = 0, w = 0, h = 0;
};
Letterbox letterbox(int logical_w, int logical_h, int out_w, int out_h);

// How a visible 2D window presents: chosen from the renderer SDL gives (Auto), or forced by
// QUINTET_PRESENT=surface|renderer, the tests that compare both paths and the benchmarks.
enum class PresentPath { Auto, Surface, Renderer };
void set_present_path(PresentPath p);
PresentPath present_path_choice();
// True for a software renderer or an OpenGL renderer on a software driver (llvmpipe,
// softpipe, swrast): drawing through it costs more than copying into the window's surface.
bool renderer_is_software(const char* renderer_name, unsigned renderer_flags,
                          const char* gl_renderer);
// False when no GPU can be behind any GL the process gets (no /dev/dri device, or Mesa told
// to draw in software): asking SDL for a renderer just to learn that costs a quarter second.
bool gpu_may_be_present();

}  // namespace host
