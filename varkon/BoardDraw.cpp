// The board's pictures: the menu screens and the level view.
#include "Board.h"
#include "GameHost.h"
#include "GameRandom.h"
#include "ResourceIds.h"
#include "graphics/Graphics.h"

namespace {

const Vexa::Color kWhite(255, 255, 255, 255);
const Vexa::Color kBlue(55, 55, 255, 255);
const Vexa::Color kGrey(170, 170, 170, 255);
const Vexa::Color kBar(55, 5, 255, 255);

void Text(Vexa::Graphics* g, const char* text, int x, int y, const Vexa::Color& c) {
    g->SetFont(FONT_ArialBlack16Bold);
    g->SetColor(c);
    g->DrawString(text, x, y);
}

}  // namespace

void Board::Draw(Vexa::Graphics* g) {
    varkon::SeedDrawRandom(uint32_t(tickCount));
    if (state == Playing)
        DrawLevel(g);
    else
        DrawMenu(g);
}

Board::MenuView Board::CurrentMenuView() const {
    return MenuView{state,
                    mainMenuItem,
                    levelMenuItem,
                    optionsItem,
                    int(app->GetMusicVolume() * 200),
                    int(app->GetSfxVolume() * 200),
                    optionsFromMenu,
                    level2Unlocked,
                    level3Unlocked,
                    app->IsWindowedRequested()};
}

void Board::DrawMenu(Vexa::Graphics* g) {
    drawnMenu = CurrentMenuView();
    g->DrawImage(IMAGE_Background, 0, 0);
    Text(g, "VARKON 2.1 : GRIMVELD", 130, 465, kWhite);
    auto line = [&](const char* text, int y, bool highlighted, bool enabled = true) {
        Text(g, text, 200, y, highlighted ? kBlue : enabled ? kWhite : kGrey);
    };
    switch (state) {
        case MainMenu:
            line("PLAY", 125, mainMenuItem == 0);
            line("OPTIONS", 200, mainMenuItem == 1);
            line("ABOUT", 275, mainMenuItem == 2);
            line("EXIT", 350, mainMenuItem == 3);
            break;
        case LevelSelect:
            Text(g, "PLAY", 250, 30, kWhite);
            line("LEVEL1", 125, levelMenuItem == 0);
            line("LEVEL2", 200, levelMenuItem == 1, level2Unlocked);
            line("LEVEL3", 275, levelMenuItem == 2, level3Unlocked);
            line("BACK", 350, levelMenuItem == 3);
            break;
        case About:
            Text(g, "ABOUT", 250, 30, kWhite);
            Text(g, "Made by the Arcade Quintet team", 200, 125, kWhite);
            Text(g, "A shooter in three levels and a boss", 200, 200, kWhite);
            Text(g, "BACK", 200, 350, kBlue);
            break;
        case Options: {
            Text(g, "OPTIONS", 250, 30, kWhite);
            line("MUSIC", 125, optionsItem == 0);
            g->SetColor(kBar);
            g->FillRect(300, 125, int(app->GetMusicVolume() * 200), 30);
            line("SOUND", 200, optionsItem == 1);
            g->SetColor(kBar);
            g->FillRect(300, 200, int(app->GetSfxVolume() * 200), 30);
            line("FULLSCREEN", 275, optionsItem == 2);
            Text(g, app->IsWindowedRequested() ? "NO" : "YES", 450, 275, kWhite);
            line(optionsFromMenu ? "BACK" : "RESUME", 350, optionsItem == 3);
            if (!optionsFromMenu) line("SUSPEND", 425, optionsItem == 4);
            break;
        }
        default:
            break;
    }
}

void Board::DrawLevel(Vexa::Graphics* g) {
    drawnMenu.reset();
    if (hero == nullptr) return;
    const int camX = 300 - hero->x;
    const int camY = level == 1 ? 300 - hero->y : 60;
    g->DrawImage(IMAGE_Level_Background, 0, 0);
    if (level == 1) {
        g->SetColor(Vexa::Color(0, 0, 0, 255));
        g->FillRect(0, camY + 414, 640, 47);
    }
    for (auto& [key, sprite] : sprites)
        if (sprite->layer == 0) sprite->Draw(g, camX, camY);
    for (auto& [key, actor] : actors) actor->Draw(g, camX, camY);
    for (auto& [key, shot] : shots) shot->Draw(g, camX, camY);
    for (auto& [key, sprite] : sprites)
        if (sprite->layer == 1) sprite->Draw(g, camX, camY);
    if (message == 1) {
        Text(g, "YOU ARE DEAD!", 200, 200, kWhite);
    } else if (message == 2) {
        Text(g, "CONGRATULATIONS!", 200, 150, kWhite);
        Text(g, "YOU WIN!", 250, 225, kWhite);
    }
}
