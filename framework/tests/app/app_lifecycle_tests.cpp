// The application's start-up and destruction order, screen-mode fallbacks, placement, focus
// muting and the message-box path.
#include <SDL.h>
#include <gtest/gtest.h>

#include "TestApp.h"
#include "app/Settings.h"
#include "host/automation.h"

namespace vexa_test {
namespace {

TEST(AppLifecycle, StartUpAndDestructionFollowTheFixedOrder) {
    auto app = std::make_unique<TestApp>();
    app->InitLogged();
    const std::vector<std::string> startUp = {
        "ParseCommandLine",          "LoadSettings",
        "BeforeWindowSetup",         "CreateMainWindow",
        "CreateHostWindow windowed", "CreateDisplay",
        "BeforeDisplayInit",         "display.Init windowed",
        "CreateSoundManager window", "sound.SetVolume 85",
        "CreateMusicPlayer",         "music.SetMusicVolume 85"};
    size_t last = 0;
    for (const std::string& step : startUp) {
        const size_t at = app->Index(step);
        EXPECT_GE(at, last) << step << " out of order";
        last = at;
    }
    EXPECT_TRUE(app->initialized);
    EXPECT_EQ(gApp, app.get());

    std::shared_ptr<CallLog> logs = app->logs;
    const size_t before = logs->size();
    app.reset();
    const std::vector<std::string> teardown(logs->begin() + std::ptrdiff_t(before), logs->end());
    const std::vector<std::string> want = {
        "music.StopAllMusic", "~widgetManager", "~display", "~music", "~sound", "~resourceManager"};
    std::vector<std::string> seen;
    for (const std::string& s : teardown)
        if (std::find(want.begin(), want.end(), s) != want.end()) seen.push_back(s);
    EXPECT_EQ(seen, want);
    EXPECT_EQ(gApp, nullptr);
}

TEST(AppLifecycle, ASecondStartSaysWhyItEndsAtOnce) {
    TestApp first;
    first.Init();
    TestApp second;
    second.productName = first.productName;
    testing::internal::CaptureStderr();
    try {
        second.Init();
        FAIL() << "the second copy went on";
    } catch (const Exited& e) {
        EXPECT_EQ(e.code, 0);  // not a failure: the first copy came to the front
    }
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(first.productName + " is already running"), std::string::npos) << said;
}

TEST(AppLifecycle, TheSeedIsTheMachinesMillisecondCount) {
    // The run's own clock is virtual here and starts at the same reading every run.
    ASSERT_EQ(std::getenv("QUINTET_SEED"), nullptr);
    TestApp app;
    const uint32_t before = BootMilliseconds();
    app.Init();
    const uint32_t after = BootMilliseconds();
    EXPECT_GE(app.randomSeed, before);
    EXPECT_LE(app.randomSeed, after);
    EXPECT_EQ(app.Rand(), host::CrtRand(app.randomSeed).rand());
}

TEST(AppLifecycle, TheDesktopIsAskedThroughTheVideoTheWindowUses) {
    if (host::Automation::get().headless()) GTEST_SKIP() << "no video is started headless";
    struct AskingApp : TestApp {
        bool GetWorkArea(Rect& area) override { return VexaAppBase::GetWorkArea(area); }
        bool GetFullScreenSize(int& w, int& h) override {
            return VexaAppBase::GetFullScreenSize(w, h);
        }
        std::unique_ptr<host::Window> CreateHostWindow(bool fullScreen,
                                                       std::string* error) override {
            videoUpAtWindow = SDL_WasInit(SDL_INIT_VIDEO) != 0;
            return TestApp::CreateHostWindow(fullScreen, error);
        }
        bool videoUpAtWindow = false;
    };
    ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    AskingApp app;
    app.Init();
    // Video was not started and stopped for the question, then started again for the window.
    EXPECT_TRUE(app.videoUpAtWindow);
    ASSERT_TRUE(app.mainWindow);
}

TEST(AppLifecycle, NoSoundGivesTheManagerNoWindow) {
    TestApp app;
    app.noSound = true;
    app.Init();
    EXPECT_LT(app.Index("CreateSoundManager none"), app.log.size());
}

TEST(AppLifecycle, MainWindowPlacement) {
    const Rect area(0, 0, 1280, 1024);
    struct Case {
        int px, py, wantX, wantY;
    } cases[] = {
        {-1, -1, (1280 - 646) / 2,
         int((1024 - 505) * 0.382)},                  // centred, 38.2 % of the free height
        {100, 200, 100, 200},                         // inside: kept
        {-50, 1, 4, 4},                               // pulled in with a 4-pixel margin
        {1000, 900, 1280 - 646 - 4, 1024 - 505 - 4},  // past the right and bottom
        {630, 515, 630, 515},                         // just fits
        {631, 516, 630, 515},                         // touches the margin
    };
    for (const Case& c : cases) {
        const Point p = PlaceMainWindow(area, 646, 505, c.px, c.py);
        EXPECT_EQ(p.x, c.wantX) << c.px << "," << c.py;
        EXPECT_EQ(p.y, c.wantY) << c.px << "," << c.py;
    }
    // A work area that does not start at 0.
    const Point p = PlaceMainWindow(Rect(100, 50, 800, 600), 640, 480, -1, -1);
    EXPECT_EQ(p.x, 180);
    EXPECT_EQ(p.y, 50 + int(120 * 0.382));
}

TEST(AppLifecycle, WindowThatDoesNotFitTheDesktopStartsFullScreen) {
    TestApp app;
    app.workArea = Rect(0, 0, 640, 480);
    app.Init();
    EXPECT_FALSE(app.windowedRequested);
    EXPECT_FALSE(app.windowed);
    EXPECT_LT(app.Index("display.Init fullscreen"), app.log.size());
}

TEST(AppLifecycle, ColourDepthFailureFallsBackToFullScreenForGood) {
    TestApp app;
    app.initResults = {RESULT_INVALID_COLORDEPTH};
    app.Init();
    EXPECT_TRUE(app.forcedFullScreen);
    EXPECT_FALSE(app.windowedRequested);
    EXPECT_FALSE(app.windowed);
    // Later requests for a window are full screen too.
    app.ChangeScreenMode(true);
    EXPECT_FALSE(app.windowedRequested);
    EXPECT_TRUE(app.fatalErrors.empty());
}

TEST(AppLifecycle, FullScreenFailureFallsBackToAWindow) {
    for (int result : {RESULT_EXCLUSIVE_FAIL, RESULT_DISPCHANGE_FAIL}) {
        TestApp app;
        app.windowedRequested = false;
        app.initResults = {result};
        app.Init();
        EXPECT_TRUE(app.forcedWindowed) << result;
        EXPECT_TRUE(app.windowedRequested);
        EXPECT_TRUE(app.windowed);
        EXPECT_TRUE(app.fatalErrors.empty());
    }
}

TEST(AppLifecycle, BothFallbacksFailingIsFatal) {
    TestApp app;
    app.windowedRequested = false;
    app.initResults = {RESULT_DISPCHANGE_FAIL, RESULT_INVALID_COLORDEPTH};
    try {
        app.Init();
        FAIL() << "Init went on";
    } catch (const Exited& e) {
        EXPECT_EQ(e.code, 1);
    }
    ASSERT_EQ(app.fatalErrors.size(), 1u);
    EXPECT_EQ(app.fatalErrors[0], "Please set your desktop color depth to 16 bit.");
}

TEST(AppLifecycle, TwoDFailureNamesTheResultAndItsDetail) {
    TestApp app;
    app.initResults = {RESULT_SURFACE_FAIL};
    EXPECT_THROW(app.Init(), Exited);
    ASSERT_EQ(app.fatalErrors.size(), 1u);
    EXPECT_EQ(app.fatalErrors[0],
              "Failed to initialize DirectDraw: RESULT_SURFACE_FAIL TestCall: refused");
    EXPECT_EQ(DDInterface::ResultString(42), "RESULT_UNKNOWN");
    EXPECT_EQ(DDInterface::ResultString(RESULT_3D_FAIL), "RESULT_3D_FAIL");
}

TEST(AppLifecycle, ThreeDFailureFallsBackToTwoD) {
    TestApp app;
    SettingsStore store(SettingsStore::DefaultFile(app.settingsFolder));
    ASSERT_TRUE(store.Write("SOFTWARE\\" + app.registryKeyName, "Is3D",
                            SettingValue{REG_DWORD, {1, 0, 0, 0}}));
    setenv("VEXA_3D_DEVICE", "NVIDIA Test Card|256", 1);
    app.initResults = {RESULT_3D_FAIL};
    app.Init();
    unsetenv("VEXA_3D_DEVICE");
    EXPECT_FALSE(app.display->Is3D());
    EXPECT_TRUE(app.threeDChanged);
    EXPECT_TRUE(app.fatalErrors.empty());
    EXPECT_LT(app.Index("display.Init windowed 3d"), app.Index("display.Init windowed"));
}

TEST(AppLifecycle, FocusAndMinimiseMuteOnceEach) {
    TestApp app;
    app.Init();
    ASSERT_FALSE(app.IsMuted());
    app.ProcessMessage({WindowId::Main, WM_ACTIVATEAPP, 0, 0});  // the window proc set active
    app.active = false;
    app.ProcessMessage({WindowId::Main, WM_ACTIVATEAPP, 0, 0});
    EXPECT_FALSE(app.hasFocus);
    EXPECT_EQ(app.muteCount, 1);
    EXPECT_EQ(app.autoMuteCount, 1);
    EXPECT_EQ(app.fakeMusic->volume, 0.0);
    EXPECT_EQ(app.fakeSound->volume, 0.0);
    // Minimised while inactive: one more automatic mute.
    app.ProcessMessage({WindowId::Main, WM_SIZE, SIZE_MINIMIZED, 0});
    EXPECT_EQ(app.muteCount, 2);
    app.ProcessMessage({WindowId::Main, WM_SIZE, SIZE_RESTORED, 0});
    app.active = true;
    app.ProcessMessage({WindowId::Main, WM_ACTIVATEAPP, 1, 0});
    EXPECT_TRUE(app.hasFocus);
    EXPECT_EQ(app.muteCount, 0);
    EXPECT_NEAR(app.fakeMusic->volume, 0.85, 1e-9);
    EXPECT_EQ(std::count(app.log.begin(), app.log.end(), "LostFocus"), 1);
    EXPECT_EQ(std::count(app.log.begin(), app.log.end(), "GotFocus"), 1);
}

TEST(AppLifecycle, ToggleMuteKeepsTheVolumes) {
    TestApp app;
    app.Init();
    app.ToggleMute();
    EXPECT_EQ(app.musicVolume, 0.0);
    EXPECT_EQ(app.sfxVolume, 0.0);
    app.ToggleMute();
    EXPECT_NEAR(app.musicVolume, 0.85, 1e-12);
    EXPECT_NEAR(app.sfxVolume, 0.85, 1e-12);
    app.SetMasterVolume(0.5);
    EXPECT_EQ(app.sfxVolume, 0.5);  // as the original: the effects volume takes it too
}

TEST(AppLifecycle, MessageBoxesHeadlessGiveTheDefaultAnswer) {
    setenv("QUINTET_HEADLESS", "1", 1);
    TestApp app;
    EXPECT_EQ(app.VexaAppBase::ShowMessageBox("Keep it?", "Question", MB_YESNO | MB_ICONQUESTION),
              IDYES);
    EXPECT_EQ(app.VexaAppBase::ShowMessageBox("Note", "Info", MB_OK), IDOK);
    testing::internal::CaptureStderr();
    app.VexaAppBase::ShowFatalError("It broke");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("FATAL ERROR: It broke"),
              std::string::npos);
}

