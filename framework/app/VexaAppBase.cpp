// The application object's life: construction, start-up, screen modes, cursor, volumes,
// dialogs, message boxes, web pages, shutdown and destruction.
#include "app/VexaAppBase.h"

#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <thread>

#include "app/DemoSession.h"
#include "app/Dialog.h"
#include "app/MessageBoxFlags.h"
#include "app/Settings.h"
#include "display/D3DTester.h"
#include "display/DDImage.h"
#include "display/DDInterface.h"
#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"
#include "host/automation.h"
#include "host/clock.h"
#include "host/desktop.h"
#include "host/files.h"
#include "host/program.h"
#include "host/system.h"
#include "host/window.h"
#include "resources/ResourceManager.h"
#include "sound/BassMusicInterface.h"
#include "sound/DSoundManager.h"
#include "sound/MusicInterface.h"
#include "sound/SoundInstance.h"
#include "widgets/WidgetManager.h"

namespace Vexa {

namespace {
bool gDemoWriteFailed = false;
volatile std::sig_atomic_t gCloseSignal = 0;
void OnCloseSignal(int sig) {
    gCloseSignal = sig;
}
}  // namespace

int AppExitCode() {
    return gDemoWriteFailed ? 1 : 0;
}

void InstallCloseSignals() {
#ifdef _WIN32
    for (const int sig : {SIGTERM, SIGINT}) {
        const auto old = std::signal(sig, OnCloseSignal);
        if (old != SIG_DFL && old != SIG_ERR) std::signal(sig, old);  // someone else's
    }
#else
    for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction old {};
        if (::sigaction(sig, nullptr, &old) != 0) continue;
        // Ignored on purpose (nohup) or taken by someone else: left as it is.
        if ((old.sa_flags & SA_SIGINFO) || old.sa_handler != SIG_DFL) continue;
        struct sigaction sa {};
        sa.sa_handler = OnCloseSignal;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESTART;
        ::sigaction(sig, &sa, nullptr);
    }
#endif
}

int TakeCloseSignal() {
    const int sig = gCloseSignal;
    gCloseSignal = 0;
    return sig;
}

uint32_t BootMilliseconds() {
#ifdef _WIN32
    // The steady clock counts from the machine's start there.
    return uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count());
#else
    timespec ts{};
    if (::clock_gettime(CLOCK_BOOTTIME, &ts) != 0) ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return uint32_t(uint64_t(ts.tv_sec) * 1000 + uint64_t(ts.tv_nsec) / 1000000);
#endif
}

VexaAppBase* GetVexaApp() {
    return dynamic_cast<VexaAppBase*>(gApp);
}

Point PlaceMainWindow(const Rect& wa, int outerW, int outerH, int preferredX, int preferredY) {
    if (preferredX == -1)
        return Point{wa.x + (wa.w - outerW) / 2, wa.y + int((wa.h - outerH) * 0.382)};
    int x = preferredX, y = preferredY;
    const int right = wa.x + wa.w, bottom = wa.y + wa.h;
    if (x < wa.x + 4) x = wa.x + 4;
    if (y < wa.y + 4) y = wa.y + 4;
    if (x + outerW >= right - 4) x = right - outerW - 4;
    if (y + outerH >= bottom - 4) y = bottom - outerH - 4;
    return Point{x, y};
}

VexaAppBase::VexaAppBase() {
    primaryThreadId = std::this_thread::get_id();
    clock = std::make_unique<host::Clock>(host::Automation::get().fast());
    productVersion = ReadProductVersion(host::program_dir().string());
    lastPresentTime = Now();
    nextPresentAllowed = Now();
    resourceManager = std::make_unique<ResourceManager>(this);
    demo = std::make_unique<DemoSession>(*this);
    stringProperties["DIALOG_BUTTON_OK"] = "OK";
    stringProperties["DIALOG_BUTTON_CANCEL"] = "CANCEL";
}

int VexaAppBase::Now() const {
    // Offset so that no clock reading is 0 (0 means "not started" to the accumulator).
    return int(clock->now_ms()) + 1000;
}

