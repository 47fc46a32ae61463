// The program entry: construct the game, Init, Start, destroy.
#include "GameApp.h"
#include "GamepadMap.h"
#include "host/program.h"
#include "quintet/program_icon.h"

int main(int argc, char** argv) {
    host::ProgramInfo info;
    info.name = "varkon";
    info.title = "Varkon 2.1: Grimveld";
    info.summary = "side-scrolling shooter and brawler: three levels and a boss";
    info.controls =
        "Left/Right walk, Up jumps\n"
        "keypad 1 or Z fires, keypad 2 or X strikes with the blade, keypad 3 or C drops the "
        "special weapon\n"
        "Up/Down and Enter in the menus, Left/Right set the volumes\n"
        "Esc pauses (options: RESUME, SUSPEND) and goes back\n";
    info.files = "properties/resources.xml, images/, fonts/, sounds/, music/\n";
    info.writes =
        "$XDG_CONFIG_HOME/varkon/settings.reg (unlocked levels, volumes); a demo file with "
        "-record\n";
    info.gamepad = &varkon::VarkonGamepad();
    info.icon = quintet_program_icon();
    host::ProgramOptions options;
    if (int rc = host::program_start(argc, argv, info, options); rc >= 0) return rc;
    Vexa::VexaAppBase::SetProcessArguments(argc, argv);
    auto* app = new GameApp();
    app->fullScreenOption = options.fullscreen;
    app->Init();
    app->Start();
    delete app;
    return host::program_exit(Vexa::AppExitCode());
}
