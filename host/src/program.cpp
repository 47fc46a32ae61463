// The host's command line (--help, --version, --fullscreen, --windowed), start-up and exit code.
#include "host/program.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "host/automation.h"
#include "host/install_paths.h"
#include "quintet_version.h"

namespace host {
namespace {

struct Installed {
    bool set = false;
    ProgramInfo info;
    ProgramOptions options;
};

Installed& installed() {
    static Installed s;
    return s;
}

std::string indent(const std::string& lines) {
    std::string out;
    size_t start = 0;
    while (start < lines.size()) {
        size_t end = lines.find('\n', start);
        if (end == std::string::npos) end = lines.size();
        if (end > start) out += "  " + lines.substr(start, end - start) + "\n";
        start = end + 1;
    }
    return out.empty() ? "  -\n" : out;
}

std::string program_file_name(const ProgramInfo& info) {
    return "quintet-" + info.name;
}

constexpr const char* kEnvironment =
    "QUINTET_HEADLESS=1      run without a window or sound device\n"
    "QUINTET_FAST=1          virtual clock: every tick follows the last one at once\n"
    "QUINTET_TICKS=N         stop cleanly after N ticks of the game's base timer\n"
    "QUINTET_SEED=N          seed of every random generator of the game\n"
    "QUINTET_INPUT=FILE      timed input script in place of the real devices\n"
    "QUINTET_SHOT=T:FILE,... save the frame drawn after tick T as PNG\n"
    "QUINTET_STATE=FILE      write the game's state as JSON when it ends\n";

}  // namespace

const char* program_version() {
    return QUINTET_VERSION;
}

std::string program_help(const ProgramInfo& info) {
    std::string h;
    h += "Usage: " + program_file_name(info) + " [OPTION]...\n";
    h += info.title + ": " + info.summary + "\n\n";
    h += "Options:\n";
    h += "  --help        show this help and exit\n";
    h += "  --version     show the version and exit\n";
    if (info.has_windowed_mode) {
        h += "  --fullscreen  start in full screen\n";
        h += "  --windowed    start in a window\n";
        h += "  Alt+Enter switches between full screen and a window while playing.\n";
    }
    h += "\nControls:\n" + indent(info.controls);
    if (info.gamepad) h += "\nGamepad:\n" + describe_gamepad(*info.gamepad);
    const fs::path exe_dir = program_file_dir();
    h += "\nFiles it reads (beside the program, or in <prefix>/share/quintet/" + info.name +
         "/ when installed; here " + find_data_dir(exe_dir, info.name).string() + "):\n" +
         indent(info.files);
    h += "\nWrites:\n" + indent(info.writes);
    h += "\nEnvironment:\n" + indent(kEnvironment);
    return h;
}

int program_start(int& argc, char** argv, const ProgramInfo& info, ProgramOptions& out) {
    // A message to a closed pipe (stderr of a finished reader) fails with EPIPE instead of
    // killing the game.
#ifdef SIGPIPE  // Windows has no such signal: a write to a closed pipe only fails there
    std::signal(SIGPIPE, SIG_IGN);
#endif
    out = ProgramOptions{};
    bool help = false, version = false;
    int kept = argc > 0 ? 1 : 0;
    bool host_options = true;
    for (int i = kept; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (host_options && a.size() > 2 && a.substr(0, 2) == "--") {
            if (a == "--help") {
                help = true;
            } else if (a == "--version") {
                version = true;
            } else if (info.has_windowed_mode && (a == "--fullscreen" || a == "--windowed")) {
                out.fullscreen = a == "--fullscreen";
            } else {
                std::fprintf(stderr, "%s: unknown option %s (try --help)\n",
                             program_file_name(info).c_str(), argv[i]);
                return 2;
            }
            continue;
        }
        if (host_options && a == "--") {
            host_options = false;
            continue;
        }
        argv[kept++] = argv[i];
    }
    argc = kept;
    if (argv) argv[argc] = nullptr;
    if (help) {
        std::fputs(program_help(info).c_str(), stdout);
        return 0;
    }
    if (version) {
        std::printf("%s %s\n", program_file_name(info).c_str(), program_version());
        return 0;
    }
    Installed& s = installed();
    s.set = true;
    s.info = info;
    s.options = out;
    set_program_game_name(info.name);
    set_gamepad_map(info.gamepad);
    std::string error;
    if (!Automation::init(&error)) {
        std::fprintf(stderr, "%s: %s\n", program_file_name(info).c_str(), error.c_str());
        return 2;
    }
    return -1;
}

int program_exit(int code) {
    const Automation& a = Automation::get();
    if (code == 0 && (a.state_failed() || a.shot_failed())) return 2;
    return code;
}

const ProgramInfo* program_info() {
    return installed().set ? &installed().info : nullptr;
}

const ProgramOptions& program_options() {
    return installed().options;
}

void program_reset_for_test() {
    installed() = Installed{};
    set_program_game_name("");
    set_gamepad_map(nullptr);
}

}  // namespace host
