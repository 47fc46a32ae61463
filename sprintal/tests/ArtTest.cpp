// The look of the level: a background cell that repeats across the screen without a seam, and a
// view deep in the level against its reference.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "scenario.h"

namespace {

namespace fs = std::filesystem;

// Luminance of the 25 x 25 cell of a 24-bit bottom-up BMP.
std::vector<int> CellLuminance(const fs::path& bmp) {
    std::ifstream in(bmp, std::ios::binary);
    const std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)),
                                 std::istreambuf_iterator<char>());
    if (b.size() < 54) return {};
    const size_t off = size_t(b[10]) | size_t(b[11]) << 8, stride = (25 * 3 + 3) & ~size_t(3);
    if (b.size() < off + 25 * stride) return {};
    std::vector<int> lum;
    for (int y = 0; y < 25; ++y)
        for (int x = 0; x < 25; ++x) {
            const size_t p = off + size_t(24 - y) * stride + size_t(x) * 3;
            lum.push_back((b[p + 2] * 299 + b[p + 1] * 587 + b[p] * 114) / 1000);
        }
    return lum;
}

// The background cell is repeated across the whole screen: it shows a structure (its grey levels
// spread over more than a few steps), it joins its neighbours without a seam (the steps across
// the cell's wrapping edges are no harsher than those inside it), and no pixel is the white that
// the game turns transparent.
TEST(Art, TheBackgroundCellTilesWithoutASeam) {
    const std::vector<int> lum = CellLuminance(scenario::run_dir() / "data/images/food/4.bmp");
    ASSERT_EQ(lum.size(), 625u);
    auto at = [&](int x, int y) { return lum[size_t(((y + 25) % 25) * 25 + (x + 25) % 25)]; };
    double mean = 0, var = 0;
    for (int v : lum) mean += v;
    mean /= 625;
    for (int v : lum) var += (v - mean) * (v - mean);
    EXPECT_GT(std::sqrt(var / 625), 3.0);
    double inside = 0, across = 0;
    for (int i = 0; i < 25; ++i) {
        for (int j = 1; j < 25; ++j)
            inside += std::abs(at(j, i) - at(j - 1, i)) + std::abs(at(i, j) - at(i, j - 1));
        across += std::abs(at(0, i) - at(24, i)) + std::abs(at(i, 0) - at(i, 24));
    }
    inside /= 2 * 25 * 24;
    across /= 2 * 25;
    EXPECT_LE(across, 1.5 * inside + 1);
    EXPECT_LT(*std::max_element(lum.begin(), lum.end()), 250);
}

// Bo hops right into the level, the help panel hidden, having eaten the first carrot: the
// level view there, with the scrolled background.
TEST(Art, ALevelViewDeeperIn) {
    scenario::RunOptions o;
    o.game = "sprintal";
    o.ticks = 260;
    o.script =
        "5 key down RETURN\n6 key up RETURN\n7 key down CONTROL\n8 key up CONTROL\n9 key down "
        "RIGHT\n";
    for (int t = 12; t < 260; t += 30)
        o.script +=
            std::to_string(t) + " key down SPACE\n" + std::to_string(t + 1) + " key up SPACE\n";
    o.shots = {{259, "level.png"}};
    const auto r = scenario::run_game(o);
    ASSERT_EQ(r.exit_code, 0) << r.describe();
    EXPECT_TRUE(r.state["InGame"].get<bool>());
    EXPECT_GT(r.state["BoX"].get<int>(), 640);  // the view has scrolled
    EXPECT_EQ(r.state["Size"], 6);
    EXPECT_TRUE(scenario::matches_reference(r.shots[0],
                                            scenario::source_path("sprintal/tests/ref/level.png")));
}

}  // namespace
