// The collision grid of a level and the level file's loading and saving into the world.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "uTools.h"

enum class TCollisionMapItem : uint8_t { zero = 0, solid = 1, ladder = 2, water = 3 };

class TMap {
  public:
    // Largest grid a file or the editor may ask for (cells); bigger sizes are refused.
    static constexpr int64_t MaxCells = 4096 * 4096;
    explicit TMap(uint16_t* surfaceLevel) : surface_(surfaceLevel) {}
    std::vector<std::vector<TCollisionMapItem>> Cells;  // [column][row]
    int32_t Width = 0, Height = 0;
    TPoint2 StartPoint;

    // False (and nothing changed) when the size is negative or too large.
    bool SetSize(int32_t width, int32_t height, bool clear);
    TCollisionMapItem GetCell(int32_t col, int32_t row) const;
    void SetCell(int32_t col, int32_t row, TCollisionMapItem item);
    bool Inside(int32_t col, int32_t row) const {
        return col >= 0 && row >= 0 && col < Width && row < Height;
    }
    // False when the file could not be read completely (an error box has been shown).
    bool LoadFromFile(const std::string& path);
    bool SaveToFile(const std::string& path);

  private:
    uint16_t* surface_;
};

struct TMapFile;
// Reading a level before anything of the world is touched: missing (nothing under that name,
// which loading ignores), refused (unreadable, shorter than its header or larger than a grid
// may be; *why says why), partial (it ends inside a record it announces) or complete.
enum class TMapRead { missing, refused, partial, complete };
TMapRead ReadMap(const std::string& path, TMapFile& m, std::string* why);

// Grid queries on the main form's map (points in pixels).
bool IsFree(float x, float y);
TCollisionMapItem CellAt(float x, float y);
