// Open and save dialogs: listing, selection, typed names, confirming and cancelling.
#include "uDialogs.h"

#include <algorithm>
#include <cstdint>

#include "MapFolders.h"
#include "pack/Files.h"
#include "pack/Images.h"
#include "uEditor.h"

namespace {
constexpr int kX = 120, kY = 100, kW = 400, kH = 280, kRows = 9, kRowH = 18;
constexpr int kListX = kX + 10, kListY = kY + 30, kListW = kW - 20;
constexpr int kNameY = kY + 30 + kRows * kRowH + 30;
constexpr int kOkX = kX + kW - 190, kCancelX = kX + kW - 95, kBtnY = kY + kH - 32, kBtnW = 85,
              kBtnH = 25;

void PopUtf8(std::string& s) {
    while (!s.empty()) {
        const unsigned char c = static_cast<unsigned char>(s.back());
        s.pop_back();
        if ((c & 0xC0) != 0x80) break;
    }
}
}  // namespace

TMapDialog::TMapDialog(bool save, const std::string& userMaps, pack::TFont* font)
    : save_(save), user_(userMaps), files_(maps::Names(userMaps)), font_(font) {}

bool TMapDialog::NameValid() const {
    const size_t slash = name_.find_last_of("/\\");
    const std::string base = slash == std::string::npos ? name_ : name_.substr(slash + 1);
    return !base.empty() && base != "." && base != ".." && base[0] != '.';
}

std::string TMapDialog::FileName() const {
    const size_t slash = name_.find_last_of("/\\");
    std::string base = slash == std::string::npos ? name_ : name_.substr(slash + 1);
    const size_t dot = base.find_last_of('.');
    if (save_) {
        if (dot != std::string::npos && dot > 0) base.erase(dot);
        base += ".map";
    } else if (dot == std::string::npos) {
        base += ".map";
    }
    return save_ ? maps::SavePath(base, user_) : maps::PathOf(base, user_);
}

void TMapDialog::Confirm() {
    if (!NameValid()) return;
    finished_ = confirmed_ = true;
}

void TMapDialog::HandleEvent(const host::Event& e) {
    if (finished_) return;
    switch (e.type) {
        case host::EventType::Char:
            if (e.ch >= 32 && e.ch != 127) name_ += pack::Cp1251ToUtf8(std::string(1, char(e.ch)));
            break;
        case host::EventType::KeyDown:
            if (e.vk == 8)
                PopUtf8(name_);
            else if (e.vk == 13)
                Confirm();
            else if (e.vk == 27)
                finished_ = true;
            else if ((e.vk == 38 || e.vk == 40) && !files_.empty()) {
                selected_ =
                    std::clamp(selected_ + (e.vk == 40 ? 1 : -1), 0, int(files_.size()) - 1);
                name_ = files_[size_t(selected_)];
                top_ = std::clamp(top_, selected_ - kRows + 1, selected_);
            }
            break;
        case host::EventType::Wheel:
            top_ = int(std::clamp<int64_t>(int64_t(top_) - e.wheel, 0,
                                           std::max(0, int(files_.size()) - kRows)));
            break;
        case host::EventType::MouseDown:
            if (e.button != host::MouseButton::Left) break;
            if (e.x >= kListX && e.x < kListX + kListW && e.y >= kListY &&
                e.y < kListY + kRows * kRowH) {
                const int i = top_ + (e.y - kListY) / kRowH;
                if (i < int(files_.size())) {
                    selected_ = i;
                    name_ = files_[size_t(i)];
                }
            } else if (e.y >= kBtnY && e.y < kBtnY + kBtnH) {
                if (e.x >= kOkX && e.x < kOkX + kBtnW) Confirm();
                if (e.x >= kCancelX && e.x < kCancelX + kBtnW) finished_ = true;
            }
            break;
        case host::EventType::Close:
            finished_ = true;
            break;
        default:
            break;
    }
}

// Drawn as the settings window is: its face, fields, buttons, drop-down arrow and bold caption.
void TMapDialog::Draw(pack::TCanvas& c) const {
    const uint32_t face = 0xFFF0F0F0, black = 0xFF000000, white = 0xFFFFFFFF, blue = 0xFFD77800,
                   grey = 0xFF808080, button = 0xFFE1E1E1, edge = 0xFF707070;
    c.FillRect(kX + 4, kY + 4, kW, kH, 0x40000000);  // a shadow on the level behind
    c.FillRect(kX, kY, kW, kH, face);
    c.FrameRect(kX, kY, kW, kH, edge);
    c.FrameRect(kX + 1, kY + 1, kW - 2, kH - 2, white);
    c.TextOut(font_, Title(), kX + 8, kY + 5, black, black);
    c.TextOut(font_, Title(), kX + 9, kY + 5, black, black);  // bold, as the group caption
    c.FillRect(kX + 6, kY + 23, kW - 12, 1, grey);
    c.FillRect(kListX, kListY, kListW, kRows * kRowH, white);
    c.FrameRect(kListX, kListY, kListW, kRows * kRowH, grey);
    for (int r = 0; r < kRows && top_ + r < int(files_.size()); ++r) {
        const int i = top_ + r;
        const float y = float(kListY + r * kRowH);
        if (i == selected_) c.FillRect(kListX + 1, y, kListW - 2, kRowH, blue);
        const uint32_t col = i == selected_ ? white : black;
        c.TextOut(font_, files_[size_t(i)], kListX + 4, y + 2, col, col);
    }
    c.TextOut(font_, "Имя файла:", kListX, kNameY - 23, black, black);
    c.FillRect(kListX + 90, kNameY - 26, kListW - 90, 21, white);
    c.FrameRect(kListX + 90, kNameY - 26, kListW - 90, 21, blue);  // where typing goes
    c.TextOut(font_, name_ + "|", kListX + 93, kNameY - 23, black, black);
    // The one file type, shown as the closed list it is.
    const float ty = kNameY - 1, tx = kListX + 90, tw = 140;
    c.TextOut(font_, "Тип файлов:", kListX, ty + 3, black, black);
    c.FillRect(tx, ty, tw, 21, white);
    c.FrameRect(tx, ty, tw, 21, grey);
    c.TextOut(font_, "MAP Files (*.map)", tx + 3, ty + 3, black, black);
    c.FillRect(tx + tw - 17, ty + 1, 16, 19, button);
    DrawDropArrow(c, tx + tw - 9, ty + 8, black);
    const char* ok = save_ ? "Сохранить" : "Открыть";
    for (int b = 0; b < 2; ++b) {
        const float x = float(b == 0 ? kOkX : kCancelX);
        c.FillRect(x, kBtnY, kBtnW, kBtnH, button);
        c.FrameRect(x, kBtnY, kBtnW, kBtnH, b == 0 ? blue : edge);  // Enter confirms
        const std::string t = b == 0 ? ok : "Отмена";
        const float tw = font_ ? font_->TextWidth(t) : 0;
        c.TextOut(font_, t, x + (kBtnW - tw) / 2, kBtnY + 5, black, black);
    }
}
