// Test stand-ins for the platform: an application on an off-screen window and a virtual clock,
// with a display, sound manager and music player that record what is done to them.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/MessageBoxFlags.h"
#include "app/VexaAppBase.h"
#include "core/SoundManager.h"
#include "display/DDImage.h"
#include "display/DDInterface.h"
#include "host/clock.h"
#include "host/window.h"
#include "resources/ResourceManager.h"
#include "scenario.h"
#include "sound/MusicInterface.h"
#include "widgets/WidgetManager.h"

namespace vexa_test {

namespace fs = std::filesystem;
using namespace Vexa;

// ExitProgram in a test: the code travels up as an exception.
struct Exited {
    int code;
};

using CallLog = std::vector<std::string>;

class FakeDisplay : public DDInterface {
  public:
    FakeDisplay(VexaAppBase* app, std::shared_ptr<CallLog> calls) : DDInterface(app), log(calls) {}
    ~FakeDisplay() override { log->push_back("~display"); }
    int Init(host::Window* w, bool isWindowed) override {
        log->push_back(std::string("display.Init ") + (isWindowed ? "windowed" : "fullscreen") +
                       (Is3D() ? " 3d" : ""));
        if (!results.empty()) {
            const int r = results.front();
            results.pop_front();
            if (r != RESULT_OK) {
                errorString = "TestCall: refused";
                initialized = false;
                return r;
            }
        }
        return DDInterface::Init(w, isWindowed);
    }
    bool Redraw(const Rect* rect) override {
        ++presents;
        if (failPresents > 0) {
            --failPresents;
            return false;
        }
        return DDInterface::Redraw(rect);
    }
    std::shared_ptr<CallLog> log;
    std::deque<int> results;  // what the next Init calls report (then the real Init)
    int presents = 0;
    int failPresents = 0;
};

class FakeSound : public SoundManager {
  public:
    explicit FakeSound(std::shared_ptr<CallLog> calls) : log(calls) {}
    ~FakeSound() override { log->push_back("~sound"); }
    bool LoadSound(int id, const std::string& path) override {
        loaded.push_back(std::to_string(id) + " " + path);
        return true;
    }
    SoundInstance* NewSoundInstance(int id) override {
        played.push_back(id);
        return nullptr;
    }
    bool SetBaseVolume(int, double) override { return true; }
    bool SetBasePan(int, int) override { return true; }
    void SetVolume(double v) override {
        volume = v;
        log->push_back("sound.SetVolume " + std::to_string(int(v * 100 + 0.5)));
    }
    void StopAllSounds() override { log->push_back("sound.StopAllSounds"); }
    std::shared_ptr<CallLog> log;
    double volume = -1;
    std::vector<std::string> loaded;
    std::vector<int> played;
};

class FakeMusic : public MusicInterface {
  public:
    explicit FakeMusic(std::shared_ptr<CallLog> calls) : log(calls) {}
    ~FakeMusic() override { log->push_back("~music"); }
    void SetMusicVolume(double v) override {
        volume = v;
        log->push_back("music.SetMusicVolume " + std::to_string(int(v * 100 + 0.5)));
    }
    void Update() override { ++updates; }
    void StopAllMusic() override { log->push_back("music.StopAllMusic"); }
    std::shared_ptr<CallLog> log;
    double volume = -1;
    int updates = 0;
};

class LoggingWidgetManager : public WidgetManager {
  public:
    LoggingWidgetManager(AppCore* app, std::shared_ptr<CallLog> calls)
        : WidgetManager(app), log(calls) {}
    ~LoggingWidgetManager() override { log->push_back("~widgetManager"); }
    std::shared_ptr<CallLog> log;
};

class LoggingResourceManager : public ResourceManager {
  public:
    LoggingResourceManager(AppCore* app, std::shared_ptr<CallLog> calls)
        : ResourceManager(app), log(calls) {}
    ~LoggingResourceManager() override { log->push_back("~resourceManager"); }
    std::shared_ptr<CallLog> log;
};

// A fresh settings folder and runtime folder per test (each test runs in its own process).
inline fs::path TestFolder() {
    static fs::path dir = [] {
        const fs::path d = scenario::temp_dir("vexa_app");
        setenv("XDG_CONFIG_HOME", (d / "config").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", d.c_str(), 1);
        return d;
    }();
    return dir;
}

class TestApp : public VexaAppBase {
  public:
    using VexaAppBase::StartCursorThread;
    TestApp() {
        TestFolder();
        static int counter = 0;
        const std::string n = std::to_string(counter++);
        productName = "VexaTest" + std::to_string(::getpid()) + "_" + n;
        productVersion = "9.9";
        // A key of its own: a test's settings never meet another's.
        registryKeyName = "Vexa Test " + n;
        // A recording test writes its demo at destruction: into the test's folder.
        demoFileName = (TestFolder() / ("vexaapp" + n + ".dmo")).string();
        useCommandLineOverride = true;
        commandLineOverride = "program";
        clock = std::make_unique<host::Clock>(true);
        lastPresentTime = Now();
        nextPresentAllowed = Now();
        resourceManager = std::make_unique<LoggingResourceManager>(this, logs);
    }
    ~TestApp() override {
        if (gApp == this) gApp = nullptr;  // the base clears it too; keeps later tests clean
    }

    bool ChooseWorkingDirectory(const std::string&) override { return true; }
    std::unique_ptr<host::Window> CreateHostWindow(bool fullScreen, std::string* error) override {
        log.push_back(std::string("CreateHostWindow ") + (fullScreen ? "fullscreen" : "windowed"));
        host::WindowDesc desc;
        desc.title = windowTitle;
        desc.logical_w = width;
        desc.logical_h = height;
        desc.backend = host::Backend::Renderer;
        desc.headless = true;
        desc.fullscreen = fullScreen;
        desc.alt_enter = false;
        return host::Window::create(desc, error);
    }
    std::unique_ptr<DDInterface> CreateDisplay() override {
        log.push_back("CreateDisplay");
        auto d = std::make_unique<FakeDisplay>(this, logs);
        d->results = initResults;
        fakeDisplay = d.get();
        return d;
    }
    std::unique_ptr<SoundManager> CreateSoundManager(host::Window* w, bool) override {
        log.push_back(std::string("CreateSoundManager ") + (w ? "window" : "none"));
        auto s = std::make_unique<FakeSound>(logs);
        fakeSound = s.get();
        return s;
    }
    MusicInterface* CreateMusicPlayer() override {
        log.push_back("CreateMusicPlayer");
        fakeMusic = new FakeMusic(logs);
        return fakeMusic;
    }
    void ParseCommandLine() override {
        log.push_back("ParseCommandLine");
        VexaAppBase::ParseCommandLine();
    }
    void LoadSettings() override {
        log.push_back("LoadSettings");
        VexaAppBase::LoadSettings();
    }
    void BeforeWindowSetup() override { log.push_back("BeforeWindowSetup"); }
    void BeforeDisplayInit() override { log.push_back("BeforeDisplayInit"); }
    void CreateMainWindow() override {
        log.push_back("CreateMainWindow");
        VexaAppBase::CreateMainWindow();
    }
    void ShowFatalError(const std::string& text) override { fatalErrors.push_back(text); }
    int ShowMessageBox(const std::string& text, const std::string& caption,
                       uint32_t flags) override {
        boxes.push_back(caption + ": " + text);
        return VexaAppBase::ShowMessageBox(text, caption, flags);
    }
    void TerminateProcess(int code) override { throw Exited{code}; }
    bool GetWorkArea(Rect& area) override {
        if (workArea.IsEmpty()) return false;
        area = workArea;
        return true;
    }
    bool GetFullScreenSize(int& w, int& h) override {
        if (workArea.IsEmpty()) return false;
        w = workArea.w;
        h = workArea.h;
        return true;
    }
    bool ReadScreenSaver(bool& enabled, int& timeoutS, bool& running) override {
        enabled = saverEnabled;
        timeoutS = saverTimeoutS;
        running = saverRunning;
        return saverKnown;
    }
    int64_t SystemIdleMs() override { return systemIdleMs; }
    void LoadingCompleted() override { log.push_back("LoadingCompleted"); }
    void GotFocus() override { log.push_back("GotFocus"); }
    void LostFocus() override { log.push_back("LostFocus"); }

    // Init with the widget manager swapped for one that logs its deletion.
    void InitLogged() {
        Init();
        auto wm = std::make_unique<LoggingWidgetManager>(this, logs);
        wm->Resize(width, height);
        if (display) wm->SetImage(display->GetScreenImage());
        widgetManager = std::move(wm);
    }
    size_t Index(const std::string& entry) const {
        for (size_t i = 0; i < log.size(); ++i)
            if (log[i] == entry) return i;
        ADD_FAILURE() << "no call " << entry;
        return log.size();
    }

    std::shared_ptr<CallLog> logs = std::make_shared<CallLog>();
    CallLog& log = *logs;
    std::vector<std::string> fatalErrors;
    std::vector<std::string> boxes;
    std::deque<int> initResults;
    Rect workArea;
    // The desktop's screen saver and idle time as the test sets them (none by default).
    bool saverKnown = false, saverEnabled = false, saverRunning = false;
    int saverTimeoutS = 0;
    int64_t systemIdleMs = -1;
    FakeDisplay* fakeDisplay = nullptr;
    FakeSound* fakeSound = nullptr;
    FakeMusic* fakeMusic = nullptr;
};

}  // namespace vexa_test
