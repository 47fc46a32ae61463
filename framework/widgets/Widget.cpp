// Default widget behaviour: state flags, dirty marking through the manager, mouse code mapping,
// text helpers.
#include "widgets/Widget.h"

#include "core/AppCore.h"
#include "fonts/Font.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "widgets/WidgetManager.h"

namespace Vexa {

bool gWidgetColorCodes = true;

bool ClickCodeToButton(int clickCode, int& button, int& clickCount) {
    switch (clickCode) {
        case CLICK_LEFT:
            button = 0;
            clickCount = 1;
            return true;
        case CLICK_LEFT_DOUBLE:
            button = 0;
            clickCount = 2;
            return true;
        case CLICK_RIGHT:
            button = 1;
            clickCount = 1;
            return true;
        case CLICK_RIGHT_DOUBLE:
            button = 1;
            clickCount = 2;
            return true;
        case CLICK_MIDDLE:
            button = 2;
            clickCount = 1;
            return true;
        default:
            return false;
    }
}

int ClickCodeBit(int clickCode) {
    switch (clickCode) {
        case CLICK_LEFT:
        case CLICK_LEFT_DOUBLE:
            return 1;
        case CLICK_RIGHT:
        case CLICK_RIGHT_DOUBLE:
            return 2;
        case CLICK_MIDDLE:
            return 4;
        default:
            return 0;
    }
}

// A widget destroyed while still listed takes itself out, so the manager never keeps a dangling
// entry.
Widget::~Widget() {
    if (manager) manager->RemoveWidget(this);
}

void Widget::AddedToManager(WidgetManager* m) {
    manager = m;
}
void Widget::RemovedFromManager(WidgetManager*) {
    manager = nullptr;
}
void Widget::OrderChanged() {}

void Widget::SetVisible(bool b) {
    if (visible == b) return;
    visible = b;
    if (b)
        MarkDirty();
    else
        MarkDirtyAndBelow();
    if (manager) manager->RefreshPointerState();
}

void Widget::SetColorsRGBA(const int* quadruples, int count) {
    colors.clear();
    for (int i = 0; i < count; ++i)
        colors.emplace_back(quadruples[4 * i], quadruples[4 * i + 1], quadruples[4 * i + 2],
                            quadruples[4 * i + 3]);
    MarkDirty();
}

void Widget::SetColorsRGB(const int* triples, int count) {
    colors.clear();
    for (int i = 0; i < count; ++i)
        colors.emplace_back(triples[3 * i], triples[3 * i + 1], triples[3 * i + 2], 255);
    MarkDirty();
}

void Widget::SetColorAt(int index, const Color& color) {
    if (index < 0) return;
    if (size_t(index) >= colors.size()) colors.resize(size_t(index) + 1);
    colors[size_t(index)] = color;
    MarkDirty();
}

Color Widget::GetColorAt(int index) {
    if (index < 0) return Color();
    if (size_t(index) >= colors.size()) colors.resize(size_t(index) + 1);
    return colors[size_t(index)];
}

void Widget::SetOverlay(bool b) {
    if (overlay == b) return;
    if (b) {
        MarkDirtyAndBelow();
        overlay = true;
    } else {
        overlay = false;
        MarkDirty();
    }
}

void Widget::SetDisabled(bool b) {
    if (disabled == b) return;
    disabled = b;
    if (b && manager) manager->DropWidgetState(this);
    MarkDirty();
    if (!b && manager && Contains(manager->lastMouseX, manager->lastMouseY))
        manager->UpdateMousePosition(manager->lastMouseX, manager->lastMouseY);
}

void Widget::ShowHandCursor(bool b) {
    if (gApp) gApp->SetCursorKind(b ? CURSOR_HAND : CURSOR_POINTER);
}

void Widget::Resize(const Rect& r) {
    Resize(r.x, r.y, r.w, r.h);
}

void Widget::Resize(int nx, int ny, int nw, int nh) {
    if (x == nx && y == ny && width == nw && height == nh) return;
    MarkDirtyAndBelow();
    x = nx;
    y = ny;
    width = nw;
    height = nh;
    MarkDirty();
    if (manager) manager->RefreshPointerState();
}

void Widget::Move(int nx, int ny) {
    Resize(nx, ny, width, height);
}
bool Widget::AcceptsFocus() {
    return false;
}
void Widget::Draw(Graphics*) {}
void Widget::Update() {
    ++updateCount;
}
void Widget::UpdatePartial(float) {}
void Widget::GotFocus() {
    hasFocus = true;
}
void Widget::LostFocus() {
    hasFocus = false;
}
void Widget::KeyChar(char) {}

void Widget::KeyDown(int key) {
    if (key != KEYCODE_TAB || !manager) return;
    Widget* target = manager->IsKeyDown(KEYCODE_SHIFT) ? previousInTabOrder : nextInTabOrder;
    if (target) manager->SetFocus(target);
}

void Widget::KeyUp(int) {}

void Widget::MouseEnter() {
    isOver = true;
    if (handCursorOnHover) ShowHandCursor(true);
}

void Widget::MouseLeave() {
    isOver = false;
    if (handCursorOnHover) ShowHandCursor(false);
}

void Widget::MouseMove(int, int) {}
void Widget::MouseDown(int, int, int, int) {}

void Widget::MouseDown(int mx, int my, int clickCode) {
    isDown = true;
    int button, clickCount;
    if (ClickCodeToButton(clickCode, button, clickCount)) MouseDown(mx, my, button, clickCount);
}

void Widget::MouseUp(int, int, int, int) {}

void Widget::MouseUp(int mx, int my, int clickCode) {
    MouseUp(mx, my);
    int button, clickCount;
    if (ClickCodeToButton(clickCode, button, clickCount)) MouseUp(mx, my, button, clickCount);
}

void Widget::MouseUp(int, int) {
    isDown = false;
}
void Widget::MouseDrag(int, int) {}
void Widget::MouseWheel(int) {}
bool Widget::HitTestPoint(int, int) {
    return true;
}

Rect Widget::DrawCenteredLineShadowed(Graphics* g, int ty, const std::string& text,
                                      const Color& color1, const Color& color2, int offset) {
    Font* font = g->GetFont();
    if (!font) return Rect();
    const int w = font->StringWidth(text);
    const int tx = (width - w) / 2;
    const Color saved = g->GetColor();
    g->SetColor(color2);
    g->DrawString(text, tx + offset, ty + offset);
    g->SetColor(color1);
    g->DrawString(text, tx, ty);
    g->SetColor(saved);
    return Rect(tx, ty - font->GetAscent(), w + offset, font->GetHeight() + offset);
}

Rect Widget::DrawCenteredLine(Graphics* g, int ty, const std::string& text) {
    Font* font = g->GetFont();
    if (!font) return Rect();
    const int w = font->StringWidth(text);
    const int tx = (width - w) / 2;
    g->DrawString(text, tx, ty);
    return Rect(tx, ty - font->GetAscent(), w, font->GetHeight());
}

int Widget::WriteWordWrapped(Graphics* g, const Rect& rect, const std::string& text,
                             int lineSpacing, int justification) {
    const bool saved = g->GetColorCodes();
    g->SetColorCodes(gWidgetColorCodes);
    const int h = g->DrawWrapped(rect, text, lineSpacing, justification);
    g->SetColorCodes(saved);
    return h;
}

int Widget::GetWordWrappedHeight(Graphics* g, int w, const std::string& text, int lineSpacing) {
    const bool saved = g->GetColorCodes();
    g->SetColorCodes(gWidgetColorCodes);
    const int h = g->MeasureWrappedHeight(w, text, lineSpacing);
    g->SetColorCodes(saved);
    return h;
}

int Widget::WriteString(Graphics* g, const std::string& text, int tx, int ty, int w,
                        int justification, bool draw, int first, int count) {
    const bool saved = g->GetColorCodes();
    g->SetColorCodes(gWidgetColorCodes);
    const int result = g->DrawCodedString(text, tx, ty, w, justification, draw, first, count);
    g->SetColorCodes(saved);
    return result;
}

int Widget::CountDigits(int n) {
    int count = 1;
    for (long long p = 10; p <= n; p *= 10) ++count;
    return count;
}

void Widget::DrawStripNumber(Graphics* g, int n, int sx, int sy, Image* strip, int spacing) {
    if (!strip) return;
    const std::string digits = std::to_string(n);
    const int digitW = strip->width / 10;
    int cx = sx;
    for (char c : digits) {
        if (c < '0' || c > '9') continue;
        g->DrawImageRect(strip, cx, sy, Rect((c - '0') * digitW, 0, digitW, strip->height));
        cx += digitW + spacing;
    }
}

bool Widget::Contains(int px, int py) {
    return px >= x && px < x + width && py >= y && py < y + height;
}

Rect Widget::GetInsetRect() {
    return Rect(x + mouseInsetLeft, y + mouseInsetTop, width - mouseInsetLeft - mouseInsetRight,
                height - mouseInsetTop - mouseInsetBottom);
}

Rect Widget::GetRect() {
    return Rect(x, y, width, height);
}

bool Widget::Intersects(Widget* other) {
    return !GetRect().Intersection(other->GetRect()).IsEmpty();
}

void Widget::MarkDirtyAndBelow() {
    if (manager)
        manager->MarkDirtyAndBelow(this);
    else
        dirty = true;
}

void Widget::MarkDirty() {
    if (manager)
        manager->MarkDirty(this);
    else
        dirty = true;
}

}  // namespace Vexa
