// A rectangular screen element: drawing, ticks, focus and mouse handling, listed by a
// WidgetManager.
#pragma once

#include <string>
#include <vector>

#include "graphics/Color.h"
#include "graphics/Rect.h"

namespace Vexa {

class Graphics;
class Image;
class WidgetManager;

// Mouse click codes between the application, the manager and the widgets.
enum ClickCode {
    CLICK_LEFT = 1,
    CLICK_LEFT_DOUBLE = 2,
    CLICK_RIGHT = -1,
    CLICK_RIGHT_DOUBLE = -2,
    CLICK_MIDDLE = 3,
};

// Virtual-key codes the widgets and the manager look at.
enum : int { KEYCODE_TAB = 9, KEYCODE_SHIFT = 16, KEYCODE_CONTROL = 17 };

// Whether the widgets' text writers honour colour codes (process-wide).
extern bool gWidgetColorCodes;

class Widget {
  public:
    int lastTickStamp = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool dirty = true;
    bool visible = true;
    bool hitTestable = true;
    bool clipToBounds = true;
    bool overlay = false;
    bool disabled = false;
    bool hasFocus = false;
    bool isDown = false;
    bool isOver = false;
    bool seeThrough = false;
    bool redrawBeneath = false;
    WidgetManager* manager = nullptr;
    std::vector<Color> colors;
    int mouseInsetLeft = 0;
    int mouseInsetTop = 0;
    int mouseInsetRight = 0;
    int mouseInsetBottom = 0;
    bool handCursorOnHover = false;
    int updateCount = 0;
    Widget* previousInTabOrder = nullptr;
    Widget* nextInTabOrder = nullptr;

    Widget() = default;
    Widget(const Widget&) = delete;
    Widget& operator=(const Widget&) = delete;
    virtual ~Widget();

    virtual void AddedToManager(WidgetManager* m);
    virtual void RemovedFromManager(WidgetManager* m);
    virtual void OrderChanged();
    virtual void SetVisible(bool b);
    // count quadruples (r, g, b, a) / triples (r, g, b).
    virtual void SetColorsRGBA(const int* quadruples, int count);
    virtual void SetColorsRGB(const int* triples, int count);
    virtual void SetColorAt(int index, const Color& color);
    virtual Color GetColorAt(int index);
    virtual void SetOverlay(bool b);
    virtual void SetDisabled(bool b);
    virtual void ShowHandCursor(bool b);
    virtual void Resize(const Rect& r);
    virtual void Resize(int nx, int ny, int nw, int nh);
    virtual void Move(int nx, int ny);
    virtual bool AcceptsFocus();
    virtual void Draw(Graphics* g);
    virtual void Update();
    virtual void UpdatePartial(float fraction);
    virtual void GotFocus();
    virtual void LostFocus();
    virtual void KeyChar(char ch);
    virtual void KeyDown(int key);
    virtual void KeyUp(int key);
    virtual void MouseEnter();
    virtual void MouseLeave();
    virtual void MouseMove(int mx, int my);
    virtual void MouseDown(int mx, int my, int button, int clickCount);
    virtual void MouseDown(int mx, int my, int clickCode);
    virtual void MouseUp(int mx, int my, int button, int clickCount);
    virtual void MouseUp(int mx, int my, int clickCode);
    virtual void MouseUp(int mx, int my);
    virtual void MouseDrag(int mx, int my);
    virtual void MouseWheel(int delta);
    virtual bool HitTestPoint(int mx, int my);
    // Text centred across the widget, with a shadow in colour2 at offset under colour1.
    virtual Rect DrawCenteredLineShadowed(Graphics* g, int ty, const std::string& text,
                                          const Color& color1, const Color& color2, int offset);
    virtual Rect DrawCenteredLine(Graphics* g, int ty, const std::string& text);
    virtual int WriteWordWrapped(Graphics* g, const Rect& rect, const std::string& text,
                                 int lineSpacing, int justification);
    virtual int GetWordWrappedHeight(Graphics* g, int w, const std::string& text, int lineSpacing);
    virtual int WriteString(Graphics* g, const std::string& text, int tx, int ty, int w,
                            int justification, bool draw, int first, int count);
    virtual int CountDigits(int n);
    // Digits of n left to right, each cut from a strip of ten equal-width digits 0-9.
    virtual void DrawStripNumber(Graphics* g, int n, int sx, int sy, Image* strip, int spacing);
    virtual bool Contains(int px, int py);
    virtual Rect GetInsetRect();
    virtual Rect GetRect();
    virtual bool Intersects(Widget* other);
    virtual void MarkDirtyAndBelow();
    virtual void MarkDirty();
};

// Maps a click code to the button index (0 left, 1 right, 2 middle) and click count; false if
// unknown.
bool ClickCodeToButton(int clickCode, int& button, int& clickCount);
// The button-mask bit of a click code (left 1, right 2, middle 4); 0 if unknown.
int ClickCodeBit(int clickCode);

}  // namespace Vexa