void VexaAppBase::SleepMs(int ms) {
    if (ms <= 0) return;
    // Idle time is slept, never spun: the loop waits whole milliseconds, and a plain sleep
    // wakes well within one (host's precise sleep spins its last fraction of a millisecond).
    if (clock->is_virtual())
        clock->sleep_us(uint64_t(ms) * 1000);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// ---------------------------------------------------------------- start-up

void VexaAppBase::Init() {
    primaryThreadId = std::this_thread::get_id();
    if (shuttingDown) return;
    if (!commandLineParsed) ParseCommandLine();

    if (!screenSaverMode) {
        notifyMessageId = WM_APP_NOTIFY;
        instanceMutex = host::SingleInstance::acquire(productName + "Mutex");
        // The running copy has been told to come to the front.
        if (!instanceMutex) {
            const bool stateWanted = !host::Automation::get().config().state_file.empty();
            std::fprintf(stderr,
                         "%s is already running: that copy was asked to come to the front, "
                         "and this one ends%s.\n",
                         productName.c_str(), stateWanted ? " without writing a state file" : "");
            ExitProgram(0);
        }
    }

    InstallCloseSignals();

    // A demo named without a folder belongs where the program was started (where -recnum and
    // -playnum counted the numbered ones), not in its data folder, which may be read-only.
    if (recordingDemo || playingDemo) {
        const std::filesystem::path name(host::to_native(demoFileName));
        std::error_code ec;
        const std::filesystem::path here = std::filesystem::current_path(ec);
        if (name.is_relative() && !ec) demoFileName = (here / name).string();
    }

    std::string dir = host::program_dir().string();
    if (!ChooseWorkingDirectory(dir)) {
        std::error_code ec;
        std::filesystem::current_path(dir, ec);
    }

    startTickCount = Now();
    // Seeded from the machine's millisecond count as the original's was (Now() is the
    // process's own clock, and virtual in automation: the same number every run).
    randomSeed = host::Automation::get().config().seed.value_or(BootMilliseconds());
    if (playingDemo) {
        std::string error;
        if (!demo->ReadFile(error)) {
            playingDemo = false;
            ShowFatalError(error);
            ExitProgram(1);
        }
    }
    AfterCommandLine();
    crtRand.srand(randomSeed);
    std::srand(randomSeed);
    LoadSettings();

    invisibleWindow = true;
    widgetManager = std::make_unique<WidgetManager>(this);
    handCursor = MakeHandCursor();
    draggingCursor = MakeDraggingCursor();
    cursorsCreated = true;
    BeforeWindowSetup();
    widgetManager->Resize(width, height);

    // The desktop is asked through the video the window will use: asking alone would start
    // video and stop it again just before the window starts it anew.
    const bool videoHeld = !host::Automation::get().headless() && host::start_video(false, nullptr);
    int screenW = 0, screenH = 0;
    if (windowedRequested && GetFullScreenSize(screenW, screenH) &&
        (width >= screenW || height >= screenH))
        windowedRequested = false;

    CreateMainWindow();
    if (videoHeld) host::stop_video();  // the window holds its own

    if (playingDemo) demo->ReplayDisplayMode();

    soundManager = CreateSoundManager(noSound ? nullptr : mainWindow.get(), useFModBackEnd);
    SetSfxVolume(sfxVolume);
    musicInterface.reset(CreateMusicPlayer());
    SetMusicVolume(musicVolume);

    if (screenSaverMode) SetCursorKind(CURSOR_NONE);
    initialized = true;
}

void VexaAppBase::Start() {
    if (shuttingDown) return;
    StartCursorThread();
    if (startLoaderAutomatically && !loaderStarted) StartLoadingThread();

    if (mainWindow) {
        mainWindow->show();
        mainWindow->raise();
    }
    automationStart = Now();
    running = true;
    PumpMessages(-1);
    RunDeferredDeletions();
    running = false;

    while (loadingThread.joinable() && !loaderFinished)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (loadingThread.joinable()) loadingThread.join();

    // The run statistics went to the debugger output; here stderr, when asked for.
    if (const char* s = std::getenv("VEXA_STATS"); s && std::string(s) == "1") {
        std::fprintf(stderr, "Seconds       = %g\r\n", double(Now() - startTickCount) / 1000.0);
        std::fprintf(stderr, "Sleep Count   = %d\r\n", sleepCount);
        std::fprintf(stderr, "Update Count  = %d\r\n", updateCount);
        std::fprintf(stderr, "Draw Count    = %d\r\n", drawCount);
        std::fprintf(stderr, "Draw Time     = %d\r\n", drawTimeMs);
        std::fprintf(stderr, "Screen Blt    = %d\r\n", presentTimeMs);
        if (drawTimeMs + presentTimeMs > 0)
            std::fprintf(stderr, "Avg FPS       = %d\r\n",
                         drawCount * 1000 / (drawTimeMs + presentTimeMs));
    }
    BeforeExit();
    SaveSettings();
    WriteAutomationState();
}

void VexaAppBase::StartCursorThread() {
    if (cursorThread.joinable()) return;
    cursorThreadRunning = true;
    cursorThread = std::thread([this] { CursorThreadBody(); });
}

void VexaAppBase::SetCursorPosition(int x, int y) {
    cursorPosX = x;
    cursorPosY = y;
    WakeCursorThread();
}

void VexaAppBase::WakeCursorThread() {
    {
        std::lock_guard<std::mutex> lock(cursorWakeMutex);
        cursorWakePending = true;
    }
    cursorWake.notify_one();
}

void VexaAppBase::CursorThreadBody() {
    // Virtual time belongs to the main thread; there the cursor only follows at presents.
    const bool realTime = !clock->is_virtual();
    while (!shuttingDown) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        DDInterface* d = display.get();
        if (!d || !initialized) continue;
        {
            // It follows at most every 10 ms, as before, but a still pointer wakes it no more
            // (the long wait is only a safety net).
            std::unique_lock<std::mutex> lock(cursorWakeMutex);
            cursorWake.wait_for(lock, std::chrono::milliseconds(500),
                                [this] { return cursorWakePending || shuttingDown; });
            cursorWakePending = false;
        }
        if (shuttingDown) break;
        const int x = cursorPosX, y = cursorPosY;
        int cx, cy, framePeriod;
        {
            std::lock_guard<std::recursive_mutex> guard(d->lock);
            cx = d->cursorX;
            cy = d->cursorY;
            framePeriod = d->GetFramePeriodMs();
        }
        if (x == cx && y == cy) continue;
        if (realTime && Now() - nextPresentAllowed > framePeriod + 5)
            d->DrawCursorNow(x, y);
        else
            d->SetCursorPos(x, y);
    }
    cursorThreadRunning = false;
}

