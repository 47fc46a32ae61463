// The board's screens and keys, level start and end, and the play loop's tick.
#include "Board.h"

#include <algorithm>
#include <vector>

#include "Ele.h"
#include "GameHost.h"
#include "GameRandom.h"
#include "Grif.h"
#include "ResourceIds.h"
#include "resources/ResourceManager.h"
#include "widgets/WidgetManager.h"

Board::Board(GameHost* app) : app(app) {}

Board::~Board() = default;

void Board::Update() {
    Widget::Update();
    if (state == Playing) GameTick();
    // A level moves every tick; a menu screen stands still until something on it changes.
    if (state == Playing || drawnMenu != CurrentMenuView()) MarkDirty();
}

void Board::PlaySound(int soundId) {
    app->PlayEffect(soundId);
}

void Board::AddShot(std::unique_ptr<CBullet> shot) {
    shots.emplace(shotKey++, std::move(shot));
}

void Board::AddActor(std::unique_ptr<CEnemy> actor) {
    actors.emplace(actorKey++, std::move(actor));
}

CEnemy* Board::AddActorRef(std::unique_ptr<CEnemy> actor) {
    CEnemy* raw = actor.get();
    AddActor(std::move(actor));
    return raw;
}

void Board::AddSprite(std::unique_ptr<CSprite> sprite) {
    sprites.emplace(spriteKey++, std::move(sprite));
}

void Board::AddBlock(int x, int y, int w, int h) {
    blocks.emplace(blockKey++, Block{x, y, w, h});
}

// ---- keys -----------------------------------------------------------------------------------

void Board::KeyDown(int key) {
    switch (state) {
        case MainMenu:
            MenuKey(key);
            break;
        case LevelSelect:
            LevelSelectKey(key);
            break;
        case About:
            if (key == VK_RETURN || key == VK_ESCAPE) state = MainMenu;
            break;
        case Playing:
            if (key == VK_ESCAPE) {
                state = Options;
                optionsFromMenu = false;
                optionsItem = 3;
            }
            break;
        case Options:
            OptionsKey(key);
            break;
    }
}

void Board::MenuKey(int key) {
    if (key == VK_UP && mainMenuItem > 0) --mainMenuItem;
    if (key == VK_DOWN && mainMenuItem < 3) ++mainMenuItem;
    if (key != VK_RETURN) return;
    switch (mainMenuItem) {
        case 0:
            state = LevelSelect;
            ReadUnlocks();
            break;
        case 1:
            state = Options;
            optionsFromMenu = true;
            optionsItem = 3;
            break;
        case 2:
            state = About;
            break;
        case 3:
            app->Shutdown();
            break;
    }
}

void Board::ReadUnlocks() {
    // A flag that is missing reads as locked and is written back as such.
    if (!app->ReadSettingBool("Level2", level2Unlocked)) {
        level2Unlocked = false;
        app->WriteSettingBool("Level2", false);
    }
    if (!app->ReadSettingBool("Level3", level3Unlocked)) {
        level3Unlocked = false;
        app->WriteSettingBool("Level3", false);
    }
}

void Board::LevelSelectKey(int key) {
    if (key == VK_UP) {
        if (levelMenuItem > 0) --levelMenuItem;
        if (levelMenuItem == 2 && !level3Unlocked) levelMenuItem = 1;
        if (levelMenuItem == 1 && !level2Unlocked) levelMenuItem = 0;
    } else if (key == VK_DOWN) {
        if (levelMenuItem < 3) ++levelMenuItem;
        if (levelMenuItem == 1 && !level2Unlocked) levelMenuItem = 2;
        if (levelMenuItem == 2 && !level3Unlocked) levelMenuItem = 3;
    } else if (key == VK_RETURN) {
        if (levelMenuItem < 3)
            LoadLevel(levelMenuItem + 1);
        else
            state = MainMenu;
    } else if (key == VK_ESCAPE) {
        state = MainMenu;
    }
}

