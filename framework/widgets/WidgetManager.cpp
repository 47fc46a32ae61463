// The widget manager: list upkeep, the re-entrant tick walk, dirty spreading, drawing and input
// routing.
#include "widgets/WidgetManager.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "graphics/Graphics.h"
#include "graphics/Image.h"

namespace Vexa {

WidgetManager::WidgetManager(AppCore* application) : app(application) {
    walkPos = widgets.end();
}

WidgetManager::~WidgetManager() {
    for (Widget* w : widgets) w->manager = nullptr;
}

void WidgetManager::Resize(int w, int h) {
    width = w;
    height = h;
    offscreenImage.reset();
}

std::list<Widget*>::iterator WidgetManager::Find(const Widget* w) {
    return std::find(widgets.begin(), widgets.end(), w);
}

bool WidgetManager::HasWidget(const Widget* w) const {
    return std::find(widgets.begin(), widgets.end(), w) != widgets.end();
}

void WidgetManager::RepairWalk(std::list<Widget*>::iterator node) {
    if (walking && node == walkPos) {
        ++walkPos;
        listChanged = true;
    }
}

bool WidgetManager::IsBelow(const Widget* lower, const Widget* upper) const {
    for (const Widget* w : widgets) {
        if (w == upper) return false;
        if (w == lower) return true;
    }
    return false;
}

void WidgetManager::AddWidget(Widget* w) {
    if (!w) return;
    if (HasWidget(w)) {
        if (cursorWidgetActive && w != &cursorWidget) BringToFront(&cursorWidget);
        RefreshPointerState();
        return;
    }
    widgets.push_back(w);
    w->AddedToManager(this);
    MarkDirty(w);
    if (cursorWidgetActive && w != &cursorWidget) BringToFront(&cursorWidget);
    RefreshPointerState();
}

void WidgetManager::RemoveWidget(Widget* w) {
    auto it = Find(w);
    if (it == widgets.end()) return;
    MarkDirtyAndBelow(w);
    RepairWalk(it);
    widgets.erase(it);
    DropWidgetState(w);
    w->RemovedFromManager(this);
}

void WidgetManager::BringToFront(Widget* w) {
    auto it = Find(w);
    if (it == widgets.end()) return;
    RepairWalk(it);
    widgets.splice(widgets.end(), widgets, it);
    if (cursorWidgetActive && w != &cursorWidget) BringToFront(&cursorWidget);
    w->OrderChanged();
}

void WidgetManager::SetCursorWidgetActive(bool active) {
    if (active == cursorWidgetActive) return;
    cursorWidgetActive = active;
    if (active) {
        AddWidget(&cursorWidget);
        BringToFront(&cursorWidget);
    } else {
        RemoveWidget(&cursorWidget);
    }
}

void WidgetManager::SendReleases(Widget* w, int buttons) {
    static const int kCodes[3][2] = {{1, CLICK_LEFT}, {2, CLICK_RIGHT}, {4, CLICK_MIDDLE}};
    for (const auto& [bit, code] : kCodes)
        if (buttons & bit) w->MouseUp(lastMouseX - w->x, lastMouseY - w->y, code);
}

void WidgetManager::DropWidgetState(Widget* w) {
    if (!w) return;
    if (w == hoverWidget) {
        hoverWidget = nullptr;
        w->MouseLeave();
    }
    if (w == pressedWidget) {
        pressedWidget = nullptr;
        const int buttons = pressedButtons;
        pressedButtons = 0;
        SendReleases(w, buttons);
    }
    if (w == focusWidget) {
        focusWidget = nullptr;
        w->LostFocus();
    }
    if (w == modalFloorWidget) modalFloorWidget = nullptr;
}

void WidgetManager::SetFocus(Widget* w) {
    if (w == focusWidget) return;
    Widget* old = focusWidget;
    focusWidget = nullptr;
    if (old) old->LostFocus();
    if (w && HasWidget(w)) {
        focusWidget = w;
        if (hasFocus) w->GotFocus();
    }
}

void WidgetManager::SetModalFloor(Widget* w) {
    modalFloorWidget = w;
    if (hoverWidget && IsBelow(hoverWidget, w)) {
        Widget* over = hoverWidget;
        hoverWidget = nullptr;
        over->MouseLeave();
    }
    if (pressedWidget && IsBelow(pressedWidget, w)) {
        Widget* pressed = pressedWidget;
        const int buttons = pressedButtons;
        pressedWidget = nullptr;
        pressedButtons = 0;
        SendReleases(pressed, buttons);
    }
    if (focusWidget && IsBelow(focusWidget, w)) {
        Widget* focus = focusWidget;
        focusWidget = nullptr;
        focus->LostFocus();
    }
}

// Redraw bookkeeping.

void WidgetManager::MarkDirty(Widget* w) {
    dirtyDuringTick = true;
    if (w->dirty) return;
    w->dirty = true;
    if (w->overlay) return;
    if (w->redrawBeneath) {
        MarkDirtyAndBelow(w);
        return;
    }
    auto it = Find(w);
    if (it == widgets.end()) return;
    for (++it; it != widgets.end(); ++it) {
        Widget* v = *it;
        if (v->visible && v->Intersects(w)) MarkDirty(v);
    }
}

void WidgetManager::MarkDirtyAndBelow(Widget* w) {
    dirtyDuringTick = true;
    w->dirty = true;
    if (w->overlay) return;
    auto at = Find(w);
    if (at == widgets.end()) return;
    const Rect r = w->GetRect().Intersection(Rect(0, 0, width, height));
    auto it = at;
    while (it != widgets.begin()) {
        --it;
        Widget* v = *it;
        if (!v->visible) continue;
        if (!v->seeThrough && !v->redrawBeneath && !r.IsEmpty() && v->Contains(r.x, r.y) &&
            v->Contains(r.x + r.w - 1, r.y + r.h - 1)) {
            v->MarkDirty();  // an opaque cover: nothing beneath it shows through
            break;
        }
        if (v->Intersects(w)) MarkDirty(v);
    }
    for (it = std::next(at); it != widgets.end(); ++it) {
        Widget* v = *it;
        if (v->visible && v->Intersects(w)) MarkDirty(v);
    }
}

void WidgetManager::MarkAllDirty() {
    for (Widget* w : widgets) w->dirty = true;
}

// Ticks.

bool WidgetManager::UpdateAll() {
    ++tickCounter;
    dirtyDuringTick = false;
    const bool outerWalk = walking;
    auto savedPos = walkPos;
    walking = true;
    for (walkPos = widgets.begin(); walkPos != widgets.end();) {
        listChanged = false;
        Widget* w = *walkPos;
        if (w->lastTickStamp == tickCounter) {
            ++walkPos;
            continue;
        }
        w->lastTickStamp = tickCounter;
        w->Update();
        if (!listChanged) ++walkPos;
    }
    walking = outerWalk;
    walkPos = outerWalk ? savedPos : widgets.end();
    return dirtyDuringTick;
}

bool WidgetManager::UpdatePartial(float fraction) {
    const bool outerWalk = walking;
    auto savedPos = walkPos;
    walking = true;
    for (walkPos = widgets.begin(); walkPos != widgets.end();) {
        listChanged = false;
        (*walkPos)->UpdatePartial(fraction);
        if (!listChanged) ++walkPos;
    }
    walking = outerWalk;
    walkPos = outerWalk ? savedPos : widgets.end();
    return dirtyDuringTick;
}

// Drawing.

void WidgetManager::DrawWidget(const Graphics& target, Widget* w) {
    Graphics g(target);
    if (w->clipToBounds) g.ClipRect(w->x, w->y, w->width, w->height);
    g.Translate(float(w->x), float(w->y));
    w->Draw(&g);
    g.Translate(float(-w->x), float(-w->y));
    w->dirty = false;
}

bool WidgetManager::DrawScreen() {
    int dirtyCount = 0;
    bool hasOverlay = false;
    bool overlayDirty = false;
    for (Widget* w : widgets) {
        if (w->dirty) ++dirtyCount;
        if (w->overlay) {
            hasOverlay = true;
            overlayDirty = overlayDirty || w->dirty;
        }
    }
    // A widget's Draw may change the list: walk a copy and skip widgets that left it meanwhile.
    const std::vector<Widget*> snapshot(widgets.begin(), widgets.end());
    int drawn = 0;
    Graphics screen(screenImage);
    if (dirtyCount > 0 || hasOverlay != hadOverlay) {
        const bool overlayChanged = hasOverlay != hadOverlay;
        Image* target = screenImage;
        if (hasOverlay) {
            if (!offscreenImage) {
                offscreenImage = std::make_unique<MemoryImage>();
                offscreenImage->Create(width, height);
                offscreenImage->Clear();
            }
            target = offscreenImage.get();
        }
        const Graphics targetG(target);
        for (Widget* w : snapshot) {
            if (w->overlay) break;
            if (w->manager != this || !w->visible || !(w->dirty || overlayChanged)) continue;
            DrawWidget(targetG, w);
            ++drawn;
        }
    }
    if (hasOverlay && (drawn > 0 || overlayDirty || !hadOverlay)) {
        auto* screenMem = dynamic_cast<MemoryImage*>(screenImage);
        if (screenMem && screenMem->width == offscreenImage->width &&
            screenMem->height == offscreenImage->height) {
            std::memcpy(screenMem->GetPixels(), offscreenImage->GetPixels(),
                        size_t(width) * size_t(height) * sizeof(uint32_t));
            screenMem->PixelsChanged();
        } else {
            screen.DrawImage(offscreenImage.get(), 0, 0);
        }
        bool reached = false;
        for (Widget* w : snapshot) {
            reached = reached || (w->overlay && w->visible);
            if (!reached || w->manager != this || !w->visible) continue;
            DrawWidget(screen, w);
            ++drawn;
        }
    }
    hadOverlay = hasOverlay;
    return drawn > 0;
}

// Mouse.

Widget* WidgetManager::GetWidgetAt(int px, int py) {
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it) {
        Widget* w = *it;
        if (w->visible && w->hitTestable && w->GetInsetRect().Contains(px, py)) {
            if (w->disabled) return nullptr;  // a disabled widget blocks the ones beneath it
            if (w->HitTestPoint(px - w->x, py - w->y)) return w;
        }
        if (w == modalFloorWidget) break;  // nothing below the modal base takes the mouse
    }
    return nullptr;
}

