// The ".reg" style settings file: reading what can be understood, writing it back atomically.
#include "app/Settings.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <unordered_map>

#include "host/files.h"

namespace Vexa {

namespace {

constexpr std::string_view kHeader = "Windows Registry Editor Version 5.00";

char Lower(char c) {
    return char(std::tolower(static_cast<unsigned char>(c)));
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A quoted string starting at text[pos] == '"' with \\ and \" escapes; pos ends after the quote.
bool ReadQuoted(std::string_view text, size_t& pos, std::string& out) {
    if (pos >= text.size() || text[pos] != '"') return false;
    ++pos;
    out.clear();
    while (pos < text.size()) {
        const char c = text[pos++];
        if (c == '"') return true;
        if (c == '\\') {
            if (pos >= text.size()) return false;
            const char e = text[pos++];
            if (e != '\\' && e != '"') return false;
            out += e;
        } else {
            out += c;
        }
    }
    return false;
}

bool ParseHexBytes(std::string_view text, std::vector<uint8_t>& out) {
    out.clear();
    size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
        if (pos >= text.size()) break;
        const int hi = HexDigit(text[pos]);
        const int lo = pos + 1 < text.size() ? HexDigit(text[pos + 1]) : -1;
        if (hi < 0 || lo < 0) return false;
        out.push_back(uint8_t(hi * 16 + lo));
        pos += 2;
        while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
        if (pos < text.size()) {
            if (text[pos] != ',') return false;
            ++pos;
            if (pos >= text.size()) return false;  // a trailing comma
        }
    }
    return true;
}

bool ParseValue(std::string_view text, SettingValue& out) {
    if (!text.empty() && text[0] == '"') {
        size_t pos = 0;
        std::string s;
        if (!ReadQuoted(text, pos, s) || pos != text.size()) return false;
        out.type = REG_SZ;
        out.bytes.assign(s.begin(), s.end());
        return true;
    }
    if (text.substr(0, 6) == "dword:") {
        const std::string_view digits = text.substr(6);
        if (digits.empty() || digits.size() > 8) return false;
        uint32_t v = 0;
        for (char c : digits) {
            const int d = HexDigit(c);
            if (d < 0) return false;
            v = v * 16 + uint32_t(d);
        }
        out.type = REG_DWORD;
        out.bytes = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
        return true;
    }
    if (text.substr(0, 4) == "hex:") {
        out.type = REG_BINARY;
        return ParseHexBytes(text.substr(4), out.bytes);
    }
    if (text.substr(0, 4) == "hex(") {
        const size_t close = text.find("):");
        if (close == std::string_view::npos || close <= 4 || close > 12) return false;
        uint32_t type = 0;
        for (char c : text.substr(4, close - 4)) {
            const int d = HexDigit(c);
            if (d < 0) return false;
            type = type * 16 + uint32_t(d);
        }
        out.type = type;
        return ParseHexBytes(text.substr(close + 2), out.bytes);
    }
    return false;
}

std::string LowerCopy(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = Lower(c);
    return out;
}

// The keys with an index by lower-cased name, so a large file parses and looks up in linear time.
struct Table {
    SettingKeys keys;
    std::unordered_map<std::string, size_t> keyIndex;
    std::vector<std::unordered_map<std::string, size_t>> valueIndex;

