// Demo recording and playback: the bit buffer, the file and its errors, the block forms, the
// replay of every event kind and of settings, tick gating and the playback controls.
#include <gtest/gtest.h>

#include <climits>
#include <csignal>

#include "TestApp.h"
#include "app/DemoBuffer.h"
#include "app/DemoDialogs.h"
#include "app/DemoFile.h"
#include "app/DemoSession.h"
#include "host/events.h"

namespace vexa_test {
namespace {

TEST(DemoBuffer, EveryWidthRoundTripsAndSignExtends) {
    DemoBuffer b;
    for (int bits = 1; bits <= 32; ++bits) {
        const uint32_t mask = bits == 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
        b.WriteNumBits(0xA5C3E1F7u & mask, bits);
        b.WriteNumBits(mask, bits);              // all ones: -1 when read signed
        b.WriteNumBits(1u << (bits - 1), bits);  // only the sign bit
    }
    for (int bits = 1; bits <= 32; ++bits) {
        const uint32_t mask = bits == 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
        EXPECT_EQ(b.ReadNumBits(bits, false), 0xA5C3E1F7u & mask) << bits;
        EXPECT_EQ(int32_t(b.ReadNumBits(bits, true)), -1) << bits;
        const int32_t minimum = bits == 32 ? INT32_MIN : -(1 << (bits - 1));
        EXPECT_EQ(int32_t(b.ReadNumBits(bits, true)), minimum) << bits;
    }
    EXPECT_TRUE(b.AtEnd());
    EXPECT_FALSE(b.ReadPastEnd());
    EXPECT_EQ(b.ReadNumBits(3, false), 0u);
    EXPECT_TRUE(b.ReadPastEnd());
}

TEST(DemoBuffer, LowBitFirstAndUnalignedBytes) {
    DemoBuffer b;
    b.WriteNumBits(1, 1);
    b.WriteNumBits(0x5, 3);  // bits 1..3
    b.WriteByte(0xC3);       // straddles bytes 0 and 1
    b.WriteLong(0x11223344);
    b.WriteString("hi");
    b.WriteBoolean(true);
    const std::vector<uint8_t> bytes = b.Bytes();
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes[0], uint8_t(0x1 | 0x5 << 1 | (0xC3 & 0xF) << 4));
    EXPECT_EQ(bytes[1] & 0xF, 0xC3 >> 4);
    DemoBuffer r(bytes.data(), bytes.size());
    EXPECT_EQ(r.ReadNumBits(4, false), 0xBu);
    EXPECT_EQ(r.ReadByte(), 0xC3);
    EXPECT_EQ(r.ReadLong(), 0x11223344u);
    EXPECT_EQ(r.ReadString(), "hi");
    EXPECT_TRUE(r.ReadBoolean());
    // A string longer than what is left reads as nothing and ends the buffer.
    DemoBuffer s;
    s.WriteByte(200);
    s.WriteByte(0);
    s.WriteByte('x');
    DemoBuffer t(s.Bytes().data(), s.Bytes().size());
    EXPECT_EQ(t.ReadString(), "");
    EXPECT_TRUE(t.ReadPastEnd());
}

TEST(DemoFile, RoundTripAndTheExactLayout) {
    DemoFileData d;
    d.seed = 0x01020304;
    d.productVersion = "2.1";
    d.markers = {{"boss", 1200}, {"end", 5000}};
    d.totalTicks = 6000;
    d.stream = {1, 2, 3};
    const std::vector<uint8_t> bytes = FormatDemoFile(d);
    ASSERT_GE(bytes.size(), 21u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 17),
              (std::vector<uint8_t>{0x78, 0xEF, 0xBE, 0x42, 2, 0, 0, 0, 4, 3, 2, 1, 3, 0, '2', '.',
                                    '1'}));
    DemoFileData back;
    std::string error;
    ASSERT_TRUE(ParseDemoFile(bytes.data(), bytes.size(), "2.1", back, error)) << error;
    EXPECT_EQ(back.seed, d.seed);
    EXPECT_EQ(back.markers, d.markers);
    EXPECT_EQ(back.totalTicks, 6000);
    EXPECT_EQ(back.stream, d.stream);
}

