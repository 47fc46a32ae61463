// Whole-program test runs: a game started headless from its run folder (or a spoiled copy of
// it) with automation variables, and screenshots compared with their references.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "scratch.h"

namespace scenario {

namespace fs = std::filesystem;

// The folders the test main puts in the environment (QUINTET_RUN_DIR, QUINTET_SOURCE_DIR).
fs::path run_dir();
fs::path source_dir();
fs::path source_path(const std::string& relative);  // source_dir() / relative

// temp_dir(name) (scratch.h): a fresh folder under this test process's scratch root; the
// whole root is removed when the process ends, so a failing test leaves nothing behind.

struct RunOptions {
    std::string game;               // the program's name in the run folder: "sprintal", ...
    fs::path run_dir;               // the folder holding the program and its data; empty: run_dir()
    std::string script;             // input script text (QUINTET_INPUT); empty: no script
    std::optional<uint64_t> ticks;  // QUINTET_TICKS
    std::optional<uint32_t> seed;   // QUINTET_SEED
    std::vector<std::pair<uint64_t, std::string>>
        shots;             // tick and file name inside the work folder
    bool headless = true;  // QUINTET_HEADLESS=1 (offscreen video, dummy audio)
    bool fast = true;      // QUINTET_FAST=1
    bool state = true;     // QUINTET_STATE into the work folder
    std::vector<std::pair<std::string, std::string>> env;  // more variables, set last
    std::vector<std::string> unset;    // variables removed from the inherited environment
    std::vector<std::string> args;     // command-line arguments after the program name
    std::vector<std::string> wrapper;  // a program that runs the game (e.g. wine) and its options
    fs::path cwd;                      // working folder; empty: the run folder
    int timeout_ms = 60000;            // then the program is killed and timed_out is set
    fs::path work_dir;  // where script, state, shots and output go; empty: a new temp_dir
};

struct RunResult {
    int exit_code = -1;  // -1 when it ended by a signal or was killed
    int signal = 0;      // the signal that ended it, 0 for a normal exit
    bool timed_out = false;
    std::string stdout_text;
    std::string stderr_text;
    nlohmann::json state;  // the parsed state file; null when none was written or it was not JSON
    std::vector<fs::path> shots;  // full paths, in the order of RunOptions::shots
    fs::path work_dir;
    // "exit 2", "signal 11", "timed out" plus stderr: for assertion messages.
    std::string describe() const;
};

// Runs the program (no shell) and waits for it up to timeout_ms. The automation variables of
// the calling process are not inherited: only the ones the options ask for are set.
RunResult run_game(const RunOptions& options);

// Kinds of bad data file a game must survive with a clear message.
enum class BadFile {
    Folder,     // a folder where the file is expected
    Fifo,       // a named pipe nobody writes to (a blocking open or read would hang)
    DevZero,    // a link to /dev/zero (a read without a limit would never end)
    Empty,      // zero bytes
    Truncated,  // the first third of the real file
    Garbage,    // the real size filled with a fixed pseudo-random pattern
};
const char* bad_file_name(BadFile kind);
inline constexpr BadFile kAllBadFiles[] = {BadFile::Folder, BadFile::Fifo,      BadFile::DevZero,
                                           BadFile::Empty,  BadFile::Truncated, BadFile::Garbage};

// A run over a data file spoiled with `kind` ended as a game must: no hang and no signal, exit
// 0 or 1, and a message naming the file (random bytes may happen to read as something, and a
// run that then goes on needs to say nothing).
::testing::AssertionResult ended_cleanly_naming(const RunResult& r, const std::string& file,
                                                BadFile kind);

// Automation variables every game refuses with exit code 2 and a message naming the variable:
// a tick count that is no number, a folder as the input script, a state file in a folder that
// does not exist.
struct BadAutomationCase {
    std::vector<std::pair<std::string, std::string>> env;
    const char* named;
};
std::vector<BadAutomationCase> bad_automation_cases();

// A temporary copy of a run folder (the program and its data), removed with the object; files
// in it can be replaced, removed or spoiled before a run.
class RunFolder {
  public:
    explicit RunFolder(const fs::path& from = run_dir());
    ~RunFolder();
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;
    const fs::path& path() const { return dir_; }
    fs::path operator/(const std::string& relative) const { return dir_ / relative; }
    void write(const std::string& relative, const std::string& bytes) const;
    void remove(const std::string& relative) const;
    // Replaces the file (which must exist) with the bad kind.
    void spoil(const std::string& relative, BadFile kind) const;

  private:
    fs::path dir_;
};

// The one rule for screenshots: same size, at most 1% of the pixels with a channel more than 48
// apart, and a mean channel difference under 3 (GL drivers may round a step differently; the
// software-drawn games normally match exactly). With QUINTET_UPDATE_REFS=1 the shot is copied
// over the reference instead and the check passes. On a mismatch a picture of the differing
// pixels is written beside the shot and named in the message.
::testing::AssertionResult matches_reference(const fs::path& shot, const fs::path& ref);
// The same rule between two shots, never rewriting either (e.g. one program on two systems).
::testing::AssertionResult matches_picture(const fs::path& shot, const fs::path& ref);

}  // namespace scenario
