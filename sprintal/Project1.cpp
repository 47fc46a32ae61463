// The scroller program: reads the host's options, creates the form and runs its messages.
#include "Unit1.h"
#include "forms/GamepadMap.h"
#include "host/program.h"
#include "quintet/program_icon.h"

int main(int argc, char** argv) {
    host::ProgramInfo info;
    info.name = "sprintal";
    info.title = "Sprintal";
    info.summary = "the rabbit Bo's one-level scroller: carrots grow him, mushrooms shrink him";
    info.controls =
        "Left/Right  walk\n"
        "Space       jump\n"
        "Ctrl        hide the panel\n"
        "F           full screen (Alt+Enter too)\n"
        "Esc         menu\n"
        "Up/Down/Enter  choose in the menu\n"
        "Alt+F4      quit\n";
    info.files =
        "data/levels/level.txt\n"
        "data/images/bo/<n>.bmp\n"
        "data/images/food/<n>.bmp\n";
    info.writes = "nothing\n";
    info.fullscreen_key = 'F';
    info.gamepad = &forms::SprintalGamepad();
    info.icon = quintet_program_icon();
    host::ProgramOptions options;
    if (int rc = host::program_start(argc, argv, info, options); rc >= 0) return rc;

    forms::TApplication& app = forms::Application();
    app.Title = "Scroller";
    sprintal::TForm1 form;
    app.CreateForm(form);
    if (app.Terminated()) return 1;
    return host::program_exit(app.Run());
}