TEST(DemoFile, EachReadingErrorHasItsText) {
    DemoFileData d;
    d.productVersion = "2.1";
    d.stream = {9};
    const std::vector<uint8_t> good = FormatDemoFile(d);
    auto read = [](std::vector<uint8_t> bytes, const std::string& version = "2.1") {
        DemoFileData out;
        std::string error;
        return ParseDemoFile(bytes.data(), bytes.size(), version, out, error) ? std::string("ok")
                                                                              : error;
    };
    EXPECT_EQ(read(good), "ok");
    std::vector<uint8_t> magic = good;
    magic[0] ^= 1;
    EXPECT_EQ(read(magic), "Invalid demo file.");
    EXPECT_EQ(read({0x78, 0xEF}), "Invalid demo file.");
    EXPECT_EQ(read(good, "2.2"), "This demo file appears to be for '2.1'");
    std::vector<uint8_t> markerTooLong = good;
    markerTooLong[17] = 0x40;  // the marker section would reach past the file
    EXPECT_EQ(read(markerTooLong), "Invalid demo file.");
    DemoFileData counted = d;
    counted.markers = {{"a", 1}};
    std::vector<uint8_t> miscount = FormatDemoFile(counted);
    miscount[21] = 2;  // claims two markers, holds one
    EXPECT_EQ(read(miscount), "Invalid demo file.");
    std::vector<uint8_t> noTicks(good.begin(), good.begin() + 22);
    EXPECT_EQ(read(noTicks), "Invalid demo file.");
    // Version 1 has no marker section.
    DemoFileData v1 = d;
    v1.version = 1;
    EXPECT_EQ(read(FormatDemoFile(v1)), "ok");
}

TEST(DemoFile, MissingFileIsNamed) {
    TestApp app;
    app.demoFileName = "no such demo.dmo";
    std::string error;
    EXPECT_FALSE(app.demo->ReadFile(error));
    EXPECT_EQ(error, "Demo file not found: no such demo.dmo");
    // There, but not a demo to read: what is wrong is said.
    const fs::path folder = TestFolder() / "folder.dmo";
    fs::create_directories(folder);
    app.demoFileName = folder.string();
    EXPECT_FALSE(app.demo->ReadFile(error));
    EXPECT_EQ(error, "Demo file cannot be read: " + folder.string() + ": is a folder, not a file");
}

// Reads the blocks of a stream back as text: "delta:c<n>" for commands, "delta:m" / "delta:b".
std::vector<std::string> Blocks(const DemoBuffer& written) {
    DemoBuffer in(written.Bytes().data(), written.Bytes().size());
    in.dataBitSize = written.dataBitSize;
    std::vector<std::string> out;
    while (in.BitsLeft() >= 5) {
        const int delta = int(in.ReadNumBits(4, false));
        if (in.ReadNumBits(1, false)) {
            if (in.ReadNumBits(1, false) == 0) {
                const int dx = int32_t(in.ReadNumBits(6, true)),
                          dy = int32_t(in.ReadNumBits(6, true));
                out.push_back(std::to_string(delta) + ":m" + std::to_string(dx) + "," +
                              std::to_string(dy));
            } else {
                const int down = int(in.ReadNumBits(1, false)),
                          code = int32_t(in.ReadNumBits(3, true));
                out.push_back(std::to_string(delta) + ":b" + std::to_string(down) + "," +
                              std::to_string(code));
            }
            continue;
        }
        const int command = int(in.ReadNumBits(5, false));
        std::string s = std::to_string(delta) + ":c" + std::to_string(command);
        if (command == DEMO_MOUSE_POSITION) {
            const int x = int(in.ReadNumBits(12, false)), y = int(in.ReadNumBits(12, false));
            s += "@" + std::to_string(x) + "," + std::to_string(y);
        }
        if (command == DEMO_KEY_DOWN || command == DEMO_KEY_UP || command == DEMO_KEY_CHAR ||
            command == DEMO_MOUSE_WHEEL)
            s += "=" + std::to_string(in.ReadNumBits(8, false));
        if (command == DEMO_ACTIVATE || command == DEMO_REGISTRY_WRITE)
            s += "=" + std::to_string(in.ReadNumBits(1, false));
        if (command == DEMO_SIZE) s += "=" + std::to_string(in.ReadByte());
        out.push_back(s);
    }
    return out;
}

