// Font rasteriser: every glyph of the character sets laid out, with sane metrics and layers.
#include "kit/font.h"

#include <gtest/gtest.h>

#include "host/fonts.h"
#include "kit/io.h"

using namespace kit;

namespace {
int ink_in(const Image& img, const GlyphMetrics& g) {
    int n = 0;
    for (int y = g.y; y < g.y + g.height; ++y)
        for (int x = g.x; x < g.x + g.width; ++x) n += img.at(x, y).a > 64;
    return n;
}
}  // namespace

TEST(Charsets, CodesAndCodePoints) {
    EXPECT_EQ(charset_codes(Charset::Ascii).size(), 95u);
    const auto cyr = charset_codes(Charset::Cp1251);
    EXPECT_EQ(cyr.size(), 95u + 127u);  // 0x98 is undefined in cp1251
    EXPECT_EQ(charset_to_unicode(Charset::Cp1251, 0xC0), U'А');
    EXPECT_EQ(charset_to_unicode(Charset::Cp1251, 0xFF), U'я');
    EXPECT_EQ(charset_to_unicode(Charset::Latin1, 0xE9), U'é');
}

TEST(FontRender, Cp1251StripHasEveryLetterInItsOwnCell) {
    FontStyle st;
    st.pixel_size = 16;
    st.charset = Charset::Cp1251;
    const FontImage f = render_font(st);
    ASSERT_EQ(f.glyphs.size(), charset_codes(Charset::Cp1251).size());
    EXPECT_EQ(f.fill.height, f.cell_height);
    EXPECT_GE(f.cell_height, f.ascent + f.descent);
    EXPECT_GT(f.ascent, 8);
    int prev_end = 0;
    for (const GlyphMetrics& g : f.glyphs) {
        SCOPED_TRACE(int(g.code));
        EXPECT_EQ(g.x, prev_end);  // strip: side by side, no overlap
        prev_end = g.x + g.width;
        EXPECT_EQ(g.height, f.cell_height);
        EXPECT_LE(g.bearing_x, 0);
        EXPECT_LE(g.advance, g.width);
        const bool letter = (g.code >= 'A' && g.code <= 'Z') || g.code >= 0xC0;
        if (letter) {
            EXPECT_TRUE(g.present);
            EXPECT_GT(g.advance, 3);
            EXPECT_GT(ink_in(f.fill, g), 6);
        }
    }
    EXPECT_EQ(prev_end, f.fill.width);
    EXPECT_EQ(f.find(' ')->advance, f.text_width(" "));
    EXPECT_TRUE(f.outline.empty());
    EXPECT_TRUE(f.shadow.empty());
    EXPECT_EQ(f.combined, f.fill);
}

TEST(FontRender, OutlineAndShadowLayersShareTheLayout) {
    FontStyle st;
    st.pixel_size = 20;
    st.bold = true;
    st.outline = 2;
    st.shadow_dx = 2, st.shadow_dy = 3;
    st.top = Rgba::hex(0xffff00), st.bottom = Rgba::hex(0xff0000);
    st.layout = FontLayout::Atlas;
    st.atlas_width = 200;
    const FontImage f = render_font(st, {'A', 'g', 'W', '.'});
    ASSERT_EQ(f.glyphs.size(), 4u);
    EXPECT_EQ(f.outline.width, f.fill.width);
    EXPECT_EQ(f.shadow.height, f.fill.height);
    for (const GlyphMetrics& g : f.glyphs) {
        EXPECT_LE(g.x + g.width, 200);
        EXPECT_GT(ink_in(f.outline, g), ink_in(f.fill, g));  // the ring is wider than the letter
        EXPECT_GT(ink_in(f.shadow, g), 0);
    }
    // Fill gradient: the top of 'A' is yellower than its foot.
    const GlyphMetrics* a = f.find('A');
    int top_g = -1, bottom_g = -1;
    for (int y = a->y; y < a->y + a->height; ++y)
        for (int x = a->x; x < a->x + a->width; ++x)
            if (f.fill.at(x, y).a == 255) {
                if (top_g < 0) top_g = f.fill.at(x, y).g;
                bottom_g = f.fill.at(x, y).g;
            }
    EXPECT_GT(top_g, bottom_g);
    // A grid places each code in its own fixed cell.
    st.layout = FontLayout::Grid;
    st.columns = 16;
    st.first_code = 32;
    const FontImage g = render_font(st, {'A', 'B'});
    EXPECT_EQ(g.find('B')->x - g.find('A')->x, g.find('A')->width);
    EXPECT_EQ(g.find('A')->y, ('A' - 32) / 16 * g.cell_height);
}

TEST(FontRender, DrawTextAdvancesByMetricsAndBadInputThrows) {
    FontStyle st;
    const FontImage f = render_font(st, charset_codes(Charset::Ascii));
    Image canvas(200, 40);
    draw_text(canvas, f, 4, 4, "Hi!");
    int right = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x)
            if (canvas.at(x, y).a) right = std::max(right, x);
    EXPECT_GT(right, 4);
    EXPECT_LE(right, 4 + f.text_width("Hi!") + 2);
    st.pixel_size = 1;
    EXPECT_THROW(render_font(st), Error);
}
