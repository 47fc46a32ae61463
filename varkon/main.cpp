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
        "Esc pauses (options: RESUME, SUSPEND) and goes back\n"
        "\n"
        "The game's own switches (one dash, after the options):\n"
        "  -record          record a demo of the run (varkon.dmo)\n"
        "  -play            play a demo back (varkon.dmo); keys: + - = speed, P pause, N one "
        "tick,\n"
        "                   0 and 4-9 jump to the end or 120-5 s before it, M run to the end,\n"
        "                   J jump to a time, L marker list, S sound\n"
        "  -demofile=NAME   the demo file -record writes and -play reads\n"
        "  -recnum=N        record into the next numbered file varkon<n>.dmo, keeping the\n"
        "                   newest N (5 when N is missing or 0)\n"
        "  -playnum=N       play the Nth newest numbered file (1: the newest)\n"
        "  -screensaver     screen-saver mode: no single-instance check, errors go to\n"
        "                   ScrError.txt\n"
        "Demo files without a folder in their name are in the folder the game is started from.\n";
    info.files = "properties/resources.xml, images/, fonts/, sounds/, music/\n";
    info.writes =
        "$XDG_CONFIG_HOME/arcade-quintet/varkon/settings.reg (unlocked levels, volumes; a damaged "
        "one is kept as settings.reg.bad; one at the old place, $XDG_CONFIG_HOME/varkon, is "
        "carried over)\n"
        "with -record or -recnum: the demo file (varkon.dmo, -demofile=NAME or varkon<n>.dmo) in "
        "the folder the game is started from\n";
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
