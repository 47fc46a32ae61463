// Whole-program test runs and the screenshot comparison shared by every game's tests.
#include "scenario.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "host/automation.h"
#include "host/env.h"
#include "host/files.h"

extern char** environ;

namespace scenario {

namespace {

// The variables a run sets itself; inherited values would leak one test's set-up into another.
constexpr const char* kAutomationVars[] = {"QUINTET_HEADLESS", "QUINTET_FAST",  "QUINTET_TICKS",
                                           "QUINTET_SEED",     "QUINTET_INPUT", "QUINTET_SHOT",
                                           "QUINTET_STATE"};

std::string env_or(const char* name, const char* fallback = "") {
    const char* v = std::getenv(name);
    return v ? v : fallback;
}

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void write_bytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + p.string());
}

}  // namespace

fs::path run_dir() {
    return env_or("QUINTET_RUN_DIR");
}
fs::path source_dir() {
    return env_or("QUINTET_SOURCE_DIR");
}
fs::path source_path(const std::string& relative) {
    return source_dir() / relative;
}

std::string RunResult::describe() const {
    std::string s;
    if (timed_out)
        s = "timed out";
    else if (signal)
        s = "signal " + std::to_string(signal);
    else
        s = "exit " + std::to_string(exit_code);
    return s + "\n--- stderr ---\n" + stderr_text;
}

RunResult run_game(const RunOptions& o) {
    RunResult r;
    r.work_dir = o.work_dir.empty() ? temp_dir(o.game.empty() ? "run" : o.game) : o.work_dir;
    fs::create_directories(r.work_dir);
    const fs::path folder = o.run_dir.empty() ? run_dir() : o.run_dir;
    const fs::path exe = folder / o.game;

    // The environment: ours minus the automation variables, then what the options ask for.
    std::vector<std::pair<std::string, std::string>> set;
    auto put = [&](const std::string& k, const std::string& v) {
        for (auto& [name, value] : set)
            if (name == k) {
                value = v;
                return;
            }
        set.emplace_back(k, v);
    };
    std::set<std::string> drop(o.unset.begin(), o.unset.end());
    for (const char* v : kAutomationVars) drop.insert(v);
    std::vector<std::string> env_strings;
    for (char** e = environ; *e; ++e) {
        std::string kv = *e;
        std::string name = kv.substr(0, kv.find('='));
        if (!drop.count(name)) env_strings.push_back(kv);
    }
    if (o.headless) {
        put("QUINTET_HEADLESS", "1");
        put("SDL_VIDEODRIVER", env_or("SDL_VIDEODRIVER", "offscreen"));
        put("SDL_AUDIODRIVER", env_or("SDL_AUDIODRIVER", "dummy"));
    }
    if (o.fast) put("QUINTET_FAST", "1");
    if (o.ticks) put("QUINTET_TICKS", std::to_string(*o.ticks));
    if (o.seed) put("QUINTET_SEED", std::to_string(*o.seed));
    if (!o.script.empty()) {
        const fs::path in = r.work_dir / "input.txt";
        write_bytes(in, o.script);
        put("QUINTET_INPUT", in.string());
    }
    const fs::path state = r.work_dir / "state.json";
    std::error_code ec;
    fs::remove(state, ec);
    if (o.state) put("QUINTET_STATE", state.string());
    std::string shots;
    for (const auto& [tick, name] : o.shots) {
        r.shots.push_back(r.work_dir / name);
        fs::remove(r.shots.back(), ec);
        shots += (shots.empty() ? "" : ",") + std::to_string(tick) + ":" + r.shots.back().string();
    }
    if (!shots.empty()) put("QUINTET_SHOT", shots);
    for (const auto& [k, v] : o.env) put(k, v);
    for (const auto& [k, v] : set) {
        std::erase_if(env_strings, [&](const std::string& kv) {
            return kv.compare(0, k.size() + 1, k + "=") == 0;
        });
        env_strings.push_back(k + "=" + v);
    }
    std::vector<char*> envp;
    for (auto& s : env_strings) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> arg_strings = o.wrapper;
    arg_strings.push_back(exe.string());
    arg_strings.insert(arg_strings.end(), o.args.begin(), o.args.end());
    std::vector<char*> argv;
    for (auto& s : arg_strings) argv.push_back(s.data());
    argv.push_back(nullptr);

    // Output goes to files, so a chatty program never blocks on a full pipe.
    const fs::path out = r.work_dir / "stdout.txt", err = r.work_dir / "stderr.txt";
    const fs::path cwd = o.cwd.empty() ? folder : o.cwd;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addchdir_np(&fa, cwd.c_str());
    pid_t pid = -1;
    const int rc = o.wrapper.empty()
                       ? posix_spawn(&pid, exe.c_str(), &fa, nullptr, argv.data(), envp.data())
                       : posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) {
        r.stderr_text = "cannot start " + exe.string() + ": " + std::strerror(rc);
        return r;
    }

    int status = 0;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(o.timeout_ms);
    auto pause = std::chrono::microseconds(500);
    while (true) {
        pid_t w = ::waitpid(pid, &status, WNOHANG);
        if (w == pid) break;
        if (w < 0 && errno != EINTR) break;
        if (std::chrono::steady_clock::now() >= deadline) {
            r.timed_out = true;
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::microseconds(20000));
    }
    if (WIFEXITED(status)) r.exit_code = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) r.signal = WTERMSIG(status);
    if (r.timed_out) r.signal = 0;
    r.stdout_text = slurp(out);
    r.stderr_text = slurp(err);
    if (fs::exists(state)) r.state = nlohmann::json::parse(slurp(state), nullptr, false);
    if (r.state.is_discarded()) r.state = nullptr;
    return r;
}

