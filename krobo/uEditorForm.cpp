// The editor settings form: its controls, events, drawing and window.
#include <algorithm>
#include <cmath>

#include "MapFile.h"
#include "pack/FormWindow.h"
#include "pack/Images.h"
#include "pack/Messages.h"
#include "uEditor.h"
#include "uMain.h"

const char* const kEditorObjects[9] = {
    "Стена",          "Лестница",           "Вода",
    "Игрок",          "Бонус +100 к очкам", "Враг1 (Дедок)",
    "Враг2 (Кролик)", "Враг3 (Растение)",   "Бонус +30 к здоровью"};
const char* const kEditorTimes[3] = {"Утро", "День ", "Вечер"};

namespace {
constexpr int kItemH = 16;

struct Layout {
    int x, y, w, h;
};
constexpr Layout LCombo1{8, 24, 193, 21}, LEdit1{16, 88, 40, 21}, LEdit2{72, 88, 40, 21},
    LButton1{118, 86, 80, 25}, LCombo2{60, 114, 138, 21}, LEdit3{16, 160, 96, 21},
    LButton2{118, 158, 80, 25}, LGroup{8, 52, 193, 137};

bool In(const Layout& l, int x, int y) {
    return x >= l.x && y >= l.y && x < l.x + l.w && y < l.y + l.h;
}

// StrToInt: false for an empty text or one that does not fit 32 bits.
bool StrToInt(const std::string& s, int32_t& out) {
    if (s.empty()) return false;
    int64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
        if (v > INT32_MAX) return false;
    }
    out = int32_t(v);
    return true;
}

bool ConvertOrComplain(const std::string& s, int32_t& out) {
    if (StrToInt(s, out)) return true;
    pack::ShowError("'" + s + "' is not a valid integer value");
    return false;
}

void PopUtf8(std::string& s) {
    while (!s.empty()) {
        const unsigned char c = static_cast<unsigned char>(s.back());
        s.pop_back();
        if ((c & 0xC0) != 0x80) break;
    }
}
}  // namespace

void DrawDropArrow(pack::TCanvas& c, float cx, float top, uint32_t color) {
    for (int row = 0; row < 4; ++row)  // a triangle pointing down, 7 pixels wide
        c.FillRect(cx - float(3 - row), top + float(row), float(7 - 2 * row), 1, color);
}

std::string DigitsOnly(const std::string& s) {
    std::string out;
    for (char c : s)
        if (c >= '0' && c <= '9') out += c;
    return out;
}

TfrmEditor::TfrmEditor() = default;
TfrmEditor::~TfrmEditor() = default;

void TfrmEditor::Show() {
    visible_ = true;
    FormShow();
    if (!window_ && frmMain)
        window_ = pack::TFormWindow::Create("Настройки редактора", ClientWidth, ClientHeight, Left,
                                            Top, true, &frmMain->Images, &frmMain->Fonts);
    if (window_) window_->Show();
}

void TfrmEditor::Hide() {
    visible_ = false;
    dropped_ = 0;
    scriptTarget_ = false;
    if (window_) window_->Hide();
}

void TfrmEditor::FormShow() {
    TfrmMain& f = *frmMain;
    ComboBox2 = f.SkyColors[0] == kSkyMorning[0] ? 0 : f.SkyColors[0] == kSkyDay[0] ? 1 : 2;
    Edit1 = std::to_string(f.Map->Width);
    Edit2 = std::to_string(f.Map->Height);
    Edit3 = std::to_string(f.SurfaceLevel);
}

void TfrmEditor::ComboBox1Change() {
    frmMain->EditorObject = uint8_t(ComboBox1);
}
void TfrmEditor::ComboBox2Change() {
    frmMain->SetSky(ComboBox2);
}

void TfrmEditor::Button1Click() {
    TfrmMain& f = *frmMain;
    Edit1 = DigitsOnly(Edit1);
    Edit2 = DigitsOnly(Edit2);
    int32_t w, h;
    if (!ConvertOrComplain(Edit1, w) || !ConvertOrComplain(Edit2, h)) return;
    if (!f.Map->SetSize(w, h, false)) {
        pack::ShowError("The map size " + Edit1 + " x " + Edit2 + " is too large");
        return;
    }
    Edit3 = std::to_string(f.SurfaceLevel);
}

void TfrmEditor::Button2Click() {
    Edit3 = DigitsOnly(Edit3);
    int32_t v;
    if (!ConvertOrComplain(Edit3, v)) return;
    frmMain->SurfaceLevel = uint16_t(v);
}