void VexaAppBase::StartLoadingThread() {
    loadingThrottle = true;
    loaderStarted = true;
    loadingThread = std::thread([this] {
        LoadingThreadBody();
        if (const char* s = std::getenv("VEXA_STATS"); s && std::string(s) == "1")
            std::fprintf(stderr, "Resource Loading Time: %d\r\n", (Now() - startTickCount) / 1000);
        loaderFinished = true;
    });
}

// ---------------------------------------------------------------- platform seams

std::unique_ptr<DDInterface> VexaAppBase::CreateDisplay() {
    return std::make_unique<DDInterface>(this);
}

std::unique_ptr<host::Window> VexaAppBase::CreateHostWindow(bool fullScreen, std::string* error) {
    host::WindowDesc desc;
    desc.title = windowTitle;
    desc.logical_w = width;
    desc.logical_h = height;
    desc.backend = host::Backend::Renderer;
    desc.resizable = false;
    desc.fullscreen = fullScreen;
    desc.visible = false;
    desc.vsync = false;
    desc.codepage = 1252;
    desc.headless = host::Automation::get().headless();
    // Alt+Enter is the window procedure's (with the fallbacks' rules), not host's.
    desc.alt_enter = false;
    return host::Window::create(desc, error);
}

bool VexaAppBase::GetWorkArea(Rect& area) {
    const host::ScreenRect r = host::desktop_info(mainWindow.get()).work_area;
    if (r.w <= 0 || r.h <= 0) return false;
    area = Rect(r.x, r.y, r.w, r.h);
    return true;
}

bool VexaAppBase::GetFullScreenSize(int& w, int& h) {
    const host::ScreenRect r = host::desktop_info(mainWindow.get()).screen;
    if (r.w <= 0 || r.h <= 0) return false;
    w = r.w;
    h = r.h;
    return true;
}

bool VexaAppBase::ReadScreenSaver(bool& enabled, int& timeoutS, bool& running) {
    // On the virtual clock the desktop's real idle time means nothing: no pause there.
    if (clock->is_virtual()) return false;
    const host::ScreenSaverInfo info = host::screen_saver_info(mainWindow.get());
    enabled = info.enabled;
    timeoutS = info.timeout_s;
    running = info.active;
    return true;
}

int64_t VexaAppBase::SystemIdleMs() {
    return clock->is_virtual() ? -1 : host::idle_ms(mainWindow.get());
}

void VexaAppBase::TerminateProcess(int code) {
    std::fflush(nullptr);
    std::_Exit(code);
}

void VexaAppBase::ExitProgram(int code) {
    TerminateProcess(code);
    std::_Exit(code);  // an override must not return either
}

void VexaAppBase::AutomationState(nlohmann::json& state) {
    state["Ticks"] = updateCount;
    state["Draws"] = drawCount;
    state["Windowed"] = windowed;
    state["Is3D"] = display && display->Is3D();
    state["Muted"] = IsMuted();
    state["MusicVolume"] = musicVolume;
    state["SfxVolume"] = sfxVolume;
    state["Focus"] = hasFocus;
    state["CursorKind"] = cursorKind;
    state["Recording"] = recordingDemo;
    state["PlayingBack"] = playingDemo;
    state["Raised"] = raisedCount;
    state["Dialogs"] = DialogCount();
}

void VexaAppBase::WriteAutomationState() {
    host::Automation& am = host::Automation::get();
    if (am.config().state_file.empty()) return;
    nlohmann::json state = nlohmann::json::object();
    AutomationState(state);
    am.write_state(state);
}

// ---------------------------------------------------------------- screen modes

