// Frames stretched by the X server (the RENDER extension), each pixel repeated, instead of on
// the CPU (internal). Only the logical frame crosses to the server; it fills the box with it.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <memory>

namespace host {

class X11Present {
  public:
    virtual ~X11Present() = default;
    // Shows the w x h frame in the window's (bx, by, bw, bh) box, black around it: box pixel
    // (x, y) shows frame pixel (x * w / bw, y * h / bh). false when the server refused
    // something: the caller falls back.
    virtual bool present(const uint32_t* argb, int w, int h, int pitch, int bx, int by, int bw,
                         int bh, int window_w, int window_h) = 0;
};

// nullptr when w is not on X11, the server lacks RENDER or shared memory, or
// QUINTET_PRESENT asks for another path.
std::unique_ptr<X11Present> x11_present(SDL_Window* w);

}  // namespace host
