// Menu buttons: pulse, hover, press and release with the click, and their drawing.
#include "uMenu.h"

#include "pack/Color.h"
#include "uMain.h"

TMenuButton::TMenuButton(pack::TSpriteEngine* engine) : TMenuItem(engine) {
    SetImageName("menu_button");
}

void TMenuButton::Move() {
    if (!Active) return;
    TfrmMain& f = *frmMain;
    if (PulseUp) {
        if (++Pulse > 50) {
            Pulse = 50;
            PulseUp = false;
        }
    } else if (--Pulse < 0) {
        Pulse = 0;
        PulseUp = true;
    }
    ScaleX = float(Width) / 300;
    ScaleY = float(Height) / 30;
    const float mx = float(f.MouseX), my = float(f.MouseY);
    Hover = X < mx && mx < X + float(Width) && Y < my && my < Y + float(Height);
    if (f.Mouse.Pressed(0) && Hover) Down = true;
    if (Down && f.Mouse.Released(0)) {
        Down = false;
        if (Hover && OnClick) OnClick();  // may hide this button or clear the world
    }
}

void TMenuButton::Draw() {
    if (!Active) return;
    TfrmMain& f = *frmMain;
    pack::TCanvas* c = Engine()->Canvas();
    if (!c) return;
    pack::TImage* img = Image();
    const float w = float(Width), h = float(Height);
    if (img) {
        // The picture is scaled about the box centre to Width x Height.
        c->DrawBox(img, 0, X, Y, w, h, f.SkyColors[0], pack::TBlendMode::Normal, Down);
        if (Down || Hover) {
            const uint32_t hl = (f.SkyColors[2] & 0xFFFFFF) | uint32_t(Pulse * 255 / 50) << 24;
            c->DrawBox(img, 0, X, Y, w, h, hl, pack::TBlendMode::Normal, true);
        }
    }
    if (pack::TFont* font = f.Fnt("FranklinGothicMedium"))
        c->TextOut(font, Caption, X + (w - font->TextWidth(Caption)) / 2,
                   Y + (h - font->TextHeight(Caption)) / 2, 0xFFFFFFFF, 0xFFFFFFFF);
}

void DrawBackdrop(pack::TCanvas& canvas, pack::TImage* backdrop) {
    if (backdrop) canvas.Draw(backdrop, 0, 0, 480 - float(backdrop->Height()));
}
