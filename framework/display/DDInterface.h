// The display: window or full screen, the screen image, presenting, the software cursor and
// the choice of 3D drawing.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "display/NativeDisplay.h"
#include "graphics/Rect.h"

namespace host {
class Window;
}

namespace Vexa {

class D3DInterface;
class D3DTester;
class DDImage;
class Image;
class VexaAppBase;

enum DisplayResult : int {
    RESULT_OK = 0,
    RESULT_FAIL = 1,
    RESULT_DD_CREATE_FAIL = 2,
    RESULT_SURFACE_FAIL = 3,
    RESULT_EXCLUSIVE_FAIL = 4,
    RESULT_DISPCHANGE_FAIL = 5,
    RESULT_INVALID_COLORDEPTH = 6,
    RESULT_3D_FAIL = 7,
};

class DDInterface : public NativeDisplay {
  public:
    explicit DDInterface(VexaAppBase* app);
    ~DDInterface() override;

    virtual int Init(host::Window* window, bool isWindowed);
    // Presents the screen image (all of it for none); false when lost or not initialised.
    virtual bool Redraw(const Rect* rect);
    virtual void RestoreDisplayMode();
    virtual void FlipToGDISurface();
    // True when that changes what is shown.
    virtual bool SetCursorImage(Image* image);
    virtual void SetCursorPos(int x, int y);
    // The cursor thread's "draw now": the next pump presents the new position.
    virtual void DrawCursorNow(int x, int y);
    virtual bool Is3D() const { return is3D; }
    virtual void Set3D(bool on) { is3D = on; }
    virtual void SetPageFlipping(bool on) { pageFlipping = on; }

    static std::string ResultString(int result);

    DDImage* GetScreenImage() { return screenImage.get(); }
    int GetRefreshRate() const { return refreshRate; }
    int GetFramePeriodMs() const { return millisecondsPerFrame; }
    // Kept within 60...100 Hz (60 for an unknown 0); the frame period follows.
    void SetRefreshRate(int hz);
    // Records a 3D call that failed at run time ("RuntimeError" under "\Test3D").
    void Record3DRuntimeError(const std::string& text);

    VexaAppBase* app;
    host::Window* window = nullptr;
    bool windowed = true;
    int width = 640;
    int height = 480;
    int fullScreenBits = 16;
    bool is3D = false;
    bool initialized = false;
    int refreshRate = 60;
    int millisecondsPerFrame = 16;
    std::string errorString;
    bool pageFlipping = false;
    bool systemPopupShown = false;
    bool beginSceneFailed = false;  // the last attempt to begin a 3D frame failed
    bool runtimeError3D = false;
    bool testRanDuringInit = false;  // the 3D test ran in the last Init
    std::unique_ptr<D3DTester> tester;
    std::unique_ptr<D3DInterface> d3d;
    std::unique_ptr<DDImage> screenImage;
    // Held while initialising, presenting and while the cursor thread draws the cursor.
    std::recursive_mutex lock;

    // Software cursor and the areas under it (the picture presented is composed each time).
    Image* cursorImage = nullptr;
    int cursorX = 0, cursorY = 0;
    int oldCursorX = 0, oldCursorY = 0;
    Rect oldCursorArea, newCursorArea;
    bool cursorMoved = false;

  private:
    std::vector<uint32_t> presentBuffer;
    void ComposeCursor(std::vector<uint32_t>& frame);
};

}  // namespace Vexa
