// The playback dialogs as framework widgets.
#include "app/DemoDialogs.h"

#include <cstdio>

#include "app/DemoSession.h"
#include "app/SysFont.h"
#include "app/VexaAppBase.h"
#include "graphics/Graphics.h"

namespace Vexa {

namespace {

void Frame(Graphics* g, const Rect& r, const Color& fill) {
    g->SetColor(Color(64, 64, 64));
    g->FillRect(r);
    g->SetColor(fill);
    g->FillRect(r.x + 1, r.y + 1, r.w - 2, r.h - 2);
}

void Label(Graphics* g, Font* font, const std::string& text, int x, int y, const Color& color) {
    if (!font) return;
    g->SetFont(font);
    g->SetColor(color);
    g->DrawString(text, x, y + font->GetAscent());
}

}  // namespace

DemoDialog::DemoDialog(VexaAppBase* owner, int dialogId, const std::string& caption, int w, int h)
    : Dialog(dialogId, false), app(owner), title(caption) {
    font = std::make_unique<SysFont>("Tahoma", 8);
    Resize((owner->width - w) / 2, (owner->height - h) / 2, w, h);
    cancelButton = Rect(w - 80, h - 30, 70, 22);
}

DemoDialog::~DemoDialog() = default;

void DemoDialog::Draw(Graphics* g) {
    Frame(g, Rect(0, 0, width, height), Color(212, 208, 200));
    g->SetColor(Color(10, 36, 106));
    g->FillRect(2, 2, width - 4, 18);
    Label(g, font.get(), title, 6, 4, Color::White());
    DrawBody(g);
    Frame(g, cancelButton, Color(232, 228, 220));
    Label(g, font.get(), "Cancel", cancelButton.x + 14, cancelButton.y + 4, Color::Black());
}

void DemoDialog::Close(int withResult) {
    result = withResult;
    app->KillDialog(id);
}

JumpToTimeDialog::JumpToTimeDialog(VexaAppBase* owner, const std::string& preset)
    : DemoDialog(owner, kId, "Jump To Time", 240, 100), text(preset) {
    okButton = Rect(width - 160, height - 30, 70, 22);
}

void JumpToTimeDialog::DrawBody(Graphics* g) {
    Frame(g, Rect(10, 30, width - 20, 22), Color::White());
    Label(g, font.get(), text + "_", 14, 34, Color::Black());
    Frame(g, okButton, Color(232, 228, 220));
    Label(g, font.get(), "OK", okButton.x + 26, okButton.y + 4, Color::Black());
}

void JumpToTimeDialog::HandleChar(char ch) {
    if ((ch >= '0' && ch <= '9') || ch == ':') {
        if (text.size() < 16) text += ch;
        MarkDirty();
    } else if (ch == 8 && !text.empty()) {
        text.pop_back();
        MarkDirty();
    } else if (ch == 13) {
        Confirm();
    } else if (ch == 27) {
        Close(0);
    }
}

void JumpToTimeDialog::HandleKey(int key) {
    if (key == 27) Close(0);
}

void JumpToTimeDialog::HandleClick(int mx, int my, int) {
    if (okButton.Contains(mx, my))
        Confirm();
    else if (cancelButton.Contains(mx, my))
        Close(0);
}

void JumpToTimeDialog::Confirm() {
    const std::string chosen = text;
    VexaAppBase* owner = app;
    Close(1);
    owner->demo->JumpToTime(chosen);
}

MarkerListDialog::MarkerListDialog(VexaAppBase* owner,
                                   std::vector<std::pair<std::string, int>> list, int totalTicks,
                                   int updatePeriodMs)
    : DemoDialog(owner, kId, "Marker List", 280, 240), markers(std::move(list)) {
    for (const auto& [name, tick] : markers)
        entries.push_back(EntryText(name, tick, totalTicks, updatePeriodMs));
}

std::string MarkerListDialog::EntryText(const std::string& name, int tick, int totalTicks,
                                        int updatePeriodMs) {
    // In 64 bits: the ticks come from the file and may lie anywhere.
    const long long seconds = ((long long)totalTicks - tick) * updatePeriodMs / 1000;
    char buf[64];
    std::snprintf(buf, sizeof buf, " (%02d:%02d:%02d)", int(seconds / 3600), int(seconds / 60 % 60),
                  int(seconds % 60));
    return name + buf;
}

void MarkerListDialog::DrawBody(Graphics* g) {
    Frame(g, Rect(10, 26, width - 20, height - 64), Color::White());
    for (size_t i = 0; i < entries.size(); ++i) {
        const int y = 28 + int(i) * rowHeight;
        if (y + rowHeight > height - 40) break;
        if (int(i) == selected) {
            g->SetColor(Color(10, 36, 106));
            g->FillRect(12, y, width - 24, rowHeight);
        }
        Label(g, font.get(), entries[i], 14, y + 1,
              int(i) == selected ? Color::White() : Color::Black());
    }
}

void MarkerListDialog::Choose(int index) {
    if (index < 0 || index >= int(markers.size())) return;
    const int tick = markers[size_t(index)].second;
    VexaAppBase* owner = app;
    Close(1);
    owner->demo->jumpTarget = tick;
}

void MarkerListDialog::HandleChar(char ch) {
    if (ch == 13) Choose(selected);
    if (ch == 27) Close(0);
}

void MarkerListDialog::HandleKey(int key) {
    if (key == 38 && selected > 0) --selected;
    if (key == 40 && selected + 1 < int(entries.size())) ++selected;
    if (key == 27) Close(0);
    MarkDirty();
}

void MarkerListDialog::HandleClick(int mx, int my, int clickCount) {
    if (cancelButton.Contains(mx, my)) return Close(0);
    const int row = (my - 28) / rowHeight;
    if (my < 28 || row >= int(entries.size())) return;
    selected = row;
    MarkDirty();
    if (clickCount >= 2) Choose(row);
}

}  // namespace Vexa