::testing::AssertionResult ended_cleanly_naming(const RunResult& r, const std::string& file,
                                                BadFile kind) {
    if (r.timed_out || r.signal != 0 || (r.exit_code != 0 && r.exit_code != 1))
        return ::testing::AssertionFailure() << r.describe();
    if ((r.exit_code != 0 || kind != BadFile::Garbage) &&
        r.stderr_text.find(file) == std::string::npos)
        return ::testing::AssertionFailure()
               << "no message names " << file << ": " << r.stderr_text;
    return ::testing::AssertionSuccess();
}

std::vector<BadAutomationCase> bad_automation_cases() {
    const fs::path dir = temp_dir("bad-automation");
    fs::create_directories(dir / "folder");
    return {
        {{{"QUINTET_TICKS", "abc"}}, "QUINTET_TICKS"},
        {{{"QUINTET_INPUT", (dir / "folder").string()}}, "QUINTET_INPUT"},
        {{{"QUINTET_STATE", (dir / "no/such/folder/state.json").string()}}, "QUINTET_STATE"},
    };
}

const char* bad_file_name(BadFile kind) {
    switch (kind) {
        case BadFile::Folder:
            return "folder";
        case BadFile::Fifo:
            return "fifo";
        case BadFile::DevZero:
            return "dev-zero";
        case BadFile::Empty:
            return "empty";
        case BadFile::Truncated:
            return "truncated";
        case BadFile::Garbage:
            return "garbage";
    }
    return "?";
}

RunFolder::RunFolder(const fs::path& from) {
    dir_ = temp_dir("runfolder");
    fs::copy(from, dir_, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
}

RunFolder::~RunFolder() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
}

void RunFolder::write(const std::string& relative, const std::string& bytes) const {
    const fs::path p = dir_ / relative;
    std::error_code ec;
    fs::remove_all(p, ec);
    fs::create_directories(p.parent_path());
    write_bytes(p, bytes);
}

void RunFolder::remove(const std::string& relative) const {
    std::error_code ec;
    fs::remove_all(dir_ / relative, ec);
}

void RunFolder::spoil(const std::string& relative, BadFile kind) const {
    const fs::path p = dir_ / relative;
    const std::string real = slurp(p);
    if (!fs::is_regular_file(p)) throw std::runtime_error("no file to spoil: " + p.string());
    fs::remove(p);
    switch (kind) {
        case BadFile::Folder:
            fs::create_directories(p / "inside");
            break;
        case BadFile::Fifo:
            if (::mkfifo(p.c_str(), 0644) != 0) throw std::runtime_error("mkfifo " + p.string());
            break;
        case BadFile::DevZero:
            fs::create_symlink("/dev/zero", p);
            break;
        case BadFile::Empty:
            write_bytes(p, "");
            break;
        case BadFile::Truncated:
            write_bytes(p, real.substr(0, real.size() / 3));
            break;
        case BadFile::Garbage: {
            std::string g(real.size(), '\0');
            uint32_t x = 0x9E3779B9u;
            for (char& c : g) {
                x ^= x << 13;
                x ^= x >> 17;
                x ^= x << 5;
                c = static_cast<char>(x >> 24);
            }
            write_bytes(p, g);
            break;
        }
    }
}

::testing::AssertionResult matches_reference(const fs::path& shot, const fs::path& ref) {
    if (host::update_refs_env()) {
        std::error_code ec;
        fs::create_directories(ref.parent_path(), ec);
        fs::copy_file(shot, ref, fs::copy_options::overwrite_existing, ec);
        if (ec)
            return ::testing::AssertionFailure() << "cannot update " << ref << ": " << ec.message();
        return ::testing::AssertionSuccess();
    }
    return matches_picture(shot, ref);
}

::testing::AssertionResult matches_picture(const fs::path& shot, const fs::path& ref) {
    std::vector<uint32_t> a, b;
    int aw = 0, ah = 0, bw = 0, bh = 0;
    std::string why;
    if (!host::read_png(shot.string(), a, aw, ah, &why))
        return ::testing::AssertionFailure() << "no screenshot " << shot << ": " << why;
    if (!host::read_png(ref.string(), b, bw, bh, &why))
        return ::testing::AssertionFailure()
               << "no reference " << ref << " (" << why << "); QUINTET_UPDATE_REFS=1 writes it";
    if (aw != bw || ah != bh)
        return ::testing::AssertionFailure() << shot.filename() << " is " << aw << "x" << ah
                                             << ", its reference " << bw << "x" << bh;
    size_t off = 0;
    double total = 0;
    std::vector<uint32_t> diff(a.size(), 0xFF000000u);
    for (size_t i = 0; i < a.size(); ++i) {
        int worst = 0;
        for (int sh : {0, 8, 16}) {
            const int d = std::abs(int((a[i] >> sh) & 0xFF) - int((b[i] >> sh) & 0xFF));
            worst = std::max(worst, d);
            total += d;
        }
        if (worst > 48) ++off;
        if (worst > 0) diff[i] = worst > 48 ? 0xFFFF0000u : 0xFFFFFF00u;
    }
    const double off_share = double(off) / double(a.size());
    const double mean = total / double(a.size() * 3);
    if (off_share <= 0.01 && mean < 3.0) return ::testing::AssertionSuccess();
    fs::path diff_path = shot;
    diff_path.replace_extension(".diff.png");
    host::write_png(diff_path.string(), diff.data(), aw, ah, aw);
    return ::testing::AssertionFailure()
           << shot.filename() << " differs from " << ref << ": " << off << " pixels ("
           << off_share * 100 << " %) far off, mean channel difference " << mean
           << "; differing pixels in " << diff_path;
}

}  // namespace scenario
