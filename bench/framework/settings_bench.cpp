// Start-up's use of the settings file with an empty file and with a 1 MB one: the values the
// application and the game read, the "InProgress" mark, the game's unlock defaults and the
// save at the end. The difference between the two is what a large file adds to a start.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/Settings.h"

namespace {

namespace fs = std::filesystem;
using Vexa::SettingValue;

SettingValue Dword(uint32_t v) {
    return {Vexa::REG_DWORD, {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}};
}

fs::path Folder() {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("settings_bench_" + std::to_string(::getpid()));
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

// A file of about `bytes` bytes: the game's key and a key of many other values.
std::string FileText(size_t bytes) {
    std::string text = "Windows Registry Editor Version 5.00\n\n[SOFTWARE\\Varkon 2.1]\n";
    text += "\"MusicVolume\"=dword:00000055\n\"Level2\"=dword:00000001\n";
    if (bytes == 0) return text;
    text += "\n[SOFTWARE\\Other Program]\n";
    for (int i = 0; text.size() < bytes; ++i)
        text += "\"Entry" + std::to_string(i) + "\"=\"some text of another program\"\n";
    return text;
}

void StartUp(benchmark::State& state) {
    const size_t bytes = size_t(state.range(0));
    const fs::path file = Folder() / ("settings" + std::to_string(bytes) + ".reg");
    const std::string text = FileText(bytes);
    const std::string key = "SOFTWARE\\Varkon 2.1";
    for (auto _ : state) {
        state.PauseTiming();
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
        state.ResumeTiming();
        Vexa::SettingsStore store(file);
        SettingValue v;
        for (const char* name :
             {"MusicVolume", "SfxVolume", "Muted", "ScreenMode", "PreferredX", "PreferredY",
              "CustomCursors", "WaitForVSync", "InProgress", "Is3D", "Level2", "Level3"})
            benchmark::DoNotOptimize(store.Read(key, name, v));
        store.Write(key, "InProgress", Dword(1));
        store.Write(key, "Level3", Dword(0));
        store.BeginBatch();
        for (const char* name : {"MusicVolume", "SfxVolume", "Muted", "ScreenMode", "PreferredX",
                                 "PreferredY", "CustomCursors", "InProgress", "WaitForVSync"})
            store.Write(key, name, Dword(0));
        store.EndBatch();
    }
    state.SetLabel(std::to_string(text.size()) + " bytes");
}
BENCHMARK(StartUp)->Arg(0)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