void Board::OptionsKey(int key) {
    const int last = optionsFromMenu ? 3 : 4;
    auto step = [](double v, double d) { return std::clamp(v + d, 0.0, 1.0); };
    switch (key) {
        case VK_UP:
            if (optionsItem > 0) --optionsItem;
            break;
        case VK_DOWN:
            if (optionsItem < last) ++optionsItem;
            break;
        case VK_LEFT:
        case VK_RIGHT: {
            const double d = key == VK_LEFT ? -0.025 : 0.025;
            if (optionsItem == 0) app->SetMusicVolume(step(app->GetMusicVolume(), d));
            if (optionsItem == 1) app->SetSfxVolume(step(app->GetSfxVolume(), d));
            break;
        }
        case VK_RETURN:
            if (optionsItem == 2) {
                app->ChangeScreenMode(!app->IsWindowedRequested(), true);
            } else if (optionsItem == 3) {
                state = optionsFromMenu ? MainMenu : Playing;
            } else if (optionsItem == 4) {
                state = MainMenu;
                EndLevel();
            }
            break;
        case VK_ESCAPE:
            state = optionsFromMenu ? MainMenu : Playing;
            break;
    }
}

// ---- levels ---------------------------------------------------------------------------------

void Board::LoadLevel(int n) {
    message = 0;
    Vexa::ResourceManager* rm = app->GetResourceManager();
    const std::string group = "Level" + std::to_string(n);
    bool ok = rm->LoadResourceGroup(group);
    if (ok)
        ok = n == 1   ? BindLevel1Resources(rm)
             : n == 2 ? BindLevel2Resources(rm)
                      : BindLevel3Resources(rm);
    if (!ok) {
        app->ReportResourceFailure();
        return;
    }
    if (n == 1)
        BuildLevel1();
    else if (n == 2)
        BuildLevel2();
    else
        BuildLevel3();
    app->FadeOut(0, true, 0.004);
    app->FadeIn(n, -1, 0.002, false);
    level = n;
    state = Playing;
}

void Board::EndLevel() {
    app->FadeOut(level, true, 0.004);
    app->FadeIn(0, -1, 0.002, false);
    Vexa::ResourceManager* rm = app->GetResourceManager();
    rm->UnloadGroup("Level1");
    rm->UnloadGroup("Level2");
    rm->UnloadGroup("Level3");
    hero = nullptr;
    boss = nullptr;
    actors.clear();
    sprites.clear();
    blocks.clear();
    shots.clear();
    level = 0;
    shotKey = blockKey = spriteKey = actorKey = 0;
}

// ---- the tick -------------------------------------------------------------------------------

void Board::CopyKeys() {
    auto held = [this](int a, int b = -1) {
        return manager != nullptr && (manager->IsKeyDown(a) || (b >= 0 && manager->IsKeyDown(b)));
    };
    holdLeft = held(VK_LEFT);
    holdUp = held(VK_UP);
    holdRight = held(VK_RIGHT);
    holdDown = held(VK_DOWN);
    holdFire = held(VK_NUMPAD1, VK_KEY_Z);
    holdBlade = held(VK_NUMPAD2, VK_KEY_X);
    holdSpecial = held(VK_NUMPAD3, VK_KEY_C);
}

void Board::GameTick() {
    ++tickCount;
    // 1, 2: the dead and the spent are removed, walking first and erasing after.
    std::vector<int> gone;
    for (auto& [key, actor] : actors)
        if (actor->dead && actor.get() != hero) gone.push_back(key);
    for (int key : gone) {
        if (actors[key].get() == boss) boss = nullptr;
        actors.erase(key);
    }
    gone.clear();
    for (auto& [key, shot] : shots)
        if (shot->lifetime == 0) gone.push_back(key);
    for (int key : gone) shots.erase(key);
    // 3-5
    CopyKeys();
    for (auto& [key, shot] : shots) shot->Animate();
    for (auto& [key, actor] : actors) actor->Think();
    // 6
    if (!LevelRules()) return;
    // 7-9
    ShotsAgainstActors();
    ShotsAgainstBlocks();
    for (auto& [key, shot] : shots) shot->Move();
    // 10-12
    ResolveObstacles(false);
    ResolveObstacles(true);
    for (auto& [key, actor] : actors) actor->Move();
}

void Board::RepositionFallenHero(int x, int y) {
    hero->x = x;
    hero->y = y;
    hero->fallSpeed = 0;
}

