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
#include <memory>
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

// Reads the text; lines that cannot be understood are skipped (counted in *badLines), everything
// else is kept. A text with a UTF-16 byte-order mark is read as UTF-16.
SettingKeys ParseSettingsText(std::string_view text, size_t* badLines = nullptr);
std::string FormatSettingsText(const SettingKeys& keys);
bool SameSettingName(std::string_view a, std::string_view b);

// The file is parsed once and its values kept; it is parsed again only when another writer
// replaced it. A file that cannot be read, or has lines that cannot be understood, is kept aside
// as "<file>.bad" before the first write replaces it (stderr says so); every value that still
// parses is kept.
class SettingsStore {
  public:
    explicit SettingsStore(std::filesystem::path file);
    ~SettingsStore();

    // False when the key or the value is missing (or the file cannot be read).
    bool Read(const std::string& key, const std::string& name, SettingValue& out);
    // Creates the key when needed; false when the file cannot be written.
    bool Write(const std::string& key, const std::string& name, const SettingValue& value);
    bool Erase(const std::string& key, const std::string& name);
    bool KeyExists(const std::string& key);
    const std::filesystem::path& File() const { return path; }

    // Writes between BeginBatch and EndBatch change the values at once and the file once, at
    // EndBatch (false when it cannot be written). Batches nest.
    void BeginBatch();
    bool EndBatch();

    // How often the file was parsed and written (tests, the benchmark).
    int ParseCount() const;
    int WriteCount() const;

    // host's config folder of the game (".../arcade-quintet/<folder>") / "settings.reg".
    static std::filesystem::path DefaultFile(const std::string& folder);
    // Where earlier versions kept it: the config folder / folder / "settings.reg".
    static std::filesystem::path OldDefaultFile(const std::string& folder);
    // Copies the file from into to when to does not exist yet (from is left as it is); true
    // when it did.
    static bool CarryOver(const std::filesystem::path& from, const std::filesystem::path& to);

  private:
    struct State;
    bool Flush();
    std::filesystem::path path;
    std::unique_ptr<State> state;
};

}  // namespace Vexa
