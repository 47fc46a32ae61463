// The level text file: line splitting and the meaning of the cell characters.
#include "LevelFile.h"

namespace sprintal {

int CellKindOf(char ch) {
    switch (ch) {
        case 'w':
            return ckWall;
        case 'e':
        case 'b':
            return ckEmpty;
        case 'c':
            return ckCarrot;
        case 'g':
            return ckMushroom;
        default:
            return -1;
    }
}

bool ReadLevelRows(std::string_view text, std::vector<std::string>& rows, int* linesRead) {
    rows.clear();
    size_t pos = 0;
    while (pos < text.size() && int(rows.size()) < LevelRows) {
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        rows.emplace_back(line.substr(0, LevelColumns));
        pos = end;
        if (pos < text.size() && text[pos] == '\r') {
            ++pos;
            if (pos < text.size() && text[pos] == '\n') ++pos;
        } else if (pos < text.size()) {
            ++pos;  // '\n'
        }
    }
    if (linesRead) *linesRead = int(rows.size());
    return int(rows.size()) == LevelRows;
}

}  // namespace sprintal
