// Automation: the QUINTET_* variables, the timed input script, screenshots and the state file.
#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/env.h"
#include "host/events.h"
#include "host/png.h"  // the PNG writer and reader were declared here first

namespace host {

class Window;

struct ScriptEvent {
    uint64_t tick = 0;
    Event event;
};

struct ScriptError {
    int line = 0;
    std::string reason;
    std::string message() const;  // "line N: reason"
};

// "TICK EVENT ARGS" per line, '#' comments, blank lines ignored. Events:
//   key down NAME | key up NAME | char C | mouse move X Y | mouse down left|right|middle |
//   mouse up BUTTON | wheel N | close | focus lost | focus gained
// Ticks must not decrease. Key down/up carry the vk, the DirectInput scan and (for key down of
// a printable key) no Char: scripts send "char" separately.
bool parse_input_script(std::string_view text, std::vector<ScriptEvent>& out, ScriptError* error);

class Automation {
  public:
    // Reads the variables and the input script once; later calls give the first answer. On a
    // bad variable or script: false, *error names the variable or "FILE: line N: reason", and
    // the configuration stays harmless (headless, no tick run, no script, shots or state). The
    // program prints the message and ends with exit code 2; nothing here ends the process.
    static bool init(std::string* error);
    // The one instance; calls init itself when nobody did (printing a failure to stderr).
    static Automation& get();
    // Why init failed; empty when it succeeded.
    const std::string& init_error() const { return init_error_; }

    const AutomationConfig& config() const { return cfg_; }
    bool headless() const { return cfg_.headless; }
    bool fast() const { return cfg_.fast; }
    bool scripted() const { return !cfg_.input_file.empty(); }  // real input is ignored
    // Appends the script's events for this tick (ticks count from 0 at program start).
    void events_for_tick(uint64_t tick, std::vector<Event>& out);
    // For scripted runs: turns the window's real input off and pushes this tick's
    // events into its queue (characters in the window's code page). Nothing without a script.
    void feed(uint64_t tick, Window& window);
    // Called before presenting the frame drawn after this tick: when a screenshot of it is
    // due, the window starts copying its frames for read_frame. It never turns capture off (a
    // loop that prepares several ticks before it draws would lose the shot); take_shots does.
    void prepare_frame(uint64_t tick, Window& window) const;
    // Saves the window's last frame to every QUINTET_SHOT file wanted after this tick and turns
    // capture off again. False (and shot_failed()) when one cannot be written.
    bool take_shots(uint64_t tick, Window& window) const;
    // The same for a facade holding the finished pixels itself (0xAARRGGBB rows).
    bool take_shots(uint64_t tick, const uint32_t* argb, int w, int h, int pitch_pixels) const;
    // True once ticks_done reached QUINTET_TICKS.
    bool should_stop(uint64_t ticks_done) const;
    // Screenshot files wanted for the frame drawn after this tick.
    std::vector<std::string> shots_at(uint64_t tick) const;
    bool wants_shots() const { return !cfg_.shots.empty(); }
    // Writes the state JSON to QUINTET_STATE (atomically) when it is set. False (and
    // state_failed()) when it cannot be written.
    bool write_state(const nlohmann::json& state) const;
    // A state file or screenshot that could not be written: the program ends with exit code 2
    // instead of 0, so a caller never reads an old file as this run's answer.
    bool state_failed() const { return state_failed_; }
    bool shot_failed() const { return shot_failed_; }

    // Code page of the window the script types into (1251 or 1252): the Char events' ch byte.
    void set_codepage(int codepage);

    // Test hook: replaces the configuration and script.
    void reset_for_test(const AutomationConfig& cfg, std::vector<ScriptEvent> script);

  private:
    Automation() = default;
    bool load(std::string* error);
    AutomationConfig cfg_;
    std::string init_error_;
    mutable bool state_failed_ = false;
    mutable bool shot_failed_ = false;
    std::vector<ScriptEvent> script_;
    size_t next_ = 0;
    int codepage_ = 1252;
};

}  // namespace host
