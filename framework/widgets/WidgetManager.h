// The flat, stacked list of widgets: ticks, redraws, mouse routing with capture, focus and held
// keys.
#pragma once

#include <list>
#include <memory>

#include "graphics/MemoryImage.h"
#include "widgets/CursorWidget.h"
#include "widgets/Widget.h"

namespace Vexa {

class AppCore;
class Image;

class WidgetManager {
  public:
    static constexpr int kKeyCount = 255;

    explicit WidgetManager(AppCore* app);
    WidgetManager(const WidgetManager&) = delete;
    WidgetManager& operator=(const WidgetManager&) = delete;
    virtual ~WidgetManager();

    void Resize(int w, int h);
    // The image DrawScreen draws into (not owned; may be none).
    void SetImage(Image* screen) { screenImage = screen; }
    Image* GetImage() const { return screenImage; }

    void AddWidget(Widget* w);
    void RemoveWidget(Widget* w);
    void BringToFront(Widget* w);
    void SetFocus(Widget* w);
    void SetModalFloor(Widget* w);
    void DropWidgetState(Widget* w);
    bool HasWidget(const Widget* w) const;
    const std::list<Widget*>& Widgets() const { return widgets; }
    // Lists the cursor widget on top (true) or takes it out (false).
    void SetCursorWidgetActive(bool active);

    void MarkDirty(Widget* w);
    void MarkDirtyAndBelow(Widget* w);
    void MarkAllDirty();

    bool UpdateAll();
    bool UpdatePartial(float fraction);
    bool DrawScreen();

    Widget* GetWidgetAt(int px, int py);
    void UpdateMousePosition(int px, int py);
    void RefreshPointerState();

    bool KeyDown(int key);
    bool KeyUp(int key);
    bool KeyChar(char ch);
    bool MouseMove(int px, int py);
    bool MouseDown(int px, int py, int clickCode);
    bool MouseUp(int px, int py, int clickCode);
    bool MouseDrag(int px, int py);
    bool MouseWheel(int delta);
    bool MouseExit(int px, int py);
    bool GotFocus();
    bool LostFocus();
    bool ReleaseMouseButtons();
    // How many mouse buttons are physically held.
    int GetHeldButtonCount() const;
    bool IsKeyDown(int key) const { return key >= 0 && key < kKeyCount && keyDown[key]; }

    AppCore* app;
    Image* screenImage = nullptr;
    std::unique_ptr<MemoryImage> offscreenImage;
    int width = 0;
    int height = 0;
    int tickCounter = 0;
    bool hasFocus = true;
    Widget* focusWidget = nullptr;
    Widget* pressedWidget = nullptr;
    Widget* hoverWidget = nullptr;
    Widget* modalFloorWidget = nullptr;
    Widget* popupWidget = nullptr;
    Widget* ctrlTabWidget = nullptr;
    CursorWidget cursorWidget;
    bool cursorWidgetActive = false;
    bool pointerInside = false;
    int lastMouseX = 0;
    int lastMouseY = 0;
    int pressedButtons = 0;
    int heldButtons = 0;
    int lastPressedButton = 0;
    int lastInputTick = 0;
    bool keyDown[kKeyCount] = {};
    bool dirtyDuringTick = false;
    bool hadOverlay = false;

  private:
    std::list<Widget*> widgets;  // bottom first
    std::list<Widget*>::iterator walkPos;
    bool walking = false;
    bool listChanged = false;

    std::list<Widget*>::iterator Find(const Widget* w);
    // Advances a running tick walk past w's node before it is moved or unlinked.
    void RepairWalk(std::list<Widget*>::iterator node);
    bool IsBelow(const Widget* lower, const Widget* upper) const;
    void SendReleases(Widget* w, int buttons);
    void MoveCursorWidget(int px, int py);
    void DrawWidget(const Graphics& target, Widget* w);
    void InputEvent() { lastInputTick = tickCounter; }
};

}  // namespace Vexa