void WidgetManager::MoveCursorWidget(int px, int py) {
    const int hx = cursorWidget.image ? cursorWidget.image->width / 2 : 0;
    const int hy = cursorWidget.image ? cursorWidget.image->height / 2 : 0;
    cursorWidget.Move(px - hx, py - hy);
}

void WidgetManager::UpdateMousePosition(int px, int py) {
    const int oldX = lastMouseX;
    const int oldY = lastMouseY;
    lastMouseX = px;
    lastMouseY = py;
    const bool moved = oldX != px || oldY != py;
    Widget* w = GetWidgetAt(px, py);
    if (w == hoverWidget) {
        if (moved && w) w->MouseMove(px - w->x, py - w->y);
    } else {
        if (Widget* old = hoverWidget) {
            hoverWidget = nullptr;
            old->MouseLeave();
        }
        hoverWidget = w;
        if (w) {
            w->MouseEnter();
            w->MouseMove(px - w->x, py - w->y);
        }
    }
    if (cursorWidgetActive && moved) MoveCursorWidget(px, py);
}

void WidgetManager::RefreshPointerState() {
    if (!pressedWidget) {
        if (pointerInside) UpdateMousePosition(lastMouseX, lastMouseY);
    } else if (hoverWidget && GetWidgetAt(lastMouseX, lastMouseY) != pressedWidget) {
        Widget* over = hoverWidget;
        hoverWidget = nullptr;
        over->MouseLeave();
    }
}

