// Image fonts at work: layer activation, scaling, measuring, bucketed drawing, strip fonts and the
// text writers.
#include <gtest/gtest.h>

#include <climits>
#include <thread>

#include "fakes/FakeApp.h"
#include "fakes/PictureWriters.h"
#include "fonts/ImageFont.h"
#include "graphics/Graphics.h"
#include "textfakes/RecordingImage.h"
#include "textfakes/TextFiles.h"

namespace Vexa {
namespace {

namespace T = Vexa::Test;

const char* kLayerBody =
    "LayerSetImage %s 'g.tga'; LayerSetImageMap %s ('A', 'B') ((0, 0, 4, 8), (4, 0, 5, 8));\n"
    "LayerSetCharWidths %s ('A', 'B', ' ') (4, 5, 3); LayerSetAscent %s 8;\n";

std::string Layer(const std::string& name) {
    std::string body = "CreateLayer " + name + ";\n" + kLayerBody;
    for (size_t p; (p = body.find("%s")) != std::string::npos;) body.replace(p, 2, name);
    return body;
}

class FontDrawingTest : public ::testing::Test {
  protected:
    T::TempDir dir;
    T::FakeApp app;

    void SetUp() override {
        T::WriteBytes(dir.Path("g.tga"),
                      T::MakeTGA(16, 8, std::vector<uint32_t>(16 * 8, 0xFFFFFFFFu)));
    }
    std::unique_ptr<ImageFont> Font(const std::string& text) {
        T::WriteText(dir.Path("f.txt"), text);
        auto font = std::make_unique<ImageFont>(&app, dir.Path("f.txt"));
        EXPECT_TRUE(font->IsLoaded()) << (app.fatalErrors.empty() ? "" : app.fatalErrors.back());
        return font;
    }
};

TEST_F(FontDrawingTest, LowerOrdersDrawUnderTheWholeString) {
    auto font =
        Font(Layer("Shadow") +
             "LayerSetBaseOrder Shadow -1; LayerSetOffset Shadow (1, 1);"
             "LayerSetColorMult Shadow (0, 0, 0, 0.5);\n" +
             Layer("Main") +
             "LayerSetColorMult Main (0.5, 1, 1, 1); LayerSetColorAdd Main (0, 0, 0.2, 0);");
    T::RecordingImage screen(100, 50);
    Graphics g(&screen);
    g.SetColor(Color(255, 255, 255, 255));
    std::vector<Rect> glyphs;
    int width = 0;
    font->DrawStringDetailed(&g, 10, 20, "AB", Color(255, 255, 255, 255), g.GetClipRect(), &glyphs,
                             &width);
    EXPECT_EQ(width, 9);
    ASSERT_EQ(screen.calls.size(), 4u);
    const struct {
        int x, y, srcX;
        Color color;
    } expected[] = {
        {11, 13, 0, Color(0, 0, 0, 127)},
        {15, 13, 4, Color(0, 0, 0, 127)},
        {10, 12, 0, Color(127, 255, 255, 255)},
        {14, 12, 4, Color(127, 255, 255, 255)},
    };
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(screen.calls[i].x, expected[i].x) << i;
        EXPECT_EQ(screen.calls[i].y, expected[i].y) << i;
        EXPECT_EQ(screen.calls[i].srcRect.x, expected[i].srcX) << i;
        EXPECT_EQ(screen.calls[i].color, expected[i].color) << i;
    }
    EXPECT_EQ(glyphs.size(), 4u);
    EXPECT_EQ(glyphs[0], Rect(11, 13, 4, 8));
    // The context gets its colour and colorize flag back.
    EXPECT_FALSE(g.GetTintImages());
    EXPECT_EQ(g.GetColor(), Color(255, 255, 255, 255));
}

TEST_F(FontDrawingTest, LayersActivateByPointSizeAndTags) {
    auto font = Font(Layer("Any") + Layer("Small") + "LayerPointRange Small 10 20;\n" +
                     Layer("Bold") + "LayerRequireTags Bold ('bold');\n" + Layer("Plain") +
                     "LayerExcludeTags Plain ('BOLD');\n"
                     "SetDefaultPointSize 24;");
    auto names = [&] {
        std::string out;
        for (const ActiveFontLayer& a : font->GetActiveLayers())
            for (const auto& [name, layer] : font->GetFontData()->layerMap)
                if (layer == a.baseLayer) out += name + " ";
        return out;
    };
    EXPECT_EQ(font->GetPointSize(), 24);
    EXPECT_EQ(names(), "ANY PLAIN ");
    EXPECT_TRUE(font->AddTag("Bold"));
    EXPECT_FALSE(font->AddTag("BOLD"));
    EXPECT_EQ(names(), "ANY BOLD ");
    font->SetPointSize(20);
    EXPECT_EQ(names(), "ANY SMALL BOLD ");
    EXPECT_TRUE(font->RemoveTag("bold"));
    EXPECT_FALSE(font->HasTag("bold"));
    EXPECT_EQ(names(), "ANY SMALL PLAIN ");
}

TEST_F(FontDrawingTest, MeasuringWithKerningSpacingAndMetrics) {
    auto font =
        Font(Layer("Main") +
             "LayerSetSpacing Main 1; LayerSetKerningPairs Main ('AB') (-2);\n"
             "LayerSetAscentPadding Main 3; LayerSetLineSpacingOffset Main 2;\n" +
             Layer("Second") +
             "LayerSetAscent Second 10; LayerSetAscentPadding Second 1;"
             "LayerSetLineSpacingOffset Second -5; LayerSetCharWidths Second ('A', 'B') (1, 1);");
    EXPECT_EQ(font->StringWidth(""), 0);
    EXPECT_EQ(font->StringWidth("A"), 4);   // no spacing without a previous character
    EXPECT_EQ(font->StringWidth("AB"), 8);  // 4 + 5 - 2 + 1
    EXPECT_EQ(font->CharAdvance('B', 'A'), 5 + (-2 + 1));
    EXPECT_EQ(font->GetAscent(), 10);
    EXPECT_EQ(font->GetHeight(), 8);
    EXPECT_EQ(font->GetAscentPadding(), 1);
    EXPECT_EQ(font->GetLineSpacingOffset(), 2);
    EXPECT_EQ(font->GetLineSpacing(), 10);
    EXPECT_EQ(font->LookUpDefine("nothing"), "");
}

TEST_F(FontDrawingTest, ScaledLayersGetTheirOwnStrip) {
    auto font = Font(Layer("Main") + "LayerSetPointSize Main 10; SetDefaultPointSize 10;");
    const ActiveFontLayer& unscaled = font->GetActiveLayers().at(0);
    EXPECT_EQ(unscaled.image, unscaled.baseLayer->image);

    font->SetPointSize(20);
    EXPECT_EQ(font->GetHeight(), 16);  // metrics prepare the font too
    const ActiveFontLayer& a = font->GetActiveLayers().at(0);
    ASSERT_NE(a.scaledImage, nullptr);
    EXPECT_EQ(a.image, a.scaledImage.get());
    EXPECT_EQ(a.scaledImage->width, 18);
    EXPECT_EQ(a.scaledImage->height, 16);
    EXPECT_EQ(a.glyphRects[uint8_t('B')], Rect(8, 0, 10, 16));
    EXPECT_EQ(a.scaledImage->GetPixels()[0] >> 24, 0xFFu);
    EXPECT_EQ(font->StringWidth("AB"), 18);
    EXPECT_EQ(font->GetAscent(), 16);

    font->SetPointSize(10);
    font->SetScale(0.5);
    EXPECT_EQ(font->StringWidth("AB"), 2 + 2);
    std::unique_ptr<ImageFont> copy(font->Duplicate());
    EXPECT_EQ(copy->StringWidth("AB"), 4);
    EXPECT_EQ(copy->GetFontData(), font->GetFontData());
}

TEST_F(FontDrawingTest, ImageStripFonts) {
    MemoryImage strip;
    strip.Create(16, 8);
    T::WriteText(dir.Path("strip.txt"), "3 6\na 4\nb 5\nZ 2 junk");
    ImageFont font(&strip, dir.Path("strip.txt"));
    ASSERT_TRUE(font.IsLoaded());
    EXPECT_EQ(font.StringWidth("Ab "), 12);  // A borrows a
    EXPECT_EQ(font.StringWidth("zZ"), 4);    // z borrows Z
    EXPECT_EQ(font.GetAscent(), 6);
    EXPECT_EQ(font.GetHeight(), 8);
    EXPECT_EQ(font.GetActiveLayers().at(0).glyphRects[uint8_t('b')], Rect(4, 0, 5, 8));

    ImageFont missing(&strip, dir.Path("none.txt"));
    EXPECT_FALSE(missing.IsLoaded());
    EXPECT_EQ(missing.StringWidth("ab"), 0);
}

TEST_F(FontDrawingTest, StripMetricsAtTheEndsOfTheIntRangeAreHeld) {
    MemoryImage strip;
    strip.Create(16, 8);
    T::WriteText(dir.Path("wild.txt"),
                 "2147483647 -2147483648\na 2147483647\nb 2147483647\nc -2147483648\n");
    ImageFont font(&strip, dir.Path("wild.txt"));
    ASSERT_TRUE(font.IsLoaded());
    // Each value is held to a strip's possible size; long texts stop at the int range.
    EXPECT_EQ(font.StringWidth("a"), 1 << 20);
    EXPECT_EQ(font.GetActiveLayers().at(0).glyphRects[uint8_t('c')].x, 2 << 20);
    EXPECT_EQ(font.StringWidth(std::string(5000, 'a')), INT_MAX);
    T::RecordingImage screen(100, 50);
    Graphics g(&screen);
    int width = 0;
    font.DrawStringDetailed(&g, INT_MAX - 5, 20, std::string(3000, 'b') + " c",
                            Color(255, 255, 255), g.GetClipRect(), nullptr, &width);
    EXPECT_EQ(width, 5 - (1 << 20));  // the cursor stopped at INT_MAX, then the space and c
}

TEST_F(FontDrawingTest, CodedStringsChangeColourAndJustify) {
    auto font = Font(Layer("Main"));
    T::RecordingImage screen(100, 50);
    Graphics g(&screen);
    g.SetFont(font.get());
    g.SetColor(Color(10, 20, 30, 200));
    EXPECT_EQ(g.DrawCodedString("A^FF8000^B", 0, 10, 0, -1), 9);
    ASSERT_EQ(screen.calls.size(), 2u);
    EXPECT_EQ(screen.calls[0].color, Color(10, 20, 30, 200));
    EXPECT_EQ(screen.calls[1].color, Color(255, 128, 0, 200));
    EXPECT_EQ(screen.calls[1].x, 4);
    EXPECT_EQ(g.GetColor(), Color(255, 128, 0, 200));  // the colour stays changed

    screen.calls.clear();
    EXPECT_EQ(g.DrawCodedString("AB", 0, 10, 20, 0), 9);
    EXPECT_EQ(screen.calls.at(0).x, 5);
    screen.calls.clear();
    EXPECT_EQ(g.DrawCodedString("AB", 0, 10, 20, 1), 9);
    EXPECT_EQ(screen.calls.at(0).x, 11);

    // "^^" writes one "^" (no glyph here); a short code stops the writing.
    screen.calls.clear();
    EXPECT_EQ(g.DrawCodedString("A^^B", 0, 10, 0, -1), 9);
    EXPECT_EQ(screen.calls.size(), 2u);
    EXPECT_EQ(g.DrawCodedString("A^FF0B", 0, 10, 0, -1), 4);
    g.SetColorCodes(false);
    EXPECT_EQ(g.DrawCodedString("A^FF0B", 0, 10, 0, -1), 9);
    EXPECT_EQ(g.DrawCodedString("xABx", 0, 10, 0, -1, false, 1, 2), 9);
}

TEST_F(FontDrawingTest, WrappedTextBreaksAtSpacesNewlinesAndLongWords) {
    auto font = Font(Layer("Main"));
    T::RecordingImage screen(100, 50);
    Graphics g(&screen);
    g.SetFont(font.get());
    g.SetColor(Color(1, 2, 3, 255));
    int widest = 0;
    EXPECT_EQ(g.DrawWrapped(Rect(5, 0, 25, 40), "AB AB  AB", -1, -1, &widest), 16);
    EXPECT_EQ(widest, 21);
    ASSERT_EQ(screen.calls.size(), 6u);
    EXPECT_EQ(screen.calls[4].x, 5);  // second line starts at the left edge again
    EXPECT_EQ(screen.calls[4].y, 8);  // baseline 16 minus ascent 8
    EXPECT_EQ(g.GetColor(), Color(1, 2, 3, 255));

    screen.calls.clear();
    EXPECT_EQ(g.MeasureWrappedHeight(25, "AB\n\nAB", -1, &widest), 24);
    EXPECT_TRUE(screen.calls.empty());
    EXPECT_EQ(g.MeasureWrappedHeight(6, "AB", 10, &widest),
              18);  // cut into "A" and "B": 8 + 20 - 10
    EXPECT_EQ(widest, 5);
    EXPECT_EQ(g.MeasureWrappedHeight(25, "A^FF0000^B AB", -1, &widest), 8);
    EXPECT_EQ(widest, 21);
}

TEST_F(FontDrawingTest, DrawingFromTwoThreadsKeepsEachStringWhole) {
    auto font = Font(Layer("Shadow") + "LayerSetBaseOrder Shadow -1;\n" + Layer("Main"));
    auto work = [&](T::RecordingImage* screen) {
        Graphics g(screen);
        for (int i = 0; i < 300; ++i)
            font->DrawString(&g, 0, 10, "ABABAB", Color(255, 255, 255, 255), g.GetClipRect());
    };
    font->EnsurePrepared();
    T::RecordingImage s1(100, 50), s2(100, 50);
    std::thread t1(work, &s1), t2(work, &s2);
    t1.join();
    t2.join();
    EXPECT_EQ(s1.calls.size(), 300u * 12u);
    EXPECT_EQ(s2.calls.size(), 300u * 12u);
}

}  // namespace
}  // namespace Vexa