void VexaAppBase::ChangeScreenMode(bool wantWindowed, bool use3D) {
    if (forcedFullScreen) wantWindowed = false;
    if (wantWindowed == windowedRequested) {
        Set3DMode(use3D, true);
        return;
    }
    Set3DMode(use3D, false);
    windowedRequested = wantWindowed;
    CreateMainWindow();
    if (mainWindow) {
        mainWindow->show();
        if (!webPagePending) mainWindow->raise();
    }
    if (soundManager) soundManager->SetOwnerWindow(mainWindow.get(), windowed);
    RestoreImages();
}

void VexaAppBase::ChangeScreenMode(bool wantWindowed) {
    ChangeScreenMode(wantWindowed, display && display->Is3D());
}

void VexaAppBase::Set3DMode(bool on, bool reinitialise) {
    if (!display || display->Is3D() == on) return;
    threeDChanged = true;
    display->Set3D(on);
    if (reinitialise) {
        BeforeDisplayInit();
        ReleaseImageSurfaces();
        const int result = display->Init(mainWindow.get(), windowed);
        demo->RecordDisplayMode();
        if (result != RESULT_OK) {
            if (on) {
                Set3DMode(false, true);
            } else {
                ShowFatalError("Failed to initialize DirectDraw: " +
                               DDInterface::ResultString(result) + " " + display->errorString);
                ExitProgram(1);
            }
        }
        RestoreImages();
    }
    if (widgetManager) {
        widgetManager->SetImage(display->GetScreenImage());
        widgetManager->MarkAllDirty();
    }
}

void VexaAppBase::ApplyMainWindowPlacement() {
    Rect area;
    if (GetWorkArea(area)) {
        // The rules place the outer window; host places its client area inside the frame
        // (no frame known headless or before the window manager framed it).
        int left = 0, top = 0, right = 0, bottom = 0;
        mainWindow->frame_size(left, top, right, bottom);
        const Point p = PlaceMainWindow(area, width + left + right, height + top + bottom,
                                        preferredX, preferredY);
        mainWindow->set_position(p.x + left, p.y + top);
    } else if (preferredX == -1) {
        mainWindow->center();
    } else {
        mainWindow->set_position(preferredX, preferredY);
    }
}

void VexaAppBase::CreateMainWindow() {
    // The host window is made once and re-placed on mode changes: a new one would drop the
    // events still waiting in the old one's queue.
    if (mainWindow && widgetManager) widgetManager->SetImage(nullptr);
    const bool wantWindowed = playingDemo || windowedRequested;
    if (!mainWindow) {
        std::string error;
        mainWindow = CreateHostWindow(!wantWindowed, &error);
        if (!mainWindow) {
            ShowMessageBox("This program needs a video output to run, and none could be started" +
                               (error.empty() ? std::string(".") : ": " + error) +
                               "\r\nStart it from a desktop session, or set QUINTET_HEADLESS=1 to "
                               "run without one.",
                           "You need DirectX", MB_OK | MB_ICONERROR);
            ExitProgram(1);
        }
    }
    if (wantWindowed) {
        windowed = true;
        if (mainWindow->fullscreen()) mainWindow->set_fullscreen(false);
        ApplyMainWindowPlacement();
    } else {
        windowed = false;
    }
    UpdateScreenSaverHold();

    if (!displayCreated) {
        display = CreateDisplay();
        displayCreated = true;
        int32_t is3D = 0;
        if (ReadSettingInt("Is3D", is3D)) {
            if (enable3DByDefault) {
                enable3DByDefault = false;
                test3D = true;
            }
            if (is3D != 0) test3D = true;
        }
        display->Set3D(is3D != 0);
    }

    BeforeDisplayInit();
    int result = display->Init(mainWindow.get(), windowed);
    demo->RecordDisplayMode();
    if (display->testRanDuringInit) EraseSetting("Is3D");

    if (windowedRequested && result == RESULT_INVALID_COLORDEPTH) {
        if (forcedWindowed) {
            ShowFatalError("Please set your desktop color depth to 16 bit.");
            ExitProgram(1);
        }
        forcedFullScreen = true;
        ChangeScreenMode(false);
        return;
    }
    if (!windowedRequested &&
        (result == RESULT_EXCLUSIVE_FAIL || result == RESULT_DISPCHANGE_FAIL)) {
        forcedWindowed = true;
        ChangeScreenMode(true);
        result = RESULT_OK;  // the window that replaced full screen carries on below
    } else if (result == RESULT_3D_FAIL || (result != RESULT_OK && display->Is3D())) {
        Set3DMode(false, true);
        return;
    } else if (result != RESULT_OK) {
        ShowFatalError("Failed to initialize DirectDraw: " + DDInterface::ResultString(result) +
                       " " + display->errorString);
        ExitProgram(1);
    }

    if (minimized) {
        if (muteWhenInactive) Unmute(true);
        minimized = false;
        RehupFocus();
    }
    widgetManager->SetImage(display->GetScreenImage());
    widgetManager->MarkAllDirty();
    timerActive = true;
    timerNextDue = Now() + updatePeriodMs;
}