    std::optional<size_t> Find(std::string_view path) const {
        const auto it = keyIndex.find(LowerCopy(path));
        if (it == keyIndex.end()) return std::nullopt;
        return it->second;
    }
    size_t FindOrAdd(std::string_view path) {
        if (std::optional<size_t> k = Find(path)) return *k;
        keys.push_back({std::string(path), {}});
        valueIndex.emplace_back();
        keyIndex.emplace(LowerCopy(path), keys.size() - 1);
        return keys.size() - 1;
    }
    const SettingValue* Get(size_t k, std::string_view name) const {
        const auto it = valueIndex[k].find(LowerCopy(name));
        return it == valueIndex[k].end() ? nullptr : &keys[k].values[it->second].value;
    }
    void Set(size_t k, std::string_view name, const SettingValue& value) {
        const auto [it, added] = valueIndex[k].emplace(LowerCopy(name), keys[k].values.size());
        if (added)
            keys[k].values.push_back({std::string(name), value});
        else
            keys[k].values[it->second].value = value;
    }
    bool Erase(size_t k, std::string_view name) {
        const auto it = valueIndex[k].find(LowerCopy(name));
        if (it == valueIndex[k].end()) return false;
        keys[k].values.erase(keys[k].values.begin() + std::ptrdiff_t(it->second));
        valueIndex[k].clear();
        for (size_t i = 0; i < keys[k].values.size(); ++i)
            valueIndex[k].emplace(LowerCopy(keys[k].values[i].name), i);
        return true;
    }
};

void AppendUtf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// The registry editor exports UTF-16 with a byte-order mark; such a file is read as its text.
std::optional<std::string> FromUtf16(std::string_view text) {
    if (text.size() < 2) return std::nullopt;
    const auto b0 = uint8_t(text[0]), b1 = uint8_t(text[1]);
    const bool little = b0 == 0xFF && b1 == 0xFE, big = b0 == 0xFE && b1 == 0xFF;
    if (!little && !big) return std::nullopt;
    std::string out;
    out.reserve(text.size() / 2);
    auto unit = [&](size_t i) {
        const auto lo = uint8_t(text[i + (little ? 0 : 1)]),
                   hi = uint8_t(text[i + (little ? 1 : 0)]);
        return uint32_t(lo) | uint32_t(hi) << 8;
    };
    for (size_t i = 2; i + 1 < text.size(); i += 2) {
        uint32_t c = unit(i);
        if (c >= 0xD800 && c < 0xDC00 && i + 3 < text.size()) {
            const uint32_t d = unit(i + 2);
            if (d >= 0xDC00 && d < 0xE000) {
                c = 0x10000 + ((c - 0xD800) << 10) + (d - 0xDC00);
                i += 2;
            }
        }
        if (c >= 0xD800 && c < 0xE000) c = 0xFFFD;
        AppendUtf8(out, c);
    }
    return out;
}

bool BlankLine(std::string_view line) {
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

void ParseInto(Table& table, std::string_view text, size_t& bad) {
    std::optional<std::string> converted = FromUtf16(text);
    if (converted) text = *converted;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    constexpr size_t kNone = ~size_t(0);
    size_t current = kNone;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (BlankLine(line) || line[0] == ';' || line == kHeader || line == "REGEDIT4") continue;
        if (line[0] == '[') {
            // A damaged header leaves the lines below it without a key: they are skipped.
            current = kNone;
            if (line.size() < 3 || line.back() != ']') {
                ++bad;
                continue;
            }
            current = table.FindOrAdd(line.substr(1, line.size() - 2));
            continue;
        }
        size_t p = 0;
        std::string name;
        SettingValue value;
        if (current == kNone || line[0] != '"' || !ReadQuoted(line, p, name) || p >= line.size() ||
            line[p] != '=' || !ParseValue(line.substr(p + 1), value)) {
            ++bad;
            continue;
        }
        table.Set(current, name, value);
    }
}

std::string Quote(std::string_view s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '\\' || c == '"') out += '\\';
        out += c;
    }
    return out + "\"";
}

bool PlainText(const std::vector<uint8_t>& bytes) {
    for (uint8_t b : bytes)
        if (b == 0 || b == '\n' || b == '\r') return false;
    return true;
}

std::string HexList(const std::vector<uint8_t>& bytes) {
    std::string out;
    char buf[4];
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(buf, sizeof buf, i ? ",%02x" : "%02x", bytes[i]);
        out += buf;
    }
    return out;
}

}  // namespace

bool SameSettingName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

SettingKeys ParseSettingsText(std::string_view text, size_t* badLines) {
    Table table;
    size_t bad = 0;
    ParseInto(table, text, bad);
    if (badLines) *badLines = bad;
    return std::move(table.keys);
}

std::string FormatSettingsText(const SettingKeys& keys) {
    std::string out(kHeader);
    out += "\n";
    for (const SettingKey& k : keys) {
        out += "\n[" + k.path + "]\n";
        for (const SettingEntry& e : k.values) {
            out += Quote(e.name) + "=";
            const SettingValue& v = e.value;
            if (v.type == REG_DWORD && v.bytes.size() == 4) {
                char buf[16];
                const uint32_t d = uint32_t(v.bytes[0]) | uint32_t(v.bytes[1]) << 8 |
                                   uint32_t(v.bytes[2]) << 16 | uint32_t(v.bytes[3]) << 24;
                std::snprintf(buf, sizeof buf, "dword:%08x", d);
                out += buf;
            } else if (v.type == REG_SZ && PlainText(v.bytes)) {
                out += Quote(std::string(v.bytes.begin(), v.bytes.end()));
            } else if (v.type == REG_BINARY) {
                out += "hex:" + HexList(v.bytes);
            } else {
                char buf[16];
                std::snprintf(buf, sizeof buf, "hex(%x):", v.type);
                out += buf + HexList(v.bytes);
            }
            out += "\n";
        }
    }
    return out;
}

