// Demo recording and playback: the event stream written from the message queue and fed back
// at the recorded ticks, the settings results, the file at start-up and destruction, and the
// playback controls.
#include "app/DemoSession.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <sstream>

#include "app/DemoBuffer.h"
#include "app/DemoDialogs.h"
#include "app/DemoFile.h"
#include "app/VexaAppBase.h"
#include "display/DDInterface.h"
#include "host/files.h"
#include "sound/DSoundManager.h"
#include "widgets/WidgetManager.h"

namespace Vexa {

DemoSession::DemoSession(VexaAppBase& owner) : app(owner) {}

bool DemoSession::Recording() const {
    return app.recordingDemo && !app.shuttingDown;
}

// ---------------------------------------------------------------- the file

bool DemoSession::ReadFile(std::string& error) {
    const host::fs::path file = host::resolve(".", app.demoFileName);
    std::string why;
    std::optional<std::vector<uint8_t>> bytes = host::read_file(file, &why);
    if (!bytes) {
        // "Not found" only when it is missing; otherwise host's reason names what is wrong.
        std::error_code ec;
        const auto status = host::fs::symlink_status(file, ec);
        if (ec || !host::fs::exists(status))
            error = "Demo file not found: " + app.demoFileName;
        else
            error = "Demo file cannot be read: " + why;
        return false;
    }
    DemoFileData demo;
    if (!ParseDemoFile(bytes->data(), bytes->size(), app.productVersion, demo, error)) return false;
    version = demo.version;
    // The recording's seed: the same random numbers come out again.
    app.startTickCount = int(demo.seed);
    app.randomSeed = demo.seed;
    markers = demo.markers;
    totalTicks = demo.totalTicks;
    buffer.SetData(demo.stream.data(), demo.stream.size());
    lastTick = 0;
    headerRead = false;
    return true;
}

bool DemoSession::WriteFile(std::string* error) {
    DemoFileData demo;
    demo.seed = app.randomSeed;
    demo.productVersion = app.productVersion;
    demo.markers = markers;
    demo.totalTicks = app.DemoTick();
    demo.stream = buffer.Bytes();
    const std::vector<uint8_t> bytes = FormatDemoFile(demo);
    // Replaced in one step: a crash while writing leaves the old demo whole.
    return host::atomic_replace(host::fs::path(host::to_native(app.demoFileName)), bytes.data(),
                                bytes.size(), error);
}

// ---------------------------------------------------------------- recording

void DemoSession::SyncTick() {
    const int tick = app.DemoTick();
    while (tick - lastTick > 15) {
        buffer.WriteNumBits(15, 4);
        WriteCommand(DEMO_IDLE);
        lastTick += 15;
    }
    buffer.WriteNumBits(uint32_t(tick - lastTick), 4);
    lastTick = tick;
}

void DemoSession::WriteCommand(int number) {
    buffer.WriteNumBits(0, 1);
    buffer.WriteNumBits(uint32_t(number), 5);
}

void DemoSession::RecordDisplayMode() {
    if (!Recording()) return;
    SyncTick();
    WriteCommand(DEMO_VIDEO_DATA);
    buffer.WriteBoolean(app.windowedRequested);
    buffer.WriteByte(uint8_t(app.display ? app.display->GetRefreshRate() : 60));
}

void DemoSession::RecordMouse(int x, int y, uint32_t message) {
    const int dx = x - mouseX, dy = y - mouseY;
    if (dx > 31 || dx < -31 || dy > 31 || dy < -31) {
        SyncTick();
        WriteCommand(DEMO_MOUSE_POSITION);
        buffer.WriteNumBits(uint32_t(x), 12);
        buffer.WriteNumBits(uint32_t(y), 12);
        // What playback will read back: 12 unsigned bits each.
        mouseX = x & 0xFFF;
        mouseY = y & 0xFFF;
    } else if (dx != 0 || dy != 0) {
        SyncTick();
        buffer.WriteNumBits(1, 1);
        buffer.WriteNumBits(0, 1);
        buffer.WriteNumBits(uint32_t(dx), 6);
        buffer.WriteNumBits(uint32_t(dy), 6);
        mouseX = x;
        mouseY = y;
    }
    int code = 0;
    bool down = false;
    switch (message) {
        case WM_LBUTTONDOWN:
            code = 1;
            down = true;
            break;
        case WM_LBUTTONDBLCLK:
            code = 2;
            down = true;
            break;
        case WM_RBUTTONDOWN:
            code = -1;
            down = true;
            break;
        case WM_RBUTTONDBLCLK:
            code = -2;
            down = true;
            break;
        case WM_MBUTTONDOWN:
            code = 3;
            down = true;
            break;
        case WM_LBUTTONUP:
            code = 1;
            break;
        case WM_RBUTTONUP:
            code = -1;
            break;
        case WM_MBUTTONUP:
            code = 3;
            break;
        default:
            break;
    }
    if (code != 0) {
        SyncTick();
        buffer.WriteNumBits(1, 1);
        buffer.WriteNumBits(1, 1);
        buffer.WriteNumBits(down ? 1 : 0, 1);
        buffer.WriteNumBits(uint32_t(code), 3);
    }
}

void DemoSession::RecordMessage(const WindowMessage& msg) {
    if (!Recording()) return;
    switch (msg.message) {
        case WM_SIZE:
            if (msg.window != WindowId::Main) break;
            SyncTick();
            WriteCommand(DEMO_SIZE);
            buffer.WriteBoolean(msg.wParam == SIZE_MINIMIZED);
            break;
        case WM_CLOSE:
            SyncTick();
            WriteCommand(DEMO_CLOSE);
            break;
        case WM_ACTIVATEAPP:
            if (msg.window != WindowId::Main) break;
            SyncTick();
            WriteCommand(DEMO_ACTIVATE);
            // What the program acts on: the window procedure has already set `active` from
            // every activation of this pump, so a quick off-and-on is no change here and must
            // be none in the replay either.
            buffer.WriteNumBits(app.active ? 1 : 0, 1);
            break;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
        case WM_KEYUP:
        case WM_SYSKEYUP:
        case WM_CHAR: {
            SyncTick();
            const bool down = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
            WriteCommand(msg.message == WM_CHAR ? DEMO_KEY_CHAR
                         : down                 ? DEMO_KEY_DOWN
                                                : DEMO_KEY_UP);
            buffer.WriteNumBits(msg.wParam, 8);
            break;
        }
        case WM_MOUSEWHEEL:
            SyncTick();
            WriteCommand(DEMO_MOUSE_WHEEL);
            buffer.WriteNumBits(uint32_t(WheelWParamDelta(msg.wParam) / 120), 8);
            break;
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP:
            if (!app.faultOccurred)
                RecordMouse(MouseLParamX(msg.lParam), MouseLParamY(msg.lParam), msg.message);
            break;
        default:
            break;
    }
}

void DemoSession::RecordCommand(int number) {
    if (!Recording()) return;
    SyncTick();
    WriteCommand(number);
}

void DemoSession::RecordSettingRead(bool found, uint32_t type, const std::vector<uint8_t>& bytes) {
    if (!Recording()) return;
    SyncTick();
    WriteCommand(DEMO_REGISTRY_READ);
    buffer.WriteNumBits(found ? 1 : 0, 1);
    if (found) {
        buffer.WriteLong(type);
        buffer.WriteLong(uint32_t(bytes.size()));
        buffer.WriteBytes(bytes.data(), bytes.size());
    }
}

void DemoSession::RecordSettingWrite(bool ok) {
    if (!Recording()) return;
    SyncTick();
    WriteCommand(DEMO_REGISTRY_WRITE);
    buffer.WriteNumBits(ok ? 1 : 0, 1);
}

// ---------------------------------------------------------------- playback

bool DemoSession::ReplaySettingRead(uint32_t& type, std::vector<uint8_t>& bytes) {
    // The outcome the recording saw, taken at once whatever its tick.
    if (!ReadHeader() || shortForm || command != DEMO_REGISTRY_READ) return false;
    headerRead = false;
    if (!buffer.ReadNumBits(1, false)) return false;
    type = buffer.ReadLong();
    const uint32_t length = buffer.ReadLong();
    if (uint64_t(length) * 8 > buffer.BitsLeft()) {
        buffer.readBitPos = buffer.dataBitSize;  // a damaged stream ends here
        return false;
    }
    bytes.resize(length);
    buffer.ReadBytes(bytes.data(), length);
    return true;
}

bool DemoSession::ReplaySettingWrite() {
    if (!ReadHeader() || shortForm || command != DEMO_REGISTRY_WRITE) return false;
    headerRead = false;
    return buffer.ReadNumBits(1, false) != 0;
}

void DemoSession::ReplayDisplayMode() {
    // The block after Init's settings reads, taken as the display mode without checking.
    if (!ReadHeader()) return;
    headerRead = false;
    app.windowedRequested = buffer.ReadBoolean();
    refreshRate = buffer.ReadByte();
    if (app.display) app.display->SetRefreshRate(refreshRate);
}

bool DemoSession::ReadHeader() {
    if (headerRead) return true;
    if (buffer.AtEnd()) return false;
    const int delta = int(buffer.ReadNumBits(4, false));
    const bool isShort = buffer.ReadNumBits(1, false) != 0;
    const int number = int(buffer.ReadNumBits(isShort ? 1 : 5, false));
    if (buffer.ReadPastEnd()) {
        buffer.readBitPos = buffer.dataBitSize;
        return false;
    }
    lastTick += delta;
    shortForm = isShort;
    command = number;
    headerRead = true;
    return true;
}

bool DemoSession::IsDue() {
    if (!ReadHeader() || lastTick != app.DemoTick()) return false;
    // Settings results are taken by the reads and writes themselves.
    return shortForm || (command != DEMO_REGISTRY_READ && command != DEMO_REGISTRY_WRITE);
}

void DemoSession::Feed() {
    while (!app.shuttingDown && app.playingDemo && !buffer.AtEnd()) {
        if (!IsDue()) return;
        headerRead = false;
        DemoBuffer& in = buffer;
        if (shortForm) {
            if (command == 0) {
                mouseX += int32_t(in.ReadNumBits(6, true));
                mouseY += int32_t(in.ReadNumBits(6, true));
                app.SetCursorPosition(mouseX, mouseY);
                if (app.widgetManager) app.widgetManager->MouseMove(mouseX, mouseY);
            } else {
                const bool down = in.ReadNumBits(1, false) != 0;
                const int code = int32_t(in.ReadNumBits(3, true));
                if (app.widgetManager) {
                    if (down)
                        app.widgetManager->MouseDown(mouseX, mouseY, code);
                    else
                        app.widgetManager->MouseUp(mouseX, mouseY, code);
                }
            }
            continue;
        }
        switch (command) {
            case DEMO_MOUSE_POSITION:
                mouseX = int(in.ReadNumBits(12, false));
                mouseY = int(in.ReadNumBits(12, false));
                app.SetCursorPosition(mouseX, mouseY);
                if (app.widgetManager) app.widgetManager->MouseMove(mouseX, mouseY);
                break;
            case DEMO_ACTIVATE: {
                app.active = in.ReadNumBits(1, false) != 0;
                app.RehupFocus();
                if (app.active && !app.windowed && app.widgetManager)
                    app.widgetManager->MarkAllDirty();
                if (!app.active && app.webPagePending) app.WebPageOpened(app.pendingWebPage);
                break;
            }
            case DEMO_SIZE: {
                const bool nowMinimized = in.ReadBoolean();
                if (nowMinimized != app.minimized) {
                    app.minimized = nowMinimized;
                    if (app.minimized) {
                        app.Mute(true);
                    } else {
                        app.Unmute(true);
                        if (app.widgetManager) app.widgetManager->MarkAllDirty();
                    }
                }
                app.RehupFocus();
                break;
            }
            case DEMO_KEY_DOWN: {
                const int key = int(in.ReadNumBits(8, false));
                if (app.widgetManager) app.widgetManager->KeyDown(key);
                break;
            }
            case DEMO_KEY_UP: {
                const int key = int(in.ReadNumBits(8, false));
                if (app.widgetManager) app.widgetManager->KeyUp(key);
                break;
            }
            case DEMO_KEY_CHAR: {
                const char ch = char(in.ReadNumBits(8, false));
                if (app.widgetManager) app.widgetManager->KeyChar(ch);
                break;
            }
            case DEMO_CLOSE:
                app.Shutdown();
                break;
            case DEMO_MOUSE_ENTER:
                app.mouseInWindow = true;
                app.UpdateCursor();
                break;
            case DEMO_MOUSE_EXIT:
                if (app.widgetManager) app.widgetManager->MouseExit(mouseX, mouseY);
                app.mouseInWindow = false;
                app.UpdateCursor();
                break;
            case DEMO_LOADING_COMPLETE:
                loadingMarker = true;
                break;
            case DEMO_MOUSE_WHEEL: {
                const int notches = int32_t(in.ReadNumBits(8, true));
                if (app.widgetManager) app.widgetManager->MouseWheel(notches);
                break;
            }
            case DEMO_VIDEO_DATA:
                app.windowedRequested = in.ReadBoolean();
                refreshRate = in.ReadByte();
                if (app.display) app.display->SetRefreshRate(refreshRate);
                break;
            case DEMO_IDLE:
                break;
            default:
                // A command this program never writes: the stream cannot be followed further.
                in.readBitPos = in.dataBitSize;
                break;
        }
        if (in.ReadPastEnd()) in.readBitPos = in.dataBitSize;
    }
}

void DemoSession::PlaybackChar(char ch) {
    switch (ch) {
        case '+':
            app.speedFactor *= 1.5;
            break;
        case '-':
            app.speedFactor *= 2.0 / 3.0;
            break;
        case '=':
            app.speedFactor = 1.0;
            break;
        case '0':
            jumpTarget = totalTicks;
            break;
        case '4':
        case '5':
        case '6':
        case '7':
        case '8':
        case '9': {
            static const int seconds[6] = {120, 90, 60, 30, 10, 5};
            jumpTarget = totalTicks - seconds[ch - '4'] * 1000 / app.updatePeriodMs;
            break;
        }
        case 'J':
        case 'j':
            ShowJumpDialog();
            break;
        case 'L':
        case 'l':
            ShowMarkerDialog();
            break;
        case 'M':
        case 'm':
            runToEnd = true;
            break;
        case 'N':
        case 'n':
            jumpTarget = app.DemoTick() + 1;
            singleStep = true;
            break;
        case 'P':
        case 'p':
            app.paused = !app.paused;
            app.timeAccumulatorMs = 0.0;
            app.lastAccumulateTime = 0;
            break;
        case 'S':
        case 's':
            app.ToggleMute();
            break;
        default:
            break;
    }
}

bool DemoSession::WantsFastForward() const {
    return app.playingDemo && (app.DemoTick() < jumpTarget || runToEnd);
}

void DemoSession::FastForward() {
    if (!fastForwarding) {
        fastForwarding = true;
        if (!singleStep) app.Mute(true);
    }
    const int start = app.Now();
    while (!app.shuttingDown && (app.DemoTick() < jumpTarget || runToEnd)) {
        Feed();
        // The recorded close ended the run: no tick after it, as in the recording.
        if (app.shuttingDown) break;
        app.timeAccumulatorMs = 0.0;
        app.lastAccumulateTime = app.Now();
        if (!app.TryAdvanceTick()) {
            // Nothing more to replay: running to the end stops with the stream.
            if (buffer.AtEnd()) {
                runToEnd = false;
                jumpTarget = 0;
            }
            break;
        }
        app.ProcessDeferredDeletes();
        if (app.Now() - start >= 1000 || singleStep) {
            app.forceRedraw = true;
            app.drawPending = true;
            app.DrawIfNeeded();
            if (!singleStep) return;
            break;
        }
    }
    if (app.shuttingDown) {
        runToEnd = false;
        jumpTarget = 0;
    }
    if (app.DemoTick() >= jumpTarget && !runToEnd) {
        if (app.soundManager) app.soundManager->StopAllSounds();
        if (!singleStep) app.Unmute(true);
        fastForwarding = false;
        singleStep = false;
        app.forceRedraw = true;
        app.drawPending = true;
    }
}

void DemoSession::JumpToTime(const std::string& text) {
    app.WriteSettingString("DemoJumpTime", text);
    // Typed or stored times of any length count as far back as the start, never overflowing.
    constexpr int64_t kLimit = int64_t(1) << 40;
    int64_t seconds = 0;
    std::stringstream parts(text);
    std::string part;
    bool first = true;
    while (std::getline(parts, part, ':')) {
        // As atoi read it: blanks, a sign, then digits up to the first other character.
        size_t i = part.find_first_not_of(" \t");
        int64_t sign = 1, n = 0;
        if (i != std::string::npos && (part[i] == '-' || part[i] == '+'))
            sign = part[i++] == '-' ? -1 : 1;
        for (; i < part.size() && part[i] >= '0' && part[i] <= '9'; ++i)
            n = std::min(n * 10 + (part[i] - '0'), kLimit);
        n *= sign;
        seconds = std::clamp(first ? n : seconds * 60 + n, -kLimit, kLimit);
        first = false;
    }
    const int64_t target = totalTicks - (seconds + 1) * 1000 / std::max(app.updatePeriodMs, 1);
    jumpTarget = int(std::clamp<int64_t>(target, INT32_MIN, INT32_MAX));
}

void DemoSession::ShowJumpDialog() {
    std::string preset;
    app.ReadSettingString("DemoJumpTime", preset);
    auto* dialog = new JumpToTimeDialog(&app, preset);
    app.AddDialog(JumpToTimeDialog::kId, dialog);
}

void DemoSession::ShowMarkerDialog() {
    std::vector<std::pair<std::string, int>> later;
    for (const auto& marker : markers)
        if (marker.second > app.DemoTick()) later.push_back(marker);
    auto* dialog = new MarkerListDialog(&app, later, totalTicks, app.updatePeriodMs);
    app.AddDialog(MarkerListDialog::kId, dialog);
}

}  // namespace Vexa
