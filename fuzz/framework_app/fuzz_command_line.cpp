// Fuzzes the command-line parser: any text splits into switches without harm, and no switch
// name or value keeps a quote or an '='.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/VexaAppBase.h"

namespace {

class SwitchCollector : public Vexa::VexaAppBase {
  public:
    void HandleSwitch(const std::string& name, const std::string& value) override {
        for (const std::string* s : {&name, &value})
            if (s->find('"') != std::string::npos || s->find('=') != std::string::npos)
                std::abort();
        ++count;
    }
    size_t count = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SwitchCollector* app = new SwitchCollector();
    app->count = 0;
    app->useCommandLineOverride = true;
    app->commandLineOverride.assign(reinterpret_cast<const char*>(data), size);
    app->ParseCommandLine();
    // At most one switch per character of the parameter text.
    if (app->count > size) std::abort();
    return 0;
}
