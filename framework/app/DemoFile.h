// The demo file: header, marker section, total ticks and the event stream, as bytes.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Vexa {

constexpr uint32_t kDemoMagic = 0x42BEEF78;
constexpr uint32_t kDemoVersion = 2;

// Event-stream commands (a 5-bit number after a 0 kind bit).
enum DemoCommand : int {
    DEMO_MOUSE_POSITION = 0,
    DEMO_ACTIVATE = 1,
    DEMO_SIZE = 2,
    DEMO_KEY_DOWN = 3,
    DEMO_KEY_UP = 4,
    DEMO_KEY_CHAR = 5,
    DEMO_CLOSE = 6,
    DEMO_MOUSE_ENTER = 7,
    DEMO_MOUSE_EXIT = 8,
    DEMO_LOADING_COMPLETE = 9,
    DEMO_REGISTRY_READ = 11,
    DEMO_REGISTRY_WRITE = 12,
    DEMO_MOUSE_WHEEL = 21,
    DEMO_VIDEO_DATA = 23,
    DEMO_IDLE = 31,
};

struct DemoFileData {
    uint32_t version = kDemoVersion;
    uint32_t seed = 0;
    std::string productVersion;
    std::vector<std::pair<std::string, int>> markers;
    int32_t totalTicks = 0;
    std::vector<uint8_t> stream;
};

// Reads a demo file made by a program of version productVersion; false with the message the
// program shows ("Invalid demo file.", "This demo file appears to be for '...'").
bool ParseDemoFile(const uint8_t* bytes, size_t size, const std::string& productVersion,
                   DemoFileData& out, std::string& error);
std::vector<uint8_t> FormatDemoFile(const DemoFileData& demo);

}  // namespace Vexa