TEST(AppLifecycle, ScreenSaverModeLogsErrorsToAFile) {
    TestApp app;
    const fs::path dir = TestFolder() / "saver";
    fs::create_directories(dir);
    const fs::path old = fs::current_path();
    fs::current_path(dir);
    app.screenSaverMode = true;
    app.VexaAppBase::ShowFatalError("first");
    EXPECT_EQ(app.VexaAppBase::ShowMessageBox("second", "c", MB_OK), IDOK);
    std::ifstream in("ScrError.txt");
    std::string l1, l2;
    std::getline(in, l1);
    std::getline(in, l2);
    fs::current_path(old);
    EXPECT_EQ(l1.rfind("first ", 0), 0u) << l1;
    EXPECT_EQ(l2.rfind("second ", 0), 0u) << l2;
}

TEST(AppLifecycle, DeferredDeletionsRunAfterTheWalk) {
    TestApp app;
    app.Init();
    auto* w = new Widget();
    app.DeferDelete(w);
    app.DeferDelete(w);
    EXPECT_TRUE(app.IsDeferred(w));
    app.LoopPass(true);
    EXPECT_FALSE(app.IsDeferred(w));
}

}  // namespace
}  // namespace vexa_test

namespace vexa_test {
namespace {

// Runs the window timer for ms of virtual time, one message every 10 ms.
void RunTimer(TestApp& app, int ms) {
    for (int t = 0; t < ms; t += 10) {
        app.clock->advance_us(10000);
        app.ProcessMessage({WindowId::Main, WM_TIMER, 100, 0});
    }
}

TEST(AppWebPages, OnlyWebAndMailAddressesAreOpened) {
    TestApp app;
    EXPECT_FALSE(app.OpenWebPage("file:///etc/passwd", false));
    EXPECT_FALSE(app.webPagePending);
    EXPECT_FALSE(app.OpenWebPage("; rm -rf /", false));
}

TEST(AppWebPages, PendingPageIsTakenAsOpenedWhenTheAppLosesFocus) {
    TestApp app;
    app.Init();
    app.running = true;
    app.webPagePending = true;
    app.pendingWebPage = "https://example.org/";
    app.webPageOpenTime = app.Now();
    EXPECT_TRUE(app.OpenWebPage("https://example.org/", true));  // the same page: nothing new
    app.exitAfterWebPage = true;
    app.active = false;
    RunTimer(app, 7000);
    EXPECT_TRUE(app.webPagePending);  // not before 8 s
    RunTimer(app, 1500);
    EXPECT_FALSE(app.webPagePending);
    EXPECT_TRUE(app.shuttingDown);  // asked to exit after opening
}

TEST(AppWebPages, PendingPageFailsAfterTwelveSecondsInFront) {
    TestApp app;
    app.Init();
    app.running = true;
    app.webPagePending = true;
    app.pendingWebPage = "https://example.org/";
    app.webPageOpenTime = app.Now();
    RunTimer(app, 11500);
    EXPECT_TRUE(app.webPagePending);
    RunTimer(app, 1000);
    EXPECT_FALSE(app.webPagePending);
    EXPECT_FALSE(app.shuttingDown);
}

}  // namespace
}  // namespace vexa_test