TEST(DemoRecording, ARecordingThatCannotBeWrittenIsSaidAndFailsTheRun) {
    EXPECT_EQ(AppExitCode(), 0);
    const fs::path where = TestFolder() / "no such folder" / "run.dmo";
    testing::internal::CaptureStderr();
    {
        TestApp app;
        app.Init();
        app.recordingDemo = true;
        app.demoFileName = where.string();
    }
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("The demo could not be written to " + where.string()), std::string::npos)
        << said;
    EXPECT_EQ(AppExitCode(), 1);
}

TEST(DemoRecording, ACloseSignalClosesTheWindowAndIsRecorded) {
    for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
        TestApp app;
        app.Init();
        app.recordingDemo = true;
        app.running = true;
        ::raise(sig);  // caught: the test goes on
        app.PumpMessages(-1);
        EXPECT_TRUE(app.shuttingDown) << sig;
        EXPECT_TRUE(app.closeRequested) << sig;
        const std::vector<std::string> blocks = Blocks(app.demo->buffer);
        ASSERT_FALSE(blocks.empty());
        EXPECT_NE(blocks.back().find(":c" + std::to_string(DEMO_CLOSE)), std::string::npos)
            << blocks.back();
        app.recordingDemo = false;
    }
}

TEST(DemoRecording, LongGapsBecomeFillerBlocks) {
    TestApp app;
    app.recordingDemo = true;
    app.updateCount = 40;
    app.demo->SyncTick();
    app.demo->WriteCommand(DEMO_CLOSE);
    EXPECT_EQ(Blocks(app.demo->buffer), (std::vector<std::string>{"15:c31", "15:c31", "10:c6"}));
}

TEST(DemoRecording, ShortAndAbsoluteMouseForms) {
    TestApp app;
    app.recordingDemo = true;
    app.demo->RecordMouse(31, 0, WM_MOUSEMOVE);
    app.demo->RecordMouse(62, -31 + 0, WM_MOUSEMOVE);  // (31, -31): short
    app.demo->RecordMouse(94, -31, WM_MOUSEMOVE);      // (32, 0): absolute
    // The position recorded is the wrapped one playback reads back: (0, -32) from there.
    app.demo->RecordMouse(94, 4033, WM_LBUTTONDOWN);
    app.demo->RecordMouse(94, 4033, WM_RBUTTONUP);
    EXPECT_EQ(Blocks(app.demo->buffer),
              (std::vector<std::string>{"0:m31,0", "0:m31,-31", "0:c0@94,4065", "0:c0@94,4033",
                                        "0:b1,1", "0:b0,-1"}));
    EXPECT_EQ(app.demo->mouseY, 4033);
}

// A widget that writes down what reaches it.
class EventLog : public Widget {
  public:
    void KeyDown(int key) override { log.push_back("down " + std::to_string(key)); }
    void KeyUp(int key) override { log.push_back("up " + std::to_string(key)); }
    void KeyChar(char ch) override { log.push_back(std::string("char ") + ch); }
    void MouseMove(int mx, int my) override {
        log.push_back("move " + std::to_string(mx) + "," + std::to_string(my));
    }
    void MouseDown(int mx, int my, int code) override {
        log.push_back("press " + std::to_string(mx) + "," + std::to_string(my) + " " +
                      std::to_string(code));
    }
    void MouseUp(int mx, int my, int code) override {
        log.push_back("release " + std::to_string(mx) + "," + std::to_string(my) + " " +
                      std::to_string(code));
    }
    void MouseWheel(int delta) override { log.push_back("wheel " + std::to_string(delta)); }
    std::vector<std::string> log;
};

struct Tick {
    int tick;
    WindowMessage msg;
};

