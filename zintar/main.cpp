// Program start: hands the procedures to the engine and runs it until Escape.
#include "Zintar.h"
#include "host/automation.h"

int main() {
    Timer_Create(GameUpdate, 10, 0);
    OE_RegProcedure(1, GameInit);
    OE_RegProcedure(0, GameDraw);
    OE_RegProcedure(2, GameExit);
    OE_SetScreenOptions(800, 600, 32, 0, 1, 1);
    OE_Init();
    host::Automation::get().write_state(GameState());
    return 0;
}
