// The timing core on the virtual clock: tick pacing, the debt cap, draws between bursts,
// the idle present, sleeping, and the window drag that is not caught up; the window events
// host sends beyond input (the pointer leaving, lost contents) and the screen-saver hold.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "TestApp.h"
#include "host/desktop.h"

namespace vexa_test {
namespace {

// A widget that changes every tick, so that every draw presents.
class Ticker : public Widget {
  public:
    void Update() override {
        ++updates;
        if (alwaysDirty) MarkDirty();
    }
    void Draw(Graphics*) override { ++draws; }
    void MouseEnter() override { ++enters; }
    void MouseLeave() override { ++leaves; }
    int updates = 0;
    int draws = 0;
    int enters = 0;
    int leaves = 0;
    bool alwaysDirty = true;
};

class RunLoopTest : public testing::Test {
  protected:
    void SetUp() override {
        app.Init();
        ticker.Resize(0, 0, 640, 480);
        app.widgetManager->AddWidget(&ticker);
        app.loaderStarted = true;
        app.loaderFinished = true;  // as if the (empty) loading thread had finished
        app.LoopPass(false);        // the clock starts with the first pass
    }
    void TearDown() override { app.widgetManager->RemoveWidget(&ticker); }

    // Passes until the loop would sleep; the pattern of ticks ('t') and draws ('d').
    std::string RunUntilIdle() {
        std::string pattern;
        for (int i = 0; i < 100000; ++i) {
            const int ticks = app.updateCount, draws = app.drawCount;
            if (!app.LoopPass(false)) break;
            if (app.updateCount != ticks) pattern += 't';
            if (app.drawCount != draws) pattern += 'd';
        }
        return pattern;
    }
    void Stall(int ms) { app.clock->advance_us(uint64_t(ms) * 1000); }
    // Events as host's window sends them, through the window procedure as the pump does.
    void Deliver(std::initializer_list<host::Event> events) {
        for (const host::Event& e : events) app.mainWindow->push_event(e);
        host::Event e;
        while (app.mainWindow->poll_event(e)) app.DispatchHostEvent(e);
    }
    static host::Event Event(host::EventType type, int x = 0, int y = 0) {
        host::Event e;
        e.type = type;
        e.x = x;
        e.y = y;
        return e;
    }