class DemoReplay : public testing::Test {
  protected:
    // Records the messages at their ticks, then plays the stream back into a second app.
    void RecordAndPlay(const std::vector<Tick>& script, int totalTicks) {
        recorder.Init();
        recorder.recordingDemo = true;
        // Through the window procedure and the queue, one pump per tick, as a run records.
        for (size_t i = 0; i < script.size(); ++i) {
            const Tick& t = script[i];
            recorder.updateCount = t.tick;
            recorder.WindowProc(t.msg.window, t.msg.message, t.msg.wParam, t.msg.lParam);
            if (i + 1 == script.size() || script[i + 1].tick != t.tick)
                recorder.ProcessMessageQueue();
        }
        const std::vector<uint8_t> stream = recorder.demo->buffer.Bytes();

        player.Init();
        sink.Resize(0, 0, 640, 480);
        player.widgetManager->AddWidget(&sink);
        player.widgetManager->SetFocus(&sink);
        player.playingDemo = true;
        player.demo->loadingMarker = true;
        player.loadingHandedOver = true;
        player.demo->buffer.SetData(stream.data(), stream.size());
        for (int tick = 0; tick <= totalTicks && !player.shuttingDown; ++tick) {
            player.demo->Feed();
            sink.log.push_back("tick " + std::to_string(tick));
            ASSERT_TRUE(player.TryAdvanceTick() || player.shuttingDown) << "tick " << tick;
        }
    }
    void TearDown() override {
        if (player.widgetManager) player.widgetManager->RemoveWidget(&sink);
    }
    TestApp recorder, player;
    EventLog sink;
};

TEST_F(DemoReplay, EveryEventKindComesBackAtItsTick) {
    RecordAndPlay({{0, {WindowId::Main, WM_KEYDOWN, 37, 0}},
                   {0, {WindowId::Main, WM_CHAR, 'a', 0}},
                   {3, {WindowId::Main, WM_KEYUP, 37, 0}},
                   {3, {WindowId::Main, WM_MOUSEMOVE, 0, MakeMouseLParam(10, 20)}},
                   {4, {WindowId::Main, WM_LBUTTONDOWN, 0, MakeMouseLParam(12, 18)}},
                   {4, {WindowId::Main, WM_LBUTTONUP, 0, MakeMouseLParam(300, 200)}},
                   {25, {WindowId::Main, WM_MOUSEWHEEL, MakeWheelWParam(-240), 0}},
                   {26, {WindowId::Main, WM_SYSKEYDOWN, 18, 0}},
                   {27, {WindowId::Main, WM_ACTIVATEAPP, 0, 0}},
                   {28, {WindowId::Main, WM_SIZE, SIZE_MINIMIZED, 0}},
                   {29, {WindowId::Main, WM_SIZE, SIZE_RESTORED, 0}},
                   {30, {WindowId::Main, WM_ACTIVATEAPP, 1, 0}},
                   {31, {WindowId::Main, WM_CLOSE, 0, 0}}},
                  40);
    const std::vector<std::string> want = {"down 37",
                                           "char a",
                                           "tick 0",
                                           "tick 1",
                                           "tick 2",
                                           "up 37",
                                           "move 10,20",
                                           "tick 3",
                                           "move 12,18",
                                           "press 12,18 1",
                                           "release 300,200 1",
                                           "tick 4"};  // a move while pressed is a drag
    ASSERT_GE(sink.log.size(), want.size());
    EXPECT_EQ(
        std::vector<std::string>(sink.log.begin(), sink.log.begin() + std::ptrdiff_t(want.size())),
        want);
    auto at = [&](const std::string& entry) {
        return std::find(sink.log.begin(), sink.log.end(), entry) - sink.log.begin();
    };
    EXPECT_LT(at("tick 24"), at("wheel -2"));
    EXPECT_LT(at("wheel -2"), at("tick 25"));
    EXPECT_LT(at("down 18"), at("tick 26"));
    EXPECT_EQ(std::count(player.log.begin(), player.log.end(), "LostFocus"), 1);
    EXPECT_EQ(std::count(player.log.begin(), player.log.end(), "GotFocus"), 1);
    EXPECT_TRUE(player.shuttingDown);  // the recorded close
    EXPECT_NE(std::find(sink.log.begin(), sink.log.end(), "tick 31"), sink.log.end());
}

