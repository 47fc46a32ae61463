// Program start: the main form on its device; runs until the form closes.
#include "host/program.h"
#include "pack/Device.h"
#include "pack/GamepadMap.h"
#include "pack/Messages.h"
#include "quintet/program_icon.h"
#include "uEditor.h"
#include "uMain.h"

int main(int argc, char** argv) {
    host::ProgramInfo info;
    info.name = "krobo";
    info.title = "Krobo Rulezzz!";
    info.summary = "tile platformer with ladders, water, three enemy kinds and a level editor";
    info.controls =
        "Left/Right         walk\n"
        "Up                 jump (again in the air: double jump); climb and swim up\n"
        "Down               climb and swim down; on the ground: look down\n"
        "Space              throw a knife\n"
        "Esc                menu (the level waits); in the menu: quit\n"
        "editor: left button tile (Shift: delete), right button object, wheel tile,\n"
        "        arrows scroll, S save, L load, Space settings window\n";
    info.files =
        "data/resources.asdb (pictures and fonts)\n"
        "data/maps/*.map, data/sounds/*.wav, data/particles/*.pss\n";
    info.writes =
        "data/maps/*.map when the editor saves; installed: the player's maps folder\n"
        "  ($XDG_DATA_HOME or ~/.local/share)/arcade-quintet/krobo/maps/, listed beside the "
        "shipped ones\n";
    // The original ran in a window; Alt+Enter and --fullscreen give it the whole screen.
    info.has_windowed_mode = true;
    info.gamepad = &pack::KroboGamepad();
    info.icon = quintet_program_icon();
    host::ProgramOptions options;
    if (int rc = host::program_start(argc, argv, info, options); rc >= 0) return rc;

    pack::TDevice device;
    TfrmMain form;
    bool formFailed = false;
    device.Events.OnInitialize = [&] {
        form.Canvas = &device.Canvas();
        formFailed = !form.FormCreate();
        return !formFailed;
    };
    device.Events.OnFinalize = [&] { form.FormDestroy(); };
    device.Events.OnRender = [&] { form.DeviceRender(); };
    device.Events.OnProcess = [&] {
        form.FrameRate = device.FrameRate();
        form.TimerProcess();
        if (form.CloseRequested) device.Close();
    };
    device.Events.OnEvent = [&](const host::Event& e) { form.FormEvent(e); };
    device.Events.OnFrame = [&] {
        if (form.frmEditor) form.frmEditor->Pump();
    };
    device.Events.OnState = [&] { return form.StateJson(); };
    if (!device.Initialize("Krobo Rulezzz!")) {
        if (!formFailed) pack::ShowError("Невозможно инициализировать устройство!");
        return host::program_exit(1);
    }
    device.HideCursor();
    device.Run();
    device.Finalize();
    return host::program_exit(0);
}
