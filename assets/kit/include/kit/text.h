// Reading hand-made text data (level grids, key = value lists) with line-numbered errors.
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

// Lines without their "\r\n" / "\n" ends.
std::vector<std::string> split_lines(std::string_view text);
std::string_view trim(std::string_view s);
// Whole-string integer (decimal or 0x hex); throws kit::Error naming `what` otherwise.
int parse_int(std::string_view s, const std::string& what = "number");

// A rectangle of characters: rows padded with `pad` to the longest one.
struct TextGrid {
    int width = 0, height = 0;
    std::vector<std::string> rows;
    char at(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height ? rows[size_t(y)][size_t(x)] : '\0';
    }
};
// Lines starting with `comment` are skipped; trailing blank lines are dropped.
TextGrid parse_grid(std::string_view text, char pad = ' ', char comment = ';');

// "[section]" headers and "key = value" lines ('#' or ';' start comments); lines that are
// neither go to the section's `lines` in order (for grids inside a section).
struct TextSection {
    std::string name;
    std::map<std::string, std::string> values;
    std::vector<std::string> lines;
    // Value of key; throws kit::Error when missing.
    const std::string& get(const std::string& key) const;
    int get_int(const std::string& key) const;
};
std::vector<TextSection> parse_sections(std::string_view text);

}  // namespace kit
