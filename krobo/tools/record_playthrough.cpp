// Records a playthrough script: a simple player (walk right, knives at enemies ahead on the
// same floor, jumps at walls and over pits, climbs every ladder it meets, swims up in water
// and dives under walls that reach into it) plays the levels of a run folder from the
// menu, and every key and mouse event it makes is written as an input script line.
//   krobo_recorder RUN_FOLDER OUT_SCRIPT [SEED] [MAX_TICKS]
// The script replays the same game in the program with the same QUINTET_SEED.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

#include "host/events.h"
#include "host/keys.h"
#include "uActors.h"
#include "uMain.h"
#include "uMap.h"

namespace {

struct Recorder {
    TfrmMain& form;
    std::ofstream& out;
    std::set<int> held;

    void Send(uint64_t tick, const host::Event& e, const std::string& line) {
        out << tick << " " << line << "\n";
        form.FormEvent(e);
    }
    void Key(uint64_t tick, int vk, bool down) {
        host::Event e;
        e.type = down ? host::EventType::KeyDown : host::EventType::KeyUp;
        e.vk = vk;
        e.scan = host::dik_from_vk(vk);
        Send(tick, e,
             std::string("key ") + (down ? "down " : "up ") + std::string(host::vk_name(vk)));
    }
    void Mouse(uint64_t tick, host::EventType type, const char* line) {
        host::Event e;
        e.type = type;
        e.x = 320;
        e.y = 203;  // "НОВАЯ ИГРА"
        e.button = host::MouseButton::Left;
        Send(tick, e, line);
    }
};

bool Ladder(float x, float y) {
    return CellAt(x, y) == TCollisionMapItem::ladder;
}
bool Water(float x, float y) {
    return CellAt(x, y) == TCollisionMapItem::water;
}

// A step off the floor ahead is safe when some floor, ladder or water lies below it; a pit
// open to the bottom of the map is to be jumped.
bool SafeDrop(float x, float feet, int rows) {
    for (int k = 0; float(k * 32) < float(rows * 32) - feet; ++k) {
        const float y = feet + 4 + float(k) * 32;
        if (!IsFree(x, y) || Water(x, y) || Ladder(x, y)) return true;
    }
    return false;
}

// The keys the player holds for this tick.
std::set<int> Decide(TfrmMain& f, int& waiting, int& ignoring, bool& jump) {
    std::set<int> want;
    jump = false;
    TKrobo* h = f.Hero;
    if (f.State != TGameState::playing || !h || h->Dying) return want;
    const float feet = h->Y + float(h->Collide.Bottom);
    const float mid = h->X + float(h->Collide.Right / 2);
    const float ahead = h->X + float(h->Collide.Right) + 8;
    bool enemy = false, behind = false;
    for (pack::TSprite* s : f.World->List()) {
        auto* e = dynamic_cast<TEnemy*>(s);
        if (!e || e->Dying || e->InWater) continue;
        // On the knife's line: a knife thrown now would meet it.
        const bool line =
            e->Y + float(e->Collide.Top) < h->Y + 38 && h->Y + 30 < e->Y + float(e->Collide.Bottom);
        const float left = e->X + float(e->Collide.Left);
        if (line && left > h->X - 10 && left < h->X + 330 &&
            !WallBetween({h->X, h->Y + 32}, {e->X + float(e->Collide.Right / 2), h->Y + 32}))
            enemy = true;
        const float centre = e->X + float(e->Collide.Left + e->Collide.Right) / 2;
        if (line && centre < mid && centre > h->X - 70) behind = true;
    }
    bool wall = false;
    for (float dy : {5.0f, 20.0f, 40.0f})
        if (!IsFree(ahead, h->Y + dy)) wall = true;
    const bool pit =
        h->OnGround && IsFree(ahead, feet + 4) && !SafeDrop(ahead + 24, feet, f.Map->Height);
    if (h->InWater) {
        // Under a wall that reaches down into the water: dive below it.
        bool under = false;
        for (int k = 1; k <= 4 && wall; ++k) under = under || Water(ahead, feet + float(32 * k));
        want = {under ? host::vk::DOWN : host::vk::UP, host::vk::RIGHT};
    } else if (h->OnLadder && Ladder(mid, feet - 8)) {
        want.insert(host::vk::UP);  // climb until the feet are above the ledge beside the top
    } else if (wall || pit) {
        want.insert(host::vk::RIGHT);
        jump = h->OnGround;
        // A second push while the wall still stands above the feet.
        if (!h->OnGround && h->DoubleJumpTime > 0 && h->DoubleJumpTime <= 4 &&
            (!IsFree(ahead, feet - 8) || pit))
            jump = true;
    } else if (behind && h->OnGround) {
        want = {host::vk::LEFT, host::vk::SPACE};  // turn to one that came from behind
    } else if (enemy && h->OnGround && ignoring == 0) {
        want.insert(host::vk::SPACE);                      // stand and throw
        if (++waiting > 300) ignoring = 150, waiting = 0;  // out of reach: walk on for a while
    } else {
        want.insert(host::vk::RIGHT);
    }
    if (h->OnLadder && !h->InWater && !Ladder(mid, feet - 8))
        want = {host::vk::UP, host::vk::RIGHT};
    if (ignoring > 0) --ignoring;
    if (!enemy) waiting = 0;
    return want;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: krobo_recorder RUN_FOLDER OUT_SCRIPT [SEED] [MAX_TICKS]\n");
        return 2;
    }
    setenv("QUINTET_SEED", argc > 3 ? argv[3] : "1", 1);
    setenv("QUINTET_HEADLESS", "1", 1);
    const uint64_t maxTicks = argc > 4 ? std::strtoull(argv[4], nullptr, 10) : 30000;
    TfrmMain form;
    form.ProgramFolder = argv[1];
    if (!form.FormCreate()) return 1;
    std::ofstream out(argv[2]);
    Recorder rec{form, out, {}};
    int waiting = 0, ignoring = 0;
    const bool verbose = std::getenv("KROBO_RECORDER_VERBOSE") != nullptr;
    for (uint64_t t = 0; t < maxTicks; ++t) {
        if (t == 10) rec.Mouse(t, host::EventType::MouseMove, "mouse move 320 203");
        if (t == 20) rec.Mouse(t, host::EventType::MouseDown, "mouse down left");
        if (t == 22) rec.Mouse(t, host::EventType::MouseUp, "mouse up left");
        bool jump = false;
        std::set<int> want = Decide(form, waiting, ignoring, jump);
        if (jump && !rec.held.count(host::vk::UP)) want.insert(host::vk::UP);  // a new press
        for (int vk : std::set<int>(rec.held))
            if (!want.count(vk)) rec.Key(t, vk, false), rec.held.erase(vk);
        for (int vk : want)
            if (!rec.held.count(vk)) rec.Key(t, vk, true), rec.held.insert(vk);
        const bool wasDying = form.Hero && form.Hero->Dying;
        const int wasLevel = form.State == TGameState::playing ? int(form.LevelIndex) : -1;
        const int wasHealth = form.Health;
        form.TimerProcess();
        if (form.Hero && form.Hero->Dying && !wasDying)
            std::fprintf(stderr, "death at tick %llu, level %d, x %.0f y %.0f\n",
                         (unsigned long long)t, int(form.LevelIndex), form.Hero->X, form.Hero->Y);
        if (form.State == TGameState::playing && int(form.LevelIndex) != wasLevel)
            std::fprintf(stderr, "level %d starts at tick %llu\n", int(form.LevelIndex) + 1,
                         (unsigned long long)t);
        if (verbose && form.Health < wasHealth && form.Hero)
            std::fprintf(stderr, "hurt at tick %llu: health %d, x %.0f y %.0f\n",
                         (unsigned long long)t, int(form.Health), form.Hero->X, form.Hero->Y);
        if (t > 100 && form.State != TGameState::playing) {
            out << t + 5 << " close\n";
            std::fprintf(stderr, "%s after tick %llu: level %d, lives %d, score %d\n",
                         form.State == TGameState::menu ? "menu" : "game over",
                         (unsigned long long)t, int(form.LevelIndex), form.Lives, form.Score);
            return form.State == TGameState::menu ? 0 : 1;
        }
    }
    std::fprintf(stderr, "still playing after %llu ticks, hero at x %.0f y %.0f\n",
                 (unsigned long long)maxTicks, form.Hero ? form.Hero->X : 0.0f,
                 form.Hero ? form.Hero->Y : 0.0f);
    return 1;
}