bool Board::LevelRules() {
    switch (level) {
        case 1:
            if (hero->x > 14000) {
                level2Unlocked = true;
                app->WriteSettingBool("Level2", true);
                state = LevelSelect;
                EndLevel();
                return false;
            }
            if (hero->x > 7000 && !hero->dead && --eleSpawnCountdown == 0) {
                eleSpawnCountdown = 100;
                AddActor(std::make_unique<CEle>(this, hero->x - 400, hero->y - 300));
            }
            break;
        case 2:
            if (hero->x > 4000) {
                level3Unlocked = true;
                app->WriteSettingBool("Level3", true);
                state = LevelSelect;
                EndLevel();
                return false;
            }
            for (auto& [key, actor] : actors) {
                if (actor->y <= 500) continue;
                actor->Kill();
                if (actor.get() == hero && hero->dead)
                    RepositionFallenHero(hero->x / 1000 + 300, 200);
            }
            if (!hero->dead && --grifSpawnCountdown == 0) {
                grifSpawnCountdown = 280;
                const int gx = varkon::Random(640) + hero->x - 100;
                AddActor(std::make_unique<CGrif>(this, gx, hero->y - 400));
            }
            break;
        case 3:
            for (auto& [key, actor] : actors) {
                if (actor->y <= 500) continue;
                actor->Kill();
                if (actor.get() == hero && hero->dead) RepositionFallenHero(100, 200);
            }
            if (message == 0 && boss != nullptr && boss->dead) message = 2;
            break;
    }
    return true;
}

void Board::ShotsAgainstActors() {
    std::vector<int> gone;
    for (auto& [key, shot] : shots) {
        const Vexa::Rect box = shot->TestBox();
        for (auto& [akey, actor] : actors) {
            if (Overlaps(box, actor->Box())) {
                actor->Kill();
                gone.push_back(key);
                break;
            }
        }
    }
    for (int key : gone) shots.erase(key);
}

void Board::ShotsAgainstBlocks() {
    std::vector<int> gone;
    for (auto& [key, shot] : shots) {
        const Vexa::Rect box = shot->TestBox();
        for (auto& [bkey, b] : blocks) {
            if (Overlaps(box, {b.x, b.y, b.w, b.h})) {
                gone.push_back(key);
                break;
            }
        }
    }
    for (int key : gone) shots.erase(key);
}

void Board::ResolveObstacles(bool blocksStep) {
    auto intersect = [](const Vexa::Rect& a, const Vexa::Rect& b) {
        const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
        const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
        return Vexa::Rect{x0, y0, x1 - x0, y1 - y0};
    };
    for (auto& [key, actorPtr] : actors) {
        CEnemy* a = actorPtr.get();
        if (!blocksStep) a->onGround = false;
        Vexa::Rect box = a->MovingBox();
        auto against = [&](const Vexa::Rect& o) {
            if (!Overlaps(box, o)) return;
            Vexa::Rect in = intersect(box, o);
            const int aBottom = box.y + box.h, iBottom = in.y + in.h;
            if (box.y < in.y && iBottom == aBottom && in.h <= a->vy) {
                a->onGround = true;
                a->vy = 0;
                a->fallSpeed = 0;
                box = a->MovingBox();
                if (!Overlaps(box, o)) return;
                in = intersect(box, o);
            } else if (blocksStep && box.y == in.y && iBottom < aBottom && in.h <= -a->vy) {
                a->vy = std::min(0, a->vy + in.h);
                a->fallSpeed = 0;
                box = a->MovingBox();
                if (!Overlaps(box, o)) return;
                in = intersect(box, o);
            }
            if (a->vx > 0 && box.x < in.x && in.x + in.w == box.x + box.w)
                a->vx = std::max(0, a->vx - in.w);
            if (a->vx < 0 && in.x == box.x && in.x + in.w < box.x + box.w)
                a->vx = std::min(0, a->vx + in.w);
        };
        if (blocksStep) {
            for (auto& [bkey, b] : blocks) against({b.x, b.y, b.w, b.h});
        } else {
            for (auto& [okey, other] : actors) against(other->MovingBox());
        }
    }
}