void TfrmEditor::ResetLists() {
    ComboBox1 = 0;
    ComboBox2 = 0;
}

void TfrmEditor::ShowMapHeader(const TMapFile& m) {
    if (m.TimeOfDay <= 2) ComboBox2 = m.TimeOfDay;
    Edit1 = std::to_string(m.Width);
    Edit2 = std::to_string(m.Height);
    Edit3 = std::to_string(m.Surface);
}

TfrmEditor::Ctl TfrmEditor::ControlAt(int x, int y) const {
    if (In(LCombo1, x, y)) return kCombo1;
    if (In(LEdit1, x, y)) return kEdit1;
    if (In(LEdit2, x, y)) return kEdit2;
    if (In(LButton1, x, y)) return kButton1;
    if (In(LCombo2, x, y)) return kCombo2;
    if (In(LEdit3, x, y)) return kEdit3;
    if (In(LButton2, x, y)) return kButton2;
    return kNone;
}

std::string* TfrmEditor::FocusedEdit() {
    switch (focus_) {
        case kEdit1:
            return &Edit1;
        case kEdit2:
            return &Edit2;
        case kEdit3:
            return &Edit3;
        default:
            return nullptr;
    }
}

void TfrmEditor::PickFromList(int x, int y) {
    const Layout& c = dropped_ == 1 ? LCombo1 : LCombo2;
    const int n = dropped_ == 1 ? 9 : 3;
    const int top = c.y + c.h;
    if (x >= c.x && x < c.x + c.w && y >= top && y < top + n * kItemH) {
        const int i = (y - top) / kItemH;
        if (dropped_ == 1) {
            ComboBox1 = i;
            ComboBox1Change();
        } else {
            ComboBox2 = i;
            ComboBox2Change();
        }
    }
    dropped_ = 0;
}

bool TfrmEditor::TakesScriptEvent(const host::Event& e) {
    // Only headless: a real window also reports the focus it really loses.
    if (!pack::Scripted() || !pack::HeadlessRun() || !visible_) return false;
    if (e.type == host::EventType::FocusLost) {
        scriptTarget_ = true;
        return true;
    }
    if (e.type == host::EventType::FocusGained) {
        scriptTarget_ = false;
        return true;
    }
    if (!scriptTarget_) return false;
    HandleEvent(e);
    return true;
}

void TfrmEditor::HandleEvent(const host::Event& e) {
    switch (e.type) {
        case host::EventType::MouseDown: {
            if (e.button != host::MouseButton::Left) break;
            if (dropped_) {
                PickFromList(e.x, e.y);
                break;
            }
            const Ctl c = ControlAt(e.x, e.y);
            if (c == kNone) break;
            focus_ = c;
            if (c == kCombo1)
                dropped_ = 1;
            else if (c == kCombo2)
                dropped_ = 2;
            else if (c == kButton1 || c == kButton2)
                pressed_ = c;
            break;
        }
        case host::EventType::MouseUp:
            if (pressed_ != kNone && ControlAt(e.x, e.y) == pressed_) {
                if (pressed_ == kButton1)
                    Button1Click();
                else
                    Button2Click();
            }
            pressed_ = kNone;
            break;
        case host::EventType::KeyDown:
            if (e.vk == 8) {
                if (std::string* s = FocusedEdit()) PopUtf8(*s);
            } else if (e.vk == 9) {
                focus_ = Ctl(focus_ % kButton2 + 1);
                dropped_ = 0;
            } else if (e.vk == 13 || e.vk == 32) {
                if (focus_ == kButton1) Button1Click();
                if (focus_ == kButton2) Button2Click();
            } else if (e.vk == 27) {
                dropped_ = 0;
            } else if (e.vk == 38 || e.vk == 40) {
                const int d = e.vk == 40 ? 1 : -1;
                if (focus_ == kCombo1) {
                    ComboBox1 = std::clamp(ComboBox1 + d, 0, 8);
                    ComboBox1Change();
                } else if (focus_ == kCombo2) {
                    ComboBox2 = std::clamp(ComboBox2 + d, 0, 2);
                    ComboBox2Change();
                }
            }
            break;
        case host::EventType::Char:
            if (std::string* s = FocusedEdit(); s && e.ch >= 32 && e.ch != 127 && s->size() < 32)
                *s += pack::Cp1251ToUtf8(std::string(1, char(e.ch)));
            break;
        case host::EventType::Close:
            Hide();
            break;
        default:
            break;
    }
}

