// Fuzzes the input-script parser: any bytes give events or a line-numbered error, never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "host/automation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<host::ScriptEvent> events;
    host::ScriptError error;
    if (host::parse_input_script(text, events, &error)) {
        for (size_t i = 1; i < events.size(); ++i)
            if (events[i].tick < events[i - 1].tick) std::abort();  // ticks never go back
    } else {
        if (error.line < 1 || error.reason.empty()) std::abort();
        size_t lines = 1;
        for (char c : text) lines += c == '\n';
        if (static_cast<size_t>(error.line) > lines) std::abort();
    }
    return 0;
}
