// Hooks for driving the engine without a window: a draw target, input and frame rate.
#pragma once
#include "host/events.h"
#include "host/renderer.h"

namespace engine {

// Draw into this renderer (nullptr: drawing is dropped). Textures are uploaded on first use.
void SetRenderer(host::Renderer* r);
host::Renderer* CurrentRenderer();
// Feeds one input event as the window would.
void HandleEvent(const host::Event& e);
// Ends a timer tick: forgets the taps (presses already released) it has seen.
void EndTick();
// Frame rate OE_GetFPS reports (also what automation fixes at 60).
void SetFPS(int fps);
// Forgets input, camera, quit request and procedures.
void Reset();
bool QuitRequested();

}  // namespace engine
