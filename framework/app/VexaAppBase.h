// The framework's application object: window, display, sound, settings, demos and the run loop.
//
// One instance per process (gApp points at it). A game derives from it, sets its identity and
// screen size in its constructor, overrides Init (calling the base first) and LoadingCompleted,
// and its main does: construct, Init, Start, destroy.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json_fwd.hpp>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/WindowMessages.h"
#include "core/AppCore.h"
#include "graphics/Rect.h"
#include "host/random.h"
#include "widgets/ButtonListener.h"

namespace host {
class Window;
class Clock;
class SingleInstance;
struct Event;
}  // namespace host

namespace Vexa {

class DDInterface;
class DDImage;
class DemoSession;
class Dialog;
class Image;
class MemoryImage;
class MusicInterface;
class ResourceManager;
class SettingsStore;
class SoundManager;
class DSoundManager;
class Widget;
class WidgetManager;

// A built-in cursor: 32 x 32 AND and XOR bit planes (one bit a pixel, rows of 4 bytes) and the
// hot spot, as the window system took them.
struct BuiltInCursor {
    uint8_t andPlane[128] = {};
    uint8_t xorPlane[128] = {};
    int hotX = 0;
    int hotY = 0;
};
BuiltInCursor MakeHandCursor();
BuiltInCursor MakeDraggingCursor();

// Where a window of outerW x outerH goes in the work area (wx, wy, ww, wh): centred horizontally
// at 38.2 % of the free height for preferredX == -1, else the preferred place pulled inside with
// a 4-pixel margin.
Point PlaceMainWindow(const Rect& workArea, int outerW, int outerH, int preferredX, int preferredY);

// Milliseconds since the machine started (wrapping as a 32-bit tick count): the random seed of
// a run that neither QUINTET_SEED nor a demo gives one.
uint32_t BootMilliseconds();

// Command-line switches of demo recording: the numbered file "-recnum" records into and the one
// "-playnum" plays (numbers are read as stem + "%d.dmo"; other files are ignored).
std::vector<int> FindNumberedDemos(const std::string& directory, const std::string& stem);

class VexaAppBase : public ButtonListener, public AppCore {
  public:
    VexaAppBase();
    // The program's arguments after host's own options were taken out (main calls this);
    // ParseCommandLine reads them as one command line.
    static void SetProcessArguments(int argc, char** argv);

    // Slots 7-79, in order.
    virtual bool LoopPass(bool allowSleep);
    virtual void AdvanceTick();
    virtual bool TryAdvanceTick();
    virtual void AdvancePartialTick(double fraction);
    virtual void CreateMainWindow();
    virtual bool UpdateCursor();
    virtual void RestoreImages();
    virtual void ReleaseImageSurfaces();
    virtual void LoadingCompleted();
    ~VexaAppBase() override;
    virtual MusicInterface* CreateMusicPlayer();
    virtual void Init();
    virtual void BeforeExit();
    virtual void LoadingThreadBody();
    virtual void SaveSettings();
    virtual void LoadSettings();
    virtual Dialog* CreateDialog(int id, bool modal, const std::string& title,
                                 const std::string& header, const std::string& footer, int buttons);
    virtual void PumpMessages(int modalDialogId);
    virtual void BeginSystemPopup();
    virtual void EndSystemPopup();
    virtual int ShowMessageBox(const std::string& text, const std::string& caption, uint32_t flags);
    void ShowFatalError(const std::string& text) override;
    virtual void LogErrorToFile(const std::string& text);
    // (slot 30, DeferDelete, is AppCore's.)
    virtual void WebPageOpenFailed(const std::string& url);
    virtual void WebPageOpened(const std::string& url);
    virtual bool OpenWebPage(const std::string& url, bool exitAfterOpen);
    virtual std::string ReadProductVersion(const std::string& path);
    virtual void HandleFault();
    virtual std::string BuildFaultReport();
    virtual void Hook37(int);
    virtual void Shutdown();
    virtual void ParseCommandLine();
    virtual void ParseParameterString(const std::string& text);
    virtual void HandleSwitch(const std::string& name, const std::string& value);
    virtual void Start();
    virtual void BeforeWindowSetup();
    virtual void BeforeDisplayInit();
    virtual bool ChooseWorkingDirectory(const std::string& directory);
    virtual void PlayEffect(int soundId, int pan);
    virtual void PlayEffect(int soundId);
    virtual double GetMasterVolume();
    virtual double GetMusicVolume();
    virtual double GetSfxVolume();
    virtual bool IsMuted();
    virtual void SetMasterVolume(double v);
    virtual void SetMusicVolume(double v);
    virtual void SetSfxVolume(double v);
    virtual void Mute(bool automatic);
    virtual void Unmute(bool automatic);
    virtual double GetLoadingProgress();
    std::unique_ptr<MemoryImage> LoadImageFile(const std::string& path) override;
    virtual void ChangeScreenMode(bool windowed, bool use3D);
    virtual void ChangeScreenMode(bool windowed);
    virtual void SetPageFlipping(bool flag);
    virtual void ShowDialog(int id, bool modal, const std::string& title, const std::string& header,
                            const std::string& footer, int buttons);
    virtual Dialog* GetDialog(int id);
    virtual void AddDialog(int id, Dialog* dialog);
    virtual bool KillDialog(Dialog* dialog);
    virtual bool KillDialog(int id);
    virtual int DialogCount();
    virtual void ModalOpened();
    virtual void ModalClosed();
    virtual void GotFocus();
    virtual void LostFocus();
    virtual bool ConsumesSystemChar(char ch);
    virtual bool HandleDeveloperKey(int key);
    virtual void Hook74();
    virtual std::string FaultReportExtra();
    virtual bool Query76(int);
    virtual bool DrawIfNeeded();
    virtual void Redraw(const Rect* rect);
    virtual void AfterCommandLine();

