// Start-up, the 10 ms update sequence, the frame drawing and the automation state.
#include "Zintar.h"

#include <algorithm>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "RoundEven.h"
#include "engine/Loop.h"
#include "host/system.h"
#include "uAI.h"
#include "uBullets.h"
#include "uCreatures.h"
#include "uImg.h"
#include "uLevel.h"
#include "uParticles.h"
#include "uRandom.h"

int32_t StepsPerTick = 35;
int32_t TickCount = 0;
int32_t MouseX = 0, MouseY = 0;
PCamera2D Camera = nullptr;
PFont GameFont = nullptr;

int32_t StepsForFPS(int f) {
    if (f < 70) return 35;
    if (f < 80) return 28;
    if (f < 90) return 25;
    if (f < 100) return 23;
    return 21;
}

void GameInit() {
    StepsPerTick = 35;
    OE_Disable(1);
    GameFont = Text_LoadFontFromFile("Font.bmp", "Font.ofi", 0, 394);
    Randomize();
    LoadImages();
    Camera = Cam2D_Create();
    Cam2D_Set(Camera);
    std::string error;
    if (!LoadLevel(LevelFile, &error)) {
        // Without the level there is no world and no player to go on with.
        host::message_box("Error", error, host::MsgButtons::Ok, host::MsgIcon::Error,
                          host::MsgResult::Ok);
        OE_Abort(1);
        return;
    }
    Mouse_SetPos(450, 300);
}

void FollowPlayer() {
    if (Creatures.empty() || !Camera) return;
    const TCreature& p = Creatures[0];
    Camera->X = std::clamp(RoundEven(p.X) - 400, 0, 3200);
    Camera->Y = std::clamp(RoundEven(p.Y) - 300, 0, 2600);
}

void GameUpdate() {
    ++TickCount;
    if (TickCount < 200) StepsPerTick = StepsForFPS(OE_GetFPS());
    if (Mouse_Move()) {
        MouseX = Mouse_X();
        MouseY = Mouse_Y();
    }
    if (Key_Down(27)) OE_Quit();  // the rest of this tick still runs
    if (!Creatures.empty() && Creatures[0].Alive == 1) {
        TCreature& p = Creatures[0];
        p.Angle =
            M_FindAngle(Camera->X + MouseX, Camera->Y + MouseY, RoundEven(p.X), RoundEven(p.Y));
        if (Key_Down(38) || Key_Down(87)) p.JumpInput = 1;
        p.LeftInput = Key_Down(37) || Key_Down(65);
        p.RightInput = Key_Down(39) || Key_Down(68);
        if (Mouse_Down(1) == 1 && p.Reload == 0) {
            SpawnBullet(1, p.Angle, RoundEven(p.X) + 20 * M_Cos(p.Angle),
                        RoundEven(p.Y) + 20 * M_Sin(p.Angle), 0.3);
            p.Reload = 1100;
            p.Attacking = 1;
        }
    }
    for (int i = 0; i < StepsPerTick; ++i) {
        StepCreatures();
        StepBullets();
        StepParticles();
    }
    FollowPlayer();
    ThinkCreatures();
}

void GameDraw() {
    DrawBackground();
    DrawBorders();
    DrawParticles();
    DrawBullets();
    DrawCreatures();
    DrawOverLayer();
    Camera->On = 0;
    const int health = Creatures.empty() ? 0 : Creatures[0].Health;
    Text_Draw(GameFont, 10, 10, "Health: " + U_IntToStr(health), 1.0f, 0, 255, 255, 255, 255);
    if (!Images.empty())
        SSprite_Draw(Images[IMG_AIM], float(MouseX - 8), float(MouseY - 8), 16, 16, 255, 0, 1);
    Camera->On = 1;
}

void GameExit() {}

nlohmann::json GameState() {
    nlohmann::json creatures = nlohmann::json::array();
    for (const TCreature& c : Creatures) {
        creatures.push_back({{"Kind", c.Kind},
                             {"X", c.X},
                             {"Y", c.Y},
                             {"VX", c.VX},
                             {"VY", c.VY},
                             {"Health", c.Health},
                             {"Angle", c.Angle},
                             {"Alive", c.Alive},
                             {"Attacking", c.Attacking},
                             {"Alerted", c.Alerted},
                             {"Reload", c.Reload},
                             {"Frame", c.Frame},
                             {"AttackFrame", c.AttackFrame}});
    }
    const auto bullets = std::count_if(Bullets.begin(), Bullets.end(),
                                       [](const TBullet& b) { return b.Active == 1; });
    const auto particles = std::count_if(Particles.begin(), Particles.end(),
                                         [](const TParticle& p) { return p.Active == 1; });
    return {{"TickCount", TickCount},
            {"StepsPerTick", StepsPerTick},
            {"MouseX", MouseX},
            {"MouseY", MouseY},
            {"CameraX", Camera ? Camera->X : 0},
            {"CameraY", Camera ? Camera->Y : 0},
            {"BulletsActive", bullets},
            {"ParticlesActive", particles},
            {"Creatures", creatures}};
}
