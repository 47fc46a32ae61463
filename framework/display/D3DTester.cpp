// The 3D capability test: device checks, a drawn test picture, and the result kept in the settings.
#include "display/D3DTester.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/Settings.h"
#include "app/VexaAppBase.h"
#include "display/D3DTestImage.h"
#include "host/files.h"
#include "host/renderer.h"
#include "host/window.h"

namespace Vexa {

namespace {

std::string Lowered(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string Trimmed(std::string s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == ' ' || s.back() == '\t')) s.pop_back();
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    return s.substr(i);
}

// The file exists and lists the description on a line of its own (case does not matter).
bool ListedIn(const host::fs::path& file, const std::string& description, bool& exists) {
    exists = false;
    std::optional<std::string> text = host::read_text(file);
    if (!text) return false;
    exists = true;
    const std::string want = Lowered(Trimmed(description));
    size_t pos = 0;
    while (pos <= text->size()) {
        size_t end = text->find('\n', pos);
        if (end == std::string::npos) end = text->size();
        if (Lowered(Trimmed(text->substr(pos, end - pos))) == want && !want.empty()) return true;
        pos = end + 1;
    }
    return false;
}

const char* const kKey = "Test3D\\";

}  // namespace

DisplayDeviceInfo QueryDisplayDevice() {
    DisplayDeviceInfo d;
    if (const char* v = std::getenv("VEXA_3D_DEVICE"); v && *v) {
        const std::string s(v);
        const size_t bar = s.find('|');
        d.description = s.substr(0, bar);
        d.software = false;
        if (bar != std::string::npos) d.videoMemoryMB = std::atoi(s.c_str() + bar + 1);
        return d;
    }
    // host's renderer draws in software into the frame it presents.
    d.description = "SDL software renderer";
    d.software = true;
    return d;
}

D3DTester::D3DTester(VexaAppBase* owner, int minVidMemoryMB, int recVidMemoryMB)
    : app(owner), minVidMemory(minVidMemoryMB), recVidMemory(recVidMemoryMB) {}

void D3DTester::DeviceGuid(const std::string& text, uint8_t out[16]) {
    uint64_t h1 = 0xcbf29ce484222325ull, h2 = 0x84222325cbf29ce4ull;
    for (unsigned char c : text) {
        h1 = (h1 ^ c) * 0x100000001b3ull;
        h2 = (h2 ^ c) * 0x100000001b3ull + 0x9e3779b97f4a7c15ull;
    }
    for (int i = 0; i < 8; ++i) {
        out[i] = uint8_t(h1 >> (8 * i));
        out[8 + i] = uint8_t(h2 >> (8 * i));
    }
}

bool D3DTester::IsKnownCard(const std::string& text, const std::string& directory) {
    const host::fs::path dir(directory.empty() ? "." : directory);
    bool exists = false;
    if (ListedIn(dir / "vhwb.dat", text, exists)) return false;
    const bool listed = ListedIn(dir / "vhw.dat", text, exists);
    if (exists) return listed;
    const std::string l = Lowered(text);
    return l.find("nvidia") != std::string::npos || l.find("radeon") != std::string::npos ||
           l.find("ati ") != std::string::npos;
}