    // Platform seams (after the original slots): what the application is made of. Tests replace
    // them to record the order of the calls.
    virtual std::unique_ptr<DDInterface> CreateDisplay();
    virtual std::unique_ptr<SoundManager> CreateSoundManager(host::Window* window, bool useFMod);
    // The host window behind the main window; tests may hand in an off-screen one.
    virtual std::unique_ptr<host::Window> CreateHostWindow(bool fullScreen, std::string* error);
    // The desktop's work area (the display less panels) and its full-screen client size;
    // false when the platform cannot tell.
    virtual bool GetWorkArea(Rect& area);
    virtual bool GetFullScreenSize(int& w, int& h);
    // The desktop's screen saver (on, its time-out in seconds, blanking now) and how long the
    // user has left keyboard and mouse alone anywhere (-1: not known), for the idle pause.
    virtual bool ReadScreenSaver(bool& enabled, int& timeoutS, bool& running);
    virtual int64_t SystemIdleMs();
    // Fills the state file of an automated run (QUINTET_STATE); games add their own values.
    virtual void AutomationState(nlohmann::json& state);
    // Ends the process at once (ExitProgram).
    [[noreturn]] virtual void TerminateProcess(int code);

    // AppCore.
    void SetCursorKind(int kind) override;
    std::unique_ptr<MemoryImage> CreateDisplayImage() override;
    SoundManager* GetSoundManager() override;

    // Non-virtual operations.
    bool ReadSettingData(const std::string& name, uint32_t& type, std::vector<uint8_t>& bytes);
    bool WriteSettingData(const std::string& name, uint32_t type, const uint8_t* bytes,
                          size_t length);
    bool WriteSettingString(const std::string& name, const std::string& text);
    bool ReadSettingString(const std::string& name, std::string& text);
    bool ReadSettingInt(const std::string& name, int32_t& value);
    bool WriteSettingInt(const std::string& name, int32_t value);
    bool ReadSettingBool(const std::string& name, bool& value);
    bool WriteSettingBool(const std::string& name, bool value);
    void EraseSetting(const std::string& name);
    // Writes between these two reach the settings file once, at the end (SaveSettings, the 3D
    // test's results); nothing during playback, which writes no settings.
    void BeginSettingsBatch();
    void EndSettingsBatch();
    void ToggleMute();
    // The desktop's menu-command sound (Ctrl+Alt+D): menuCommandSound, loaded at its first use.
    void PlayMenuCommandSound();
    void Set3DMode(bool on, bool reinitialise);
    [[noreturn]] void ExitProgram(int code);
    void ReportResourceError(bool exit);
    bool LoadResourceManifest();
    std::unique_ptr<MemoryImage> CopyImage(Image* image, const Rect& rect);
    // Display-backed images register themselves for RestoreImages / ReleaseImageSurfaces.
    void RegisterDisplayImage(DDImage* image);
    void UnregisterDisplayImage(DDImage* image);

