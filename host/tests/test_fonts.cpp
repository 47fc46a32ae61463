// Installed faces for the originals' family names, glyph rendering and the code pages.
#include <gtest/gtest.h>

#include <numeric>

#include "host/fonts.h"

TEST(Fonts, EveryFamilyFindsAFaceThatRendersCyrillic) {
    const char* families[] = {"Arial Black", "Arial",           "Courier New",
                              "Tahoma",      "Times New Roman", "No Such Family 123"};
    for (const char* f : families) {
        SCOPED_TRACE(f);
        auto file = host::find_font_file(f);
        ASSERT_TRUE(file.has_value());
        auto face = host::FontFace::open_family(f, 16);
        ASSERT_NE(face, nullptr);
        ASSERT_TRUE(face->has_glyph(U'\u0416'));
        host::Glyph g = face->render(U'\u0416');
        ASSERT_GT(g.width, 0);
        ASSERT_GT(g.height, 0);
        EXPECT_GT(std::accumulate(g.coverage.begin(), g.coverage.end(), 0), 0);
        EXPECT_GT(g.advance, 0);
        EXPECT_GT(face->ascent(), 0);
        EXPECT_GT(face->line_height(), face->ascent());
    }
}

TEST(Fonts, SubstitutesAreMetricCompatibleAndStable) {
    EXPECT_EQ(host::FontFace::open_family("Arial", 12)->family_name(), "Liberation Sans");
    EXPECT_EQ(host::FontFace::open_family("Courier New", 12)->family_name(), "Liberation Mono");
    EXPECT_EQ(host::FontFace::open_family("Times New Roman", 12)->family_name(),
              "Liberation Serif");
    EXPECT_EQ(host::find_font_file("arial"), host::find_font_file("Arial"));
    EXPECT_NE(host::find_font_file("Arial", true), host::find_font_file("Arial", false));
    // Courier New is monospaced: every glyph advances the same.
    auto mono = host::FontFace::open_family("Courier New", 20);
    EXPECT_EQ(mono->text_width("iiii"), mono->text_width("WWWW"));
    EXPECT_EQ(mono->text_width("\xD0\x96\xD0\x96"), 2 * mono->render(U'\u0416').advance);
}

TEST(Fonts, RenderingIsDeterministicAndMonoIsTwoLevel) {
    auto a = host::FontFace::open_family("Tahoma", 24, true);
    auto b = host::FontFace::open_family("Tahoma", 24, true);
    host::Glyph ga = a->render(U'g'), gb = b->render(U'g');
    EXPECT_EQ(ga.coverage, gb.coverage);
    EXPECT_LT(ga.top, ga.height);  // the descender reaches below the baseline
    host::Glyph m = a->render(U'g', false);
    ASSERT_FALSE(m.coverage.empty());
    for (uint8_t v : m.coverage) ASSERT_TRUE(v == 0 || v == 255);
    // Bold asked of a regular-only family is synthesised: wider strokes, more ink.
    auto regular = host::FontFace::open_family("Tahoma", 24);
    host::Glyph gr = regular->render(U'l');
    host::Glyph gbold = a->render(U'l');
    EXPECT_GT(std::accumulate(gbold.coverage.begin(), gbold.coverage.end(), 0),
              std::accumulate(gr.coverage.begin(), gr.coverage.end(), 0));
    EXPECT_EQ(host::FontFace::open("/no/such/font.ttf", 12), nullptr);
    EXPECT_EQ(host::FontFace::open_family("Arial", 0), nullptr);
}

TEST(CodePages, Cp1251AndCp1252) {
    struct Row {
        uint8_t b;
        char32_t u1251, u1252;
    };
    const Row rows[] = {
        {0x41, U'A', U'A'},           {0xC0, U'\u0410', U'\u00C0'}, {0xC6, U'\u0416', U'\u00C6'},
        {0xFF, U'\u044F', U'\u00FF'}, {0xA8, U'\u0401', U'\u00A8'}, {0xB8, U'\u0451', U'\u00B8'},
        {0xB9, U'\u2116', U'\u00B9'}, {0x80, U'\u0402', U'\u20AC'}, {0x88, U'\u20AC', U'\u02C6'},
        {0x96, U'\u2013', U'\u2013'}, {0x98, U'\u0098', U'\u02DC'}, {0x81, U'\u0403', U'\u0081'},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.b);
        EXPECT_EQ(host::cp1251_to_unicode(r.b), r.u1251);
        EXPECT_EQ(host::cp1252_to_unicode(r.b), r.u1252);
        EXPECT_EQ(host::unicode_to_cp1251(r.u1251), r.b);
        EXPECT_EQ(host::unicode_to_cp1252(r.u1252), r.b);
    }
    for (int b = 0; b < 256; ++b) {  // both tables are one-to-one
        ASSERT_EQ(host::unicode_to_cp1251(host::cp1251_to_unicode(static_cast<uint8_t>(b))), b);
        ASSERT_EQ(host::unicode_to_cp1252(host::cp1252_to_unicode(static_cast<uint8_t>(b))), b);
    }
    EXPECT_EQ(host::unicode_to_cp1251(U'\u00C6'), '?');
    EXPECT_EQ(host::unicode_to_cp1252(U'\u0416'), '?');
    const std::string utf8 =
        "\xD0\x9D\xD0\xBE\xD0\xB2\xD0\xB0\xD1\x8F \xD0\xB8\xD0\xB3\xD1\x80\xD0\xB0";
    const std::string cp = host::utf8_to_cp1251(utf8);
    EXPECT_EQ(cp, "\xCD\xEE\xE2\xE0\xFF \xE8\xE3\xF0\xE0");
    EXPECT_EQ(host::cp1251_to_utf8(cp), utf8);
    EXPECT_EQ(host::utf8_to_cp1252("caf\xC3\xA9 \xE2\x82\xAC"), "caf\xE9 \x80");
    EXPECT_EQ(host::cp1252_to_utf8("caf\xE9 \x80"), "caf\xC3\xA9 \xE2\x82\xAC");
}

TEST(Utf8, DecodesAndReplacesBrokenSequences) {
    EXPECT_EQ(host::utf8_decode("a\xD0\x96\xE2\x82\xAC\xF0\x9F\x98\x80"),
              U"a\u0416\u20AC\U0001F600");
    EXPECT_EQ(host::utf8_decode("\xFF"), U"\uFFFD");
    EXPECT_EQ(host::utf8_decode("\xD0"), U"\uFFFD");  // cut off
    EXPECT_EQ(host::utf8_decode("\xD0"
                                "A"),
              U"\uFFFDA");                                    // continuation missing
    EXPECT_EQ(host::utf8_decode("\xC0\xAF"), U"\uFFFD");      // overlong
    EXPECT_EQ(host::utf8_decode("\xED\xA0\x80"), U"\uFFFD");  // surrogate
    EXPECT_EQ(host::utf8_encode(U"a\u0416\U0001F600"), "a\xD0\x96\xF0\x9F\x98\x80");
    EXPECT_EQ(host::utf8_encode(std::u32string(1, char32_t(0x110000))), "\xEF\xBF\xBD");
}