void D3DTester::Test(host::Window* window, const DisplayDeviceInfo& device) {
    failureReason.clear();
    warning.clear();
    testRan = false;
    description = device.description;
    DeviceGuid(description, displayGuid);
    // The "\Test3D" key is made as the test opens it.
    const bool hasKey = app && !app->registryKeyName.empty();

    if (device.videoMemoryMB >= 0) {
        const int64_t bytes = int64_t(device.videoMemoryMB) * (1 << 20) +
                              int64_t(app ? app->width : 640) * (app ? app->height : 480) *
                                  device.screenBytesPerPixel;
        const int64_t mb = bytes >> 20;
        if (mb < minVidMemory)
            failureReason = "Not enough video memory.";
        else if (mb < recVidMemory)
            warning = "Low video memory.";
    }

    if (hasKey) {
        int32_t version = 0, minMem = 0, recMem = 0;
        uint32_t type = 0;
        std::vector<uint8_t> guid;
        std::string cachedFailure, cachedWarning;
        if (app->ReadSettingInt(std::string(kKey) + "Version", version) && version == 2 &&
            app->ReadSettingInt(std::string(kKey) + "MinVidMemory", minMem) &&
            minMem == minVidMemory &&
            app->ReadSettingInt(std::string(kKey) + "RecVidMemory", recMem) &&
            recMem == recVidMemory &&
            app->ReadSettingData(std::string(kKey) + "DisplayGUID", type, guid) &&
            guid.size() == 16 && std::memcmp(guid.data(), displayGuid, 16) == 0 &&
            app->ReadSettingString(std::string(kKey) + "FailureReason", cachedFailure) &&
            app->ReadSettingString(std::string(kKey) + "Warning", cachedWarning)) {
            failureReason = cachedFailure;
            warning = cachedWarning;
            return;
        }
    }

    if (failureReason.empty()) RunChecks(window, device);
    testRan = true;
    if (hasKey) {
        app->BeginSettingsBatch();  // one write of the settings file
        app->WriteSettingInt(std::string(kKey) + "Version", 2);
        app->WriteSettingInt(std::string(kKey) + "MinVidMemory", minVidMemory);
        app->WriteSettingInt(std::string(kKey) + "RecVidMemory", recVidMemory);
        app->WriteSettingData(std::string(kKey) + "DisplayGUID", REG_BINARY, displayGuid, 16);
        app->WriteSettingString(std::string(kKey) + "FailureReason", failureReason);
        app->WriteSettingString(std::string(kKey) + "Warning", warning);
        app->EndSettingsBatch();
    }
}

void D3DTester::RunChecks(host::Window* window, const DisplayDeviceInfo& device) {
    if (!IsKnownCard(device.description, "."))
        warning = "Unsupported video card: " + device.description;
    if (device.software) {
        failureReason = "No hardware acceleration.";
        return;
    }
    if (!window || !window->renderer()) {
        failureReason = "DXError - CreateDevice: the window has no renderer";
        return;
    }
    // host's renderer takes 32-bit A8R8G8B8 textures, so the 16-bit fallback never comes up.
    if (!CompareTestPictures(window)) failureReason = "The 3D test picture was drawn wrongly.";
}

bool D3DTester::CompareTestPictures(host::Window* window) {
    host::Renderer* r = window->renderer();
    D3DTestImage picture;
    const int n = D3DTestImage::kSize;
    const Color tint(255, 200, 120, 255);
    // Expected: the software rules on a grey ground, normal, tinted and additive.
    MemoryImage expected;
    expected.Create(n * 3, n);
    expected.FillRect(Rect(0, 0, n * 3, n), Color(96, 96, 96, 255), DRAWMODE_NORMAL);
    expected.Blt(&picture, 0, 0, Rect(0, 0, n, n), Color::White(), DRAWMODE_NORMAL);
    expected.Blt(&picture, n, 0, Rect(0, 0, n, n), tint, DRAWMODE_NORMAL);
    expected.Blt(&picture, 2 * n, 0, Rect(0, 0, n, n), Color::White(), DRAWMODE_ADDITIVE);

    const host::TextureId tex = r->create_texture(n, n, picture.GetPixels());
    if (!tex) return false;
    r->set_clip(0, 0, 0, 0);
    r->clear(0xFF000000u);
    r->fill_rect(0, 0, float(n * 3), float(n), 0xFF606060u, host::Blend::None);
    const host::Blend blends[3] = {host::Blend::Alpha, host::Blend::Alpha, host::Blend::Add};
    const Color tints[3] = {Color::White(), tint, Color::White()};
    for (int i = 0; i < 3; ++i) {
        host::Quad q;
        q.dst_x = float(i * n);
        q.r = uint8_t(tints[i].r);
        q.g = uint8_t(tints[i].g);
        q.b = uint8_t(tints[i].b);
        q.blend = blends[i];
        r->draw(tex, q);
    }
    window->set_frame_capture(true);
    r->present();
    r->destroy_texture(tex);
    std::vector<uint32_t> frame;
    int fw = 0, fh = 0;
    const bool read = window->read_frame(frame, fw, fh);
    window->set_frame_capture(false);
    r->clear(0xFF000000u);
    if (!read || fw < n * 3 || fh < n) return false;
    const uint32_t* want = expected.GetPixels();
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n * 3; ++x) {
            const uint32_t a = frame[size_t(y) * size_t(fw) + size_t(x)],
                           b = want[size_t(y) * size_t(n * 3) + size_t(x)];
            for (int s = 0; s < 24; s += 8)
                if (std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF)) > 2) return false;
        }
    return true;
}

}  // namespace Vexa