void VexaAppBase::SetPageFlipping(bool flag) {
    if (pageFlipping == flag) return;
    pageFlipping = flag;
    if (display) {
        display->SetPageFlipping(flag);
        if (widgetManager) widgetManager->SetImage(display->GetScreenImage());
    }
    if (widgetManager) widgetManager->MarkAllDirty();
}

void VexaAppBase::RestoreImages() {
    for (DDImage* image : displayImages) image->RestoreSurfaces();
}

void VexaAppBase::ReleaseImageSurfaces() {
    if (!display) {
        for (DDImage* image : displayImages) image->ReleaseSurfaces();
        return;
    }
    std::lock_guard<std::recursive_mutex> guard(display->lock);
    for (DDImage* image : displayImages) image->ReleaseSurfaces();
}

void VexaAppBase::RegisterDisplayImage(DDImage* image) {
    displayImages.insert(image);
}
void VexaAppBase::UnregisterDisplayImage(DDImage* image) {
    displayImages.erase(image);
}

std::unique_ptr<MemoryImage> VexaAppBase::CreateDisplayImage() {
    return std::make_unique<DDImage>(this);
}

std::unique_ptr<MemoryImage> VexaAppBase::LoadImageFile(const std::string& path) {
    return AppCore::LoadImageFile(path);
}

std::unique_ptr<MemoryImage> VexaAppBase::CopyImage(Image* image, const Rect& rect) {
    std::unique_ptr<MemoryImage> copy = CreateDisplayImage();
    copy->Create(rect.w, rect.h);
    Graphics g(copy.get());
    g.DrawImageRect(image, 0, 0, rect);
    return copy;
}

// ---------------------------------------------------------------- cursor

void VexaAppBase::SetCursorKind(int kind) {
    cursorKind = kind;
    UpdateCursor();
}

bool VexaAppBase::UpdateCursor() {
    if (!widgetManager) return false;
    auto showSystem = [this](int kind) {
        static const host::CursorShape shapes[6] = {
            host::CursorShape::Arrow, host::CursorShape::Hand,       host::CursorShape::Drag,
            host::CursorShape::Text,  host::CursorShape::NotAllowed, host::CursorShape::Hidden};
        if (kind < 0 || kind > CURSOR_NONE) kind = CURSOR_POINTER;
        systemCursorShown = kind == CURSOR_NONE ? -1 : kind;
        // The hand and drag shapes are the desktop's own rather than our bit planes.
        if (mainWindow) mainWindow->set_cursor_shape(shapes[kind]);
    };
    if (faultOccurred || !mouseInWindow) {
        showSystem(CURSOR_POINTER);
        if (display && display->SetCursorImage(nullptr)) forceRedraw = true;
        return true;
    }
    Image* image = cursorKind >= 0 && cursorKind < 6 ? cursorImages[cursorKind] : nullptr;
    if (image && (customCursors || playingDemo)) {
        if (display && display->SetCursorImage(image)) forceRedraw = true;
        // A playback shows over the picture that the real mouse does nothing.
        showSystem(playingDemo ? CURSOR_CIRCLE_SLASH : CURSOR_NONE);
        return false;
    }
    const int kind = cursorOverride >= 0 ? cursorOverride : cursorKind;
    showSystem(kind);
    if (display && display->SetCursorImage(nullptr)) forceRedraw = true;
    return kind != CURSOR_NONE;
}

// ---------------------------------------------------------------- volumes

double VexaAppBase::GetMasterVolume() {
    return masterVolume;
}
double VexaAppBase::GetMusicVolume() {
    return musicVolume;
}
double VexaAppBase::GetSfxVolume() {
    return sfxVolume;
}
bool VexaAppBase::IsMuted() {
    return muteCount > 0;
}

void VexaAppBase::SetMasterVolume(double v) {
    // As the original did, the effects volume takes the value too.
    sfxVolume = v;
    masterVolume = std::trunc(v * 65535.0) / 65535.0;
    if (soundManager) soundManager->SetMasterVolume(masterVolume);
}

void VexaAppBase::SetMusicVolume(double v) {
    musicVolume = v;
    if (musicInterface) musicInterface->SetMusicVolume(muteCount > 0 ? 0.0 : v);
}

void VexaAppBase::SetSfxVolume(double v) {
    sfxVolume = v;
    if (soundManager) soundManager->SetVolume(muteCount > 0 ? 0.0 : v);
}

void VexaAppBase::Mute(bool automatic) {
    ++muteCount;
    if (automatic) ++autoMuteCount;
    SetMusicVolume(musicVolume);
    SetSfxVolume(sfxVolume);
}

void VexaAppBase::Unmute(bool automatic) {
    if (muteCount > 0) {
        --muteCount;
        if (automatic) --autoMuteCount;
    }
    SetMusicVolume(musicVolume);
    SetSfxVolume(sfxVolume);
}

