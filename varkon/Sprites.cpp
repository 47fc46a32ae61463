// Drawing of the three sprite kinds.
#include "Sprites.h"

#include "graphics/Graphics.h"

void CSprite::Draw(Vexa::Graphics* g, int camX, int camY) {
    g->DrawImage(image, camX + x, camY + y);
}

void CColoredSprite::Draw(Vexa::Graphics* g, int camX, int camY) {
    g->SetTintImages(true);
    g->SetColor(color);
    g->DrawImage(image, camX + x, camY + y);
    g->SetTintImages(false);
}

void CStrechedSprite::Draw(Vexa::Graphics* g, int camX, int camY) {
    g->DrawImageStretched(image, camX + x, camY + y, w, h);
}
