// The run loop: pumping host events through the window procedure, the message queue, the
// timing core (ticks, draws, sleeping), the loading hand-over, presenting and display recovery.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "app/DemoDialogs.h"
#include "app/DemoFile.h"
#include "app/DemoSession.h"
#include "app/Dialog.h"
#include "app/VexaAppBase.h"
#include "display/D3DInterface.h"
#include "display/DDImage.h"
#include "display/DDInterface.h"
#include "host/automation.h"
#include "host/clock.h"
#include "host/desktop.h"
#include "host/system.h"
#include "host/window.h"
#include "sound/MusicInterface.h"
#include "widgets/WidgetManager.h"

namespace Vexa {

namespace {

bool IsAltKey(int vk) {
    return vk == VK_MENU || vk == 164 || vk == 165;
}

}  // namespace

// ---------------------------------------------------------------- pumping

void VexaAppBase::FeedAutomation() {
    if (!mainWindow || !running) return;
    host::Automation& am = host::Automation::get();
    const int elapsed = Now() - automationStart;
    const uint64_t reached = elapsed > 0 ? uint64_t(elapsed / 10) : 0;
    // One automation tick is one 10 ms logic tick: logic tick T runs once T + 1 periods have
    // passed, its script events are fed just before it (through the window's queue, like real
    // input), and its frame is shown by the time T + 2 periods have passed.
    if (am.wants_shots())
        for (; automationShotsTaken + 2 <= reached; ++automationShotsTaken)
            am.take_shots(automationShotsTaken, *mainWindow);
    if (!automationStopped && reached >= 1 && am.should_stop(reached - 1)) {
        automationStopped = true;
        Shutdown();
        return;
    }
    for (; automationTicksFed < reached; ++automationTicksFed) {
        // The frame drawn after this tick is kept for its screenshots, and drawn even when
        // nothing changed.
        if (am.wants_shots()) {
            am.prepare_frame(automationTicksFed, *mainWindow);
            if (!am.shots_at(automationTicksFed).empty()) forceRedraw = true;
        }
        am.feed(automationTicksFed, *mainWindow);
    }
}

void VexaAppBase::PumpMessages(int modalDialogId) {
    if (modalDialogId != -1 && !GetDialog(modalDialogId)) return;
    struct ModalCount {
        int& pumps;
        bool modal;
        ~ModalCount() {
            if (modal) --pumps;
        }
    } modalCount{modalPumps, modalDialogId != -1};
    if (modalDialogId != -1) ++modalPumps;
    while (!shuttingDown) {
        // (a) waiting system messages; a close signal is the window's close.
        if (TakeCloseSignal() != 0) WindowProc(WindowId::Main, WM_CLOSE, 0, 0);
        FeedAutomation();
        host::Event event;
        while (!shuttingDown && mainWindow && mainWindow->poll_event(event))
            DispatchHostEvent(event);
        if (!shuttingDown && instanceMutex && instanceMutex->poll_notice())
            WindowProc(WindowId::Main, WM_APP_NOTIFY, 0, 0);
        if (!shuttingDown && timerActive && Now() - timerNextDue >= 0) {
            timerNextDue = Now() + updatePeriodMs;
            WindowProc(WindowId::Main, WM_TIMER, 100, 0);
        }
        if (!shuttingDown && display && display->cursorMoved && running) Redraw(nullptr);
        if (shuttingDown) break;
        // (b) due demo commands, (c) the queue.
        if (playingDemo) demo->Feed();
        ProcessMessageQueue();
        // (d)
        if (modalDialogId != -1) {
            Dialog* dialog = GetDialog(modalDialogId);
            if (!dialog || dialog->GetResult() != -1) break;
        }
        if (shuttingDown) break;
        // (e)
        LoopPass(true);
    }
}

void VexaAppBase::DispatchHostEvent(const host::Event& event) {
    using host::EventType;
    host::Event e = event;
    // Window messages carry the generic Shift, Control and Alt codes, never the left/right ones.
    if (e.vk >= 160 && e.vk <= 165) e.vk = 16 + (e.vk - 160) / 2;
    switch (e.type) {
        case EventType::KeyDown:
            if (IsAltKey(e.vk)) altHeld = true;
            WindowProc(WindowId::Main, altHeld ? WM_SYSKEYDOWN : WM_KEYDOWN, uint32_t(e.vk),
                       e.repeat ? int32_t(0x40000000) : 0);
            break;
        case EventType::KeyUp: {
            const bool sys = altHeld;
            if (IsAltKey(e.vk)) altHeld = false;
            WindowProc(WindowId::Main, sys ? WM_SYSKEYUP : WM_KEYUP, uint32_t(e.vk), 0);
            break;
        }
        case EventType::Char:
            WindowProc(WindowId::Main, altHeld ? WM_SYSCHAR : WM_CHAR, e.ch, 0);
            break;
        case EventType::MouseMove:
            WindowProc(WindowId::Main, WM_MOUSEMOVE, 0, MakeMouseLParam(e.x, e.y));
            break;
        case EventType::MouseDown:
        case EventType::MouseUp: {
            const bool down = e.type == EventType::MouseDown;
            uint32_t msg = 0;
            switch (e.button) {
                case host::MouseButton::Left:
                    msg = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
                    break;
                case host::MouseButton::Right:
                    msg = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
                    break;
                case host::MouseButton::Middle:
                    msg = down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
                    break;
                default:
                    return;
            }
            if (down && e.button != host::MouseButton::Middle) {
                const int b = e.button == host::MouseButton::Left ? 0 : 1;
                const int now = Now();
                if (now - lastClickTime[b] <= 500 && std::abs(int64_t(e.x) - lastClickX[b]) <= 2 &&
                    std::abs(int64_t(e.y) - lastClickY[b]) <= 2) {
                    msg = b == 0 ? WM_LBUTTONDBLCLK : WM_RBUTTONDBLCLK;
                    lastClickTime[b] = -100000;
                } else {
                    lastClickTime[b] = now;
                    lastClickX[b] = e.x;
                    lastClickY[b] = e.y;
                }
            }
            WindowProc(WindowId::Main, msg, 0, MakeMouseLParam(e.x, e.y));
            break;
        }
        case EventType::Wheel:
            // As many notches as one message's delta and the demo's 8 bits carry.
            WindowProc(WindowId::Main, WM_MOUSEWHEEL,
                       MakeWheelWParam(std::clamp(e.wheel, -127, 127) * 120),
                       MakeMouseLParam(mouseX, mouseY));
            break;
        case EventType::FocusGained:
            WindowProc(WindowId::Main, WM_ACTIVATEAPP, 1, 0);
            break;
        case EventType::FocusLost:
            altHeld = false;
            WindowProc(WindowId::Main, WM_ACTIVATEAPP, 0, 0);
            break;
        case EventType::Minimized:
            WindowProc(WindowId::Main, WM_SIZE, SIZE_MINIMIZED, 0);
            break;
        case EventType::Restored:
            WindowProc(WindowId::Main, WM_SIZE, SIZE_RESTORED, MakeMouseLParam(width, height));
            break;
        case EventType::Moved:
            WindowProc(WindowId::Main, WM_MOVE, 0, MakeMouseLParam(e.x, e.y));
            break;
        case EventType::Close:
            WindowProc(WindowId::Main, WM_CLOSE, 0, 0);
            break;
        case EventType::Notify:
            WindowProc(WindowId::Main, WM_APP_NOTIFY, 0, 0);
            break;
        case EventType::Exposed:
            WindowProc(WindowId::Main, WM_PAINT, 0, 0);
            break;
        case EventType::MouseLeft:
            WindowProc(WindowId::Main, WM_MOUSELEAVE, 0, 0);
            break;
        case EventType::Resized:
            break;
    }
}

int32_t VexaAppBase::WindowProc(WindowId window, uint32_t message, uint32_t wParam,
                                int32_t lParam) {
    switch (message) {
        case WM_PAINT:
            if (initialized && !faultOccurred && running) Redraw(nullptr);
            return 0;
        case WM_ENDSESSION:
            Shutdown();
            return 0;
        case WM_SETCURSOR:
            if (!faultOccurred) UpdateCursor();
            return 1;
        case WM_ERASEBKGND:
            return 1;
        case WM_NCLBUTTONDOWN:
            // Dragging the window blocks the loop; that time is not caught up.
            lastAccumulateTime = Now();
            timeAccumulatorMs = 0.0;
            return 0;
        case WM_SYSCHAR:
            // Swallowed when consumed; nothing else handles it either on this platform.
            ConsumesSystemChar(char(wParam));
            return 0;
        case WM_SYSCOMMAND:
            // The desktop asks no window here: its saver is held off through host by the same
            // rule (UpdateScreenSaverHold). Every system command is swallowed.
            return 0;
        case WM_MOUSELEAVE:
            // Where the original's timer found the system cursor: outside, until the next
            // position reported. Nothing is queued; the timer's test notices the leave.
            pointerOutside = true;
            return 0;
        case WM_APP_NOTIFY:
            ++raisedCount;
            if (mainWindow) {
                if (minimized) mainWindow->restore();
                mainWindow->raise();
            }
            return 0;
        case WM_ACTIVATEAPP:
            if (window == WindowId::Main) {
                inForeground = wParam != 0;
                UpdateScreenSaverHold();
            }
            if (!playingDemo && window == WindowId::Main) active = wParam != 0;
            [[fallthrough]];
        case WM_MOVE:
        case WM_SIZE:
        case WM_CLOSE:
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_CHAR:
        case WM_SYSKEYDOWN:
        case WM_SYSKEYUP:
        case WM_TIMER:
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP:
        case WM_MOUSEWHEEL: {
            if (systemPopupOpen) return 0;
            if (message == WM_MOUSEMOVE || (message >= WM_LBUTTONDOWN && message <= WM_MBUTTONUP)) {
                mouseX = MouseLParamX(lParam);
                mouseY = MouseLParamY(lParam);
                pointerOutside = false;
                if (!playingDemo) SetCursorPosition(mouseX, mouseY);
            }
            if (playingDemo) {
                // An open playback dialog takes the real input.
                auto* dialog = dynamic_cast<DemoDialog*>(GetDialog(JumpToTimeDialog::kId));
                if (!dialog) dialog = dynamic_cast<DemoDialog*>(GetDialog(MarkerListDialog::kId));
                if (dialog && (message == WM_CHAR || message == WM_KEYDOWN ||
                               message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK)) {
                    if (message == WM_CHAR)
                        dialog->HandleChar(char(wParam));
                    else if (message == WM_KEYDOWN)
                        dialog->HandleKey(int(wParam));
                    else
                        dialog->HandleClick(mouseX - dialog->x, mouseY - dialog->y,
                                            message == WM_LBUTTONDBLCLK ? 2 : 1);
                    return 0;
                }
            }
            if (playingDemo && (message == WM_CHAR || message == WM_KEYDOWN)) {
                // Real keys control the playback.
                if (message == WM_CHAR)
                    demo->PlaybackChar(char(wParam));
                else
                    HandleDeveloperKey(int(wParam));
                return 0;
            }
            if (messageQueue.empty() || messageQueue.back().message != WM_CLOSE)
                messageQueue.push_back(WindowMessage{window, message, wParam, lParam});
            if (message == WM_SYSKEYDOWN) {
                if (wParam == VK_RETURN) {
                    if (!forcedFullScreen && !forcedWindowed) ChangeScreenMode(!windowedRequested);
                    return 0;
                }
                // Alt+F4 goes on to the default handling, which closes the window (host hands
                // it over as a key when no window manager took it); other system keys are
                // swallowed.
                if (wParam == VK_F4) WindowProc(window, WM_CLOSE, 0, 0);
                return 0;
            }
            return 0;
        }
        default:
            return 0;
    }
}

bool VexaAppBase::RefusesSystemCommand(uint32_t command) const {
    if (command == SC_MONITORPOWER) return !loadingHandedOver;
    if (command == SC_SCREENSAVE) return !loadingHandedOver || !windowed;
    return false;
}

void VexaAppBase::UpdateScreenSaverHold() {
    const bool hold =
        mainWindow && !shuttingDown && inForeground &&
        (RefusesSystemCommand(SC_SCREENSAVE) || RefusesSystemCommand(SC_MONITORPOWER));
    host::allow_screen_saver(!hold);
}

void VexaAppBase::ProcessMessageQueue() {
    while (!messageQueue.empty()) {
        const WindowMessage msg = messageQueue.front();
        messageQueue.pop_front();
        ProcessMessage(msg);
    }
}

void VexaAppBase::RehupFocus() {
    const bool focus = active && !minimized;
    if (focus == hasFocus) return;
    hasFocus = focus;
    if (focus) {
        if (muteWhenInactive) Unmute(true);
        if (widgetManager) widgetManager->GotFocus();
        GotFocus();
    } else {
        if (muteWhenInactive) Mute(true);
        if (widgetManager) widgetManager->LostFocus();
        LostFocus();
        CaptureMouse(false);
        if (widgetManager) widgetManager->ReleaseMouseButtons();
    }
}

void VexaAppBase::CaptureMouse(bool on) {
    // A drag that leaves the window keeps reporting moves and its release to us.
    mouseCaptured = on;
    if (mainWindow) mainWindow->capture_mouse(on);
}

void VexaAppBase::ProcessMessage(const WindowMessage& msg) {
    demo->RecordMessage(msg);
    if (playingDemo) {
        // The recording drives the widgets; the user can still close the window.
        if (msg.message == WM_CLOSE) {
            closeRequested = true;
            Shutdown();
        }
        return;
    }
    if (!widgetManager) return;
    switch (msg.message) {
        case WM_MOVE:
            if (msg.window == WindowId::Main && windowedRequested && !minimized) {
                // host tells where the client area went; the setting keeps the outer corner.
                int left = 0, top = 0, right = 0, bottom = 0;
                if (mainWindow) mainWindow->frame_size(left, top, right, bottom);
                preferredX = MouseLParamX(msg.lParam) - left;
                preferredY = MouseLParamY(msg.lParam) - top;
            }
            break;
        case WM_SIZE:
            if (msg.window == WindowId::Main && !shuttingDown) {
                const bool nowMinimized = msg.wParam == SIZE_MINIMIZED;
                if (nowMinimized != minimized) {
                    minimized = nowMinimized;
                    if (!minimized) {
                        if (muteWhenInactive) Unmute(true);
                        widgetManager->MarkAllDirty();
                    } else if (muteWhenInactive) {
                        Mute(true);
                    }
                }
                RehupFocus();
            }
            break;
        case WM_ACTIVATEAPP:
            if (msg.window == WindowId::Main && !faultOccurred && !shuttingDown) {
                RehupFocus();
                if (active && !windowed) widgetManager->MarkAllDirty();
                // By the state acted on, as a replay sees it (see the recording of activations).
                if (webPagePending && !active) WebPageOpened(pendingWebPage);
            }
            break;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN: {
            lastInputTime = lastTimerTime;
            const int key = int(msg.wParam);
            if (key == VK_D && widgetManager->IsKeyDown(VK_CONTROL) &&
                widgetManager->IsKeyDown(VK_MENU)) {
                PlayMenuCommandSound();
                developerKeys = !developerKeys;
                break;
            }
            if (developerKeys && HandleDeveloperKey(key)) break;
            widgetManager->KeyDown(key);
            break;
        }
        case WM_KEYUP:
        case WM_SYSKEYUP:
            lastInputTime = lastTimerTime;
            widgetManager->KeyUp(int(msg.wParam));
            break;
        case WM_CHAR:
            lastInputTime = lastTimerTime;
            widgetManager->KeyChar(char(msg.wParam));
            break;
        case WM_TIMER: {
            if (faultOccurred || !running) break;
            const int now = Now();
            if (now - lastTimerTime > 500) lastTimerGapTime = now;
            lastTimerTime = now;
            if (webPagePending && now - lastTimerGapTime > 5000) {
                if (now - webPageOpenTime > 8000 && !active)
                    WebPageOpened(pendingWebPage);
                else if (now - webPageOpenTime > 12000 && active)
                    WebPageOpenFailed(pendingWebPage);
            }
            const bool inside = mainWindow && !pointerOutside && mouseX >= 0 && mouseY >= 0 &&
                                mouseX < width && mouseY < height;
            if (inside != mouseInWindow) {
                if (!inside) widgetManager->MouseExit(mouseX, mouseY);
                mouseInWindow = inside;
                demo->RecordCommand(inside ? DEMO_MOUSE_ENTER : DEMO_MOUSE_EXIT);
                UpdateCursor();
            }
            break;
        }
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP: {
            if (faultOccurred) break;
            lastInputTime = lastTimerTime;
            const int x = MouseLParamX(msg.lParam), y = MouseLParamY(msg.lParam);
            widgetManager->MouseMove(x, y);
            if (!mouseInWindow) {
                mouseInWindow = true;
                UpdateCursor();
            }
            int downCode = 0, upCode = 0;
            switch (msg.message) {
                case WM_LBUTTONDOWN:
                    downCode = 1;
                    break;
                case WM_LBUTTONDBLCLK:
                    downCode = 2;
                    break;
                case WM_RBUTTONDOWN:
                    downCode = -1;
                    break;
                case WM_RBUTTONDBLCLK:
                    downCode = -2;
                    break;
                case WM_MBUTTONDOWN:
                    downCode = 3;
                    break;
                case WM_LBUTTONUP:
                    upCode = 1;
                    break;
                case WM_RBUTTONUP:
                    upCode = -1;
                    break;
                case WM_MBUTTONUP:
                    upCode = 3;
                    break;
                default:
                    break;
            }
            if (downCode) {
                CaptureMouse(true);
                widgetManager->MouseDown(x, y, downCode);
            } else if (upCode) {
                widgetManager->MouseUp(x, y, upCode);
                if (widgetManager->GetHeldButtonCount() == 0) CaptureMouse(false);
            }
            break;
        }
        case WM_MOUSEWHEEL:
            widgetManager->MouseWheel(int(int8_t(WheelWParamDelta(msg.wParam) / 120)));
            break;
        case WM_CLOSE:
            closeRequested = true;
            Shutdown();
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------- timing core

void VexaAppBase::AccumulateTime(int now) {
    if (lastAccumulateTime == 0) {
        lastAccumulateTime = now;
    } else {
        timeAccumulatorMs = std::min(timeAccumulatorMs + double(now - lastAccumulateTime), 1000.0);
        lastAccumulateTime = now;
    }
}

bool VexaAppBase::LoopPass(bool allowSleep) {
    if (exitRequested) Shutdown();
    if (demo->WantsFastForward()) {
        demo->FastForward();
        return true;
    }
    if (paused || speedFactor <= 0.0) {
        RunDeferredDeletions();
        // A paused playback keeps pumping without drawing; the time still passes.
        SleepMs(1);
        return true;
    }
    const double period = double(updatePeriodMs) / speedFactor;
    const int t0 = Now();
    AccumulateTime(t0);
    int slept = 0;
    bool tick = false;
    ++consecutiveUpdatePasses;
    // Compared as a double: a speed raised by "+" without end leaves any int behind.
    const bool forceDraw =
        double(consecutiveUpdatePasses) >= std::ceil(speedFactor * 10.0) && loadingHandedOver;
    if (!forceDraw && timeAccumulatorMs >= period) {
        TryAdvanceTick();
        RunDeferredDeletions();
        timeAccumulatorMs -= period;
        drawPending = true;
        tick = true;
    }
    // A tick with no other one due draws its frame and sleeps in the same pass, so that a
    // still screen pumps events once a tick rather than three times. Not in a playback,
    // whose commands between ticks are fed before the frame is drawn, nor while loading
    // (the throttle measures single passes) or in a modal dialog (it ends between passes).
    const bool settle = tick && allowSleep && !shuttingDown && !playingDemo && !loadingThrottle &&
                        modalPumps == 0 && timeAccumulatorMs < period;
    if (!tick) {
        consecutiveUpdatePasses = 0;
        if (drawPending) {
            DrawIfNeeded();
        } else {
            const int wait = int(period - timeAccumulatorMs);
            if (wait >= 1) {
                if (!allowSleep) return false;
                ++sleepCount;
                SleepMs(wait);
                slept = wait;
            }
        }
    } else if (settle) {
        consecutiveUpdatePasses = 0;
        DrawIfNeeded();
        AccumulateTime(Now());
        const int wait = int(period - timeAccumulatorMs);
        if (wait >= 1 && !shuttingDown) {
            ++sleepCount;
            SleepMs(wait);
            slept = wait;
        }
    }
    if (loadingThrottle) {
        const int extra = std::min(2 * (Now() - slept - t0) - slept, 250);
        if (extra >= 0) {
            if (!allowSleep) return false;
            SleepMs(extra);
        }
    }
    RunDeferredDeletions();
    return true;
}

bool VexaAppBase::TryAdvanceTick() {
    if (idlePaused) return false;
    // On the virtual clock no real time passes between ticks: the loading thread is waited
    // for, so that the hand-over happens at the same tick in every run.
    if (clock->is_virtual() && loadingThread.joinable())
        while (!loaderFinished && !shuttingDown)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (playingDemo) {
        if (loaderFinished && !loadingHandedOver && demo->LoadingMarker()) {
            loadingHandedOver = true;
            loadingThrottle = false;
            UpdateScreenSaverHold();
            LoadingCompleted();
        }
        // Ticks follow the recording: the hand-over where it happened, and only once every
        // event of this tick has been fed.
        if (loadingHandedOver != demo->LoadingMarker()) return false;
        if (demo->IsDue()) return false;
        AdvanceTick();
        return true;
    }
    if (loaderFinished && !loadingHandedOver) {
        loadingHandedOver = true;
        loadingThrottle = false;
        UpdateScreenSaverHold();
        LoadingCompleted();
        demo->RecordCommand(DEMO_LOADING_COMPLETE);
    }
    AdvanceTick();
    return true;
}

void VexaAppBase::AdvanceTick() {
    ++updateCount;
    if (!minimized && widgetManager && widgetManager->UpdateAll()) ++updateChangedCount;
    if (musicInterface) musicInterface->Update();
}

void VexaAppBase::IdleCheck(int now) {
    bool enabled = false, running = false;
    int timeoutS = 0;
    const bool known = ReadScreenSaver(enabled, timeoutS, running);
    screenSaverRunning = known && running;
    if (now - lastScreenSaverRead >= 10000) {
        lastScreenSaverRead = now;
        screenSaverEnabled = known && enabled;
        if (known && timeoutS > 0) idleThresholdMs = std::max(timeoutS - 2, 1) * 1000;
        if (!screenSaverEnabled) idlePaused = false;
    }
    if (const int64_t idle = SystemIdleMs(); idle >= 0)
        lastInputTime = int(std::min<int64_t>(now, now - idle));
    if (!windowed || screenSaverMode) {
        idlePaused = false;  // a pause from before a switch to full screen ends there
        return;
    }
    if (!screenSaverEnabled) return;
    if (idlePaused && !screenSaverRunning && now - lastInputTime < idleThresholdMs) {
        idlePaused = false;
        if (widgetManager) widgetManager->MarkAllDirty();
    } else if (!idlePaused && now - lastInputTime > idleThresholdMs) {
        // Quiet, so that the desktop's screen saver can start.
        idlePaused = true;
    }
}

bool VexaAppBase::DrawIfNeeded() {
    const int start = Now();
    if (displayLost) {
        Redraw(nullptr);
        drawPending = false;
        return false;
    }
    if (start - lastIdleCheck > 1000) {
        lastIdleCheck = start;
        IdleCheck(start);
    }
    if (idlePaused) {
        drawPending = false;
        return false;
    }
    bool drew = false;
    if (widgetManager && display) {
        std::lock_guard<std::recursive_mutex> guard(display->lock);
        if (display->Is3D() && display->d3d) {
            display->beginSceneFailed = !display->d3d->BeginScene();
            // A 3D frame holds only this pass's drawing: widgets that stood still draw again.
            widgetManager->MarkAllDirty();
        }
        drawingScreen = true;
        drew = widgetManager->DrawScreen();
        drawingScreen = false;
    }
    int now = Now();
    const bool skip =
        (!drew && now - lastPresentTime < 1000 && !forceRedraw) || now - nextPresentAllowed < 0;
    if (skip) {
        drawPending = false;
        return false;
    }
    ++drawCount;
    drawTimeMs += now - start;
    if (waitForVSync && windowed && display && now - lastPresentTime < display->GetFramePeriodMs())
        SleepMs(display->GetFramePeriodMs() - (now - lastPresentTime));
    lastPresentTime = Now();
    const int presentStart = Now();
    Redraw(nullptr);
    AccumulateTime(Now());
    presentTimeMs += Now() - presentStart;
    now = Now();
    if (!loaderStarted || loaderFinished) {
        nextPresentAllowed = now;
    } else {
        nextPresentAllowed += std::max(now - start, 15) + 35;
        if (nextPresentAllowed - now <= 0) nextPresentAllowed = now;
    }
    drawPending = false;
    forceRedraw = false;
    return true;
}

void VexaAppBase::RecoverDisplay() {
    if (widgetManager) widgetManager->SetImage(nullptr);
    BeforeDisplayInit();
    const int result = display->Init(mainWindow.get(), windowed);
    demo->RecordDisplayMode();
    if (result == RESULT_INVALID_COLORDEPTH && windowedRequested) {
        if (active) {
            ChangeScreenMode(false);
            forcedFullScreen = true;
        }
        return;
    }
    if (result == RESULT_3D_FAIL) {
        Set3DMode(false, true);
        return;
    }
    if (result != RESULT_OK) return;  // tried again later
    RestoreImages();
    if (widgetManager) {
        widgetManager->SetImage(display->GetScreenImage());
        widgetManager->MarkAllDirty();
    }
}

void VexaAppBase::Redraw(const Rect* rect) {
    if (drawingScreen || shuttingDown || idlePaused || !display) return;
    ++redrawCount;
    if (display->Redraw(rect)) {
        displayLost = false;
        return;
    }
    display->beginSceneFailed = false;
    displayLost = true;
    const int now = Now();
    if ((active || (now - lastRecoveryTime > 1000 && windowed)) && !minimized) {
        lastRecoveryTime = now;
        RecoverDisplay();
    }
}

}  // namespace Vexa
