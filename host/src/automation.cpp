// The QUINTET_* automation variables, the timed input script and the state file.
#include "host/automation.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "host/files.h"
#include "host/fonts.h"
#include "host/keys.h"
#include "host/png.h"
#include "host/window.h"

namespace host {
namespace {

template <typename T>
bool parse_uint(std::string_view s, T& out) {
    if (s.empty() || s[0] == '+' || s[0] == '-') return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

bool parse_int(std::string_view s, int& out) {
    if (s.empty() || s[0] == '+') return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

std::vector<std::string_view> split_words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        if (i >= line.size()) break;
        if (line[i] == '#') break;  // a comment runs to the end of the line
        size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
        words.push_back(line.substr(i, j - i));
        i = j;
    }
    return words;
}

bool parse_button(std::string_view w, MouseButton& b) {
    if (w == "left")
        b = MouseButton::Left;
    else if (w == "right")
        b = MouseButton::Right;
    else if (w == "middle")
        b = MouseButton::Middle;
    else
        return false;
    return true;
}

// Named characters for "char" (a '#' would start a comment, a space would split the line).
bool parse_char(std::string_view w, char32_t& c) {
    struct Named {
        std::string_view name;
        char32_t c;
    };
    static constexpr Named kNamed[] = {{"SPACE", U' '},   {"HASH", U'#'},   {"TAB", U'\t'},
                                       {"RETURN", U'\r'}, {"ENTER", U'\r'}, {"BACK", 8},
                                       {"ESCAPE", 27}};
    std::u32string u = utf8_decode(w);
    if (u.size() == 1 && u[0] != 0xFFFD) {
        c = u[0];
        return true;
    }
    for (const auto& n : kNamed)
        if (n.name == w) {
            c = n.c;
            return true;
        }
    return false;
}

}  // namespace

std::string ScriptError::message() const {
    return "line " + std::to_string(line) + ": " + reason;
}

bool parse_input_script(std::string_view text, std::vector<ScriptEvent>& out, ScriptError* error) {
    std::vector<ScriptEvent> events;
    uint64_t last_tick = 0;
    int mouse_x = 0, mouse_y = 0;
    int line_no = 0;
    size_t pos = 0;
    auto fail = [&](std::string reason) {
        if (error) {
            error->line = line_no;
            error->reason = std::move(reason);
        }
        return false;
    };
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        std::string_view line =
            text.substr(pos, nl == std::string_view::npos ? text.npos : nl - pos);
        pos = (nl == std::string_view::npos) ? text.size() + 1 : nl + 1;
        ++line_no;
        auto w = split_words(line);
        if (w.empty()) continue;
        ScriptEvent se;
        if (!parse_uint(w[0], se.tick)) return fail("bad tick \"" + std::string(w[0]) + "\"");
        if (se.tick < last_tick)
            return fail("tick " + std::to_string(se.tick) + " is before tick " +
                        std::to_string(last_tick));
        if (w.size() < 2) return fail("missing event");
        Event& e = se.event;
        std::string_view kind = w[1];
        size_t want = 0;  // number of words the event takes
        if (kind == "key") {
            if (w.size() < 3 || (w[2] != "down" && w[2] != "up"))
                return fail("expected \"key down NAME\" or \"key up NAME\"");
            if (w.size() < 4) return fail("missing key name");
            int vk = vk_from_name(w[3]);
            if (vk < 0) return fail("unknown key \"" + std::string(w[3]) + "\"");
            e.type = w[2] == "down" ? EventType::KeyDown : EventType::KeyUp;
            e.vk = vk;
            e.scan = dik_from_vk(vk);
            want = 4;
        } else if (kind == "char") {
            if (w.size() < 3) return fail("missing character");
            char32_t c = 0;
            if (!parse_char(w[2], c))
                return fail("not one character: \"" + std::string(w[2]) + "\"");
            e.type = EventType::Char;
            e.unicode = c;
            e.ch = unicode_to_cp1252(c);
            want = 3;
        } else if (kind == "mouse") {
            if (w.size() < 3) return fail("missing mouse action");
            if (w[2] == "move") {
                if (w.size() < 5) return fail("expected \"mouse move X Y\"");
                if (!parse_int(w[3], e.x) || !parse_int(w[4], e.y))
                    return fail("bad mouse position \"" + std::string(w[3]) + " " +
                                std::string(w[4]) + "\"");
                e.type = EventType::MouseMove;
                mouse_x = e.x;
                mouse_y = e.y;
                want = 5;
            } else if (w[2] == "down" || w[2] == "up") {
                if (w.size() < 4) return fail("missing mouse button");
                if (!parse_button(w[3], e.button))
                    return fail("unknown mouse button \"" + std::string(w[3]) + "\"");
                e.type = w[2] == "down" ? EventType::MouseDown : EventType::MouseUp;
                e.x = mouse_x;
                e.y = mouse_y;
                want = 4;
                if (w.size() >= 6) {  // optional position
                    if (!parse_int(w[4], e.x) || !parse_int(w[5], e.y))
                        return fail("bad mouse position \"" + std::string(w[4]) + " " +
                                    std::string(w[5]) + "\"");
                    mouse_x = e.x;
                    mouse_y = e.y;
                    want = 6;
                }
            } else {
                return fail("unknown mouse action \"" + std::string(w[2]) + "\"");
            }
        } else if (kind == "wheel") {
            if (w.size() < 3) return fail("missing wheel notches");
            if (!parse_int(w[2], e.wheel))
                return fail("bad wheel notches \"" + std::string(w[2]) + "\"");
            e.type = EventType::Wheel;
            e.x = mouse_x;
            e.y = mouse_y;
            want = 3;
        } else if (kind == "close") {
            e.type = EventType::Close;
            want = 2;
        } else if (kind == "focus") {
            if (w.size() < 3 || (w[2] != "lost" && w[2] != "gained"))
                return fail("expected \"focus lost\" or \"focus gained\"");
            e.type = w[2] == "lost" ? EventType::FocusLost : EventType::FocusGained;
            want = 3;
        } else {
            return fail("unknown event \"" + std::string(kind) + "\"");
        }
        if (w.size() > want) return fail("unexpected \"" + std::string(w[want]) + "\"");
        last_tick = se.tick;
        events.push_back(se);
    }
    out = std::move(events);
    return true;
}