namespace {

// What tells that another writer replaced the file (each replacement is a new inode).
struct FileId {
    bool exists = false;
    uint64_t dev = 0, ino = 0, size = 0;
    int64_t mtimeNs = 0;
    bool operator==(const FileId&) const = default;
};

FileId Identify(const std::filesystem::path& p) {
    FileId id;
#ifdef _WIN32
    // No inode numbers: size and time tell a replaced file.
    std::error_code ec;
    const auto size = std::filesystem::file_size(p, ec);
    if (ec) return id;
    const auto time = std::filesystem::last_write_time(p, ec);
    if (ec) return id;
    id.exists = true;
    id.size = uint64_t(size);
    id.mtimeNs =
        std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count();
#else
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0) return id;
    id.exists = true;
    id.dev = uint64_t(st.st_dev);
    id.ino = uint64_t(st.st_ino);
    id.size = uint64_t(st.st_size);
    id.mtimeNs = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
#endif
    return id;
}

bool Present(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(p, ec));
}

// "<file>.bad", or the first of ".bad2" ... ".bad9" not taken (else ".bad" again).
std::filesystem::path AsideName(const std::filesystem::path& p) {
    std::filesystem::path bad = p;
    bad += ".bad";
    if (!Present(bad)) return bad;
    for (int n = 2; n <= 9; ++n) {
        std::filesystem::path other = p;
        other += ".bad" + std::to_string(n);
        if (!Present(other)) return other;
    }
    return bad;
}

struct Change {
    std::string key, name;
    std::optional<SettingValue> value;  // none: erase
};

}  // namespace

struct SettingsStore::State {
    Table table;
    bool loaded = false;
    FileId seen;
    int batch = 0;
    bool dirty = false;
    std::vector<Change> pending;  // the batch's changes, applied again over a newer file
    enum class Aside { None, Move, Copy } aside = Aside::None;
    std::string original;  // a damaged file's text, kept aside before the first write
    bool told = false;
    int parses = 0, writes = 0;

    void Apply(const Change& c) {
        if (c.value) {
            table.Set(table.FindOrAdd(c.key), c.name, *c.value);
        } else if (std::optional<size_t> k = table.Find(c.key)) {
            table.Erase(*k, c.name);
        }
    }

    void Load(const std::filesystem::path& path) {
        table = Table();
        aside = Aside::None;
        original.clear();
        loaded = true;
        const int before = errno;
        seen = Identify(path);
        if (!seen.exists && (errno == ENOENT || errno == ENOTDIR)) {
            errno = before;
            return;  // no file yet
        }
        std::string error;
        std::optional<std::string> text = host::read_text(path, &error);
        if (!text) {
            aside = Aside::Move;
            if (!told)
                std::fprintf(stderr,
                             "Settings: %s; the file is moved aside to %s before new settings "
                             "are written, the defaults are used\n",
                             error.c_str(), AsideName(path).string().c_str());
            told = true;
            return;
        }
        ++parses;
        size_t bad = 0;
        ParseInto(table, *text, bad);
        const bool utf16 = FromUtf16(*text).has_value();
        if (bad > 0 || utf16) {
            aside = Aside::Copy;
            original = std::move(*text);
            if (!told) {
                if (bad > 0)
                    std::fprintf(stderr,
                                 "Settings: %zu line%s of %s cannot be understood and %s left "
                                 "out; the other values are kept, and the file as it was is "
                                 "copied to %s before new settings are written\n",
                                 bad, bad == 1 ? "" : "s", path.string().c_str(),
                                 bad == 1 ? "is" : "are", AsideName(path).string().c_str());
                else
                    std::fprintf(stderr,
                                 "Settings: %s is UTF-16 text; its values are kept, and the file "
                                 "as it was is copied to %s before it is written again as UTF-8\n",
                                 path.string().c_str(), AsideName(path).string().c_str());
            }
            told = true;
        }
    }
};

SettingsStore::SettingsStore(std::filesystem::path file)
    : path(std::move(file)), state(std::make_unique<State>()) {}

SettingsStore::~SettingsStore() = default;