void VexaAppBase::ToggleMute() {
    if (musicVolume != 0.0) {
        savedMusicVolume = musicVolume;
        SetMusicVolume(0.0);
    } else {
        SetMusicVolume(savedMusicVolume);
    }
    if (sfxVolume != 0.0) {
        savedSfxVolume = sfxVolume;
        SetSfxVolume(0.0);
    } else {
        SetSfxVolume(savedSfxVolume);
    }
}

void VexaAppBase::PlayEffect(int soundId, int pan) {
    if (!soundManager) return;
    SoundInstance* instance = soundManager->NewSoundInstance(soundId);
    if (!instance) return;
    instance->SetPan(pan);
    instance->Play(false, true);
}

void VexaAppBase::PlayMenuCommandSound() {
    if (menuCommandSoundId == -2) {
        menuCommandSoundId = -1;
        const int id = resourceManager ? resourceManager->ClaimSoundId() : -1;
        if (soundManager && id >= 0 && soundManager->LoadSound(id, menuCommandSound))
            menuCommandSoundId = id;
    }
    if (menuCommandSoundId >= 0) PlayEffect(menuCommandSoundId);
}

void VexaAppBase::PlayEffect(int soundId) {
    if (!soundManager) return;
    SoundInstance* instance = soundManager->NewSoundInstance(soundId);
    if (instance) instance->Play(false, true);
}

SoundManager* VexaAppBase::GetSoundManager() {
    return soundManager.get();
}

std::unique_ptr<SoundManager> VexaAppBase::CreateSoundManager(host::Window* window, bool useFMod) {
    auto manager = std::make_unique<DSoundManager>(window, useFMod);
    manager->tickCount = [this] { return uint32_t(Now()); };
    manager->showMessage = [this](const std::string& caption, const std::string& text) {
        ShowMessageBox(text, caption, MB_OK | MB_ICONERROR);
    };
    manager->exitProgram = [this](int code) { ExitProgram(code); };
    return manager;
}

MusicInterface* VexaAppBase::CreateMusicPlayer() {
    // The silent base when sound is off or no audio output can be had; the FMOD switch
    // selects the same player (that back-end is not provided).
    return MakeMusicPlayer(nullptr, noSound, useFModBackEnd).release();
}

double VexaAppBase::GetLoadingProgress() {
    if (loadingHandedOver) return 1.0;
    if (!loaderStarted || loadingTasksTotal <= 0) return 0.0;
    return std::min(double(loadingTasksDone) / double(loadingTasksTotal), 1.0);
}

// ---------------------------------------------------------------- dialogs

Dialog* VexaAppBase::CreateDialog(int, bool, const std::string&, const std::string&,
                                  const std::string&, int) {
    return nullptr;
}

void VexaAppBase::ShowDialog(int id, bool modal, const std::string& title,
                             const std::string& header, const std::string& footer, int buttons) {
    KillDialog(id);
    Dialog* dialog = CreateDialog(id, modal, title, header, footer, buttons);
    AddDialog(id, dialog);
}

Dialog* VexaAppBase::GetDialog(int id) {
    auto it = dialogMap.find(id);
    return it == dialogMap.end() ? nullptr : it->second;
}

void VexaAppBase::AddDialog(int id, Dialog* dialog) {
    KillDialog(id);
    if (!dialog) return;
    dialog->id = id;
    dialogMap[id] = dialog;
    dialogList.push_back(dialog);
    if (widgetManager) {
        widgetManager->AddWidget(dialog);
        if (dialog->isModal) {
            widgetManager->SetModalFloor(dialog);
            ModalOpened();
        }
    }
}

bool VexaAppBase::KillDialog(Dialog* dialog) {
    return dialog && KillDialog(dialog->id);
}

bool VexaAppBase::KillDialog(int id) {
    auto it = dialogMap.find(id);
    if (it == dialogMap.end()) return false;
    Dialog* dialog = it->second;
    dialogMap.erase(it);
    std::erase(dialogList, dialog);
    if (widgetManager) {
        widgetManager->RemoveWidget(dialog);
        if (widgetManager->modalFloorWidget == dialog) {
            Dialog* top = nullptr;
            for (Dialog* d : dialogList)
                if (d->isModal) top = d;
            widgetManager->SetModalFloor(top);
            if (!top) ModalClosed();
        }
    }
    DeferDelete(dialog);
    return true;
}

int VexaAppBase::DialogCount() {
    return int(dialogMap.size());
}

// ---------------------------------------------------------------- message boxes

void VexaAppBase::BeginSystemPopup() {
    if (!windowed && display) {
        display->FlipToGDISurface();
        systemPopupOpen = true;
    }
}

void VexaAppBase::EndSystemPopup() {
    if (!windowed) {
        systemPopupOpen = false;
        if (display) display->systemPopupShown = false;
    }
    timeAccumulatorMs = 0.0;
    lastAccumulateTime = Now();
    if (widgetManager)
        for (bool& held : widgetManager->keyDown) held = false;
}

