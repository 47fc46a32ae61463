// Parses "OFI 1", "height H" and "glyph CODE X Y W H XOFF YOFF ADVANCE" lines.
#include "FontMetrics.h"

#include <charconv>
#include <vector>

namespace engine {
namespace {

std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
        if (j > i) out.push_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

bool number(std::string_view s, int lo, int hi, int& v) {
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && v >= lo && v <= hi;
}

}  // namespace

bool ReadFontMetrics(std::string_view text, TFont& font, std::string* error) {
    int line_no = 0;
    bool have_magic = false;
    auto bad = [&](const char* why) {
        if (error) *error = "line " + std::to_string(line_no) + ": " + why;
        return false;
    };
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++line_no;
        const auto w = words(line);
        if (w.empty() || w[0][0] == '#') continue;
        if (!have_magic) {
            if (w.size() != 2 || w[0] != "OFI" || w[1] != "1") return bad("expected \"OFI 1\"");
            have_magic = true;
        } else if (w[0] == "height") {
            if (w.size() != 2 || !number(w[1], 1, 1024, font.LineHeight)) return bad("bad height");
        } else if (w[0] == "glyph") {
            int v[8];
            if (w.size() != 9) return bad("glyph needs 8 numbers");
            const int lo[8] = {0, 0, 0, 0, 0, -1024, -1024, -1024};
            const int hi[8] = {255, 8192, 8192, 1024, 1024, 1024, 1024, 1024};
            for (int k = 0; k < 8; ++k)
                if (!number(w[size_t(k) + 1], lo[k], hi[k], v[k])) return bad("bad glyph number");
            TGlyph& g = font.Glyphs[v[0]];
            g = TGlyph{v[1], v[2], v[3], v[4], v[5], v[6], v[7], true};
        } else {
            return bad("unknown entry");
        }
    }
    if (!have_magic) return bad("empty metrics file");
    return true;
}

}  // namespace engine