#include "app/Dialog.h"
#include "graphics/Graphics.h"

namespace vexa_test {
namespace {

// A modal dialog that answers after a few ticks.
class CountdownDialog : public Dialog {
  public:
    CountdownDialog() : Dialog(7, true) { Resize(100, 100, 200, 100); }
    void Update() override {
        if (--ticksLeft == 0) result = 1;
    }
    int ticksLeft = 5;
};

TEST(AppDialogs, ModalPumpRunsUntilTheDialogAnswers) {
    TestApp app;
    app.Init();
    app.running = true;
    app.loaderStarted = true;
    app.loaderFinished = true;
    auto* dialog = new CountdownDialog();
    app.AddDialog(7, dialog);
    EXPECT_EQ(app.widgetManager->modalFloorWidget, dialog);
    EXPECT_EQ(app.DialogCount(), 1);
    app.PumpMessages(7);
    EXPECT_EQ(dialog->GetResult(), 1);
    EXPECT_GE(app.updateCount, 5);
    EXPECT_FALSE(app.shuttingDown);
    EXPECT_TRUE(app.KillDialog(7));
    EXPECT_EQ(app.widgetManager->modalFloorWidget, nullptr);
    EXPECT_FALSE(app.KillDialog(7));
    app.PumpMessages(7);  // no such dialog: returns at once
    app.ProcessDeferredDeletes();
}

TEST(AppCursor, KindsAndTheWindowEdge) {
    TestApp app;
    app.Init();
    EXPECT_TRUE(app.UpdateCursor());  // outside the window: the arrow
    EXPECT_EQ(app.systemCursorShown, CURSOR_POINTER);
    app.mouseInWindow = true;
    app.SetCursorKind(CURSOR_NONE);
    EXPECT_FALSE(app.UpdateCursor());
    EXPECT_EQ(app.systemCursorShown, -1);
    EXPECT_EQ(app.mainWindow->cursor_shape(), host::CursorShape::Hidden);
    const host::CursorShape shapes[] = {host::CursorShape::Arrow, host::CursorShape::Hand,
                                        host::CursorShape::Drag, host::CursorShape::Text,
                                        host::CursorShape::NotAllowed};
    for (int kind = CURSOR_POINTER; kind <= CURSOR_CIRCLE_SLASH; ++kind) {
        app.SetCursorKind(kind);
        EXPECT_EQ(app.systemCursorShown, kind);
        EXPECT_EQ(app.mainWindow->cursor_shape(), shapes[kind]) << kind;
    }
    app.SetCursorKind(CURSOR_HAND);
    app.cursorOverride = CURSOR_TEXT;  // a system cursor chosen over the kind
    EXPECT_TRUE(app.UpdateCursor());
    EXPECT_EQ(app.mainWindow->cursor_shape(), host::CursorShape::Text);
    app.cursorOverride = -1;
    app.UpdateCursor();
    // A registered cursor image is drawn by the display when custom cursors are on.
    MemoryImage arrow;
    arrow.Create(8, 8);
    app.cursorImages[CURSOR_HAND] = &arrow;
    app.customCursors = true;
    EXPECT_FALSE(app.UpdateCursor());
    EXPECT_EQ(app.display->cursorImage, &arrow);
    EXPECT_TRUE(app.forceRedraw);
    EXPECT_EQ(app.mainWindow->cursor_shape(), host::CursorShape::Hidden);
    app.playingDemo = true;  // a playback tells the real mouse is not taken
    app.UpdateCursor();
    EXPECT_EQ(app.mainWindow->cursor_shape(), host::CursorShape::NotAllowed);
    app.playingDemo = false;
    app.faultOccurred = true;
    EXPECT_TRUE(app.UpdateCursor());
    EXPECT_EQ(app.display->cursorImage, nullptr);
    app.cursorImages[CURSOR_HAND] = nullptr;
    const BuiltInCursor hand = MakeHandCursor(), drag = MakeDraggingCursor();
    EXPECT_EQ(hand.hotX, 11);
    EXPECT_EQ(hand.hotY, 4);
    EXPECT_EQ(drag.hotX, 15);
    EXPECT_EQ(drag.hotY, 10);
}

TEST(AppResources, ResourceErrorIsShownAndEndsTheProgram) {
    TestApp app;
    const fs::path dir = TestFolder() / "res";
    fs::create_directories(dir / "properties");
    const fs::path old = fs::current_path();
    fs::current_path(dir);
    EXPECT_FALSE(app.LoadResourceManifest());
    fs::current_path(old);
    try {
        app.ReportResourceError(true);
        FAIL();
    } catch (const Exited& e) {
        EXPECT_EQ(e.code, 1);  // a failed start
    }
    ASSERT_EQ(app.fatalErrors.size(), 1u);
    EXPECT_NE(app.fatalErrors[0].find("properties/resources.xml"), std::string::npos)
        << app.fatalErrors[0];
}

TEST(AppResources, DisplayImagesMayOutliveTheApplication) {
    std::unique_ptr<MemoryImage> survivor;
    {
        setenv("VEXA_3D_DEVICE", "NVIDIA Test Card|512", 1);
        TestApp app;
        app.enable3DByDefault = true;
        app.Init();
        unsetenv("VEXA_3D_DEVICE");
        survivor = app.CreateDisplayImage();
        survivor->Create(4, 4);
        ASSERT_TRUE(app.display->d3d);
        Graphics g(app.display->GetScreenImage());
        g.DrawImage(survivor.get(), 0, 0);  // it gets a texture on the window's renderer
    }
    survivor.reset();  // after the window is gone: nothing to release, no one to tell
}

TEST(AppResources, CopiedImagesLiveOnTheDisplay) {
    TestApp app;
    app.Init();
    MemoryImage source;
    source.Create(8, 8);
    for (int i = 0; i < 64; ++i) source.GetPixels()[i] = 0xFF000000u | uint32_t(i);
    std::unique_ptr<MemoryImage> copy = app.CopyImage(&source, Rect(2, 3, 4, 2));
    ASSERT_TRUE(dynamic_cast<DDImage*>(copy.get()));
    EXPECT_EQ(copy->width, 4);
    EXPECT_EQ(copy->height, 2);
    EXPECT_NEAR(int(copy->GetPixels()[0] & 0xFF), 3 * 8 + 2, 2);  // drawn by the software rules
    EXPECT_EQ(app.displayImages.count(static_cast<DDImage*>(copy.get())), 1u);
    copy.reset();
    EXPECT_EQ(app.displayImages.size(), 1u);  // only the screen image is left
}

}  // namespace
}  // namespace vexa_test
