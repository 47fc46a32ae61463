// Fuzzes the command line through the real switch handling: any text splits into switches
// without harm (no switch name or value keeps a quote or an '='), and the numbered-demo switches
// meet the ends of the int range in a folder holding the highest numbers there can be.
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/VexaAppBase.h"

namespace {

struct Refused {};

class SwitchApp : public Vexa::VexaAppBase {
  public:
    void HandleSwitch(const std::string& name, const std::string& value) override {
        for (const std::string* s : {&name, &value})
            if (s->find('"') != std::string::npos || s->find('=') != std::string::npos)
                std::abort();
        ++count;
        VexaAppBase::HandleSwitch(name, value);
    }
    void ShowFatalError(const std::string&) override {}
    void TerminateProcess(int) override { throw Refused{}; }
    size_t count = 0;
};

// The folder -recnum and -playnum look in: the numbers next to the int range's ends.
const std::filesystem::path& PrepareFolder() {
    static const std::filesystem::path dir = [] {
        std::filesystem::path d = std::filesystem::temp_directory_path() /
                                  ("fuzz_command_line_" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    for (const char* name : {"vexaapp2147483647.dmo", "vexaapp2147483646.dmo",
                             "vexaapp-2147483648.dmo", "vexaapp1.dmo", "vexaapp9999999999.dmo"}) {
        std::error_code ec;
        if (!std::filesystem::exists(dir / name, ec)) std::ofstream(dir / name) << "x";
    }
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SwitchApp* app = new SwitchApp();
    // The switches look in the working folder; libFuzzer's own paths may be relative to it,
    // so it is changed only while they run.
    static const std::filesystem::path home = std::filesystem::current_path();
    std::filesystem::current_path(PrepareFolder());
    app->count = 0;
    app->useCommandLineOverride = true;
    app->commandLineOverride.assign(reinterpret_cast<const char*>(data), size);
    app->demoFileStem = "vexaapp";
    try {
        app->ParseCommandLine();
    } catch (const Refused&) {
    }
    std::filesystem::current_path(home);
    // At most one switch per character of the parameter text.
    if (app->count > size) std::abort();
    return 0;
}
