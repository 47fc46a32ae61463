// The board's part of the automation state file.
#include <nlohmann/json.hpp>

#include "Board.h"
#include "GameHost.h"
#include "Ke.h"
#include "VK2.h"

namespace {

const char* StateName(int s) {
    static const char* const names[] = {"mainMenu", "levelSelect", "about", "options", "playing"};
    return s >= 0 && s < 5 ? names[s] : "unknown";
}

const char* HeroStateName(int s) {
    static const char* const names[] = {"ready", "firing", "blade", "dying", "respawning"};
    return s >= 0 && s < 5 ? names[s] : "unknown";
}

}  // namespace

void Board::WriteState(nlohmann::json& out) const {
    out["State"] = StateName(state);
    out["Level"] = level;
    out["Message"] = message;
    out["MainMenuItem"] = mainMenuItem;
    out["LevelMenuItem"] = levelMenuItem;
    out["OptionsItem"] = optionsItem;
    out["OptionsFromMenu"] = optionsFromMenu;
    out["Level2Unlocked"] = level2Unlocked;
    out["Level3Unlocked"] = level3Unlocked;
    if (hero != nullptr) {
        const auto* h = static_cast<const CVK2*>(hero);
        out["Hero"] = {{"X", h->x},
                       {"Y", h->y},
                       {"VX", h->vx},
                       {"VY", h->vy},
                       {"FallSpeed", h->fallSpeed},
                       {"State", HeroStateName(h->heroState)},
                       {"Frame", h->frame},
                       {"Lives", h->lives},
                       {"Dead", h->dead},
                       {"OnGround", h->onGround},
                       {"Facing", h->facingRight ? "right" : "left"}};
    }
    if (boss != nullptr) {
        const auto* k = static_cast<const CKe*>(boss);
        out["Boss"] = {{"HitsLeft", k->hitsLeft}, {"Dead", k->dead}, {"X", k->x}, {"Y", k->y}};
    }
    nlohmann::json list = nlohmann::json::array();
    for (const auto& [key, a] : actors)
        list.push_back({{"Kind", a->Kind()}, {"X", a->x}, {"Y", a->y}, {"Dead", a->dead}});
    out["Actors"] = std::move(list);
    out["ActorCount"] = actors.size();
    out["SpriteCount"] = sprites.size();
    out["BlockCount"] = blocks.size();
    out["ShotCount"] = shots.size();
    out["EleSpawnCountdown"] = eleSpawnCountdown;
    out["GrifSpawnCountdown"] = grifSpawnCountdown;
    out["MusicVolume"] = app->GetMusicVolume();
    out["SfxVolume"] = app->GetSfxVolume();
    out["Windowed"] = app->IsWindowedRequested();
    out["GameTicks"] = tickCount;
}
