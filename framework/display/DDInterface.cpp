// The display over a host window: set-up, presenting, the software cursor and the 3D choice.
#include "display/DDInterface.h"

#include <algorithm>

#include "app/VexaAppBase.h"
#include "display/D3DInterface.h"
#include "display/D3DTester.h"
#include "display/DDImage.h"
#include "host/desktop.h"
#include "host/window.h"

namespace Vexa {

DDInterface::DDInterface(VexaAppBase* owner) : app(owner) {
    if (app) {
        width = app->width;
        height = app->height;
    }
}

DDInterface::~DDInterface() {
    std::lock_guard<std::recursive_mutex> guard(lock);
    d3d.reset();
    screenImage.reset();
}

std::string DDInterface::ResultString(int result) {
    switch (result) {
        case RESULT_OK:
            return "RESULT_OK";
        case RESULT_FAIL:
            return "RESULT_FAIL";
        case RESULT_DD_CREATE_FAIL:
            return "RESULT_DD_CREATE_FAIL";
        case RESULT_SURFACE_FAIL:
            return "RESULT_SURFACE_FAIL";
        case RESULT_EXCLUSIVE_FAIL:
            return "RESULT_EXCLUSIVE_FAIL";
        case RESULT_DISPCHANGE_FAIL:
            return "RESULT_DISPCHANGE_FAIL";
        case RESULT_INVALID_COLORDEPTH:
            return "RESULT_INVALID_COLORDEPTH";
        case RESULT_3D_FAIL:
            return "RESULT_3D_FAIL";
        default:
            return "RESULT_UNKNOWN";
    }
}

int DDInterface::Init(host::Window* w, bool isWindowed) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    // Every display image drops its display data; its pixels stay in memory.
    if (app)
        for (DDImage* image : app->displayImages) image->ReleaseSurfaces();
    d3d.reset();
    initialized = false;
    window = w;
    windowed = isWindowed;
    if (app) {
        width = app->width;
        height = app->height;
    }
    errorString.clear();
    testRanDuringInit = false;
    runtimeError3D = false;
    if (!w) {
        errorString = "DirectDrawCreateEx: there is no window";
        return RESULT_DD_CREATE_FAIL;
    }
    if (windowed) {
        if (w->fullscreen()) w->set_fullscreen(false);
    } else {
        w->set_fullscreen(true);
        if (!w->fullscreen()) {
            errorString = "SetDisplayMode FullScreen: the desktop could not be made full screen";
            return RESULT_DISPCHANGE_FAIL;
        }
    }
    if (w->logical_w() != width || w->logical_h() != height) w->set_logical_size(width, height);
    // The monitor's frequency, 60 when the desktop does not tell.
    SetRefreshRate(host::desktop_info(w).refresh_hz);
    oldCursorArea = newCursorArea = Rect();

    if (app && (app->test3D || app->enable3DByDefault) && !tester) {
        tester = std::make_unique<D3DTester>(app, app->minVidMemory3D, app->recommendedVidMemory3D);
        tester->Test(w, QueryDisplayDevice());
        testRanDuringInit = tester->testRan;
    }
    if (tester) {
        if (app && app->enable3DByDefault && !tester->HadError() && !tester->HadWarning())
            is3D = true;
        if (tester->HadError()) is3D = false;
        if (tester->testRan && (tester->HadError() || tester->HadWarning())) is3D = false;
    }
    if (is3D) {
        if (!w->renderer()) {
            errorString = "CreateDevice: the window has no renderer";
            return RESULT_3D_FAIL;
        }
        d3d = std::make_unique<D3DInterface>(this, w->renderer());
    }
    if (!screenImage) {
        screenImage = std::make_unique<DDImage>(app);
        screenImage->isScreen = true;
    }
    if (screenImage->width != width || screenImage->height != height) {
        screenImage->Create(width, height);
        // The screen shows no alpha: it starts opaque black, so the first frame is drawn by the
        // same rules as every later one and a picture drawn once looks as it does redrawn.
        screenImage->MemoryImage::FillRect(Rect(0, 0, width, height), Color(0, 0, 0, 255), 0);
    }
    initialized = true;
    return RESULT_OK;
}

void DDInterface::SetRefreshRate(int hz) {
    refreshRate = std::clamp(hz > 0 ? hz : 60, 60, 100);
    millisecondsPerFrame = 1000 / refreshRate;
}

void DDInterface::ComposeCursor(std::vector<uint32_t>& frame) {
    auto* cursor = dynamic_cast<MemoryImage*>(cursorImage);
    oldCursorArea = newCursorArea;
    newCursorArea = Rect();
    if (!cursor || cursor->width <= 0 || cursor->height <= 0) return;
    const Rect area = Rect(cursorX, cursorY, cursor->width, cursor->height)
                          .Intersection(Rect(0, 0, width, height));
    if (area.IsEmpty()) return;
    newCursorArea = area;
    const uint32_t* src = cursor->GetPixels();
    for (int y = area.y; y < area.y + area.h; ++y)
        for (int x = area.x; x < area.x + area.w; ++x) {
            const uint32_t s =
                src[size_t(y - cursorY) * size_t(cursor->width) + size_t(x - cursorX)];
            uint32_t& d = frame[size_t(y) * size_t(width) + size_t(x)];
            const uint32_t a = s >> 24;
            uint32_t out = 0xFF000000u;
            for (int shift = 0; shift < 24; shift += 8) {
                const uint32_t sc = (s >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
                out |= ((sc * a + dc * (255 - a)) / 255) << shift;
            }
            d = out;
        }
}

bool DDInterface::Redraw(const Rect*) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    cursorMoved = false;
    if (!initialized || !window || !screenImage) return false;
    if (is3D && d3d) {
        if (runtimeError3D) {
            // Off for the rest of the run: the re-initialisation that follows must not switch
            // it on again by default.
            is3D = false;
            if (app) app->enable3DByDefault = false;
            return false;
        }
        d3d->EndScene();
        d3d->Present();
        return true;
    }
    // The whole picture is presented (host scales it into the window); the cursor is drawn
    // into the presented copy, so the screen image never holds it.
    const uint32_t* pixels = screenImage->GetPixels();
    const size_t n = size_t(width) * size_t(height);
    if (cursorImage) {
        presentBuffer.assign(pixels, pixels + n);
        ComposeCursor(presentBuffer);
        window->present(presentBuffer.data(), width, height, width);
    } else {
        window->present(pixels, width, height, width);
    }
    return true;
}

void DDInterface::RestoreDisplayMode() {
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (window && window->fullscreen()) window->set_fullscreen(false);
}

void DDInterface::FlipToGDISurface() {
    systemPopupShown = true;
}

bool DDInterface::SetCursorImage(Image* image) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    const bool changed = image != cursorImage;
    cursorImage = image;
    return changed;
}

void DDInterface::SetCursorPos(int x, int y) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    oldCursorX = cursorX;
    oldCursorY = cursorY;
    cursorX = x;
    cursorY = y;
}

void DDInterface::DrawCursorNow(int x, int y) {
    // Host windows are presented from the main thread only: mark the move, the pump presents.
    std::lock_guard<std::recursive_mutex> guard(lock);
    SetCursorPos(x, y);
    cursorMoved = cursorImage != nullptr;
}

void DDInterface::Record3DRuntimeError(const std::string& text) {
    runtimeError3D = true;
    if (app) app->WriteSettingString("Test3D\\RuntimeError", text);
}

}  // namespace Vexa
