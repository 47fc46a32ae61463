// Demo recording and playback: the event stream written from the message queue and fed back
// at the recorded ticks, the file at start-up and destruction, and the playback controls.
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

// ---------------------------------------------------------------- the file

bool VexaAppBase::ReadDemoFile(std::string& error) {
    const host::fs::path file = host::resolve(".", demoFileName);
    std::string why;
    std::optional<std::vector<uint8_t>> bytes = host::read_file(file, &why);
    if (!bytes) {
        // "Not found" only when it is missing; otherwise host's reason names what is wrong.
        std::error_code ec;
        const auto status = host::fs::symlink_status(file, ec);
        if (ec || !host::fs::exists(status))
            error = "Demo file not found: " + demoFileName;
        else
            error = "Demo file cannot be read: " + why;
        return false;
    }
    DemoFileData demo;
    if (!ParseDemoFile(bytes->data(), bytes->size(), productVersion, demo, error)) return false;
    demoVersion = demo.version;
    // The recording's seed: the same random numbers come out again.
    startTickCount = int(demo.seed);
    randomSeed = demo.seed;
    demoMarkers = demo.markers;
    demoTotalTicks = demo.totalTicks;
    demoBuffer->SetData(demo.stream.data(), demo.stream.size());
    lastDemoTick = 0;
    demoHeaderRead = false;
    return true;
}

bool VexaAppBase::WriteDemoFile(std::string* error) {
    DemoFileData demo;
    demo.seed = randomSeed;
    demo.productVersion = productVersion;
    demo.markers = demoMarkers;
    demo.totalTicks = DemoTick();
    demo.stream = demoBuffer->Bytes();
    const std::vector<uint8_t> bytes = FormatDemoFile(demo);
    // Replaced in one step: a crash while writing leaves the old demo whole.
    return host::atomic_replace(host::fs::path(host::to_native(demoFileName)), bytes.data(),
                                bytes.size(), error);
}

// ---------------------------------------------------------------- recording

void VexaAppBase::DemoSyncTick() {
    const int tick = DemoTick();
    while (tick - lastDemoTick > 15) {
        demoBuffer->WriteNumBits(15, 4);
        DemoWriteCommand(DEMO_IDLE);
        lastDemoTick += 15;
    }
    demoBuffer->WriteNumBits(uint32_t(tick - lastDemoTick), 4);
    lastDemoTick = tick;
}

void VexaAppBase::DemoWriteCommand(int command) {
    demoBuffer->WriteNumBits(0, 1);
    demoBuffer->WriteNumBits(uint32_t(command), 5);
}

void VexaAppBase::DemoRecordDisplayMode() {
    if (!recordingDemo || shuttingDown) return;
    DemoSyncTick();
    DemoWriteCommand(DEMO_VIDEO_DATA);
    demoBuffer->WriteBoolean(windowedRequested);
    demoBuffer->WriteByte(uint8_t(display ? display->GetRefreshRate() : 60));
}

void VexaAppBase::DemoRecordMouse(int x, int y, uint32_t message) {
    const int dx = x - demoMouseX, dy = y - demoMouseY;
    if (dx > 31 || dx < -31 || dy > 31 || dy < -31) {
        DemoSyncTick();
        DemoWriteCommand(DEMO_MOUSE_POSITION);
        demoBuffer->WriteNumBits(uint32_t(x), 12);
        demoBuffer->WriteNumBits(uint32_t(y), 12);
        // What playback will read back: 12 unsigned bits each.
        demoMouseX = x & 0xFFF;
        demoMouseY = y & 0xFFF;
    } else if (dx != 0 || dy != 0) {
        DemoSyncTick();
        demoBuffer->WriteNumBits(1, 1);
        demoBuffer->WriteNumBits(0, 1);
        demoBuffer->WriteNumBits(uint32_t(dx), 6);
        demoBuffer->WriteNumBits(uint32_t(dy), 6);
        demoMouseX = x;
        demoMouseY = y;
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
        DemoSyncTick();
        demoBuffer->WriteNumBits(1, 1);
        demoBuffer->WriteNumBits(1, 1);
        demoBuffer->WriteNumBits(down ? 1 : 0, 1);
        demoBuffer->WriteNumBits(uint32_t(code), 3);
    }
}