namespace {

Automation* g_instance = nullptr;
bool g_init_done = false;
bool g_init_ok = false;

}  // namespace

bool Automation::load(std::string* error) {
    if (!AutomationConfig::from_env(cfg_, error)) return false;
    if (cfg_.input_file.empty()) return true;
    // A script is a few lines a second of play; 16 MB is hours of it.
    constexpr uint64_t kScriptLimit = 16u << 20;
    std::string why;
    auto text = read_text(cfg_.input_file, &why, kScriptLimit);
    if (!text) {
        if (error) *error = "QUINTET_INPUT: " + why;
        return false;
    }
    ScriptError se;
    if (!parse_input_script(*text, script_, &se)) {
        if (error) *error = "QUINTET_INPUT: " + cfg_.input_file + ": " + se.message();
        return false;
    }
    return true;
}

bool Automation::init(std::string* error) {
    // Never destroyed: facades may still ask for it from static destructors at exit.
    if (!g_instance) g_instance = new Automation();
    if (!g_init_done) {
        g_init_done = true;
        std::string err;
        g_init_ok = g_instance->load(&err);
        if (!g_init_ok) {
            g_instance->init_error_ = "automation: " + err;
            g_instance->cfg_ = AutomationConfig{};
            g_instance->cfg_.headless = true;
            g_instance->cfg_.ticks = 0;
            g_instance->script_.clear();
        }
    }
    if (!g_init_ok && error) *error = g_instance->init_error_;
    return g_init_ok;
}

Automation& Automation::get() {
    if (!g_init_done) {
        std::string err;
        if (!init(&err)) std::fprintf(stderr, "%s\n", err.c_str());
    }
    return *g_instance;
}

void Automation::set_codepage(int codepage) {
    codepage_ = codepage;
}

void Automation::events_for_tick(uint64_t tick, std::vector<Event>& out) {
    // Events of ticks the game did not ask for are delivered late rather than lost.
    while (next_ < script_.size() && script_[next_].tick <= tick) {
        Event e = script_[next_++].event;
        if (e.type == EventType::Char)
            e.ch = codepage_ == 1251 ? unicode_to_cp1251(e.unicode) : unicode_to_cp1252(e.unicode);
        out.push_back(e);
    }
}

void Automation::feed(uint64_t tick, Window& window) {
    if (!scripted()) return;
    window.set_input_enabled(false);
    std::vector<Event> events;
    events_for_tick(tick, events);
    for (Event e : events) {
        if (e.type == EventType::Char)  // typed into this window, in its code page
            e.ch = window.codepage() == 1251 ? unicode_to_cp1251(e.unicode)
                                             : unicode_to_cp1252(e.unicode);
        window.push_event(e);
    }
}

void Automation::prepare_frame(uint64_t tick, Window& window) const {
    if (!shots_at(tick).empty()) window.set_frame_capture(true);
}

bool Automation::take_shots(uint64_t tick, Window& window) const {
    auto paths = shots_at(tick);
    if (paths.empty()) return true;
    std::vector<uint32_t> argb;
    int w = 0, h = 0;
    const bool got = window.read_frame(argb, w, h);
    window.set_frame_capture(false);  // the next frames cost no copy until another shot
    if (!got) {
        for (const auto& path : paths)
            std::fprintf(stderr, "automation: QUINTET_SHOT %s: no frame was shown\n", path.c_str());
        shot_failed_ = true;
        return false;
    }
    return take_shots(tick, argb.data(), w, h, w);
}

bool Automation::take_shots(uint64_t tick, const uint32_t* argb, int w, int h,
                            int pitch_pixels) const {
    bool ok = true;
    for (const auto& path : shots_at(tick)) {
        std::string err;
        if (!write_png(path, argb, w, h, pitch_pixels, &err)) {
            std::fprintf(stderr, "automation: QUINTET_SHOT %s: %s\n", path.c_str(), err.c_str());
            ok = false;
        }
    }
    if (!ok) shot_failed_ = true;
    return ok;
}

bool Automation::should_stop(uint64_t ticks_done) const {
    return cfg_.ticks && ticks_done >= *cfg_.ticks;
}

std::vector<std::string> Automation::shots_at(uint64_t tick) const {
    std::vector<std::string> r;
    for (const auto& s : cfg_.shots)
        if (s.tick == tick) r.push_back(s.path);
    return r;
}

bool Automation::write_state(const nlohmann::json& state) const {
    if (cfg_.state_file.empty()) return true;
    std::string text = state.dump(2) + "\n";
    std::string err;
    if (!atomic_replace(cfg_.state_file, text, &err)) {
        std::fprintf(stderr, "automation: QUINTET_STATE: %s\n", err.c_str());
        state_failed_ = true;
        return false;
    }
    return true;
}

void Automation::reset_for_test(const AutomationConfig& cfg, std::vector<ScriptEvent> script) {
    cfg_ = cfg;
    script_ = std::move(script);
    next_ = 0;
    init_error_.clear();
    state_failed_ = shot_failed_ = false;
}

}  // namespace host