TEST_F(DemoReplay, FocusFlickerWithinOnePumpReplaysAsTheRunSawIt) {
    RecordAndPlay({{5, {WindowId::Main, WM_ACTIVATEAPP, 0, 0}},
                   {5, {WindowId::Main, WM_ACTIVATEAPP, 1, 0}},  // off and on again: no change
                   {9, {WindowId::Main, WM_ACTIVATEAPP, 0, 0}},
                   {9, {WindowId::Main, WM_ACTIVATEAPP, 1, 0}},
                   {9, {WindowId::Main, WM_ACTIVATEAPP, 0, 0}}},  // ends off: one loss
                  12);
    for (const TestApp* app : {&recorder, &player}) {
        EXPECT_EQ(std::count(app->log.begin(), app->log.end(), "LostFocus"), 1);
        EXPECT_EQ(std::count(app->log.begin(), app->log.end(), "GotFocus"), 0);
        EXPECT_FALSE(app->hasFocus);
        EXPECT_EQ(app->muteCount, 1);
    }
}

TEST(WheelInput, NotchesAndPressesAtTheEndsOfTheIntRangeAreHeld) {
    TestApp app;
    app.Init();
    EventLog sink;
    sink.Resize(0, 0, 640, 480);
    app.widgetManager->AddWidget(&sink);
    app.widgetManager->SetFocus(&sink);
    for (const int notches : {INT_MAX, INT_MIN, 3}) {
        host::Event e;
        e.type = host::EventType::Wheel;
        e.wheel = notches;
        app.DispatchHostEvent(e);
    }
    app.ProcessMessageQueue();
    EXPECT_EQ(sink.log, (std::vector<std::string>{"wheel 127", "wheel -127", "wheel 3"}));
    // Presses at the ends of the range are far apart: no double click (and no overflow).
    for (const int x : {INT_MIN, INT_MAX}) {
        host::Event e;
        e.type = host::EventType::MouseDown;
        e.button = host::MouseButton::Left;
        e.x = x;
        app.DispatchHostEvent(e);
    }
    int doubles = 0;
    for (const WindowMessage& m : app.messageQueue) doubles += m.message == WM_LBUTTONDBLCLK;
    EXPECT_EQ(doubles, 0);
    app.messageQueue.clear();
    app.widgetManager->RemoveWidget(&sink);
}

TEST_F(DemoReplay, RunningToTheEndStopsAtTheRecordedCloseAndUnmutes) {
    recorder.Init();
    recorder.recordingDemo = true;
    for (int tick = 0; tick <= 7; ++tick) {
        recorder.updateCount = tick;
        if (tick == 3) recorder.WindowProc(WindowId::Main, WM_KEYDOWN, 37, 0);
        if (tick == 7) recorder.WindowProc(WindowId::Main, WM_CLOSE, 0, 0);
        recorder.ProcessMessageQueue();
    }
    ASSERT_TRUE(recorder.shuttingDown);
    const std::vector<uint8_t> stream = recorder.demo->buffer.Bytes();
    player.Init();
    player.playingDemo = true;
    player.demo->loadingMarker = true;
    player.loadingHandedOver = true;
    player.demo->buffer.SetData(stream.data(), stream.size());
    player.demo->PlaybackChar('m');
    player.LoopPass(false);
    EXPECT_TRUE(player.shuttingDown);
    EXPECT_EQ(player.DemoTick(), 7);  // where the recording closed, not a tick past it
    EXPECT_FALSE(player.IsMuted());
    EXPECT_FALSE(player.demo->fastForwarding);
}

TEST_F(DemoReplay, PointerLeavingIsRecordedAtTheWindowTimerAndReplayed) {
    recorder.running = true;  // the window timer is acted on only while the loop runs
    RecordAndPlay({{2, {WindowId::Main, WM_MOUSEMOVE, 0, MakeMouseLParam(100, 100)}},
                   {3, {WindowId::Main, WM_MOUSELEAVE, 0, 0}},
                   {4, {WindowId::Main, WM_TIMER, 100, 0}}},
                  6);
    const std::vector<std::string> blocks = Blocks(recorder.demo->buffer);
    ASSERT_FALSE(blocks.empty());
    EXPECT_EQ(blocks.back(), "2:c" + std::to_string(DEMO_MOUSE_EXIT));  // at the timer's tick
    EXPECT_FALSE(recorder.mouseInWindow);
    EXPECT_NE(std::find(sink.log.begin(), sink.log.end(), "move 100,100"), sink.log.end());
    for (const TestApp* app : {&recorder, &player}) {
        EXPECT_EQ(app->widgetManager->hoverWidget, nullptr);
        EXPECT_FALSE(app->widgetManager->pointerInside);
    }
}

