// The engine's inner state shared by its parts (input, textures, drawing, main loop).
#pragma once
#include <memory>
#include <vector>

#include "Composer.h"
#include "Engine.h"
#include "host/window.h"

namespace engine {

struct TimerEntry {
    TProcedure proc = nullptr;
    int every_ticks = 1;  // in 10 ms base ticks
};

struct State {
    int screen_w = 800, screen_h = 600;
    TProcedure procs[3] = {nullptr, nullptr, nullptr};
    std::vector<TimerEntry> timers;
    bool quit = false;
    int fps = 0;
    bool fixed_fps = false;
    bool keys[256] = {};
    bool buttons[4] = {};
    // Presses since the last timer tick: a tap shorter than a tick still counts once.
    bool key_taps[256] = {};
    bool button_taps[4] = {};
    bool mouse_moved = false;
    int mouse_x = 0, mouse_y = 0;
    PCamera2D camera = nullptr;
    host::Renderer* renderer = nullptr;  // what drawing goes to: target or its composer
    host::Renderer* target = nullptr;    // the renderer set by the window or a test
    std::unique_ptr<Composer> composer;  // frames of the engine's own window are composed
    uint32_t generation = 1;
    host::Window* window = nullptr;
    std::vector<std::unique_ptr<TTexture>> textures;
    std::vector<std::unique_ptr<TFont>> fonts;
    std::vector<std::unique_ptr<TCamera2D>> cameras;
};

State& S();

// Uploads the texture's pixels to the current renderer when needed; false when it cannot draw.
bool Upload(TTexture& tex);
// Draws one textured quad through the current camera, skipping what lies off the screen.
void DrawQuad(TTexture& tex, host::Quad q);

}  // namespace engine