    // The window procedure and the queue (the run loop's halves).
    int32_t WindowProc(WindowId window, uint32_t message, uint32_t wParam, int32_t lParam);
    void ProcessMessageQueue();
    void ProcessMessage(const WindowMessage& msg);
    void RehupFocus();
    // Whether the window procedure turns a system command away: the monitor-power command
    // until loading has been handed over, the screen-saver command then and in full screen.
    bool RefusesSystemCommand(uint32_t command) const;
    // The desktop hands those commands to the window in front only; host holds its screen
    // saver (and the monitor's power saving) off while that window would refuse them.
    void UpdateScreenSaverHold();
    // Mouse capture while a button is held (released when none is, and on focus loss).
    void CaptureMouse(bool on);
    // Turns one host event into window messages through the window procedure.
    void DispatchHostEvent(const host::Event& event);
    int Now() const;  // the tick clock in ms (host's clock: virtual in automation)
    void SleepMs(int ms);

    // The demo's current tick: logic ticks run so far (recording and playback: `demo`).
    int DemoTick() const { return updateCount; }

    // Identity.
    std::string productName = "Product";
    std::string productVersion;
    std::string windowTitle = "VexaApp";
    std::string registryKeyName;
    std::string captionPrefix;
    std::string demoFileStem = "vexaapp";
    std::string demoFileName = "vexaapp.dmo";
    // The game's folder of the settings file settings.reg (host's config folder rule).
    std::string settingsFolder = "varkon";
    // Replaces the process command line (tests); unset: /proc/self/cmdline.
    std::string commandLineOverride;
    bool useCommandLineOverride = false;

    // Screen.
    int width = 640;
    int height = 480;
    int preferredX = -1;
    int preferredY = -1;
    bool windowedRequested = true;
    bool windowed = true;
    bool forcedFullScreen = false;
    bool forcedWindowed = false;
    bool waitForVSync = false;
    bool customCursors = false;
    bool threeDChanged = false;
    bool enable3DByDefault = false;
    bool test3D = false;
    int minVidMemory3D = 6;
    int recommendedVidMemory3D = 14;
    bool pageFlipping = false;

    // Timing (the run loop).
    int updatePeriodMs = 10;
    double speedFactor = 1.0;
    double timeAccumulatorMs = 0.0;
    int lastAccumulateTime = 0;
    int consecutiveUpdatePasses = 0;
    bool drawPending = true;
    int modalPumps = 0;  // PumpMessages loops open for a modal dialog
    int lastPresentTime = 0;
    std::atomic<int> nextPresentAllowed{0};
    bool forceRedraw = false;
    int updateCount = 0;
    int updateChangedCount = 0;
    int drawCount = 0;
    int sleepCount = 0;
    int drawTimeMs = 0;
    int presentTimeMs = 0;
    int redrawCount = 0;
    bool paused = false;
    bool displayLost = false;
    int lastRecoveryTime = 0;
    bool drawingScreen = false;
    bool idlePaused = false;
    int lastIdleCheck = 0;
    int lastScreenSaverRead = -100000;
    int idleThresholdMs = 60000;
    bool screenSaverEnabled = false;
    bool screenSaverRunning = false;

    // Loading.
    bool startLoaderAutomatically = true;
    bool loaderStarted = false;
    std::atomic<bool> loaderFinished{false};
    bool loadingHandedOver = false;
    bool loadingThrottle = false;
    int loadingTasksTotal = 0;
    int loadingTasksDone = 0;
    bool exitRequested = false;

    // Sound.
    double musicVolume = 0.85;
    double sfxVolume = 0.85;
    double savedMusicVolume = 0.0;
    double savedSfxVolume = 0.0;
    int muteCount = 0;
    int autoMuteCount = 0;
    bool muteWhenInactive = true;
    bool noSound = false;
    bool useFModBackEnd = false;
    std::string menuCommandSound = "sounds/menu_command";
    int menuCommandSoundId = -2;  // -2: not loaded yet, -1: cannot be

