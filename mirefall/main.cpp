// mirefall: the program entry — host options, window, message loop, shut-down; exit code from
// the quit message.
#include "gl/GLWindow.h"
#include "gl/GamepadMap.h"
#include "gl/System.h"
#include "host/program.h"
#include "host/system.h"
#include "quintet/program_icon.h"
#include "uDraw.h"
#include "uMain.h"

namespace {

// --fullscreen / --windowed answer the start-up question; every other box is shown as usual.
void AnswerScreenQuestion(bool fullscreen) {
    namespace gl = mirefall::gl;
    gl::SetMessageBoxHook(
        [fullscreen](const std::string& text, const std::string& caption, unsigned type) {
            const bool yes_no = (type & 0xF) == gl::MB_YESNO;
            if (yes_no && caption == "Options") return fullscreen ? gl::IDYES : gl::IDNO;
            const host::MsgResult r = host::message_box(
                caption, text, yes_no ? host::MsgButtons::YesNo : host::MsgButtons::Ok,
                (type & gl::MB_ICONQUESTION) ? host::MsgIcon::Question : host::MsgIcon::Warning,
                yes_no ? host::MsgResult::No : host::MsgResult::Ok);
            if (r == host::MsgResult::Yes) return gl::IDYES;
            if (r == host::MsgResult::No) return gl::IDNO;
            return gl::IDOK;
        });
}

}  // namespace

int main(int argc, char** argv) {
    mirefall::ChooseSoftwareRasteriserThreads();
    host::ProgramInfo info;
    info.name = "mirefall";
    info.title = "Mirefall";
    info.summary =
        "a statue rolls and jumps over stacked blocks in 3D, gathering 41 souls in three minutes";
    info.controls =
        "Up          roll forward\n"
        "Left/Right  turn\n"
        "Space       jump\n"
        "Up/Down/Enter  choose in the menus\n"
        "Esc         back to the menu (quits from the menu)\n"
        "At start a question offers full screen; --fullscreen or --windowed answer it.\n";
    info.files =
        "data/gfx/ (pictures)\n"
        "data/music/, data/sound/\n";
    info.writes =
        "Log.txt: in the run folder when it is writable, otherwise in\n"
        "$XDG_STATE_HOME/arcade-quintet/mirefall/ (~/.local/state/arcade-quintet/mirefall/)\n";
    info.gamepad = &mirefall::gl::MirefallGamepad();
    info.icon = quintet_program_icon();
    host::ProgramOptions options;
    if (int rc = host::program_start(argc, argv, info, options); rc >= 0) return rc;
    if (options.fullscreen) AnswerScreenQuestion(*options.fullscreen);

    if (!mirefall::CreateMainWindow(1024, 768)) return 1;
    const int code = mirefall::RunMessageLoop();
    mirefall::gl::WriteAutomationState(mirefall::StateJson());
    mirefall::ShutDown();
    return host::program_exit(code);
}
