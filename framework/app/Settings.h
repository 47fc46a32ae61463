// The settings store: the registry's keys and typed values kept in a ".reg" style text file.
//
//   [SOFTWARE\Varkon 2.1]
//   "MusicVolume"=dword:00000055
//   "DemoJumpTime"="1:30"
//   "DisplayGUID"=hex:00,11,22,...
//
// Key paths and value names compare without regard to case, as the registry's did. Every write
// replaces the file atomically; a damaged file is read as far as its lines can be understood.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Vexa {

enum : uint32_t { REG_NONE = 0, REG_SZ = 1, REG_BINARY = 3, REG_DWORD = 4 };

struct SettingValue {
    uint32_t type = REG_NONE;
    std::vector<uint8_t> bytes;
    bool operator==(const SettingValue&) const = default;
};

struct SettingEntry {
    std::string name;
    SettingValue value;
};

struct SettingKey {
    std::string path;
    std::vector<SettingEntry> values;
};

using SettingKeys = std::vector<SettingKey>;

// Reads the text; lines that cannot be understood are skipped, everything else is kept.
SettingKeys ParseSettingsText(std::string_view text);
std::string FormatSettingsText(const SettingKeys& keys);
bool SameSettingName(std::string_view a, std::string_view b);

class SettingsStore {
  public:
    explicit SettingsStore(std::filesystem::path file) : path(std::move(file)) {}

    // False when the key or the value is missing (or the file cannot be read).
    bool Read(const std::string& key, const std::string& name, SettingValue& out) const;
    // Creates the key when needed; false when the file cannot be written.
    bool Write(const std::string& key, const std::string& name, const SettingValue& value);
    bool Erase(const std::string& key, const std::string& name);
    bool KeyExists(const std::string& key) const;
    const std::filesystem::path& File() const { return path; }

    // $XDG_CONFIG_HOME (or ~/.config) / folder / "settings.reg".
    static std::filesystem::path DefaultFile(const std::string& folder);

  private:
    SettingKeys Load() const;
    std::filesystem::path path;
};

}  // namespace Vexa