bool WidgetManager::MouseMove(int px, int py) {
    InputEvent();
    if (pressedButtons != 0) return MouseDrag(px, py);
    pointerInside = true;
    UpdateMousePosition(px, py);
    return true;
}

bool WidgetManager::MouseDrag(int px, int py) {
    InputEvent();
    pointerInside = true;
    const bool moved = lastMouseX != px || lastMouseY != py;
    lastMouseX = px;
    lastMouseY = py;
    if (hoverWidget && hoverWidget != pressedWidget) {
        Widget* over = hoverWidget;
        hoverWidget = nullptr;
        over->MouseLeave();
    }
    if (Widget* pressed = pressedWidget) {
        pressed->MouseDrag(px - pressed->x, py - pressed->y);
        Widget* under = GetWidgetAt(px, py);
        if (under == pressedWidget && pressedWidget && !hoverWidget) {
            hoverWidget = pressedWidget;
            hoverWidget->MouseEnter();
        } else if (under != pressedWidget && hoverWidget) {
            Widget* over = hoverWidget;
            hoverWidget = nullptr;
            over->MouseLeave();
        }
    }
    if (cursorWidgetActive && moved) MoveCursorWidget(px, py);
    return true;
}

bool WidgetManager::MouseDown(int px, int py, int clickCode) {
    InputEvent();
    heldButtons |= ClickCodeBit(clickCode);
    // While a widget holds a button it keeps the mouse: no other widget is entered meanwhile.
    if (pressedWidget) {
        lastMouseX = px;
        lastMouseY = py;
    } else {
        UpdateMousePosition(px, py);
    }
    if (popupWidget && !popupWidget->Contains(px, py)) {
        Widget* popup = popupWidget;
        popupWidget = nullptr;
        RemoveWidget(popup);
    }
    Widget* target = pressedWidget ? pressedWidget : GetWidgetAt(px, py);
    if (clickCode == CLICK_LEFT || clickCode == CLICK_LEFT_DOUBLE)
        lastPressedButton = 1;
    else if (clickCode == CLICK_RIGHT || clickCode == CLICK_RIGHT_DOUBLE)
        lastPressedButton = -1;
    else if (clickCode == CLICK_MIDDLE)
        lastPressedButton = 2;
    pressedButtons |= ClickCodeBit(clickCode);
    pressedWidget = target;
    if (target) {
        if (target->AcceptsFocus()) SetFocus(target);
        target->MouseDown(px - target->x, py - target->y, clickCode);
    }
    return true;
}

