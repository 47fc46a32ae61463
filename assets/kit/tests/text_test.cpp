// Hand-made text data: grids and sections as level sources are written.
#include "kit/text.h"

#include <gtest/gtest.h>

#include "kit/io.h"

using namespace kit;

TEST(TextData, GridsPadRaggedRowsAndSkipComments) {
    const TextGrid g = parse_grid("; level one\r\n#..#\r\n#.\r\n####\r\n\r\n");
    EXPECT_EQ(g.width, 4);
    EXPECT_EQ(g.height, 3);
    EXPECT_EQ(g.at(3, 1), ' ');
    EXPECT_EQ(g.at(0, 2), '#');
    EXPECT_EQ(g.at(4, 0), '\0');
    EXPECT_EQ(g.at(-1, 0), '\0');
}

TEST(TextData, SectionsWithValuesAndLines) {
    const auto s = parse_sections("title = First\n[map]\nwidth = 3\n# note\nab c\n+=+\n[empty]\n");
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].get("title"), "First");
    EXPECT_EQ(s[1].name, "map");
    EXPECT_EQ(s[1].get_int("width"), 3);
    ASSERT_EQ(s[1].lines.size(), 2u);
    EXPECT_EQ(s[1].lines[0], "ab c");
    EXPECT_EQ(s[1].lines[1], "+=+");  // grid rows are not values
    EXPECT_THROW(s[1].get("height"), Error);
    EXPECT_THROW(parse_sections("[open\n"), Error);
    EXPECT_EQ(parse_int(" 0x10 "), 16);
    EXPECT_THROW(parse_int("12a"), Error);
    EXPECT_THROW(parse_int(""), Error);
}