    // Window, focus and input.
    std::unique_ptr<host::Window> mainWindow;
    bool invisibleWindow = false;  // the 0 x 0 window the music player was given
    uint32_t notifyMessageId = 0;
    int raisedCount = 0;  // times a second start asked this one to come to the front
    std::unique_ptr<host::SingleInstance> instanceMutex;
    bool active = true;
    bool minimized = false;
    bool hasFocus = true;
    bool mouseInWindow = false;
    int mouseX = 0;  // last client position the window reported
    int mouseY = 0;
    // The pointer left the client area (host's leave) and has not been reported since: where
    // the window timer's test finds it outside.
    bool pointerOutside = false;
    // The window is the desktop's active one (the real activations, also during playback).
    bool inForeground = true;
    bool mouseCaptured = false;
    int cursorKind = 0;
    int cursorOverride = -1;  // a system cursor kind, -1 none
    Image* cursorImages[6] = {};
    BuiltInCursor handCursor;
    BuiltInCursor draggingCursor;
    bool cursorsCreated = false;
    int systemCursorShown = 0;  // the system cursor's kind; -1 hidden
    int lastInputTime = 0;
    int lastTimerTime = 0;
    int lastTimerGapTime = 0;
    bool running = false;
    bool initialized = false;
    std::atomic<bool> shuttingDown{false};
    bool closeRequested = false;
    bool faultOccurred = false;
    bool settingsLoaded = false;
    bool lastRunEndedCleanly = true;
    bool developerKeys = false;
    bool screenSaverMode = false;
    bool commandLineParsed = false;
    bool systemPopupOpen = false;
    std::thread::id primaryThreadId;
    int startTickCount = 0;
    int timerNextDue = 0;  // window timer 100
    bool timerActive = false;
    bool altHeld = false;
    // Double clicks as the window class made them: a second press within 500 ms and 2 pixels.
    int lastClickTime[2] = {-100000, -100000};
    int lastClickX[2] = {0, 0};
    int lastClickY[2] = {0, 0};
    double masterVolume = 1.0;
    // The pointer position the cursor thread follows (the demo's during playback); set it
    // through SetCursorPosition, which wakes the thread.
    std::atomic<int> cursorPosX{0};
    std::atomic<int> cursorPosY{0};
    void SetCursorPosition(int x, int y);

    // Random numbers: the C runtime generator the games use, seeded in Init (from the demo's
    // seed during playback, so random events replay).
    host::CrtRand crtRand;
    uint32_t randomSeed = 0;
    int Rand() { return crtRand.rand(); }

    // Web pages.
    bool webPagePending = false;
    bool exitAfterWebPage = false;
    std::string pendingWebPage;
    int webPageOpenTime = 0;

    // Owned objects.
    std::unique_ptr<WidgetManager> widgetManager;
    std::unique_ptr<DDInterface> display;
    std::unique_ptr<ResourceManager> resourceManager;
    std::unique_ptr<SoundManager> soundManager;
    std::unique_ptr<MusicInterface> musicInterface;
    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<host::Clock> clock;
    std::deque<WindowMessage> messageQueue;
    std::set<DDImage*> displayImages;
    std::map<int, Dialog*> dialogMap;
    std::vector<Dialog*> dialogList;
    std::map<std::string, bool> boolProperties;
    std::map<std::string, int> intProperties;
    std::map<std::string, double> doubleProperties;
    std::map<std::string, std::string> stringProperties;
    std::map<std::string, std::vector<std::string>> stringListProperties;

    // Demo recording and playback: the mode (set by the command line) and the session that
    // records or plays back.
    bool recordingDemo = false;
    bool playingDemo = false;
    std::unique_ptr<DemoSession> demo;

    // Automation (QUINTET_*): ticks of virtual time already fed and the time they count from.
    uint64_t automationTicksFed = 0;
    uint64_t automationShotsTaken = 0;
    int automationStart = 0;
    bool automationStopped = false;

  protected:
    void StartCursorThread();
    void CursorThreadBody();
    void StartLoadingThread();
    void RunDeferredDeletions() { ProcessDeferredDeletes(); }
    void IdleCheck(int now);
    void AccumulateTime(int now);
    void ApplyMainWindowPlacement();
    void FeedAutomation();
    void WriteAutomationState();
    void RecoverDisplay();

    std::thread cursorThread;
    std::atomic<bool> cursorThreadRunning{false};
    std::mutex cursorWakeMutex;
    std::condition_variable cursorWake;
    bool cursorWakePending = true;  // the first look is at once
    void WakeCursorThread();
    std::thread loadingThread;
    bool firstWindowCreated = false;
    bool displayCreated = false;
    bool errorLogTruncated = false;
};

// What main ends with after the application is gone: 1 when a recording could not be written
// (the destructor said so on stderr and in a box), else 0.
int AppExitCode();

// SIGTERM, SIGINT and SIGHUP close the main window, as the window's close button does (saving
// the settings and writing a recording), where nobody else took them: a signal ignored when
// the program started (nohup) stays ignored. The run loop checks between events.
void InstallCloseSignals();
// The close signal that arrived and was not yet taken (0: none); taking it clears it.
int TakeCloseSignal();

// The application as VexaAppBase (nullptr when none or when gApp is another AppCore).
VexaAppBase* GetVexaApp();

}  // namespace Vexa
