// The level editor's settings form: object choice, map size, time of day and surface row,
// in its own always-on-top window (or driven by the input script after "focus lost").
#pragma once
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "host/events.h"
#include "pack/Canvas.h"

struct TMapFile;
namespace pack {
class TFormWindow;
}

// The arrow of a drop-down list's button, its tip below (cx, top + 3).
void DrawDropArrow(pack::TCanvas& c, float cx, float top, uint32_t color);

// "12a3" -> "123", "-5" -> "5".
std::string DigitsOnly(const std::string& s);

extern const char* const kEditorObjects[9];
extern const char* const kEditorTimes[3];

class TfrmEditor {
  public:
    static constexpr int ClientWidth = 209, ClientHeight = 197, Left = 107, Top = 121;
    TfrmEditor();
    ~TfrmEditor();

    // The controls' contents.
    int ComboBox1 = 0, ComboBox2 = 0;
    std::string Edit1, Edit2, Edit3;

    void Show();
    void Hide();
    bool Visible() const { return visible_; }
    void FormShow();
    void ComboBox1Change();
    void ComboBox2Change();
    void Button1Click();
    void Button2Click();
    void ResetLists();
    void ShowMapHeader(const TMapFile& m);
    int TimeIndex() const { return ComboBox2; }

    // Input in form coordinates (mouse) and keys/characters for the focused control.
    void HandleEvent(const host::Event& e);
    // Scripted runs: after "focus lost" on the main window the script types into this form
    // until "focus gained".
    bool TakesScriptEvent(const host::Event& e);
    void Pump();  // its own window: events and a frame
    void Draw(pack::TCanvas& c);
    nlohmann::json FieldsJson() const;

  private:
    enum Ctl { kNone, kCombo1, kEdit1, kEdit2, kButton1, kCombo2, kEdit3, kButton2 };
    struct Box {
        int x, y, w, h;
        bool In(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
    };
    Ctl ControlAt(int x, int y) const;
    std::string* FocusedEdit();
    void PickFromList(int x, int y);
    bool visible_ = false, scriptTarget_ = false;
    Ctl focus_ = kNone, pressed_ = kNone;
    int dropped_ = 0;  // 1 or 2 while a list is open
    std::unique_ptr<pack::TFormWindow> window_;
};
