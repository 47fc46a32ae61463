// Pop-up texts, parallax clouds, trees and grass, and the decorative tiles.
#include <algorithm>
#include <cmath>

#include "pack/Random.h"
#include "uActors.h"
#include "uMain.h"

TPopupLabel::TPopupLabel(pack::TSpriteEngine* engine, const std::string& text, uint32_t color)
    : pack::TSprite(engine), Text(text), Color(color & 0xFFFFFF) {
    SetZ(10000);
    Alpha = 255;
}

void TPopupLabel::Move() {
    ++Ticks;
    Sway = 20 * sin256(2 * Ticks);
    if (Ticks > 90) {
        Alpha = uint8_t(std::max(int(Alpha) - 10, 0));
        if (Alpha == 0) Dead();
    }
}

void TPopupLabel::Draw() {
    TfrmMain& f = *frmMain;
    pack::TFont* font = f.Fnt("TrebuchetMs");
    pack::TCanvas* c = Engine()->Canvas();
    if (!font || !c) return;
    const float right = f.Hero ? float(f.Hero->Collide.Right) : 0.0f;
    const float x = X + Sway + (right - font->TextWidth(Text)) / 2 - float(Engine()->WorldX);
    const float y =
        Y - font->TextHeight(Text) / 2 - float(Ticks) / 2 - 20 - float(Engine()->WorldY);
    const uint32_t col = uint32_t(Alpha) << 24 | Color;
    c->TextOut(font, Text, x, y, col, col);
}

TCloud::TCloud(pack::TSpriteEngine* engine) : pack::TSprite(engine) {
    SetImageName("cloud");
    DoCenter = false;
    Reset();
    Alpha = 255;
    BaseX = float(pack::Random(frmMain->Map->Width * 32));
}

void TCloud::Reset() {
    TfrmMain& f = *frmMain;
    const uint8_t a = uint8_t(223 + pack::Random(32));
    Red = Green = Blue = a;
    Alpha = 255;
    Speed = float(pack::Random(10)) / 100 + 0.1f;
    SetZ(int(std::trunc(Speed * 100)));
    ScaleX = Speed * 20;
    ScaleY = (float(pack::Random(4)) / 10 + 0.3f) * ScaleX;
    const float W = float(ImageWidth());
    const int cam = Engine()->WorldX;
    BaseX = float(cam + pack::Random(f.Map->Width * 32 - cam)) + W * ScaleX;
    BaseY = float(int(f.SurfaceLevel) * 32 - pack::Random(350) - 500);
    Alpha = 0;
    Visible = {int(std::trunc(-W * ScaleX)), -200, 640, 480};
}

void TCloud::Move() {
    Alpha = uint8_t(std::min(int(Alpha) + 10, 255));
    BaseX -= Speed;
    const float W = float(ImageWidth());
    X = W * ScaleX + (0.7f - Speed) * float(Engine()->WorldX) + BaseX;
    Y = (0.7f - Speed) * float(Engine()->WorldY) + BaseY;
    if (float(Engine()->WorldX) - W * ScaleX > X) Reset();
}

TScenery::TScenery(pack::TSpriteEngine* engine) : pack::TSprite(engine) {
    DoCenter = false;
    Visible = {-200, -200, 640, 480};
}

void TScenery::Setup(const std::string& image) {
    SetImageName(image);
    PatternIndex = pack::Random(std::max(PatternCount(), 1));
    BaseX = X;
    Depth = float(pack::Random(6)) / 10;
    ScaleX = ScaleY = std::min(Depth + 0.6f, 1.0f);
    Y = float(int(frmMain->SurfaceLevel) * 32) - float(ImageHeight()) * ScaleY + 1;
    SetZ(int(std::trunc(Depth * 100)));
}

void TScenery::Move() {
    X = (0.6f - Depth) * float(Engine()->WorldX) + BaseX;
}

TTile::TTile(pack::TSpriteEngine* engine, float x, float y, int pattern) : pack::TSprite(engine) {
    SetImageName("tiles");
    SetZ(99);
    X = x;
    Y = y;
    PatternIndex = pattern;
}
