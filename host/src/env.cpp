// The QUINTET_ variables: one parser per variable, shared by the whole set and the queries.
#include "host/env.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>

namespace host {
namespace {

template <typename T>
bool parse_uint(std::string_view s, T& out) {
    if (s.empty() || s[0] == '+' || s[0] == '-') return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

bool ascii_iequals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

bool read_flag(const char* name, bool& out, std::string* error) {
    const auto v = env_value(name);
    if (!v) return true;
    const auto b = parse_env_bool(*v);
    if (!b) {
        if (error) *error = std::string(name) + ": expected 1 or 0, got \"" + *v + "\"";
        return false;
    }
    out = *b;
    return true;
}

// nullopt when unset or empty; false when the value is not a number of T.
template <typename T>
bool read_number(const char* name, const char* what, std::optional<T>& out, std::string* error) {
    const auto v = env_value(name);
    if (!v || v->empty()) return true;
    T n = 0;
    if (!parse_uint(*v, n)) {
        if (error) *error = std::string(name) + ": " + what + ": \"" + *v + "\"";
        return false;
    }
    out = n;
    return true;
}

// Paths are taken against the folder the program started in: some games change to their own
// folder at start-up, as the originals did.
std::string absolute(const std::string& p) {
    std::error_code ec;
    if (p.empty()) return p;
    auto a = std::filesystem::absolute(p, ec);
    return ec ? p : a.string();
}

bool read_shots(std::vector<Shot>& out, std::string* error) {
    const auto v = env_value("QUINTET_SHOT");
    if (!v || v->empty()) return true;
    std::string_view rest = *v;
    while (true) {
        size_t comma = rest.find(',');
        std::string_view item = rest.substr(0, comma);
        size_t colon = item.find(':');
        Shot s;
        if (colon == std::string_view::npos || !parse_uint(item.substr(0, colon), s.tick) ||
            colon + 1 >= item.size()) {
            if (error)
                *error = "QUINTET_SHOT: expected TICK:FILE, got \"" + std::string(item) + "\"";
            return false;
        }
        s.path = absolute(std::string(item.substr(colon + 1)));
        out.push_back(std::move(s));
        if (comma == std::string_view::npos) break;
        rest = rest.substr(comma + 1);
    }
    return true;
}

bool nonempty(const char* name) {
    const auto v = env_value(name);
    return v && !v->empty();
}

}  // namespace

std::optional<bool> parse_env_bool(std::string_view v) {
    if (v == "1" || ascii_iequals(v, "true") || ascii_iequals(v, "yes")) return true;
    if (v.empty() || v == "0" || ascii_iequals(v, "false") || ascii_iequals(v, "no")) return false;
    return std::nullopt;
}

std::optional<std::string> env_value(const char* name) {
    const char* v = std::getenv(name);
    if (!v) return std::nullopt;
    return std::string(v);
}

bool env_flag(const char* name) {
    const auto v = env_value(name);
    return v && parse_env_bool(*v).value_or(true);
}

bool AutomationConfig::from_env(AutomationConfig& out, std::string* error) {
    AutomationConfig c;
    if (!read_flag("QUINTET_HEADLESS", c.headless, error)) return false;
    if (!read_flag("QUINTET_FAST", c.fast, error)) return false;
    if (!read_number("QUINTET_TICKS", "not a tick count", c.ticks, error)) return false;
    if (!read_number("QUINTET_SEED", "not a 32-bit unsigned number", c.seed, error)) return false;
    if (auto v = env_value("QUINTET_INPUT")) c.input_file = absolute(*v);
    if (auto v = env_value("QUINTET_STATE")) c.state_file = absolute(*v);
    if (!read_shots(c.shots, error)) return false;
    out = std::move(c);
    return true;
}

bool headless_env() {
    return env_flag("QUINTET_HEADLESS");
}

bool fast_env() {
    return env_flag("QUINTET_FAST");
}

bool automated_env() {
    return headless_env() || fast_env() || nonempty("QUINTET_TICKS") || nonempty("QUINTET_INPUT");
}

std::optional<uint32_t> seed_env() {
    std::optional<uint32_t> seed;
    if (!read_number("QUINTET_SEED", "", seed, nullptr)) return std::nullopt;
    return seed;
}

bool shots_env() {
    return nonempty("QUINTET_SHOT");
}

std::string present_env() {
    return env_value("QUINTET_PRESENT").value_or("");
}

bool update_refs_env() {
    const auto v = env_value("QUINTET_UPDATE_REFS");
    return v && parse_env_bool(*v).value_or(false);
}

}  // namespace host