TEST_F(DemoReplay, MouseEnterAndLeaveTheHandOverAndTheDisplayMode) {
    recorder.Init();
    recorder.recordingDemo = true;
    recorder.updateCount = 1;
    recorder.demo->SyncTick();
    recorder.demo->WriteCommand(DEMO_MOUSE_ENTER);
    recorder.updateCount = 2;
    recorder.demo->SyncTick();
    recorder.demo->WriteCommand(DEMO_MOUSE_EXIT);
    recorder.demo->SyncTick();
    recorder.demo->WriteCommand(DEMO_LOADING_COMPLETE);
    recorder.windowedRequested = false;
    recorder.demo->RecordDisplayMode();
    const std::vector<uint8_t> stream = recorder.demo->buffer.Bytes();
    player.Init();
    player.playingDemo = true;
    player.demo->buffer.SetData(stream.data(), stream.size());
    player.updateCount = 1;
    player.demo->Feed();
    EXPECT_TRUE(player.mouseInWindow);
    EXPECT_FALSE(player.demo->loadingMarker);
    player.updateCount = 2;
    player.demo->Feed();
    EXPECT_FALSE(player.mouseInWindow);
    EXPECT_TRUE(player.demo->loadingMarker);
    EXPECT_FALSE(player.windowedRequested);
    EXPECT_EQ(player.demo->refreshRate, 60);
    EXPECT_TRUE(player.demo->buffer.AtEnd());
}

TEST_F(DemoReplay, TicksWaitForTheirEventsAndTheLoadingHandOver) {
    TestApp app;
    app.Init();
    app.recordingDemo = true;
    app.updateCount = 2;
    app.demo->RecordMessage({WindowId::Main, WM_KEYDOWN, 40, 0});
    const std::vector<uint8_t> stream = app.demo->buffer.Bytes();
    player.Init();
    player.playingDemo = true;
    player.demo->buffer.SetData(stream.data(), stream.size());
    player.loaderFinished = true;
    // The recording had no hand-over yet: none here either, yet ticks run.
    EXPECT_TRUE(player.TryAdvanceTick());
    EXPECT_TRUE(player.TryAdvanceTick());
    EXPECT_FALSE(player.loadingHandedOver);
    EXPECT_FALSE(player.TryAdvanceTick());  // the key of tick 2 is not fed yet
    player.demo->Feed();
    EXPECT_TRUE(player.widgetManager->IsKeyDown(40));
    EXPECT_TRUE(player.TryAdvanceTick());
    // The marker hands loading over at its tick.
    player.demo->loadingMarker = true;
    EXPECT_TRUE(player.TryAdvanceTick());
    EXPECT_TRUE(player.loadingHandedOver);
    EXPECT_EQ(std::count(player.log.begin(), player.log.end(), "LoadingCompleted"), 1);
}

TEST_F(DemoReplay, SettingsReadsAndWritesComeFromTheRecording) {
    recorder.Init();
    ASSERT_TRUE(recorder.WriteSettingString("Name", "recorded"));
    recorder.recordingDemo = true;
    recorder.updateCount = 5;
    std::string text;
    ASSERT_TRUE(recorder.ReadSettingString("Name", text));
    bool b = false;
    EXPECT_FALSE(recorder.ReadSettingBool("Missing", b));
    EXPECT_TRUE(recorder.WriteSettingBool("Level2", true));
    recorder.demo->RecordMessage({WindowId::Main, WM_KEYDOWN, 65, 0});
    const std::vector<uint8_t> stream = recorder.demo->buffer.Bytes();
    EXPECT_EQ(Blocks(recorder.demo->buffer)[0].substr(0, 5), "5:c11");

    player.Init();
    player.playingDemo = true;
    player.demo->buffer.SetData(stream.data(), stream.size());
    player.registryKeyName = recorder.registryKeyName;
    // The settings file changed since: playback still sees what the recording saw.
    recorder.playingDemo = false;
    recorder.recordingDemo = false;
    recorder.WriteSettingString("Name", "changed later");
    std::string replayed;
    ASSERT_TRUE(player.ReadSettingString("Name", replayed));
    EXPECT_EQ(replayed, "recorded");
    EXPECT_FALSE(player.ReadSettingBool("Missing", b));
    EXPECT_TRUE(player.WriteSettingBool("Level2", false));
    std::string onDisk;
    ASSERT_TRUE(recorder.ReadSettingString("Name", onDisk));
    EXPECT_EQ(onDisk, "changed later");
    ASSERT_TRUE(recorder.ReadSettingBool("Level2", b));
    EXPECT_TRUE(b);  // the playback's write did not reach the file
    // The key of tick 5 is still fed at tick 5.
    player.updateCount = 5;
    player.demo->Feed();
    EXPECT_TRUE(player.widgetManager->IsKeyDown(65));
}