bool WidgetManager::MouseUp(int px, int py, int clickCode) {
    InputEvent();
    const int bit = ClickCodeBit(clickCode);
    heldButtons &= ~bit;
    if (pressedWidget && (pressedButtons & bit)) {
        Widget* pressed = pressedWidget;
        pressedButtons &= ~bit;
        if (pressedButtons == 0) pressedWidget = nullptr;
        pressed->MouseUp(px - pressed->x, py - pressed->y, clickCode);
    } else {
        pressedButtons &= ~bit;
    }
    if (pressedWidget) {
        lastMouseX = px;
        lastMouseY = py;
    } else {
        UpdateMousePosition(px, py);
    }
    return true;
}

bool WidgetManager::ReleaseMouseButtons() {
    InputEvent();
    if (pressedWidget && pressedButtons != 0) {
        Widget* pressed = pressedWidget;
        const int buttons = pressedButtons;
        pressedButtons = 0;
        pressedWidget = nullptr;
        SendReleases(pressed, buttons);
    }
    return true;
}

bool WidgetManager::MouseExit(int, int) {
    InputEvent();
    pointerInside = false;
    if (Widget* over = hoverWidget) {
        hoverWidget = nullptr;
        over->MouseLeave();
    }
    return true;
}

bool WidgetManager::MouseWheel(int delta) {
    InputEvent();
    if (focusWidget) focusWidget->MouseWheel(delta);
    return true;
}

int WidgetManager::GetHeldButtonCount() const {
    return ((heldButtons & 1) ? 1 : 0) + ((heldButtons & 2) ? 1 : 0) + ((heldButtons & 4) ? 1 : 0);
}

// Keyboard and focus.

bool WidgetManager::KeyDown(int key) {
    InputEvent();
    if (key >= 0 && key < kKeyCount) keyDown[key] = true;
    if (focusWidget) focusWidget->KeyDown(key);
    return true;
}

bool WidgetManager::KeyUp(int key) {
    InputEvent();
    if (key >= 0 && key < kKeyCount) keyDown[key] = false;
    if (key == KEYCODE_TAB && keyDown[KEYCODE_CONTROL]) return true;
    if (focusWidget) focusWidget->KeyUp(key);
    return true;
}

bool WidgetManager::KeyChar(char ch) {
    InputEvent();
    if (ch == '\t' && keyDown[KEYCODE_CONTROL]) {
        if (ctrlTabWidget) ctrlTabWidget->KeyChar('\t');
    } else if (focusWidget) {
        focusWidget->KeyChar(ch);
    }
    return true;
}

bool WidgetManager::GotFocus() {
    InputEvent();
    if (hasFocus) return true;
    hasFocus = true;
    if (focusWidget) focusWidget->GotFocus();
    return true;
}

bool WidgetManager::LostFocus() {
    InputEvent();
    if (!hasFocus) return true;
    heldButtons = 0;
    for (int key = 0; key < kKeyCount; ++key) {
        if (!keyDown[key]) continue;
        const bool ctrlTab = key == KEYCODE_TAB && keyDown[KEYCODE_CONTROL];
        keyDown[key] = false;
        if (!ctrlTab && focusWidget) focusWidget->KeyUp(key);
    }
    hasFocus = false;
    if (focusWidget) focusWidget->LostFocus();
    return true;
}

}  // namespace Vexa