namespace {

int ShowHostBox(const std::string& text, const std::string& caption, uint32_t flags,
                host::Window* owner) {
    host::MsgButtons buttons = host::MsgButtons::Ok;
    host::MsgResult fallback = host::MsgResult::Ok;
    switch (flags & 0xF) {
        case MB_OKCANCEL:
            buttons = host::MsgButtons::OkCancel;
            break;
        case MB_YESNOCANCEL:
            buttons = host::MsgButtons::YesNoCancel;
            fallback = host::MsgResult::Yes;
            break;
        case MB_YESNO:
            buttons = host::MsgButtons::YesNo;
            fallback = host::MsgResult::Yes;
            break;
        default:
            break;
    }
    host::MsgIcon icon = host::MsgIcon::None;
    switch (flags & 0xF0) {
        case MB_ICONERROR:
            icon = host::MsgIcon::Error;
            break;
        case MB_ICONQUESTION:
            icon = host::MsgIcon::Question;
            break;
        case MB_ICONWARNING:
            icon = host::MsgIcon::Warning;
            break;
        case MB_ICONINFORMATION:
            icon = host::MsgIcon::Info;
            break;
        default:
            break;
    }
    switch (host::message_box(caption, text, buttons, icon, fallback, owner)) {
        case host::MsgResult::Ok:
            return IDOK;
        case host::MsgResult::Cancel:
            return IDCANCEL;
        case host::MsgResult::Yes:
            return IDYES;
        case host::MsgResult::No:
            return IDNO;
    }
    return IDOK;
}

bool gErrorLogStarted = false;

}  // namespace

int VexaAppBase::ShowMessageBox(const std::string& text, const std::string& caption,
                                uint32_t flags) {
    if (screenSaverMode) {
        LogErrorToFile(text);
        return IDOK;
    }
    BeginSystemPopup();
    const int button = ShowHostBox(text, caption, flags, mainWindow.get());
    EndSystemPopup();
    return button;
}

void VexaAppBase::ShowFatalError(const std::string& text) {
    if (screenSaverMode) {
        LogErrorToFile(text);
        return;
    }
    BeginSystemPopup();
    if (!shuttingDown) ShowHostBox(text, "FATAL ERROR", MB_OK | MB_ICONERROR, mainWindow.get());
    EndSystemPopup();
}

void VexaAppBase::LogErrorToFile(const std::string& text) {
    FILE* f = std::fopen("ScrError.txt", gErrorLogStarted ? "ab" : "wb");
    gErrorLogStarted = true;
    if (!f) return;
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
#ifdef _WIN32
    localtime_s(&tm, &t);
#else
    localtime_r(&t, &tm);
#endif
    char when[16];
    std::strftime(when, sizeof when, "%H:%M:%S", &tm);
    std::fprintf(f, "%s %s %u\n", text.c_str(), when, unsigned(Now()));
    std::fclose(f);
}

// ---------------------------------------------------------------- web pages

bool VexaAppBase::OpenWebPage(const std::string& url, bool exitAfterOpen) {
    if (webPagePending && pendingWebPage == url) return true;
    exitAfterWebPage = exitAfterOpen;
    webPagePending = true;
    pendingWebPage = url;
    webPageOpenTime = Now();
    // host opens http(s) and mailto addresses only, through xdg-open without a shell.
    if (host::open_url(url)) return true;
    WebPageOpenFailed(url);
    return false;
}

void VexaAppBase::WebPageOpenFailed(const std::string&) {
    webPagePending = false;
}

void VexaAppBase::WebPageOpened(const std::string&) {
    webPagePending = false;
    if (exitAfterWebPage) Shutdown();
}

// ---------------------------------------------------------------- resources

bool VexaAppBase::LoadResourceManifest() {
    return resourceManager->ReadManifest(host::to_native("properties\\resources.xml"));
}

void VexaAppBase::ReportResourceError(bool exit) {
    ShowFatalError(resourceManager->ErrorText());
    if (exit) ExitProgram(1);
}

// ---------------------------------------------------------------- small virtuals