void VexaAppBase::DemoRecordMessage(const WindowMessage& msg) {
    if (shuttingDown) return;
    switch (msg.message) {
        case WM_SIZE:
            if (msg.window != WindowId::Main) break;
            DemoSyncTick();
            DemoWriteCommand(DEMO_SIZE);
            demoBuffer->WriteBoolean(msg.wParam == SIZE_MINIMIZED);
            break;
        case WM_CLOSE:
            DemoSyncTick();
            DemoWriteCommand(DEMO_CLOSE);
            break;
        case WM_ACTIVATEAPP:
            if (msg.window != WindowId::Main) break;
            DemoSyncTick();
            DemoWriteCommand(DEMO_ACTIVATE);
            // What the program acts on: the window procedure has already set `active` from
            // every activation of this pump, so a quick off-and-on is no change here and must
            // be none in the replay either.
            demoBuffer->WriteNumBits(active ? 1 : 0, 1);
            break;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
        case WM_KEYUP:
        case WM_SYSKEYUP:
        case WM_CHAR: {
            DemoSyncTick();
            const bool down = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
            DemoWriteCommand(msg.message == WM_CHAR ? DEMO_KEY_CHAR
                             : down                 ? DEMO_KEY_DOWN
                                                    : DEMO_KEY_UP);
            demoBuffer->WriteNumBits(msg.wParam, 8);
            break;
        }
        case WM_MOUSEWHEEL:
            DemoSyncTick();
            DemoWriteCommand(DEMO_MOUSE_WHEEL);
            demoBuffer->WriteNumBits(uint32_t(WheelWParamDelta(msg.wParam) / 120), 8);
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
            if (!faultOccurred)
                DemoRecordMouse(MouseLParamX(msg.lParam), MouseLParamY(msg.lParam), msg.message);
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------- playback

bool VexaAppBase::DemoReadHeader() {
    if (demoHeaderRead) return true;
    if (demoBuffer->AtEnd()) return false;
    const int delta = int(demoBuffer->ReadNumBits(4, false));
    const bool shortForm = demoBuffer->ReadNumBits(1, false) != 0;
    const int command = int(demoBuffer->ReadNumBits(shortForm ? 1 : 5, false));
    if (demoBuffer->ReadPastEnd()) {
        demoBuffer->readBitPos = demoBuffer->dataBitSize;
        return false;
    }
    lastDemoTick += delta;
    demoIsShortForm = shortForm;
    demoCommand = command;
    demoHeaderRead = true;
    return true;
}

bool VexaAppBase::DemoIsDue() {
    if (!DemoReadHeader() || lastDemoTick != DemoTick()) return false;
    // Settings results are taken by the reads and writes themselves.
    return demoIsShortForm ||
           (demoCommand != DEMO_REGISTRY_READ && demoCommand != DEMO_REGISTRY_WRITE);
}

void VexaAppBase::ProcessDemo() {
    while (!shuttingDown && playingDemo && !demoBuffer->AtEnd()) {
        if (!DemoIsDue()) return;
        demoHeaderRead = false;
        DemoBuffer& in = *demoBuffer;
        if (demoIsShortForm) {
            if (demoCommand == 0) {
                demoMouseX += int32_t(in.ReadNumBits(6, true));
                demoMouseY += int32_t(in.ReadNumBits(6, true));
                cursorPosX = demoMouseX;
                cursorPosY = demoMouseY;
                if (widgetManager) widgetManager->MouseMove(demoMouseX, demoMouseY);
            } else {
                const bool down = in.ReadNumBits(1, false) != 0;
                const int code = int32_t(in.ReadNumBits(3, true));
                if (widgetManager) {
                    if (down)
                        widgetManager->MouseDown(demoMouseX, demoMouseY, code);
                    else
                        widgetManager->MouseUp(demoMouseX, demoMouseY, code);
                }
            }
            continue;
        }
        switch (demoCommand) {
            case DEMO_MOUSE_POSITION:
                demoMouseX = int(in.ReadNumBits(12, false));
                demoMouseY = int(in.ReadNumBits(12, false));
                cursorPosX = demoMouseX;
                cursorPosY = demoMouseY;
                if (widgetManager) widgetManager->MouseMove(demoMouseX, demoMouseY);
                break;
            case DEMO_ACTIVATE: {
                active = in.ReadNumBits(1, false) != 0;
                RehupFocus();
                if (active && !windowed && widgetManager) widgetManager->MarkAllDirty();
                if (!active && webPagePending) WebPageOpened(pendingWebPage);
                break;
            }
            case DEMO_SIZE: {
                const bool nowMinimized = in.ReadBoolean();
                if (nowMinimized != minimized) {
                    minimized = nowMinimized;
                    if (minimized) {
                        Mute(true);
                    } else {
                        Unmute(true);
                        if (widgetManager) widgetManager->MarkAllDirty();
                    }
                }
                RehupFocus();
                break;
            }
            case DEMO_KEY_DOWN: {
                const int key = int(in.ReadNumBits(8, false));
                if (widgetManager) widgetManager->KeyDown(key);
                break;
            }
            case DEMO_KEY_UP: {
                const int key = int(in.ReadNumBits(8, false));
                if (widgetManager) widgetManager->KeyUp(key);
                break;
            }
            case DEMO_KEY_CHAR: {
                const char ch = char(in.ReadNumBits(8, false));
                if (widgetManager) widgetManager->KeyChar(ch);
                break;
            }
            case DEMO_CLOSE:
                Shutdown();
                break;
            case DEMO_MOUSE_ENTER:
                mouseInWindow = true;
                UpdateCursor();
                break;
            case DEMO_MOUSE_EXIT:
                if (widgetManager) widgetManager->MouseExit(demoMouseX, demoMouseY);
                mouseInWindow = false;
                UpdateCursor();
                break;
            case DEMO_LOADING_COMPLETE:
                demoLoadingMarker = true;
                break;
            case DEMO_MOUSE_WHEEL: {
                const int notches = int32_t(in.ReadNumBits(8, true));
                if (widgetManager) widgetManager->MouseWheel(notches);
                break;
            }
            case DEMO_VIDEO_DATA:
                windowedRequested = in.ReadBoolean();
                demoRefreshRate = in.ReadByte();
                if (display) display->SetRefreshRate(demoRefreshRate);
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

void VexaAppBase::DemoPlaybackChar(char ch) {
    switch (ch) {
        case '+':
            speedFactor *= 1.5;
            break;
        case '-':
            speedFactor *= 2.0 / 3.0;
            break;
        case '=':
            speedFactor = 1.0;
            break;
        case '0':
            demoJumpTarget = demoTotalTicks;
            break;
        case '4':
        case '5':
        case '6':
        case '7':
        case '8':
        case '9': {
            static const int seconds[6] = {120, 90, 60, 30, 10, 5};
            demoJumpTarget = demoTotalTicks - seconds[ch - '4'] * 1000 / updatePeriodMs;
            break;
        }
        case 'J':
        case 'j':
            DemoShowJumpDialog();
            break;
        case 'L':
        case 'l':
            DemoShowMarkerDialog();
            break;
        case 'M':
        case 'm':
            demoRunToEnd = true;
            break;
        case 'N':
        case 'n':
            demoJumpTarget = DemoTick() + 1;
            demoSingleStep = true;
            break;
        case 'P':
        case 'p':
            paused = !paused;
            timeAccumulatorMs = 0.0;
            lastAccumulateTime = 0;
            break;
        case 'S':
        case 's':
            ToggleMute();
            break;
        default:
            break;
    }
}

void VexaAppBase::DemoFastForward() {
    if (!demoFastForwarding) {
        demoFastForwarding = true;
        if (!demoSingleStep) Mute(true);
    }
    const int start = Now();
    while (!shuttingDown && (DemoTick() < demoJumpTarget || demoRunToEnd)) {
        ProcessDemo();
        // The recorded close ended the run: no tick after it, as in the recording.
        if (shuttingDown) break;
        timeAccumulatorMs = 0.0;
        lastAccumulateTime = Now();
        if (!TryAdvanceTick()) {
            // Nothing more to replay: running to the end stops with the stream.
            if (demoBuffer->AtEnd()) {
                demoRunToEnd = false;
                demoJumpTarget = 0;
            }
            break;
        }
        RunDeferredDeletions();
        if (Now() - start >= 1000 || demoSingleStep) {
            forceRedraw = true;
            drawPending = true;
            DrawIfNeeded();
            if (!demoSingleStep) return;
            break;
        }
    }
    if (shuttingDown) {
        demoRunToEnd = false;
        demoJumpTarget = 0;
    }
    if (DemoTick() >= demoJumpTarget && !demoRunToEnd) {
        if (soundManager) soundManager->StopAllSounds();
        if (!demoSingleStep) Unmute(true);
        demoFastForwarding = false;
        demoSingleStep = false;
        forceRedraw = true;
        drawPending = true;
    }
}

void VexaAppBase::DemoJumpToTime(const std::string& text) {
    WriteSettingString("DemoJumpTime", text);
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
    const int64_t target = demoTotalTicks - (seconds + 1) * 1000 / std::max(updatePeriodMs, 1);
    demoJumpTarget = int(std::clamp<int64_t>(target, INT32_MIN, INT32_MAX));
}

void VexaAppBase::DemoShowJumpDialog() {
    std::string preset;
    ReadSettingString("DemoJumpTime", preset);
    auto* dialog = new JumpToTimeDialog(this, preset);
    AddDialog(JumpToTimeDialog::kId, dialog);
}

void VexaAppBase::DemoShowMarkerDialog() {
    std::vector<std::pair<std::string, int>> later;
    for (const auto& marker : demoMarkers)
        if (marker.second > DemoTick()) later.push_back(marker);
    auto* dialog = new MarkerListDialog(this, later, demoTotalTicks, updatePeriodMs);
    AddDialog(MarkerListDialog::kId, dialog);
}

}  // namespace Vexa
