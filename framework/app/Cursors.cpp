// The two built-in cursors (a pointing hand and a drag hand) as AND/XOR bit planes.
#include <string_view>

#include "app/VexaAppBase.h"

namespace Vexa {

namespace {

// 32 x 32, '#' black outline, '.' white fill, ' ' transparent (AND 1, XOR 0).
BuiltInCursor FromPicture(const std::string_view (&rows)[32], int hotX, int hotY) {
    BuiltInCursor c;
    c.hotX = hotX;
    c.hotY = hotY;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const char p = x < int(rows[y].size()) ? rows[y][size_t(x)] : ' ';
            const int byte = y * 4 + x / 8;
            const uint8_t bit = uint8_t(0x80 >> (x % 8));
            if (p == ' ') {
                c.andPlane[byte] |= bit;  // screen shows through
            } else if (p == '.') {
                c.xorPlane[byte] |= bit;  // white
            }                             // '#': AND 0, XOR 0 = black
        }
    return c;
}

constexpr std::string_view kHand[32] = {
    "",
    "",
    "",
    "",
    "           ##",
    "          #..#",
    "          #..#",
    "          #..#",
    "          #..#",
    "          #..###",
    "          #..#..###",
    "          #..#..#..##",
    "       ## #..#..#..#.#",
    "      #..##..#..#..#.#",
    "      #...#........#.#",
    "       #..#..........#",
    "        #............#",
    "        #............#",
    "         #..........#",
    "         #..........#",
    "          #........#",
    "          #........#",
    "          ##########",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
};

constexpr std::string_view kDragging[32] = {
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "            ## ## ##",
    "           #..#..#..##",
    "           #..#..#..#.#",
    "         ###..#..#..#.#",
    "        #..#.........#.#",
    "        #...............#",
    "         #..............#",
    "          #.............#",
    "          #............#",
    "           #...........#",
    "           #..........#",
    "            #.........#",
    "            #........#",
    "            ##########",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
};

}  // namespace

BuiltInCursor MakeHandCursor() {
    return FromPicture(kHand, 11, 4);
}
BuiltInCursor MakeDraggingCursor() {
    return FromPicture(kDragging, 15, 10);
}

}  // namespace Vexa
