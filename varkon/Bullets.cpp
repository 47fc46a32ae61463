// The shot kinds: hit boxes, animation and drawing.
#include "Bullets.h"

#include "GameRandom.h"
#include "ResourceIds.h"
#include "graphics/Graphics.h"

void CBullet::Draw(Vexa::Graphics* g, int camX, int camY) {
    if (image != nullptr) g->DrawImage(image, camX + x, camY + y);
}

CRedBullet::CRedBullet(Vexa::Image* image, int x, int y, int vx, int vy, int lifetime)
    : CBullet(image, x, y, vx, vy, lifetime) {
    hit = {0, 0, 4, 4};
}

CHolyBolt::CHolyBolt(Vexa::Image* image, int x, int y, int vx, int vy, int lifetime)
    : CBullet(image, x, y, vx, vy, lifetime) {
    hit = {0, 0, 32, 32};
}

void CHolyBolt::Animate() {
    vx += varkon::Random(3) - 1;
    vy += varkon::Random(3) - 1;
}

void CHolyBolt::Draw(Vexa::Graphics* g, int camX, int camY) {
    g->DrawCel(IMAGE_HolyBolt, camX + x, camY + y, varkon::DrawRandom(3));
}

CFireBlob::CFireBlob(Vexa::Image* image, int x, int y, int vx, int vy, int lifetime)
    : CBullet(image, x, y, vx, vy, lifetime) {
    hit = {0, 0, 35, 36};
}

void CFireBlob::Draw(Vexa::Graphics* g, int camX, int camY) {
    g->DrawCel(IMAGE_fireblob, camX + x, camY + y, cel ? 1 : 0);
}

CRocket::CRocket(Vexa::Image* image, int x, int y, int vx, int vy, int lifetime)
    : CBullet(image, x, y, vx, vy, lifetime) {
    hit = {0, 0, 62, 32};
}

void CRocket::Animate() {
    bodyCel = bodyCel == 3 ? 0 : bodyCel + 1;
    flameCel = flameCel == 2 ? 0 : flameCel + 1;
}

void CRocket::Draw(Vexa::Graphics* g, int camX, int camY) {
    g->DrawCel(IMAGE_Rocket, camX + x, camY + y, bodyCel);
    g->DrawCel(IMAGE_RocketFlame, camX + x - 28, camY + y, flameCel);
}
