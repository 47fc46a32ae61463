// temporary: can the man climb the shaft?
#include "Fixture.h"
#include "RoundEven.h"
namespace {
class Climb : public World {};
TEST_F(Climb, Shaft) {
    std::string e;
    ASSERT_TRUE(LoadLevel(std::string(ZINTAR_RUN_DIR) + "/Levels/Level1.lev", &e));
    TCreature man = Creatures[0];
    Creatures.assign(1, man);
    Creatures[0].X = 16 * 156 + 8;
    Creatures[0].Y = 16 * 107 - 19;
    bool right = true;
    int best = 107;
    for (int tick = 0; tick < 20000; ++tick) {
        TCreature& c = Creatures[0];
        const int row = (RoundEven(c.Y) + 19) / 16;
        if (c.VY == 0 && row < best) { best = row; right = !right; }
        c.RightInput = right; c.LeftInput = !right;
        c.JumpInput = 1;
        Steps(35);
        if (row <= 62 && c.X > 16 * 166) break;
    }
    printf("best row %d x %.0f y %.0f alive %d\n", best, Creatures[0].X, Creatures[0].Y, Creatures[0].Alive);
}
TEST_F(Climb, Run) {
    std::string e;
    ASSERT_TRUE(LoadLevel(std::string(ZINTAR_RUN_DIR) + "/Levels/Level1.lev", &e));
    TCreature man = Creatures[0];
    Creatures.assign(1, man);
    float maxx = 0;
    for (int tick = 0; tick < 30000 && Creatures[0].Alive; ++tick) {
        TCreature& c = Creatures[0];
        c.RightInput = 1; c.LeftInput = 0;
        if (c.X > 16 * 150 && c.X < 16 * 166) break;
        c.JumpInput = (tick % 3 == 0);
        Steps(35);
        maxx = std::max(maxx, c.X);
    }
    printf("run: x %.0f y %.0f alive %d maxx %.0f\n", Creatures[0].X, Creatures[0].Y, Creatures[0].Alive, maxx);
    Creatures[0].X = 16 * 166; Creatures[0].Y = 16 * 62 - 19; Creatures[0].Alive = 1;
    for (int tick = 0; tick < 30000 && Creatures[0].Alive; ++tick) {
        TCreature& c = Creatures[0];
        c.RightInput = 1; c.LeftInput = 0;
        c.JumpInput = (tick % 3 == 0);
        Steps(35);
        maxx = std::max(maxx, c.X);
    }
    printf("east: x %.0f y %.0f alive %d maxx %.0f\n", Creatures[0].X, Creatures[0].Y, Creatures[0].Alive, maxx);
}
}
