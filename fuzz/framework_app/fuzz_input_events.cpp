// Fuzzes the window procedure with automation input: any input script host reads becomes host
// events turned into window messages and handed to the widgets (wheel notches, positions and
// keys at the ends of the int range included).
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "app/VexaAppBase.h"
#include "host/automation.h"
#include "host/events.h"
#include "widgets/WidgetManager.h"

namespace {

class App : public Vexa::VexaAppBase {
  public:
    App() {
        widgetManager = std::make_unique<Vexa::WidgetManager>(this);
        widgetManager->Resize(640, 480);
    }
};

}  // namespace

// Some messages ask the desktop (work area, full-screen size): with no display the video
// must still start, as in the games' headless runs, or the fatal "no video" path would end
// the fuzzer.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("QUINTET_HEADLESS", "1", 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static App* app = new App();
    std::vector<host::ScriptEvent> events;
    if (!host::parse_input_script(std::string_view(reinterpret_cast<const char*>(data), size),
                                  events, nullptr))
        return 0;
    app->shuttingDown = false;
    app->closeRequested = false;
    for (size_t i = 0; i < events.size() && i < 4096; ++i) {
        app->DispatchHostEvent(events[i].event);
        app->ProcessMessageQueue();
    }
    app->messageQueue.clear();
    return 0;
}
