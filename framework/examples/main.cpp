// The example program: construct, Init, Start, destroy.
#include "ExampleApp.h"
#include "host/program.h"

int main(int argc, char** argv) {
    host::ProgramInfo info;
    info.name = "vexa_example";
    info.title = "Vexa Example";
    info.summary = "the framework's example window (not a game)";
    info.controls =
        "arrow keys move the badge, a click places it\nM mutes, C changes the cursor, Esc ends\n"
        "Alt+Enter switches full screen\n";
    info.files = "properties/resources.xml, images/, fonts/\n";
    info.writes =
        "$XDG_CONFIG_HOME/arcade-quintet/vexa-example/settings.reg; a demo file with -record\n";
    host::ProgramOptions options;
    if (int rc = host::program_start(argc, argv, info, options); rc >= 0) return rc;
    Vexa::VexaAppBase::SetProcessArguments(argc, argv);
    auto* app = new vexa_example::ExampleApp();
    app->fullScreenOption = options.fullscreen;
    app->Init();
    app->Start();
    delete app;
    return host::program_exit(Vexa::AppExitCode());
}