    TestApp app;
    Ticker ticker;
};

TEST_F(RunLoopTest, ControlAltDPlaysTheMenuCommandSoundAndTogglesTheDeveloperKeys) {
    const int id = app.resourceManager->NextSoundId();
    for (int press = 1; press <= 2; ++press) {
        for (const uint32_t key : {uint32_t(VK_CONTROL), uint32_t(VK_MENU), uint32_t(VK_D)})
            app.WindowProc(WindowId::Main, WM_KEYDOWN, key, 0);
        app.ProcessMessageQueue();
        for (const uint32_t key : {uint32_t(VK_D), uint32_t(VK_MENU), uint32_t(VK_CONTROL)})
            app.WindowProc(WindowId::Main, WM_KEYUP, key, 0);
        app.ProcessMessageQueue();
        EXPECT_EQ(app.developerKeys, press == 1);
    }
    // Loaded once, under an id no manifest sound gets.
    EXPECT_EQ(app.fakeSound->loaded,
              (std::vector<std::string>{std::to_string(id) + " sounds/menu_command"}));
    EXPECT_EQ(app.fakeSound->played, (std::vector<int>{id, id}));
    EXPECT_EQ(app.resourceManager->NextSoundId(), id + 1);
}

TEST_F(RunLoopTest, FirstTickHandsLoadingOverOnce) {
    Stall(10);
    RunUntilIdle();
    EXPECT_TRUE(app.loadingHandedOver);
    EXPECT_FALSE(app.loadingThrottle);
    Stall(50);
    RunUntilIdle();
    EXPECT_EQ(std::count(app.log.begin(), app.log.end(), "LoadingCompleted"), 1);
    EXPECT_EQ(app.GetLoadingProgress(), 1.0);
    EXPECT_EQ(app.fakeMusic->updates, app.updateCount);
}

TEST_F(RunLoopTest, StallOfFiveSecondsReplaysOneHundredTicksWithADrawAfterEveryTen) {
    Stall(10);
    RunUntilIdle();
    const int ticks = app.updateCount;
    Stall(5000);
    const std::string pattern = RunUntilIdle();
    EXPECT_EQ(app.updateCount - ticks, 100);
    // The count of passes reaches ten on the pass that draws, so nine ticks run between draws
    // (as in the original); the stall is still replayed whole.
    std::string want;
    for (int i = 0; i < 11; ++i) want += "tttttttttd";
    EXPECT_EQ(pattern, want + "td");
}

TEST_F(RunLoopTest, DoubleSpeedRunsTicksEveryFiveMillisecondsAndTwentyBetweenDraws) {
    Stall(10);
    RunUntilIdle();
    app.speedFactor = 2.0;
    const int ticks = app.updateCount;
    Stall(50);
    RunUntilIdle();
    EXPECT_EQ(app.updateCount - ticks, 10);
    Stall(1000);
    const std::string pattern = RunUntilIdle();
    EXPECT_EQ(pattern.substr(0, 20), std::string(19, 't') + "d");
    EXPECT_EQ(std::count(pattern.begin(), pattern.end(), 't'), 200);
}

TEST_F(RunLoopTest, NothingDueSleepsUntilTheNextTick) {
    Stall(10);
    RunUntilIdle();
    const int before = app.Now(), sleeps = app.sleepCount;
    EXPECT_TRUE(app.LoopPass(true));
    EXPECT_EQ(app.sleepCount, sleeps + 1);
    EXPECT_EQ(app.Now() - before, 10);  // slept (virtual time), never spun
    const int ticks = app.updateCount;
    app.LoopPass(true);
    EXPECT_EQ(app.updateCount, ticks + 1);
}

TEST_F(RunLoopTest, AKeptPaceTicksDrawsAndSleepsInOnePass) {
    Stall(10);
    RunUntilIdle();
    app.LoopPass(true);  // to the next tick
    const int ticks = app.updateCount, draws = app.drawCount, sleeps = app.sleepCount;
    const int start = app.Now();
    for (int i = 0; i < 50; ++i) app.LoopPass(true);
    // One pass (one pump of the events) a tick, not three.
    EXPECT_EQ(app.updateCount - ticks, 50);
    EXPECT_EQ(app.drawCount - draws, 50);
    EXPECT_EQ(app.sleepCount - sleeps, 50);
    EXPECT_EQ(app.Now() - start, 500);
}

TEST_F(RunLoopTest, TheCursorThreadFollowsAMovedPointerAndEndsWithTheProgram) {
    app.StartCursorThread();
    app.WindowProc(WindowId::Main, WM_MOUSEMOVE, 0, MakeMouseLParam(123, 45));
    auto followed = [&] {
        std::lock_guard<std::recursive_mutex> guard(app.display->lock);
        return app.display->cursorX == 123 && app.display->cursorY == 45;
    };
    for (int i = 0; i < 500 && !followed(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(followed());
    app.Shutdown();  // waits for the thread, which was waiting for a move
}

TEST_F(RunLoopTest, NothingDirtyStillPresentsOnceASecond) {
    ticker.alwaysDirty = false;
    Stall(10);
    RunUntilIdle();
    const int draws = app.drawCount, ticks = app.updateCount;
    const int start = app.Now();
    while (app.Now() - start < 3500) app.LoopPass(true);
    EXPECT_EQ(app.drawCount - draws, 3);
    EXPECT_NEAR(app.updateCount - ticks, 350, 1);
}

TEST_F(RunLoopTest, DraggingTheWindowIsNotCaughtUp) {
    Stall(10);
    RunUntilIdle();
    const int ticks = app.updateCount;
    Stall(3000);
    app.WindowProc(WindowId::Main, WM_NCLBUTTONDOWN, 2, 0);
    RunUntilIdle();
    EXPECT_EQ(app.updateCount, ticks);
}

TEST_F(RunLoopTest, BeforeTheHandOverTicksAreNotLimited) {
    app.loaderFinished = false;
    Stall(300);
    const std::string pattern = RunUntilIdle();
    EXPECT_EQ(pattern.substr(0, 30), std::string(30, 't'));
    EXPECT_FALSE(app.loadingHandedOver);
}

TEST_F(RunLoopTest, WhileLoadingPresentsAreAtLeastFiftyMillisecondsApart) {
    app.loaderFinished = false;  // a loading thread still runs
    int presents = 0;
    const int start = app.Now();
    while (app.Now() - start < 1000) {
        const int before = app.fakeDisplay->presents;
        app.LoopPass(true);
        presents += app.fakeDisplay->presents - before;
    }
    EXPECT_GE(presents, 15);
    EXPECT_LE(presents, 21);
    EXPECT_GE(app.updateCount, 99);  // ticks are not held back by it
}

TEST_F(RunLoopTest, LostDisplayIsRecoveredOnTheNextPresent) {
    Stall(10);
    RunUntilIdle();
    app.fakeDisplay->failPresents = 1;
    Stall(10);
    RunUntilIdle();
    EXPECT_TRUE(app.displayLost);
    // Re-initialised at once (the application is active); the next present clears the mark.
    Stall(10);
    RunUntilIdle();
    EXPECT_FALSE(app.displayLost);
    EXPECT_GE(std::count(app.log.begin(), app.log.end(), "display.Init windowed"), 2);
    EXPECT_EQ(app.widgetManager->GetImage(), app.display->GetScreenImage());
}

TEST_F(RunLoopTest, QueuedInputReachesTheWidgetsInOrder) {
    app.WindowProc(WindowId::Main, WM_KEYDOWN, 37, 0);
    app.WindowProc(WindowId::Main, WM_CLOSE, 0, 0);
    app.WindowProc(WindowId::Main, WM_CLOSE, 0, 0);  // not queued behind a close
    ASSERT_EQ(app.messageQueue.size(), 2u);
    app.ProcessMessageQueue();
    EXPECT_TRUE(app.closeRequested);
    EXPECT_TRUE(app.shuttingDown);
    EXPECT_TRUE(app.widgetManager->IsKeyDown(37));
}

TEST_F(RunLoopTest, IdlePauseWaitsForTheScreenSaverAndEndsWithInput) {
    app.saverKnown = app.saverEnabled = true;
    app.saverTimeoutS = 10;  // the pause starts 2 s before the saver would: after 8 s
    app.systemIdleMs = 0;
    auto second = [&] {
        app.SleepMs(1001);
        for (int i = 0; i < 300; ++i) app.LoopPass(false);
    };
    second();
    EXPECT_FALSE(app.idlePaused);
    EXPECT_EQ(app.idleThresholdMs, 8000);
    app.systemIdleMs = 8500;
    second();
    ASSERT_TRUE(app.idlePaused);
    const int ticks = app.updateCount, draws = app.drawCount;
    second();
    EXPECT_EQ(app.updateCount, ticks);  // quiet: no ticks, no draws
    EXPECT_EQ(app.drawCount, draws);
    app.saverRunning = true;  // input while the saver blanks does not end the pause yet
    app.systemIdleMs = 100;
    second();
    EXPECT_TRUE(app.idlePaused);
    app.saverRunning = false;
    second();
    EXPECT_FALSE(app.idlePaused);
    second();
    EXPECT_GT(app.updateCount, ticks);
    // A saver switched off ends a pause at the next reading (at most 10 s later).
    app.systemIdleMs = 9000;
    second();
    ASSERT_TRUE(app.idlePaused);
    app.saverEnabled = false;
    for (int i = 0; i < 10 && app.idlePaused; ++i) second();
    EXPECT_FALSE(app.idlePaused);
    // Never in full screen.
    app.saverEnabled = true;
    app.ChangeScreenMode(false);
    for (int i = 0; i < 11; ++i) second();
    EXPECT_FALSE(app.idlePaused);
}

TEST_F(RunLoopTest, HeldButtonsKeepTheMouseCapturedUntilTheLastIsLetGoOrFocusIsLost) {
    const int32_t at = MakeMouseLParam(50, 60);
    app.ProcessMessage({WindowId::Main, WM_LBUTTONDOWN, 0, at});
    app.ProcessMessage({WindowId::Main, WM_RBUTTONDOWN, 0, at});
    EXPECT_TRUE(app.mainWindow->mouse_captured());
    app.ProcessMessage({WindowId::Main, WM_LBUTTONUP, 0, at});
    EXPECT_TRUE(app.mainWindow->mouse_captured());  // the right button is still held
    app.ProcessMessage({WindowId::Main, WM_RBUTTONUP, 0, at});
    EXPECT_FALSE(app.mainWindow->mouse_captured());
    app.ProcessMessage({WindowId::Main, WM_MBUTTONDOWN, 0, at});
    EXPECT_TRUE(app.mainWindow->mouse_captured());
    app.active = false;
    app.ProcessMessage({WindowId::Main, WM_ACTIVATEAPP, 0, 0});
    EXPECT_FALSE(app.mainWindow->mouse_captured());
    EXPECT_EQ(app.widgetManager->GetHeldButtonCount(), 0);
}

TEST_F(RunLoopTest, CtrlAltDTogglesTheDeveloperKeys) {
    for (uint32_t key : {17u, 18u}) app.ProcessMessage({WindowId::Main, WM_KEYDOWN, key, 0});
    app.ProcessMessage({WindowId::Main, WM_KEYDOWN, 'D', 0});
    EXPECT_TRUE(app.developerKeys);
    EXPECT_FALSE(app.widgetManager->IsKeyDown('D'));
}

TEST_F(RunLoopTest, AltEnterSwitchesTheScreenModeUnlessAFallbackHappened) {
    app.WindowProc(WindowId::Main, WM_SYSKEYDOWN, VK_RETURN, 0);
    EXPECT_FALSE(app.windowedRequested);
    EXPECT_FALSE(app.windowed);
    app.WindowProc(WindowId::Main, WM_SYSKEYDOWN, VK_RETURN, 0);
    EXPECT_TRUE(app.windowed);
    app.forcedWindowed = true;
    app.WindowProc(WindowId::Main, WM_SYSKEYDOWN, VK_RETURN, 0);
    EXPECT_TRUE(app.windowed);
}

TEST_F(RunLoopTest, AltF4ClosesOnceAndOtherSystemKeysAreSwallowed) {
    app.WindowProc(WindowId::Main, WM_SYSKEYDOWN, 'X', 0);
    app.WindowProc(WindowId::Main, WM_SYSKEYDOWN, VK_F4, 0);
    app.WindowProc(WindowId::Main, WM_SYSKEYDOWN, VK_F4, 0x40000000);  // auto-repeat
    ASSERT_FALSE(app.messageQueue.empty());
    EXPECT_EQ(app.messageQueue.back().message, uint32_t(WM_CLOSE));
    EXPECT_EQ(std::count_if(app.messageQueue.begin(), app.messageQueue.end(),
                            [](const WindowMessage& m) { return m.message == WM_CLOSE; }),
              1);
    app.ProcessMessageQueue();
    EXPECT_TRUE(app.closeRequested);
    EXPECT_TRUE(app.shuttingDown);
}

TEST_F(RunLoopTest, PointerLeavingIsNoticedByTheNextWindowTimer) {
    using host::EventType;
    app.running = true;
    app.SetCursorKind(CURSOR_NONE);
    Deliver({Event(EventType::MouseMove, 320, 240)});
    app.ProcessMessageQueue();
    EXPECT_EQ(ticker.enters, 1);
    EXPECT_EQ(app.mainWindow->cursor_shape(), host::CursorShape::Hidden);
    // The leave queues nothing; the timer's test finds the pointer gone, from the middle of
    // the window as well as from its edge.
    Deliver({Event(EventType::MouseLeft)});
    EXPECT_TRUE(app.messageQueue.empty());
    EXPECT_TRUE(app.mouseInWindow);
    EXPECT_EQ(ticker.leaves, 0);
    app.WindowProc(WindowId::Main, WM_TIMER, 100, 0);
    app.ProcessMessageQueue();
    EXPECT_FALSE(app.mouseInWindow);
    EXPECT_EQ(ticker.leaves, 1);
    EXPECT_EQ(app.widgetManager->hoverWidget, nullptr);
    EXPECT_EQ(app.mainWindow->cursor_shape(), host::CursorShape::Arrow);
    app.WindowProc(WindowId::Main, WM_TIMER, 100, 0);
    app.ProcessMessageQueue();
    EXPECT_EQ(ticker.leaves, 1);
    // Back in: the next reported position is inside again, and stays so at the timer.
    Deliver({Event(EventType::MouseMove, 10, 10)});
    app.WindowProc(WindowId::Main, WM_TIMER, 100, 0);
    app.ProcessMessageQueue();
    EXPECT_TRUE(app.mouseInWindow);
    EXPECT_EQ(ticker.enters, 2);
    EXPECT_EQ(ticker.leaves, 1);
    EXPECT_EQ(app.mainWindow->cursor_shape(), host::CursorShape::Hidden);
}

TEST_F(RunLoopTest, LostContentsArePresentedAgainAndChangeNothingElse) {
    Stall(10);
    RunUntilIdle();
    const int presents = app.fakeDisplay->presents, ticks = app.updateCount;
    const int draws = ticker.draws;
    Deliver({Event(host::EventType::Exposed)});
    EXPECT_EQ(app.fakeDisplay->presents, presents);  // the loop is not running yet
    app.running = true;
    ticker.alwaysDirty = false;
    Deliver({Event(host::EventType::Exposed), Event(host::EventType::Exposed)});
    EXPECT_EQ(app.fakeDisplay->presents, presents + 2);
    EXPECT_TRUE(app.messageQueue.empty());
    EXPECT_EQ(app.updateCount, ticks);
    EXPECT_EQ(ticker.draws, draws);  // presented as it is: no widget drew
    app.idlePaused = true;           // quiet while paused
    Deliver({Event(host::EventType::Exposed)});
    EXPECT_EQ(app.fakeDisplay->presents, presents + 2);
}

TEST_F(RunLoopTest, ScreenSaverIsHeldOffWhileLoadingAndInFullScreenByTheWindowInFront) {
    // Held from the window's creation until the hand-over.
    EXPECT_FALSE(host::screen_saver_allowed());
    Stall(10);
    RunUntilIdle();
    ASSERT_TRUE(app.loadingHandedOver);
    EXPECT_TRUE(host::screen_saver_allowed());
    app.ChangeScreenMode(false);
    EXPECT_FALSE(host::screen_saver_allowed());
    // Another window in front gets the desktop's command, not this one.
    app.WindowProc(WindowId::Main, WM_ACTIVATEAPP, 0, 0);
    EXPECT_TRUE(host::screen_saver_allowed());
    app.WindowProc(WindowId::Main, WM_ACTIVATEAPP, 1, 0);
    EXPECT_FALSE(host::screen_saver_allowed());
    app.ChangeScreenMode(true);
    EXPECT_TRUE(host::screen_saver_allowed());
    app.ChangeScreenMode(false);
    app.Shutdown();  // let go at the end
    EXPECT_TRUE(host::screen_saver_allowed());
}

}  // namespace
}  // namespace vexa_test