namespace {

// The store's values as the file now holds them: parsed at the first use and again only
// when another writer replaced the file; a batch's changes are applied again over it.
template <class StateT>
void Sync(StateT& s, const std::filesystem::path& path) {
    const int before = errno;
    const bool changed = !s.loaded || !(Identify(path) == s.seen);
    errno = before;
    if (!changed) return;
    s.Load(path);
    for (const Change& c : s.pending) s.Apply(c);
}

}  // namespace

bool SettingsStore::Read(const std::string& key, const std::string& name, SettingValue& out) {
    Sync(*state, path);
    const std::optional<size_t> k = state->table.Find(key);
    if (!k) return false;
    const SettingValue* v = state->table.Get(*k, name);
    if (!v) return false;
    out = *v;
    return true;
}

bool SettingsStore::KeyExists(const std::string& key) {
    Sync(*state, path);
    return state->table.Find(key).has_value();
}

bool SettingsStore::Write(const std::string& key, const std::string& name,
                          const SettingValue& value) {
    Sync(*state, path);
    Change c{key, name, value};
    state->Apply(c);
    if (state->batch > 0) {
        state->pending.push_back(std::move(c));
        state->dirty = true;
        return true;
    }
    return Flush();
}

bool SettingsStore::Erase(const std::string& key, const std::string& name) {
    Sync(*state, path);
    const std::optional<size_t> k = state->table.Find(key);
    if (!k || !state->table.Get(*k, name)) return false;
    Change c{key, name, std::nullopt};
    state->Apply(c);
    if (state->batch > 0) {
        state->pending.push_back(std::move(c));
        state->dirty = true;
        return true;
    }
    return Flush();
}

void SettingsStore::BeginBatch() {
    ++state->batch;
}

bool SettingsStore::EndBatch() {
    if (state->batch == 0 || --state->batch > 0) return true;
    if (!state->dirty) return true;
    return Flush();
}

int SettingsStore::ParseCount() const {
    return state->parses;
}

int SettingsStore::WriteCount() const {
    return state->writes;
}

bool SettingsStore::Flush() {
    State& s = *state;
    s.dirty = false;
    s.pending.clear();
    // A file that could not be used is kept aside first: the new one must not replace it.
    if (s.aside != State::Aside::None) {
        const std::filesystem::path bad = AsideName(path);
        std::string error;
        bool kept = false;
        if (s.aside == State::Aside::Move) {
            kept = std::rename(path.string().c_str(), bad.string().c_str()) == 0 || errno == ENOENT;
            if (!kept) error = std::strerror(errno);
        } else {
            kept = host::atomic_replace(bad, s.original, &error);
        }
        if (!kept) {
            std::fprintf(stderr,
                         "Settings: %s cannot be kept aside as %s (%s); it is left as it "
                         "is and the settings are not saved\n",
                         path.string().c_str(), bad.string().c_str(), error.c_str());
            s.loaded = false;
            return false;
        }
        std::fprintf(stderr, "Settings: the old %s is kept as %s\n", path.string().c_str(),
                     bad.string().c_str());
        s.aside = State::Aside::None;
        s.original.clear();
    }
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
#ifndef _WIN32
    // The new file takes the old one's mode: never one its owner cannot read or write.
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0600) != 0600)
        ::chmod(path.c_str(), (st.st_mode & 07777) | 0600);
#endif
    if (!host::atomic_replace(path, FormatSettingsText(s.table.keys))) {
        // The values go back to what the file holds, as a failed write left it.
        s.loaded = false;
        return false;
    }
    ++s.writes;
    s.seen = Identify(path);
    return true;
}

std::filesystem::path SettingsStore::DefaultFile(const std::string& folder) {
    return host::user_config_dir(folder) / "settings.reg";
}

std::filesystem::path SettingsStore::OldDefaultFile(const std::string& folder) {
    // Earlier versions kept the file straight under the config folder, beside other programs'.
    return host::user_config_dir("").parent_path() / folder / "settings.reg";
}

bool SettingsStore::CarryOver(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status(to, ec))) return false;
    const std::optional<std::vector<uint8_t>> bytes = host::read_file(from);
    if (!bytes) return false;
    // As it stands, damaged lines too: the store reads it and keeps a damaged file aside as ever.
    std::string error;
    if (!host::atomic_replace(to, bytes->data(), bytes->size(), &error)) {
        std::fprintf(stderr, "settings: cannot carry %s over: %s\n", from.string().c_str(),
                     error.c_str());
        return false;
    }
    return true;
}

}  // namespace Vexa
