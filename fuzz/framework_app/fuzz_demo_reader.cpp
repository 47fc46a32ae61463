// Fuzzes demo files: the header and marker reader, the marker list's times and a jump time,
// then the event stream fed to the widgets tick by tick with the settings reads that playback
// answers from it.
#include <cstdint>
#include <string>
#include <vector>

#include "app/DemoBuffer.h"
#include "app/DemoDialogs.h"
#include "app/DemoFile.h"
#include "app/DemoSession.h"
#include "app/VexaAppBase.h"
#include "widgets/WidgetManager.h"

namespace {

class Player : public Vexa::VexaAppBase {
  public:
    Player() {
        registryKeyName = "Fuzz";
        widgetManager = std::make_unique<Vexa::WidgetManager>(this);
        widgetManager->Resize(640, 480);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Player* app = new Player();
    Vexa::DemoFileData demo;
    std::string error;
    // Whatever version the file names is taken as this program's, to reach the stream.
    if (!Vexa::ParseDemoFile(data, size, "", demo, error)) {
        const std::string prefix = "This demo file appears to be for '";
        if (error.rfind(prefix, 0) != 0) return 0;
        const std::string version = error.substr(prefix.size(), error.size() - prefix.size() - 1);
        if (!Vexa::ParseDemoFile(data, size, version, demo, error)) return 0;
    }
    app->shuttingDown = false;
    app->playingDemo = true;
    app->closeRequested = false;
    app->demo->buffer.SetData(demo.stream.data(), demo.stream.size());
    app->demo->lastTick = 0;
    app->demo->headerRead = false;
    app->demo->mouseX = app->demo->mouseY = 0;
    // The marker list's times and a jump typed as the version text, against the file's total.
    app->demo->totalTicks = demo.totalTicks;
    for (const auto& [name, tick] : demo.markers)
        (void)Vexa::MarkerListDialog::EntryText(name, tick, demo.totalTicks, app->updatePeriodMs);
    app->demo->JumpToTime(demo.productVersion);
    for (int tick = 0; tick < 4096 && !app->demo->buffer.AtEnd() && !app->shuttingDown; ++tick) {
        app->updateCount = tick;
        app->demo->Feed();
        uint32_t type = 0;
        std::vector<uint8_t> bytes;
        app->ReadSettingData("Value", type, bytes);
        app->WriteSettingData("Value", type, bytes.data(), bytes.size());
    }
    return 0;
}
