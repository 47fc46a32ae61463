// Demo recording and playback as one collaborator of the application: the application owns one
// and tells it what happened (messages, mouse edges, the loading hand-over, display modes,
// settings reads and writes); during playback it answers settings reads and writes, feeds the
// recorded events at their ticks and runs the playback controls. Whether a run records or plays
// back stays the application's (`recordingDemo`, `playingDemo`, set by the command line).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/DemoBuffer.h"
#include "app/WindowMessages.h"

namespace Vexa {

class VexaAppBase;

class DemoSession {
  public:
    explicit DemoSession(VexaAppBase& app);
    DemoSession(const DemoSession&) = delete;
    DemoSession& operator=(const DemoSession&) = delete;

    // The file: read in Init (the seed becomes the run's), written at destruction in one
    // atomic replace. False with the text of the failure.
    bool ReadFile(std::string& error);
    bool WriteFile(std::string* error = nullptr);

    // Recording; each does nothing unless recording and not shutting down.
    void RecordMessage(const WindowMessage& msg);
    void RecordMouse(int x, int y, uint32_t message);
    void RecordDisplayMode();
    // A command without payload: the mouse entering (7) or leaving (8), the hand-over (9).
    void RecordCommand(int command);
    void RecordSettingRead(bool found, uint32_t type, const std::vector<uint8_t>& bytes);
    void RecordSettingWrite(bool ok);

    // Playback.
    // The recorded outcome of a settings read or write, taken at once whatever its tick.
    bool ReplaySettingRead(uint32_t& type, std::vector<uint8_t>& bytes);
    bool ReplaySettingWrite();
    // After the main window exists: the recorded display mode.
    void ReplayDisplayMode();
    // Feeds the events due at the current tick (the pump's step).
    void Feed();
    // An event of the current tick is still waiting (no tick may run).
    bool IsDue();
    // Playback reached the recorded loading hand-over.
    bool LoadingMarker() const { return loadingMarker; }
    // A jump or a run to the end is under way (the loop fast-forwards).
    bool WantsFastForward() const;
    void FastForward();
    void PlaybackChar(char ch);
    void JumpToTime(const std::string& text);
    void ShowJumpDialog();
    void ShowMarkerDialog();

    // The stream's pieces (the recording's timing blocks, a block's header).
    void SyncTick();
    void WriteCommand(int command);
    bool ReadHeader();

    DemoBuffer buffer;
    int lastTick = 0;
    bool headerRead = false;
    bool shortForm = false;
    int command = 0;  // command number, or the short form's bit
    int mouseX = 0;
    int mouseY = 0;
    bool loadingMarker = false;
    int totalTicks = 0;
    int jumpTarget = 0;
    bool runToEnd = false;
    bool forceDraw = false;
    bool fastForwarding = false;
    bool singleStep = false;
    uint32_t version = 2;
    std::vector<std::pair<std::string, int>> markers;
    int refreshRate = 60;

  private:
    bool Recording() const;
    VexaAppBase& app;
};

}  // namespace Vexa
