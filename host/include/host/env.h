// The one reader of the QUINTET_ variables (no SDL): every part of the system asks here.
//
// Booleans have one truth table: "1", "true", "yes" are on; "0", "false", "no" and the empty
// value are off; ASCII case does not matter. Any other value is refused by
// AutomationConfig::from_env (the program ends with exit code 2); the single queries below
// count it as on, the harmless side a failed start takes as well (no device, no box).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

struct Shot {
    uint64_t tick = 0;
    std::string path;
};

struct AutomationConfig {
    bool headless = false;          // QUINTET_HEADLESS
    bool fast = false;              // QUINTET_FAST
    std::optional<uint64_t> ticks;  // QUINTET_TICKS
    std::optional<uint32_t> seed;   // QUINTET_SEED
    std::string input_file;         // QUINTET_INPUT (absolute against the start folder)
    std::vector<Shot> shots;        // QUINTET_SHOT=T:FILE[,T:FILE...]
    std::string state_file;         // QUINTET_STATE (absolute against the start folder)
    // Reads every variable above; false with *error naming the variable and the reason.
    static bool from_env(AutomationConfig& out, std::string* error);
    // True in a scripted run: headless or fast on, or a tick limit or input script given.
    bool automated() const { return headless || fast || ticks || !input_file.empty(); }
};

// The truth table: on, off, or nullopt for a value that is neither.
std::optional<bool> parse_env_bool(std::string_view value);

// The raw value of a variable; nullopt when unset. The readers below stand on it.
std::optional<std::string> env_value(const char* name);
// A boolean variable by the truth table (unset: false; a refused value: true).
bool env_flag(const char* name);

// QUINTET_HEADLESS on.
bool headless_env();
// QUINTET_FAST on.
bool fast_env();
// A scripted run, where nobody answers a box: QUINTET_HEADLESS or QUINTET_FAST on, or
// QUINTET_TICKS or QUINTET_INPUT set.
bool automated_env();
// QUINTET_SEED when it holds a 32-bit unsigned number.
std::optional<uint32_t> seed_env();
// QUINTET_SHOT set (a frame copy is wanted from the first frame on).
bool shots_env();
// QUINTET_PRESENT: "surface", "renderer" or empty.
std::string present_env();
// QUINTET_UPDATE_REFS on: the scenario harness writes missing or changed references (a
// refused value is off here, so no reference is rewritten by mistake).
bool update_refs_env();

}  // namespace host
