// The program's start and end shared by every game: command line, automation set-up, exit code.
//
// How a main uses it:
//
//   int main(int argc, char** argv) {
//       host::ProgramInfo info;
//       info.name = "zintar";                 // program, data and user-folder name
//       info.title = "Zintar";
//       info.summary = "side-view platform shooter";
//       info.controls = "A/D or Left/Right run, ...\n";
//       info.files = "Images/, Font.bmp, Font.ofi, Levels/Level1.lev\n";
//       info.writes = "nothing\n";
//       info.gamepad = &engine::ZintarGamepad();  // the facade's table (may stay nullptr)
//       info.icon = quintet_program_icon();     // #include "quintet/program_icon.h": the
//                                               // build draws it for every game program
//       host::ProgramOptions options;
//       if (int rc = host::program_start(argc, argv, info, options); rc >= 0) return rc;
//       ... run the game; argv now holds only the game's own arguments ...
//       return host::program_exit(code);
//   }
//
// program_start reads the host's own "--" options before the game sees its arguments and
// removes them, so a game's own switches ("-play", "-record=x") pass untouched. It prints
// --help and --version and returns 0, returns 2 on an unknown "--" option or a bad QUINTET_*
// variable or input script (the message is on stderr), and -1 when the game should run.
// --fullscreen / --windowed (only when has_windowed_mode) reach the game through
// ProgramOptions and through the first window the program opens: the host starts it in that
// mode, or, for a game with its own full-screen key, presses that key once when the game
// would otherwise start windowed. A lone "--" ends the host's options.
// program_exit turns a state file or screenshot that could not be written into exit code 2.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "host/gamepad.h"

namespace host {

// A square window icon of 0xAARRGGBB pixels.
struct ProgramIcon {
    int size = 0;
    const uint32_t* argb = nullptr;
};

struct ProgramInfo {
    std::string name;               // "zintar": the installed program is quintet-<name>
    std::string title;              // "Zintar"
    std::string summary;            // one line about the game
    std::string controls;           // the keyboard and mouse, one item per line
    std::string files;              // what it reads, one item per line
    std::string writes;             // what it writes and where, one item per line
    bool has_windowed_mode = true;  // --fullscreen / --windowed and Alt+Enter apply
    // The game's own full-screen toggle key (a virtual key; 0 when it has none). Alt+Enter
    // presses it instead of the host switching behind the game's back.
    int fullscreen_key = 0;
    const GamepadMap* gamepad = nullptr;
    const ProgramIcon* icon = nullptr;
};

struct ProgramOptions {
    std::optional<bool> fullscreen;  // --fullscreen: true, --windowed: false, neither: unset
};

// Returns -1 to go on, or the exit code to end with (see above). argc/argv lose the host's
// options; argv[argc] stays nullptr.
int program_start(int& argc, char** argv, const ProgramInfo& info, ProgramOptions& out);

// The code to end with: 2 instead of a success when the state file or a screenshot could not
// be written, so a caller never reads an old file as this run's answer.
int program_exit(int code);

// What program_start was given (nullptr / unset before it ran, as in the tests).
const ProgramInfo* program_info();
const ProgramOptions& program_options();

// The project version ("0.9.0").
const char* program_version();

// The help text program_start prints for --help.
std::string program_help(const ProgramInfo& info);

// Test hook: forgets what program_start installed.
void program_reset_for_test();

}  // namespace host
