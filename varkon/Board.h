// The one widget of the game: menus, the options/pause screen, and the play loop of a level.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "Bullets.h"
#include "Enemy.h"
#include "Sprites.h"
#include "graphics/Rect.h"
#include "widgets/ButtonListener.h"
#include "widgets/Widget.h"

class GameHost;

// Virtual-key codes the board reads.
enum : int {
    VK_RETURN = 13,
    VK_ESCAPE = 27,
    VK_LEFT = 37,
    VK_UP = 38,
    VK_RIGHT = 39,
    VK_DOWN = 40,
    VK_NUMPAD1 = 97,
    VK_NUMPAD2 = 98,
    VK_NUMPAD3 = 99,
    // Z, X and C stand in for keypad 1, 2 and 3 on keyboards without a keypad.
    VK_KEY_C = 67,
    VK_KEY_X = 88,
    VK_KEY_Z = 90,
};

struct Block {
    int x, y, w, h;
};

class Board : public Vexa::Widget, public Vexa::ButtonListener {
  public:
    enum State { MainMenu, LevelSelect, About, Options, Playing };

    explicit Board(GameHost* app);
    ~Board() override;

    void Update() override;
    void Draw(Vexa::Graphics* g) override;
    void KeyDown(int key) override;

    void LoadLevel(int n);
    void EndLevel();
    void GameTick();

    // For the actors, shots and level builders.
    void SetMessage(int m) { message = m; }
    void PlaySound(int soundId);
    void AddShot(std::unique_ptr<CBullet> shot);
    void AddActor(std::unique_ptr<CEnemy> actor);
    CEnemy* AddActorRef(std::unique_ptr<CEnemy> actor);
    void AddSprite(std::unique_ptr<CSprite> sprite);
    void AddBlock(int x, int y, int w, int h);

    // The level builders.
    void BuildLevel1();
    void BuildLevel2();
    void BuildLevel3();

    // The automation state of the game.
    void WriteState(nlohmann::json& out) const;

    GameHost* app;
    int state = MainMenu;
    int mainMenuItem = 0;
    int levelMenuItem = 0;
    int optionsItem = 0;
    bool optionsFromMenu = false;
    int message = 0;
    int level = 0;
    std::map<int, std::unique_ptr<CEnemy>> actors;
    std::map<int, std::unique_ptr<CSprite>> sprites;
    std::map<int, Block> blocks;
    std::map<int, std::unique_ptr<CBullet>> shots;
    int shotKey = 0, blockKey = 0, spriteKey = 0, actorKey = 0;
    CEnemy* hero = nullptr;
    CEnemy* boss = nullptr;
    bool holdLeft = false, holdUp = false, holdRight = false, holdDown = false;
    bool holdFire = false, holdBlade = false, holdSpecial = false;
    bool level2Unlocked = false, level3Unlocked = false;
    int eleSpawnCountdown = 0;
    int grifSpawnCountdown = 0;
    int tickCount = 0;  // game ticks run (automation)

  private:
    void MenuKey(int key);
    void LevelSelectKey(int key);
    void OptionsKey(int key);
    void ReadUnlocks();
    void CopyKeys();
    // Step 6 of the tick; false when the level ended and the tick stops.
    bool LevelRules();
    void ShotsAgainstActors();
    void ShotsAgainstBlocks();
    void ResolveObstacles(bool blocksStep);
    // Everything a menu screen shows: a menu is drawn (and presented) again only when it changes.
    struct MenuView {
        int state, mainMenuItem, levelMenuItem, optionsItem, musicBar, sfxBar;
        bool optionsFromMenu, level2Unlocked, level3Unlocked, windowed;
        bool operator==(const MenuView&) const = default;
    };
    MenuView CurrentMenuView() const;
    std::optional<MenuView> drawnMenu;
    void DrawMenu(Vexa::Graphics* g);
    void DrawLevel(Vexa::Graphics* g);
    void RepositionFallenHero(int x, int y);
};

// Strict overlap: rectangles that only touch do not collide.
inline bool Overlaps(const Vexa::Rect& a, const Vexa::Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}
