// The level text file: 40 lines of 80 cell characters, and what each character means.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sprintal {

constexpr int LevelColumns = 80, LevelRows = 40, CellSize = 25;

enum TCellKind : uint8_t { ckWall = 0, ckEmpty = 1, ckMushroom = 2, ckCarrot = 3 };

// The kind a level character sets, or -1 for characters that leave the cell as it was.
int CellKindOf(char ch);

// Splits the text into its first 40 lines (CR LF, LF or CR end a line), each cut to 80
// characters. False when the text has fewer than 40 lines; *linesRead tells how many it has.
bool ReadLevelRows(std::string_view text, std::vector<std::string>& rows, int* linesRead);

}  // namespace sprintal
