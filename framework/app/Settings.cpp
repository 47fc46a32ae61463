// The ".reg" style settings file: reading what can be understood, writing it back atomically.
#include "app/Settings.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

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

SettingKey* FindKey(SettingKeys& keys, std::string_view path) {
    for (SettingKey& k : keys)
        if (SameSettingName(k.path, path)) return &k;
    return nullptr;
}

void SetEntry(SettingKey& key, const std::string& name, const SettingValue& value) {
    for (SettingEntry& e : key.values)
        if (SameSettingName(e.name, name)) {
            e.value = value;
            return;
        }
    key.values.push_back({name, value});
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

SettingKeys ParseSettingsText(std::string_view text) {
    SettingKeys keys;
    SettingKey* current = nullptr;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            // A damaged header leaves the lines below it without a key: they are skipped.
            current = nullptr;
            if (line.size() < 3 || line.back() != ']') continue;
            const std::string path(line.substr(1, line.size() - 2));
            current = FindKey(keys, path);
            if (!current) {
                keys.push_back({path, {}});
                current = &keys.back();
            }
            continue;
        }
        if (!current || line[0] != '"') continue;
        size_t p = 0;
        std::string name;
        if (!ReadQuoted(line, p, name) || p >= line.size() || line[p] != '=') continue;
        SettingValue value;
        if (!ParseValue(line.substr(p + 1), value)) continue;
        SetEntry(*current, name, value);
    }
    return keys;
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

SettingKeys SettingsStore::Load() const {
    std::optional<std::string> text = host::read_text(path);
    if (!text) return {};
    return ParseSettingsText(*text);
}

bool SettingsStore::Read(const std::string& key, const std::string& name, SettingValue& out) const {
    SettingKeys keys = Load();
    SettingKey* k = FindKey(keys, key);
    if (!k) return false;
    for (const SettingEntry& e : k->values)
        if (SameSettingName(e.name, name)) {
            out = e.value;
            return true;
        }
    return false;
}

bool SettingsStore::KeyExists(const std::string& key) const {
    SettingKeys keys = Load();
    return FindKey(keys, key) != nullptr;
}

bool SettingsStore::Write(const std::string& key, const std::string& name,
                          const SettingValue& value) {
    SettingKeys keys = Load();
    SettingKey* k = FindKey(keys, key);
    if (!k) {
        keys.push_back({key, {}});
        k = &keys.back();
    }
    SetEntry(*k, name, value);
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    return host::atomic_replace(path, FormatSettingsText(keys));
}

bool SettingsStore::Erase(const std::string& key, const std::string& name) {
    SettingKeys keys = Load();
    SettingKey* k = FindKey(keys, key);
    if (!k) return false;
    for (auto it = k->values.begin(); it != k->values.end(); ++it)
        if (SameSettingName(it->name, name)) {
            k->values.erase(it);
            return host::atomic_replace(path, FormatSettingsText(keys));
        }
    return false;
}

std::filesystem::path SettingsStore::DefaultFile(const std::string& folder) {
    std::filesystem::path base;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::filesystem::path(home) / ".config";
    else
        base = ".config";
    return base / folder / "settings.reg";
}

}  // namespace Vexa
