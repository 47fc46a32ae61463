// The program entry: construct the game, Init, Start, destroy.
#include "GameApp.h"
#include "host/gamepad.h"
#include "host/program.h"
#include "quintet/program_icon.h"

namespace {

const host::GamepadMap& VarkonGamepad() {
    using host::PadInput;
    static const host::GamepadMap map{{
        {PadInput::DpadLeft, 37, 0, host::MouseButton::None, "walk left"},
        {PadInput::DpadRight, 39, 0, host::MouseButton::None, "walk right"},
        {PadInput::DpadUp, 38, 0, host::MouseButton::None, "jump, menu up"},
        {PadInput::DpadDown, 40, 0, host::MouseButton::None, "menu down"},
        {PadInput::LeftStickLeft, 37, 0, host::MouseButton::None, "walk left"},
        {PadInput::LeftStickRight, 39, 0, host::MouseButton::None, "walk right"},
        {PadInput::LeftStickUp, 38, 0, host::MouseButton::None, "jump, menu up"},
        {PadInput::LeftStickDown, 40, 0, host::MouseButton::None, "menu down"},
        {PadInput::A, 97, 13, host::MouseButton::None, "fire, choose in the menu"},
        {PadInput::B, 98, 0, host::MouseButton::None, "blade"},
        {PadInput::X, 99, 0, host::MouseButton::None, "special weapon"},
        {PadInput::Start, 27, 0, host::MouseButton::None, "pause, back"},
    }};
    return map;
}

}  // namespace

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
    info.gamepad = &VarkonGamepad();
    info.icon = quintet_program_icon();
    host::ProgramOptions options;
    if (int rc = host::program_start(argc, argv, info, options); rc >= 0) return rc;
    Vexa::VexaAppBase::SetProcessArguments(argc, argv);
    auto* app = new GameApp();
    app->fullScreenOption = options.fullscreen;
    app->Init();
    app->Start();
    delete app;
    return host::program_exit(0);
}