std::string VexaAppBase::ReadProductVersion(const std::string&) {
    // No version resource on this platform: the collection's version.
    return host::program_version();
}
void VexaAppBase::AdvancePartialTick(double) {}
void VexaAppBase::LoadingCompleted() {}
void VexaAppBase::BeforeExit() {}
void VexaAppBase::LoadingThreadBody() {}
void VexaAppBase::HandleFault() {
    SetMusicVolume(0.0);
    if (mainWindow) mainWindow->hide();
    faultOccurred = true;
    UpdateCursor();
}
std::string VexaAppBase::BuildFaultReport() {
    return {};
}
void VexaAppBase::Hook37(int) {}
void VexaAppBase::BeforeWindowSetup() {}
void VexaAppBase::BeforeDisplayInit() {}
bool VexaAppBase::ChooseWorkingDirectory(const std::string&) {
    return false;
}
void VexaAppBase::ModalOpened() {}
void VexaAppBase::ModalClosed() {}
void VexaAppBase::GotFocus() {}
void VexaAppBase::LostFocus() {}
bool VexaAppBase::ConsumesSystemChar(char ch) {
    return ch == 'r' || ch == 'R';
}
bool VexaAppBase::HandleDeveloperKey(int) {
    return false;
}
void VexaAppBase::Hook74() {}
std::string VexaAppBase::FaultReportExtra() {
    return "";
}
bool VexaAppBase::Query76(int) {
    return false;
}
void VexaAppBase::AfterCommandLine() {}

// ---------------------------------------------------------------- shutdown

void VexaAppBase::Shutdown() {
    if (shuttingDown) return;
    shuttingDown = true;
    UpdateScreenSaverHold();  // the desktop's saver is let go
    if (playingDemo) {
        // Undo a playback mute ("S"); without one the saved volumes are 0 and the original
        // silenced the run's volumes here.
        if (musicVolume == 0.0 && savedMusicVolume != 0.0) SetMusicVolume(savedMusicVolume);
        if (sfxVolume == 0.0 && savedSfxVolume != 0.0) SetSfxVolume(savedSfxVolume);
    }
    WakeCursorThread();  // out of its wait for a pointer move
    while (cursorThreadRunning) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (cursorThread.joinable()) cursorThread.join();
    if (musicInterface) musicInterface->StopAllMusic();
    if (!windowed && display) display->RestoreDisplayMode();
    if (mainWindow) mainWindow->hide();
    if (settingsLoaded) SaveSettings();
}

VexaAppBase::~VexaAppBase() {
    Shutdown();

    bool askedFirst = false;
    if (threeDChanged && display) {
        int32_t is3D = 0;
        const bool present = ReadSettingInt("Is3D", is3D);
        const bool testClean =
            display->tester && !display->tester->HadError() && !display->tester->HadWarning();
        if (!present && !testClean) {
            if (display->Is3D()) {
                const int answer = ShowHostBox(
                    "Hardware Acceleration was switched on during this session.\r\n"
                    "If this resulted in slower performance, it should be switched off.\r\n"
                    "Would you like to keep Hardware Acceleration switched on?",
                    captionPrefix + " Hardware Acceleration Confirmation",
                    MB_YESNO | MB_ICONQUESTION, nullptr);
                display->Set3D(answer == IDYES);
                if (answer == IDYES) WriteSettingInt("Is3D", 1);
                askedFirst = true;
            }
        } else {
            WriteSettingInt("Is3D", display->Is3D() ? 1 : 0);
        }
    }
    if (!askedFirst && !screenSaverMode && display && display->beginSceneFailed) {
        const int answer = ShowHostBox(
            "Hardware Acceleration may not have been working correctly during this session.\r\n"
            "If you noticed graphics problems, you may want to turn off Hardware Acceleration.\r\n"
            "Would you like to keep Hardware Acceleration switched on?",
            captionPrefix + " Hardware Acceleration Confirmation", MB_YESNO | MB_ICONQUESTION,
            nullptr);
        if (answer == IDNO) WriteSettingInt("Is3D", 0);
    }

    for (Dialog* dialog : dialogList) {
        if (widgetManager) widgetManager->RemoveWidget(dialog);
        delete dialog;
    }
    dialogList.clear();
    dialogMap.clear();
    ProcessDeferredDeletes();

    invisibleWindow = false;
    widgetManager.reset();
    display.reset();
    musicInterface.reset();
    soundManager.reset();
    resourceManager.reset();
    // Display images that outlive the application (a game's own) lose their textures with the
    // window and no longer report to it.
    for (DDImage* image : displayImages) {
        image->ReleaseSurfaces();
        image->vexaApp = nullptr;
    }
    displayImages.clear();
    mainWindow.reset();

    while (loadingThread.joinable() && !loaderFinished)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (loadingThread.joinable()) loadingThread.join();

    cursorsCreated = false;
    if (gApp == this) gApp = nullptr;

    if (recordingDemo) {
        std::string error;
        if (!demo->WriteFile(&error)) {
            // The run ends in failure: the recording it was started for is lost.
            gDemoWriteFailed = true;
            const std::string text = "The demo could not be written to " + demoFileName +
                                     (error.empty() ? std::string(".") : ": " + error);
            std::fprintf(stderr, "%s\n", text.c_str());
            std::fflush(stderr);
            if (!host::Automation::get().headless() && !screenSaverMode)
                ShowHostBox(text, "Demo Recording", MB_OK | MB_ICONERROR, nullptr);
        }
    }
    instanceMutex.reset();
}

}  // namespace Vexa
