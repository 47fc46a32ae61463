// Program start: reads the host's options, hands the procedures to the engine and runs it.
#include "Zintar.h"
#include "engine/GamepadMap.h"
#include "engine/Loop.h"
#include "host/automation.h"
#include "host/program.h"
#include "quintet/program_icon.h"

int main(int argc, char** argv) {
    host::ProgramInfo info;
    info.name = "zintar";
    info.title = "Zintar";
    info.summary = "side-view platform shooter: one large level, monsters that chase and bite";
    info.controls =
        "A/D or Left/Right  run\n"
        "W or Up            jump\n"
        "mouse              aim\n"
        "left button        shoot\n"
        "Esc                quit\n";
    info.files =
        "Images/*.tga, Images/*.bmp\n"
        "Font.bmp, Font.ofi\n"
        "Levels/Level1.lev\n";
    info.writes = "nothing\n";
    info.gamepad = &engine::ZintarGamepad();
    info.icon = quintet_program_icon();
    host::ProgramOptions options;
    if (int rc = host::program_start(argc, argv, info, options); rc >= 0) return rc;

    Timer_Create(GameUpdate, 10, 0);
    OE_RegProcedure(1, GameInit);
    OE_RegProcedure(0, GameDraw);
    OE_RegProcedure(2, GameExit);
    OE_SetScreenOptions(800, 600, 32, 0, 1, 1);
    OE_Init();
    host::Automation::get().write_state(GameState());
    return host::program_exit(OE_ExitCode());
}
