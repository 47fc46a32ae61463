// The hero's decisions (every tenth tick), his shots and his drawing.
#include "VK2.h"

#include <cmath>
#include <memory>

#include "Board.h"
#include "Bullets.h"
#include "GameRandom.h"
#include "ResourceIds.h"
#include "graphics/Graphics.h"

CVK2::CVK2(Board* board, int x, int y) : CEnemy(board, x, y) {
    walkSpeed = 3;
    hit = {20, 10, 50, 110};
    frame = 4;
}

void CVK2::Think() {
    if (BeginThink()) Step();
    EndThink(walking);
}

void CVK2::Step() {
    walking = false;
    switch (heroState) {
        case Ready:
            if (board->holdFire) {
                board->PlaySound(SOUND_VK2_fire);
                heroState = Firing;
                frame = 5;
            } else if (board->holdBlade) {
                board->PlaySound(SOUND_VK2_cut);
                heroState = Blade;
                frame = 6;
            } else {
                if (board->holdSpecial) {
                    board->PlaySound(SOUND_VK2_pond);
                    AddSpecial();
                }
                if (board->holdLeft) WalkFlag(false, 4, walking);
                if (board->holdRight) WalkFlag(true, 4, walking);
                if (board->holdUp && onGround) fallSpeed = jumpSpeed;
                if (!board->holdLeft && !board->holdRight) frame = 4;
            }
            break;
        case Firing:
            if (frame == 5) {
                AddShot();
                heroState = Ready;
                frame = 4;
            } else {
                ++frame;
            }
            break;
        case Blade:
            if (frame > 6) AddBladeBox();
            if (frame == 10) {
                heroState = Ready;
                frame = 4;
            } else {
                ++frame;
            }
            break;
        case Dying:
            if (dead) {
                if (board->holdLeft || board->holdUp || board->holdRight || board->holdDown ||
                    board->holdFire || board->holdBlade || board->holdSpecial)
                    Respawn();
            } else if (frame > 16) {
                dead = true;
            } else {
                ++frame;
            }
            break;
        case Respawning:
            if (--respawnCountdown == 0) {
                dead = false;
                heroState = Ready;
                frame = 4;
            }
            break;
    }
}

void CVK2::Respawn() {
    if (lives > 0) --lives;
    if (lives == 0) {
        board->SetMessage(1);
        return;
    }
    for (int i = 0; i < 200; ++i) {
        const int svy = varkon::Random(5) - 1;
        const int svx = varkon::Random(5) - 1;
        const int sy = y - 50 - varkon::Random(30);
        const int sx = x + hit.w - 116 + varkon::Random(200);
        board->AddShot(std::make_unique<CHolyBolt>(nullptr, sx, sy, svx, svy, 300));
    }
    heroState = Respawning;
    respawnCountdown = 35;
}

void CVK2::Kill() {
    if (heroState == Dying || heroState == Respawning) return;
    board->PlaySound(SOUND_VK2_die);
    heroState = Dying;
    frame = 11;
}

void CVK2::AddShot() {
    const int speed = 2 + varkon::Random(2);
    if (facingRight)
        board->AddShot(
            std::make_unique<CRedBullet>(IMAGE_RedBullet, x + 100, y + 59, speed, 0, 200));
    else
        board->AddShot(
            std::make_unique<CRedBullet>(IMAGE_RedBullet, x - 20, y + 59, -speed, 0, 200));
}

void CVK2::AddBladeBox() {
    auto shot = std::make_unique<CBullet>(nullptr, facingRight ? x + 60 : x - 30,
                                          y + 30 * frame - 231, 0, 0, 2);
    shot->hit = bladeBox;
    board->AddShot(std::move(shot));
}

void CVK2::AddSpecial() {
    auto shot = facingRight ? std::make_unique<CBullet>(IMAGE_pond, x + 100, y - 500, 0, 6, 1000)
                            : std::make_unique<CBullet>(IMAGE_pond, x - 100, y - 500, 0, 4, 1000);
    shot->hit = {0, 0, 20, 30};
    board->AddShot(std::move(shot));
}

void CVK2::Draw(Vexa::Graphics* g, int camX, int camY) {
    CEnemy::Draw(g, camX, camY);
    if (frame == 5) DrawMuzzleFlash(g, camX, camY);
}

void CVK2::DrawMuzzleFlash(Vexa::Graphics* g, int camX, int camY) {
    const int cx = camX + x + (facingRight ? 100 : -20), cy = camY + y + 59;
    Vexa::Point points[17];
    for (int i = 0; i < 17; ++i) {
        const double angle = i * 6.283 / 17;
        const double radius = (i % 2) ? 25 : 15;
        const int ry = varkon::DrawRandom(5);
        const int rx = varkon::DrawRandom(5);
        points[i].x = int(rx + std::sin(angle) * radius + cx - 2);
        points[i].y = int(ry + std::cos(angle) * radius + cy - 2);
    }
    points[16] = points[0];
    const int blue = 55 + varkon::DrawRandom(20);
    const int green = 255 - varkon::DrawRandom(15);
    g->SetColor(Vexa::Color(255, green, blue, 255));
    g->FillPolygon(points, 17, false);
}
