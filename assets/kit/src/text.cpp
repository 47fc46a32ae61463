// Hand-made text data: lines, grids and [section] key = value files.
#include "kit/text.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "kit/io.h"

namespace kit {

std::vector<std::string> split_lines(std::string_view text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string line(text.substr(start, end - start));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (end == text.size() && line.empty()) break;
        out.push_back(std::move(line));
        start = end + 1;
    }
    return out;
}

std::string_view trim(std::string_view s) {
    const size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string_view::npos) return {};
    const size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

int parse_int(std::string_view s, const std::string& what) {
    const std::string t(trim(s));
    if (t.empty()) throw Error(what + ": empty number");
    char* end = nullptr;
    const long v = std::strtol(t.c_str(), &end, 0);
    if (*end || v < -2147483647L - 1 || v > 2147483647L) throw Error(what + ": not a number: " + t);
    return int(v);
}

TextGrid parse_grid(std::string_view text, char pad, char comment) {
    TextGrid g;
    for (std::string& line : split_lines(text))
        if (line.empty() || line[0] != comment) g.rows.push_back(std::move(line));
    while (!g.rows.empty() && trim(g.rows.back()).empty()) g.rows.pop_back();
    for (const std::string& r : g.rows) g.width = std::max(g.width, int(r.size()));
    for (std::string& r : g.rows) r.resize(size_t(g.width), pad);
    g.height = int(g.rows.size());
    return g;
}

const std::string& TextSection::get(const std::string& key) const {
    const auto it = values.find(key);
    if (it == values.end()) throw Error("[" + name + "]: missing " + key);
    return it->second;
}

int TextSection::get_int(const std::string& key) const {
    return parse_int(get(key), "[" + name + "] " + key);
}

std::vector<TextSection> parse_sections(std::string_view text) {
    std::vector<TextSection> out(1);
    int line_no = 0;
    for (const std::string& raw : split_lines(text)) {
        ++line_no;
        const std::string_view t = trim(raw);
        if (!t.empty() && (t[0] == '#' || t[0] == ';')) continue;
        if (!t.empty() && t.front() == '[') {
            if (t.back() != ']')
                throw Error("line " + std::to_string(line_no) + ": unclosed section header");
            out.push_back({std::string(trim(t.substr(1, t.size() - 2))), {}, {}});
            continue;
        }
        // key = value, where a key is a name (grid rows like "#=#" stay lines).
        const size_t eq = t.find('=');
        if (eq != std::string_view::npos) {
            const std::string key(trim(t.substr(0, eq)));
            const bool name = !key.empty() && std::all_of(key.begin(), key.end(), [](char c) {
                return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' ||
                       c == '-';
            }) && std::isalpha(static_cast<unsigned char>(key[0]));
            if (name) {
                out.back().values[key] = std::string(trim(t.substr(eq + 1)));
                continue;
            }
        }
        out.back().lines.push_back(raw);
    }
    if (out.front().values.empty() && out.front().lines.empty()) out.erase(out.begin());
    return out;
}

}  // namespace kit
