// Start-up work that needs no GL context, done on a worker thread while the window system
// starts and the window and its context are being made: the GL driver loaded, the texture
// list's pictures read, decoded and mipmapped, the fonts' characters rendered. The loaders take
// what is ready on the window thread, in the game's own order, so the uploads, log lines and
// message boxes come as they always did.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "gl/BitmapFont.h"
#include "uTextures.h"

namespace mirefall {

struct TFontRequest {
    std::string family;
    int width = 0, height = 0;
};

// Starts the worker (once; a second call while one is out does nothing). Without a thread the
// loaders simply do the work themselves. With warmGL the worker first loads the GL driver
// (gl::WarmGLDriver), so it may start before the window system.
void StartPreload(std::vector<std::string> pictures, std::vector<TFontRequest> fonts,
                  bool warmGL = false);
// Returns once the worker's GL driver start (if asked for) is over; the window's context is
// made only after it.
void WaitForGLDriver();
// The picture prepared for path, waiting for the worker first; nothing when it was not asked
// for, has been taken already, or its preparation failed.
std::optional<TPicture> TakePreloadedPicture(const std::string& path);
// The font prepared for exactly these values, as TakePreloadedPicture; `bits` empty when no
// face could be opened.
struct TPreloadedFont {
    std::optional<gl::TFontBits> bits;
};
std::optional<TPreloadedFont> TakePreloadedFont(const std::string& family, int width, int height);
// Waits for the worker and forgets whatever was not taken.
void EndPreload();

}  // namespace mirefall
