// The three level builders: every actor, sprite and block in the order the game creates them.
#include <memory>

#include "Board.h"
#include "DP.h"
#include "GameRandom.h"
#include "Grif.h"
#include "Ke.h"
#include "MLRS.h"
#include "ResourceIds.h"
#include "VK2.h"

namespace {

CEnemy* MakeHero(Board* b, int x, int y) {
    auto hero = std::make_unique<CVK2>(b, x, y);
    hero->imageRight = IMAGE_Vk_r;
    hero->imageLeft = IMAGE_Vk_l;
    hero->drawLeft.dx = -15;
    return b->hero = b->AddActorRef(std::move(hero));
}

// Three random values for one colour: blue first, then green, then red.
Vexa::Color RandomGroundColor() {
    const int blue = 150 + varkon::Random(100);
    const int green = 150 + varkon::Random(100);
    const int red = 150 + varkon::Random(100);
    return Vexa::Color(red, green, blue, 255);
}

}  // namespace

void Board::BuildLevel1() {
    for (int i = 0; i < 3; ++i) AddActor(std::make_unique<CDP>(this, 450 + 200 * i, 70 + 10 * i));
    for (int x = 5000; x <= 12600; x += 400)
        if (x != 5400 && x != 5800) AddActor(std::make_unique<CDP>(this, x, 150));
    MakeHero(this, 100, 250);
    for (int x = 0; x <= 14975; x += 25)
        AddSprite(std::make_unique<CSprite>(IMAGE_floor, x, 400, 0));
    for (int x = -500; x <= -25; x += 25)
        AddSprite(std::make_unique<CSprite>(IMAGE_floor, x, 400, 0));
    struct Facade {
        Vexa::Image* image;
        Vexa::Color color;
        int x0, x1, dx, y0, y1, dy;
    } const facades[] = {
        {IMAGE_wall01, {50, 200, 50, 255}, 500, 1400, 100, 300, -600, 100},
        {IMAGE_wall02, {255, 10, 0, 255}, -790, -70, 80, 321, -390, 79},
        {IMAGE_wall02, {255, 250, 30, 255}, 1700, 2420, 80, 321, -390, 79},
        {IMAGE_wall01, {250, 200, 200, 255}, 2500, 3400, 100, 300, -200, 100},
    };
    for (const Facade& f : facades)
        for (int x = f.x0; x <= f.x1; x += f.dx)
            for (int y = f.y0; y >= f.y1; y -= f.dy)
                AddSprite(std::make_unique<CColoredSprite>(f.image, x, y, 0, f.color));
    AddSprite(std::make_unique<CStrechedSprite>(IMAGE_car1, 800, 309, 1, 200, 150));
    AddSprite(std::make_unique<CStrechedSprite>(IMAGE_car2, 600, 309, 1, 200, 150));
    AddSprite(std::make_unique<CStrechedSprite>(IMAGE_car1, 1000, 309, 1, 200, 150));
    AddSprite(std::make_unique<CStrechedSprite>(IMAGE_PFTruck, 1400, 209, 1, 400, 240));
    AddSprite(std::make_unique<CStrechedSprite>(IMAGE_van, 2015, 180, 1, 400, 240));
    AddSprite(std::make_unique<CSprite>(IMAGE_box, 1952, 325, 0));
    AddBlock(0, 400, 15000, 100);
    AddBlock(0, -1000, 20, 1400);
    AddBlock(2000, 190, 300, 240);
    AddBlock(1952, 325, 48, 75);
    eleSpawnCountdown = 100;
}

void Board::BuildLevel2() {
    MakeHero(this, 50, 250);
    for (int k = 0; k <= 98; ++k) {
        const int y = 60 + 10 * k - varkon::Random(100);
        AddActor(std::make_unique<CGrif>(this, 100 + 50 * k, y));
    }
    AddActor(std::make_unique<CMLRS>(this, 300, 150));
    const int starts[] = {0, 850, 1700, 2550, 3400};
    for (int s : starts) {
        const Vexa::Color c = RandomGroundColor();
        for (int d = 0; d <= 720; d += 80)
            AddSprite(std::make_unique<CColoredSprite>(IMAGE_wall03, s + d, 400, 0, c));
    }
    for (int s : starts) AddBlock(s, 400, 800, 100);
    grifSpawnCountdown = 280;
}

void Board::BuildLevel3() {
    MakeHero(this, 100, 250);
    boss = AddActorRef(std::make_unique<CKe>(this, 1500, 250));
    const Vexa::Color c = RandomGroundColor();
    for (int x = 0; x <= 1500; x += 100)
        AddSprite(std::make_unique<CColoredSprite>(IMAGE_wall04, x, 400, 0, c));
    AddSprite(std::make_unique<CSprite>(IMAGE_box1, 300, 330, 1));
    AddBlock(0, 400, 1600, 100);
    AddBlock(300, 330, 48, 70);
}
