// Shared SDL video start-up and the letterbox maths of the windows (internal).
#pragma once

#include <string>

namespace host {

// Starts SDL's video subsystem once per window (reference counted by SDL). offscreen asks for
// the off-screen driver when video is not running yet. false with *error when it fails.
bool video_acquire(bool offscreen, std::string* error);
void video_release();

// Largest rectangle of the logical aspect ratio centred in an output of out_w x out_h.
struct Letterbox {
    int x = 0, y = 0, w = 0, h = 0;
};
Letterbox letterbox(int logical_w, int logical_h, int out_w, int out_h);

}  // namespace host
