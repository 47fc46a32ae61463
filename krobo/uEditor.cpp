// The editor state of the main form: placing tiles, cells and objects with the mouse,
// scrolling, the save and open dialogs, and the editor view.
#include "uEditor.h"

#include <algorithm>
#include <cmath>

#include "pack/Color.h"
#include "uActors.h"
#include "uDialogs.h"
#include "uMain.h"

namespace {
constexpr int kLeft = 203, kRight = 205, kUp = 200, kDown = 208, kSpace = 57, kLShift = 42,
              kRShift = 54, kS = 31, kL = 38;

constexpr float kMarkerWidth = 30;  // two pixels apart in neighbouring cells
constexpr const char* kTileLabel = "Текущий тайл:";
constexpr float kTileLabelEnd = 93;  // two pixels before the preview

size_t Utf8Length(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

// Marker sizes of the object kinds when the right button hits one.
void MarkerSize(uint8_t kind, int& w, int& h) {
    w = 32;
    h = 32;
    if (kind == 5 || kind == 6) h = 64;
    if (kind == 7) w = 128, h = 100;
}
}  // namespace

void TfrmMain::RemoveTileAt(float x, float y) {
    for (pack::TSprite* s : World->List())
        if (dynamic_cast<TTile*>(s) && s->X < x && x < s->X + 32 && s->Y < y && y < s->Y + 32)
            s->Dead();
}

bool TfrmMain::RemoveObjectAt(float x, float y) {
    for (size_t i = 0; i < MapObjects.size(); ++i) {
        const TMapObject& o = MapObjects[i];
        int w, h;
        MarkerSize(o.Kind, w, h);
        if (float(o.X) < x && x < float(int64_t(o.X) + w) && float(o.Y) < y &&
            y < float(int64_t(o.Y) + h)) {
            MapObjects.erase(MapObjects.begin() + std::ptrdiff_t(i));
            return true;
        }
    }
    return false;
}

bool TfrmMain::EditorInput() {
    const int wx = World->WorldX + MouseX, wy = World->WorldY + MouseY;
    CursorCell = {int(std::trunc(float(wx) / 32)) * 32, int(std::trunc(float(wy) / 32)) * 32};
    if (Mouse.Pressed(0)) {
        RemoveTileAt(float(wx), float(wy));
        if (!Keyboard.Key(kLShift) && !Keyboard.Key(kRShift))
            new TTile(World.get(), float(CursorCell.X), float(CursorCell.Y), CurrentTile);
    }
    if (Mouse.Pressed(1)) {
        if (EditorObject <= 2) {
            const TCollisionMapItem kind = TCollisionMapItem(EditorObject + 1);
            const int c = CursorCell.X / 32, r = CursorCell.Y / 32;
            if (Map->Inside(c, r))  // clicks beside a small map change nothing
                Map->SetCell(c, r, Map->GetCell(c, r) == kind ? TCollisionMapItem::zero : kind);
        } else if (EditorObject == 3) {
            PlayerStart = {wx, wy};
        } else {
            if (RemoveObjectAt(float(wx), float(wy))) return false;
            if (EditorObject == 4 || EditorObject == 8)
                MapObjects.push_back({CursorCell.X, CursorCell.Y, EditorObject});
            else
                MapObjects.push_back({wx, wy, EditorObject});
        }
    }
    if (Keyboard.Key(kLeft)) World->WorldX = std::max(World->WorldX - 10, 0);
    if (Keyboard.Key(kUp)) World->WorldY = std::max(World->WorldY - 10, 0);
    if (Keyboard.Key(kRight)) World->WorldX = std::min(World->WorldX + 10, Map->Width * 32 - 640);
    if (Keyboard.Key(kDown)) World->WorldY = std::min(World->WorldY + 10, Map->Height * 32 - 480);
    if (Keyboard.KeyReleased(kS)) OpenDialog(true);
    if (Keyboard.KeyReleased(kL)) {
        ClearLevel();
        OpenDialog(false);
    }
    if (Keyboard.KeyReleased(kSpace) && frmEditor) {
        if (frmEditor->Visible())
            frmEditor->Hide();
        else
            frmEditor->Show();
    }
    return true;
}

void TfrmMain::OpenDialog(bool save) {
    if (Dialog) return;
    Dialog = std::make_unique<TMapDialog>(save, UserMaps, Fnt("Tahoma"));
}

void TfrmMain::FinishDialog() {
    std::unique_ptr<TMapDialog> d = std::move(Dialog);
    Keyboard.Reset();
    const int mx = MouseX, my = MouseY;
    Mouse.Reset();
    MouseX = mx, MouseY = my;
    if (!d->Confirmed()) return;
    if (d->Saving())
        Map->SaveToFile(d->FileName());
    else
        Map->LoadFromFile(d->FileName());
}

void TfrmMain::EditorRender() {
    const int cx = World->WorldX, cy = World->WorldY;
    DrawGround();
    World->Draw();
    for (int c = 0; c < Map->Width; ++c)
        for (int r = 0; r < Map->Height; ++r) {
            const TCollisionMapItem v = Map->Cells[size_t(c)][size_t(r)];
            const uint32_t col = v == TCollisionMapItem::solid    ? 0x5000FF00
                                 : v == TCollisionMapItem::ladder ? 0x69404040
                                 : v == TCollisionMapItem::water  ? 0x87FF3200
                                                                  : 0;
            if (col) Canvas->FillRect(float(c * 32 - cx), float(r * 32 - cy), 32, 32, col);
        }
    pack::TFont* tahoma = Fnt("Tahoma");
    // A bonus marker keeps within its 32-pixel cell, so markers of neighbouring cells do not
    // run together (the face is wider than the original's).
    auto marker = [&](const char* text, float x, float y, uint32_t color) {
        if (!tahoma) return;
        const float spacing = tahoma->Spacing;
        tahoma->Spacing = spacing - 1;  // set close first, then narrowed as far as needed
        const float w = tahoma->TextWidth(text);
        Canvas->TextOut(tahoma, text, x, y, color, color, pack::TBlendMode::Normal,
                        w > kMarkerWidth ? kMarkerWidth / w : 1.0f);
        tahoma->Spacing = spacing;
    };
    auto drawObject = [&](uint8_t kind, float x, float y) {
        switch (kind) {
            case 4:
                marker("SCORE", x, y, 0xFF00FF00);
                break;
            case 5:
                Canvas->Draw(Img("enemy1_walk"), 0, x, y);
                break;
            case 6:
                Canvas->Draw(Img("enemy2_walk"), 0, x, y);
                break;
            case 7:
                Canvas->Draw(Img("enemy3_walk"), 0, x, y);
                break;
            case 8:
                marker("HEALTH", x, y, 0xFF0000FF);
                break;
            default:
                break;
        }
    };
    // A file may put an object anywhere in 32 bits.
    auto screen = [](int32_t world, int camera) { return float(int64_t(world) - camera); };
    for (const TMapObject& o : MapObjects) drawObject(o.Kind, screen(o.X, cx), screen(o.Y, cy));
    if (EditorObject == 3)
        Canvas->Draw(Img("johnny"), 2, float(MouseX), float(MouseY));
    else if (EditorObject >= 4)
        drawObject(EditorObject, float(MouseX), float(MouseY));
    Canvas->DrawBox(Img("tiles"), CurrentTile, 95, 73, 32, 32, 0xFFFFFFFF);
    Canvas->Draw(Img("johnny"), 2, screen(PlayerStart.X, cx), screen(PlayerStart.Y, cy));
    // "Текущий тайл:" ends beside the preview at x 95, as it did: a face wider than the
    // original's is set closer in these lines.
    const float spacing = tahoma ? tahoma->Spacing : 0;
    if (tahoma) {
        const float over = 10 + tahoma->TextWidth(kTileLabel) - kTileLabelEnd;
        if (over > 0) tahoma->Spacing -= std::min(over / float(Utf8Length(kTileLabel)), 1.0f);
    }
    TextOutLines(
        tahoma,
        "Левая мыша - добавить (удалить +SHIFT) тайл/bПравая мыша - добавить/удалить выбранный "
        "объект/bКрутушка - выбирать тайл/bПробел - окно настроек/b/b/bТекущий тайл: /b/bПозиция "
        "мыши: " +
            std::to_string(CursorCell.X / 32) + "x" + std::to_string(CursorCell.Y / 32),
        10, 10, 0xFF000000, 0xFF000000);
    if (tahoma) tahoma->Spacing = spacing;
    Canvas->FrameRect(float(CursorCell.X - cx), float(CursorCell.Y - cy), 32, 32, 0xFF000000,
                      pack::TBlendMode::None);
    Canvas->FrameRect(float(-cx), float(-cy), float(Map->Width * 32), float(Map->Height * 32),
                      0xFF000000, pack::TBlendMode::None);
}
