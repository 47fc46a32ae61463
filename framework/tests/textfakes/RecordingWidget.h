// A widget that logs every notification it receives and can run a hook from its Update or Draw.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "graphics/Graphics.h"
#include "widgets/Widget.h"

namespace Vexa::Test {

class RecordingWidget : public Widget {
  public:
    RecordingWidget(std::string widgetName, std::vector<std::string>* sharedLog, int rx = 0,
                    int ry = 0, int rw = 0, int rh = 0)
        : name(std::move(widgetName)), log(sharedLog) {
        x = rx;
        y = ry;
        width = rw;
        height = rh;
    }

    std::string name;
    std::vector<std::string>* log;
    std::function<void()> onUpdate;
    Color fill =
        Color(0, 0, 0, 0);  // filled over the whole (clipped) widget when drawn, if not transparent
    bool focusable = false;

    void Note(const std::string& what) { log->push_back(name + ":" + what); }
    static std::string P(int a, int b) {
        return "(" + std::to_string(a) + "," + std::to_string(b) + ")";
    }

    void Update() override {
        Widget::Update();
        Note("Update");
        if (onUpdate) onUpdate();
    }
    void Draw(Graphics* g) override {
        Note("Draw");
        if (fill.a != 0) {
            g->SetColor(fill);
            g->FillRect(-1000, -1000, 3000, 3000);
        }
    }
    bool AcceptsFocus() override { return focusable; }
    void GotFocus() override {
        Widget::GotFocus();
        Note("GotFocus");
    }
    void LostFocus() override {
        Widget::LostFocus();
        Note("LostFocus");
    }
    void KeyDown(int key) override {
        Note("KeyDown " + std::to_string(key));
        Widget::KeyDown(key);
    }
    void KeyUp(int key) override { Note("KeyUp " + std::to_string(key)); }
    void KeyChar(char ch) override { Note("KeyChar " + std::to_string(int(ch))); }
    void MouseEnter() override {
        Widget::MouseEnter();
        Note("Enter");
    }
    void MouseLeave() override {
        Widget::MouseLeave();
        Note("Leave");
    }
    void MouseMove(int mx, int my) override { Note("Move" + P(mx, my)); }
    void MouseDrag(int mx, int my) override { Note("Drag" + P(mx, my)); }
    void MouseDown(int mx, int my, int button, int clicks) override {
        Note("Down" + P(mx, my) + " b" + std::to_string(button) + " c" + std::to_string(clicks));
    }
    void MouseUp(int mx, int my, int button, int clicks) override {
        Note("Up" + P(mx, my) + " b" + std::to_string(button) + " c" + std::to_string(clicks));
    }
    void MouseWheel(int delta) override { Note("Wheel " + std::to_string(delta)); }
};

}  // namespace Vexa::Test
