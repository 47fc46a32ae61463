// The application's settings: reads and writes under "SOFTWARE\" + registryKeyName through the
// settings store (or the demo being played back), and the values the framework keeps.
#include <cmath>
#include <cstring>

#include "app/DemoSession.h"
#include "app/Settings.h"
#include "app/VexaAppBase.h"

namespace Vexa {

namespace {

// "Test3D\Version" -> key "SOFTWARE\<name>\Test3D", value "Version".
void SplitSettingName(const std::string& registryKeyName, const std::string& name, std::string& key,
                      std::string& value) {
    key = "SOFTWARE\\" + registryKeyName;
    const size_t slash = name.rfind('\\');
    if (slash == std::string::npos) {
        value = name;
    } else {
        key += "\\" + name.substr(0, slash);
        value = name.substr(slash + 1);
    }
}

SettingsStore& Store(std::unique_ptr<SettingsStore>& settings, const std::string& folder) {
    if (!settings) {
        const std::filesystem::path file = SettingsStore::DefaultFile(folder);
        // Read once from the old place, so an update keeps unlocked levels and volumes.
        SettingsStore::CarryOver(SettingsStore::OldDefaultFile(folder), file);
        settings = std::make_unique<SettingsStore>(file);
    }
    return *settings;
}

}  // namespace

bool VexaAppBase::ReadSettingData(const std::string& name, uint32_t& type,
                                  std::vector<uint8_t>& bytes) {
    if (registryKeyName.empty()) return false;
    if (playingDemo) return demo->ReplaySettingRead(type, bytes);
    std::string key, value;
    SplitSettingName(registryKeyName, name, key, value);
    SettingValue v;
    const bool found = Store(settings, settingsFolder).Read(key, value, v);
    if (found) {
        type = v.type;
        bytes = v.bytes;
    }
    demo->RecordSettingRead(found, v.type, v.bytes);
    return found;
}

bool VexaAppBase::WriteSettingData(const std::string& name, uint32_t type, const uint8_t* bytes,
                                   size_t length) {
    if (registryKeyName.empty()) return false;
    if (playingDemo) {
        if (closeRequested) return true;
        return demo->ReplaySettingWrite();
    }
    std::string key, value;
    SplitSettingName(registryKeyName, name, key, value);
    SettingValue v;
    v.type = type;
    v.bytes.assign(bytes, bytes + length);
    const bool ok = Store(settings, settingsFolder).Write(key, value, v);
    demo->RecordSettingWrite(ok);
    return ok;
}

bool VexaAppBase::WriteSettingString(const std::string& name, const std::string& text) {
    return WriteSettingData(name, REG_SZ, reinterpret_cast<const uint8_t*>(text.data()),
                            text.size());
}

bool VexaAppBase::ReadSettingString(const std::string& name, std::string& text) {
    uint32_t type = 0;
    std::vector<uint8_t> bytes;
    if (!ReadSettingData(name, type, bytes) || type != REG_SZ) return false;
    text.assign(bytes.begin(), bytes.end());
    // A value written with its terminator reads without it.
    while (!text.empty() && text.back() == '\0') text.pop_back();
    return true;
}

bool VexaAppBase::ReadSettingInt(const std::string& name, int32_t& value) {
    uint32_t type = 0;
    std::vector<uint8_t> bytes;
    if (!ReadSettingData(name, type, bytes) || type != REG_DWORD || bytes.size() != 4) return false;
    value = int32_t(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                    uint32_t(bytes[3]) << 24);
    return true;
}

bool VexaAppBase::WriteSettingInt(const std::string& name, int32_t value) {
    const uint32_t v = uint32_t(value);
    const uint8_t bytes[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    return WriteSettingData(name, REG_DWORD, bytes, 4);
}

bool VexaAppBase::ReadSettingBool(const std::string& name, bool& value) {
    int32_t v = 0;
    if (!ReadSettingInt(name, v)) return false;
    value = v != 0;
    return true;
}

bool VexaAppBase::WriteSettingBool(const std::string& name, bool value) {
    return WriteSettingInt(name, value ? 1 : 0);
}

void VexaAppBase::EraseSetting(const std::string& name) {
    if (registryKeyName.empty() || playingDemo) return;
    std::string key, value;
    SplitSettingName(registryKeyName, name, key, value);
    Store(settings, settingsFolder).Erase(key, value);
}

void VexaAppBase::LoadSettings() {
    settingsLoaded = true;
    if (auto it = stringProperties.find("RegistryKey"); it != stringProperties.end())
        registryKeyName = it->second;
    if (registryKeyName.empty()) return;
    int32_t v = 0;
    if (ReadSettingInt("MusicVolume", v)) musicVolume = v * 0.01;
    if (ReadSettingInt("SfxVolume", v)) sfxVolume = v * 0.01;
    if (ReadSettingInt("Muted", v)) muteCount = v;
    if (ReadSettingInt("ScreenMode", v)) windowedRequested = v == 0;
    if (ReadSettingInt("PreferredX", v)) preferredX = v;
    if (ReadSettingInt("PreferredY", v)) preferredY = v;
    if (ReadSettingInt("CustomCursors", v)) {
        customCursors = v != 0;
        UpdateCursor();
    }
    if (ReadSettingInt("WaitForVSync", v)) waitForVSync = v != 0;
    if (ReadSettingInt("InProgress", v)) lastRunEndedCleanly = v == 0;
    if (!screenSaverMode) WriteSettingInt("InProgress", 1);
}

void VexaAppBase::BeginSettingsBatch() {
    if (!registryKeyName.empty() && !playingDemo) Store(settings, settingsFolder).BeginBatch();
}

void VexaAppBase::EndSettingsBatch() {
    if (!registryKeyName.empty() && !playingDemo) Store(settings, settingsFolder).EndBatch();
}

void VexaAppBase::SaveSettings() {
    // One write of the file for all of them.
    BeginSettingsBatch();
    // Rounded, not cut: 0.85 * 100 may come out as 84.999…, and a cut would lower the
    // volume a step at every launch.
    WriteSettingInt("MusicVolume", int32_t(std::lround(musicVolume * 100)));
    WriteSettingInt("SfxVolume", int32_t(std::lround(sfxVolume * 100)));
    WriteSettingInt("Muted", muteCount - autoMuteCount > 0 ? 1 : 0);
    WriteSettingInt("ScreenMode", windowedRequested ? 0 : 1);
    WriteSettingInt("PreferredX", preferredX);
    WriteSettingInt("PreferredY", preferredY);
    WriteSettingInt("CustomCursors", customCursors ? 1 : 0);
    WriteSettingInt("InProgress", 0);
    WriteSettingInt("WaitForVSync", waitForVSync ? 1 : 0);
    EndSettingsBatch();
}

}  // namespace Vexa
