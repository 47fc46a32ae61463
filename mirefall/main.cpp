// mirefall: the program entry — window, message loop, shut-down; exit code from the quit message.
#include "gl/GLWindow.h"
#include "uMain.h"

int main() {
    if (!mirefall::CreateMainWindow(1024, 768)) return 1;
    const int code = mirefall::RunMessageLoop();
    mirefall::gl::WriteAutomationState(mirefall::StateJson());
    mirefall::ShutDown();
    return code;
}