TEST(DemoPlayback, ControlKeysAndTheJumpTime) {
    TestApp app;
    app.Init();
    app.playingDemo = true;
    app.demo->totalTicks = 20000;
    app.demo->PlaybackChar('+');
    EXPECT_DOUBLE_EQ(app.speedFactor, 1.5);
    app.demo->PlaybackChar('-');
    EXPECT_DOUBLE_EQ(app.speedFactor, 1.0);
    app.demo->PlaybackChar('8');
    EXPECT_EQ(app.demo->jumpTarget, 20000 - 1000);
    app.demo->PlaybackChar('0');
    EXPECT_EQ(app.demo->jumpTarget, 20000);
    app.demo->PlaybackChar('p');
    EXPECT_TRUE(app.paused);
    app.demo->JumpToTime("1:30");
    EXPECT_EQ(app.demo->jumpTarget, 20000 - 91 * 100);
    // Times far past the start jump nowhere (the target lies before tick 0), without overflow.
    for (const char* text : {"9999999999999999", "99999999:99999999:99", "2147483647"}) {
        app.demo->JumpToTime(text);
        EXPECT_LT(app.demo->jumpTarget, 0) << text;
    }
    app.demo->JumpToTime("0:5x:3");  // digits up to the first other character count
    EXPECT_EQ(app.demo->jumpTarget, 20000 - 304 * 100);
    std::string stored;
    EXPECT_TRUE(app.ReadSettingString("DemoJumpTime", stored) || app.playingDemo);
    EXPECT_EQ(MarkerListDialog::EntryText("boss", 1000, 370100, 10), "boss (01:01:31)");
    // Ticks from a damaged file far apart (the difference leaves the int range).
    EXPECT_EQ(MarkerListDialog::EntryText("far", -2147483647 - 1, 2147483647, 10),
              "far (11930:27:52)");
}

TEST(DemoPlayback, JumpDialogTakesTypedTimeAndJumps) {
    TestApp app;
    app.Init();
    app.demo->totalTicks = 10000;
    app.demo->ShowJumpDialog();
    auto* dialog = dynamic_cast<JumpToTimeDialog*>(app.GetDialog(JumpToTimeDialog::kId));
    ASSERT_NE(dialog, nullptr);
    for (char c : std::string("0:10\r")) dialog->HandleChar(c);
    EXPECT_EQ(app.GetDialog(JumpToTimeDialog::kId), nullptr);
    EXPECT_EQ(app.demo->jumpTarget, 10000 - 11 * 100);
    std::string stored;
    ASSERT_TRUE(app.ReadSettingString("DemoJumpTime", stored));
    EXPECT_EQ(stored, "0:10");
}

TEST(DemoPlayback, FastForwardRunsToTheTargetMuted) {
    TestApp app;
    app.Init();
    app.playingDemo = true;
    app.loaderFinished = true;
    app.demo->loadingMarker = false;
    app.demo->jumpTarget = 250;
    app.LoopPass(true);
    EXPECT_EQ(app.updateCount, 250);
    EXPECT_FALSE(app.demo->fastForwarding);
    EXPECT_FALSE(app.IsMuted());
    EXPECT_LT(app.Index("sound.StopAllSounds"), app.log.size());
}

}  // namespace
}  // namespace vexa_test