void TfrmEditor::Pump() {
    if (!window_) return;
    host::Event e;
    while (window_->Poll(e)) HandleEvent(e);
    if (!visible_) return;
    window_->BeginFrame(0xFFF0F0F0);
    Draw(window_->Canvas());
    window_->Present();
}

void TfrmEditor::Draw(pack::TCanvas& c) {
    pack::TFont* font = frmMain ? frmMain->Fnt("Tahoma") : nullptr;
    const uint32_t black = 0xFF000000, white = 0xFFFFFFFF, grey = 0xFF808080, face = 0xFFF0F0F0,
                   blue = 0xFFD77800;
    c.FillRect(0, 0, ClientWidth, ClientHeight, face);
    auto text = [&](const std::string& t, float x, float y, uint32_t col = 0xFF000000) {
        c.TextOut(font, t, x, y, col, col);
    };
    auto field = [&](const Layout& l, const std::string& t, bool focused) {
        c.FillRect(float(l.x), float(l.y), float(l.w), float(l.h), white);
        c.FrameRect(float(l.x), float(l.y), float(l.w), float(l.h), focused ? blue : grey);
        text(t + (focused ? "|" : ""), float(l.x + 3), float(l.y + 3));
    };
    auto combo = [&](const Layout& l, const std::string& t, bool focused) {
        field(l, t, false);
        if (focused) c.FrameRect(float(l.x), float(l.y), float(l.w), float(l.h), blue);
        c.FillRect(float(l.x + l.w - 17), float(l.y + 1), 16, float(l.h - 2), 0xFFE1E1E1);
        DrawDropArrow(c, float(l.x + l.w - 9), float(l.y + l.h / 2 - 2), black);
    };
    auto button = [&](const Layout& l, const std::string& t, bool down, bool focused) {
        c.FillRect(float(l.x), float(l.y), float(l.w), float(l.h), down ? 0xFFC0C0C0 : 0xFFE1E1E1);
        c.FrameRect(float(l.x), float(l.y), float(l.w), float(l.h), focused ? blue : 0xFF707070);
        const float tw = font ? font->TextWidth(t) : 0;
        text(t, float(l.x) + std::max(2.0f, (float(l.w) - tw) / 2), float(l.y + 5));
    };
    text("Текущий объект", 8, 8);
    combo(LCombo1, kEditorObjects[ComboBox1], focus_ == kCombo1);
    c.FrameRect(float(LGroup.x), float(LGroup.y + 6), float(LGroup.w), float(LGroup.h - 6), grey);
    const std::string gcap = "Настройки карты";
    const float gw = font ? font->TextWidth(gcap) : 0;
    c.FillRect(float(LGroup.x + 6), float(LGroup.y), gw + 5, 14, face);
    text(gcap, float(LGroup.x + 8), float(LGroup.y));
    text(gcap, float(LGroup.x + 9), float(LGroup.y));  // bold
    text("Размер", 16, 72);
    field(LEdit1, Edit1, focus_ == kEdit1);
    text("Х", 60, 91);
    field(LEdit2, Edit2, focus_ == kEdit2);
    button(LButton1, "Применить", pressed_ == kButton1, focus_ == kButton1);
    text("Время", 16, 117);
    combo(LCombo2, kEditorTimes[ComboBox2], focus_ == kCombo2);
    text("Уровень поверхности", 16, 143);
    field(LEdit3, Edit3, focus_ == kEdit3);
    button(LButton2, "Применить", pressed_ == kButton2, focus_ == kButton2);
    if (dropped_) {
        const Layout& l = dropped_ == 1 ? LCombo1 : LCombo2;
        const int n = dropped_ == 1 ? 9 : 3;
        const int cur = dropped_ == 1 ? ComboBox1 : ComboBox2;
        const float top = float(l.y + l.h);
        c.FillRect(float(l.x), top, float(l.w), float(n * kItemH), white);
        c.FrameRect(float(l.x), top, float(l.w), float(n * kItemH), black);
        for (int i = 0; i < n; ++i) {
            const float y = top + float(i * kItemH);
            if (i == cur) c.FillRect(float(l.x + 1), y, float(l.w - 2), kItemH, blue);
            text(dropped_ == 1 ? kEditorObjects[i] : kEditorTimes[i], float(l.x + 3), y + 1,
                 i == cur ? white : black);
        }
    }
}

nlohmann::json TfrmEditor::FieldsJson() const {
    return {{"ComboBox1", ComboBox1}, {"ComboBox2", ComboBox2}, {"Edit1", Edit1},
            {"Edit2", Edit2},         {"Edit3", Edit3},         {"Focus", int(focus_)},
            {"Dropped", dropped_}};
}
