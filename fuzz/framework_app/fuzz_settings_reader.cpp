// Fuzzes the settings-file reader: anything parses without harm, and what it kept is written
// and read back unchanged.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Vexa::SettingKeys keys =
        Vexa::ParseSettingsText(std::string_view(reinterpret_cast<const char*>(data), size));
    const Vexa::SettingKeys again = Vexa::ParseSettingsText(Vexa::FormatSettingsText(keys));
    if (again.size() != keys.size()) std::abort();
    for (size_t k = 0; k < keys.size(); ++k) {
        if (!Vexa::SameSettingName(again[k].path, keys[k].path) ||
            again[k].values.size() != keys[k].values.size())
            std::abort();
        for (size_t v = 0; v < keys[k].values.size(); ++v)
            if (!(again[k].values[v].value == keys[k].values[v].value)) std::abort();
    }
    return 0;
}
