// The 3D capability test ("Hardware Acceleration"), its device description and its cached result.
#pragma once

#include <cstdint>
#include <string>

namespace host {
class Renderer;
class Window;
}  // namespace host

namespace Vexa {

class VexaAppBase;

// What the platform says of the drawing device.
struct DisplayDeviceInfo {
    std::string description;
    bool software = true;    // a software renderer or software GL
    int videoMemoryMB = -1;  // -1: the driver does not tell
    int screenBytesPerPixel = 4;
};

// The device behind host's renderer. VEXA_3D_DEVICE="description|video MB" declares a hardware
// device instead (to try the 3D path and to test the test's branches).
DisplayDeviceInfo QueryDisplayDevice();

class D3DTester {
  public:
    D3DTester(VexaAppBase* app, int minVidMemoryMB, int recVidMemoryMB);

    // Runs the test on the renderer (or takes the cached result) and stores it under "\Test3D".
    void Test(host::Window* window, const DisplayDeviceInfo& device);
    bool HadError() const { return !failureReason.empty(); }
    bool HadWarning() const { return !warning.empty(); }

    // Whether the card is one the originals knew to work (vhwb.dat, vhw.dat, vendor names).
    static bool IsKnownCard(const std::string& description, const std::string& directory);
    static void DeviceGuid(const std::string& description, uint8_t out[16]);

    VexaAppBase* app;
    int minVidMemory;
    int recVidMemory;
    std::string failureReason;
    std::string warning;
    uint8_t displayGuid[16] = {};
    std::string description;
    bool testRan = false;

  private:
    void RunChecks(host::Window* window, const DisplayDeviceInfo& device);
    bool CompareTestPictures(host::Window* window);
};

}  // namespace Vexa
