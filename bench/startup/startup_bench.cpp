// Start-up of sprintal, zintar and mirefall, exec to exit with one tick on the real clock
// (windowed where there is a display, else headless), beside the floor of a bare GL window (no
// game can start faster); mirefall's exec to first frame beside the floor's; and what a tick of
// mirefall's play costs in a fast headless run, start-up taken off.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {

const char* const kGames[] = {"sprintal", "zintar", "mirefall"};

std::string RunDir(const std::string& game) {
    const char* d = std::getenv("QUINTET_RUN_DIR");
    return std::string(d && *d ? d : QUINTET_BENCH_RUN_DIR) + "/" + game;
}

// One run of a program to its end in folder dir: its wall and CPU seconds; false when it did not
// end well.
bool RunProgram(const std::string& program, const std::string& dir,
                const std::vector<std::string>& vars, double& wall, double& cpu) {
    std::vector<std::string> env_text = vars;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "QUINTET_", 8) != 0 || std::strncmp(*e, "QUINTET_RUN_DIR=", 16) == 0)
            env_text.push_back(*e);
    std::vector<char*> env;
    for (auto& e : env_text) env.push_back(e.data());
    env.push_back(nullptr);
    std::string arg0 = program, arg1 = "--windowed";  // mirefall's start-up question answered
    char* argv[] = {arg0.data(), arg1.data(), nullptr};
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&quiet, dir.c_str());
    rusage before{}, after{};
    getrusage(RUSAGE_CHILDREN, &before);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int status = 0;
    const bool ok = posix_spawn(&pid, program.c_str(), &quiet, nullptr, argv, env.data()) == 0 &&
                    waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
                    WEXITSTATUS(status) == 0;
    wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    getrusage(RUSAGE_CHILDREN, &after);
    posix_spawn_file_actions_destroy(&quiet);
    auto secs = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    cpu =
        secs(after.ru_utime) - secs(before.ru_utime) + secs(after.ru_stime) - secs(before.ru_stime);
    return ok;
}

bool Run(const std::string& game, const std::vector<std::string>& vars, double& wall, double& cpu) {
    const std::string dir = RunDir(game);
    return RunProgram(dir + "/" + game, dir, vars, wall, cpu);
}

std::vector<std::string> Headless() {
    return {"QUINTET_HEADLESS=1", "SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"};
}

std::vector<std::string> StartUpVars() {
    std::vector<std::string> vars = {"QUINTET_TICKS=1"};
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        for (auto& v : Headless()) vars.push_back(v);
    return vars;
}

// Game 0..2 of kGames; 3 the bare GL window (it ignores the game's option).
void BM_StartUp(benchmark::State& state) {
    const bool floor = state.range(0) == 3;
    const std::string game = floor ? "gl floor" : kGames[state.range(0)];
    state.SetLabel(game);
    const std::vector<std::string> vars = StartUpVars();
    double cpu_sum = 0;
    for (auto _ : state) {
        double wall = 0, cpu = 0;
        const bool ok = floor ? RunProgram(QUINTET_BENCH_GL_FLOOR, "/tmp", vars, wall, cpu)
                              : Run(game, vars, wall, cpu);
        if (!ok) {
            state.SkipWithError("the program did not run to its end");
            break;
        }
        state.SetIterationTime(wall);
        cpu_sum += cpu;
    }
    state.counters["child_cpu_ms"] =
        benchmark::Counter(cpu_sum * 1000, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StartUp)
    ->DenseRange(0, 3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

#ifdef QUINTET_BENCH_FRAME_PROBE
// Windowed, exec to the first frame handed to the X server (seen by a preloaded probe; a GPU
// driver presents another way and is not seen): mirefall (0) and the bare GL window (1).
void BM_FirstFrame(benchmark::State& state) {
    const bool floor = state.range(0) == 1;
    state.SetLabel(floor ? "gl floor" : "mirefall");
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("needs an X display");
        return;
    }
    char file[] = "/tmp/startup-frame-XXXXXX";
    const int fd = mkstemp(file);
    if (fd < 0) {
        state.SkipWithError("cannot make the probe's file");
        return;
    }
    close(fd);
    std::vector<std::string> vars = StartUpVars();
    vars.push_back(std::string("LD_PRELOAD=") + QUINTET_BENCH_FRAME_PROBE);
    vars.push_back(std::string("QUINTET_BENCH_FRAME_FILE=") + file);
    for (auto _ : state) {
        const int64_t start = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                  std::chrono::steady_clock::now().time_since_epoch())
                                  .count();
        double wall = 0, cpu = 0;
        const bool ok = floor ? RunProgram(QUINTET_BENCH_GL_FLOOR, "/tmp", vars, wall, cpu)
                              : Run("mirefall", vars, wall, cpu);
        int64_t shown = 0;
        if (FILE* f = std::fopen(file, "r")) {
            if (std::fscanf(f, "%" SCNd64, &shown) != 1) shown = 0;
            std::fclose(f);
        }
        if (!ok || shown <= start) {
            state.SkipWithError(ok ? "no frame seen by the probe"
                                   : "the program did not run to its end");
            break;
        }
        state.SetIterationTime(double(shown - start) / 1e9);
    }
    unlink(file);
}
BENCHMARK(BM_FirstFrame)
    ->DenseRange(0, 1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
#endif

// Fast and headless, the game entered at once: a run of 1 + N ticks beside a run of one; the
// difference is N ticks of play (no screenshot is due, so no frame is drawn).
void BM_MirefallPlayTicks(benchmark::State& state) {
    const int n = int(state.range(0));
    char script[] = "/tmp/startup-bench-XXXXXX";
    const int fd = mkstemp(script);
    const char text[] = "0 key down RETURN\n1 key up RETURN\n";
    if (fd < 0 || write(fd, text, sizeof text - 1) != ssize_t(sizeof text - 1)) {
        state.SkipWithError("cannot write the input script");
        return;
    }
    close(fd);
    std::vector<std::string> one = Headless(), many;
    one.push_back("QUINTET_FAST=1");
    one.push_back(std::string("QUINTET_INPUT=") + script);
    many = one;
    one.push_back("QUINTET_TICKS=1");
    many.push_back("QUINTET_TICKS=" + std::to_string(n + 1));
    double cpu_sum = 0;
    for (auto _ : state) {
        double w1 = 0, c1 = 0, wn = 0, cn = 0;
        if (!Run("mirefall", one, w1, c1) || !Run("mirefall", many, wn, cn)) {
            state.SkipWithError("the program did not run to its end");
            break;
        }
        state.SetIterationTime(std::max(wn - w1, 0.0) / n);
        cpu_sum += std::max(cn - c1, 0.0) / n;
    }
    unlink(script);
    state.counters["cpu_us_per_tick"] =
        benchmark::Counter(cpu_sum * 1e6, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_MirefallPlayTicks)
    ->Arg(2000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
