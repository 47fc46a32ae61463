// The font descriptor language: statements, tokens, values, commands and the exact error texts.
#include <gtest/gtest.h>

#include "fakes/FakeApp.h"
#include "fakes/PictureWriters.h"
#include "fonts/FontData.h"
#include "fonts/ImageFont.h"
#include "textfakes/TextFiles.h"

namespace Vexa {
namespace {

namespace T = Vexa::Test;

class FontDescriptorTest : public ::testing::Test {
  protected:
    T::TempDir dir;
    T::FakeApp app;

    void SetUp() override {
        T::WriteBytes(dir.Path("g.tga"),
                      T::MakeTGA(16, 8, std::vector<uint32_t>(16 * 8, 0xFFFFFFFFu)));
    }
    // Runs descriptor text as the file font.txt beside g.tga.
    std::unique_ptr<FontData> Run(const std::string& text) {
        auto data = std::make_unique<FontData>(&app);
        data->ReadDescriptorText(text, dir.Path("font.txt"));
        return data;
    }
    std::string Prefix() { return "Font Descriptor Error in " + dir.Path("font.txt") + "\r\n"; }
};

TEST_F(FontDescriptorTest, DefinesAndSpanRectLists) {
    auto data =
        Run("Define W (4, 5);\nCreateHorzSpanRectList R (0, 0, 0, 10) W;\n"
            "Define Copy W; Define Plain 'x'; define w2 (W, 7, \"q\");");
    ASSERT_TRUE(data->loaded) << data->lastError;
    EXPECT_EQ(DataElementToString(data->FindDefine("R")), "((0, 0, 4, 10), (4, 0, 5, 10))");
    EXPECT_EQ(DataElementToString(data->FindDefine("copy")), "(4, 5)");
    EXPECT_EQ(DataElementToString(data->FindDefine("PLAIN")), "'x'");
    EXPECT_EQ(DataElementToString(data->FindDefine("W2")), "((4, 5), 7, q)");
    EXPECT_TRUE(app.fatalErrors.empty());
}

TEST_F(FontDescriptorTest, StatementsSpanLinesAndSkipCommentLines) {
    auto data =
        Run("# a comment; with a semicolon\n  CreateLayer\n    Main\n;\n\t# another\n"
            "LayerSetAscent Main\n 0x1F;SetDefaultPointSize 12");
    ASSERT_TRUE(data->loaded) << data->lastError;
    EXPECT_EQ(data->FindLayer("main")->ascent, 31);
    EXPECT_EQ(data->defaultPointSize, 12);

    // "#" after other text on a line belongs to the statement.
    auto bad = Run("CreateLayer Main # note;");
    EXPECT_FALSE(bad->loaded);
    EXPECT_EQ(bad->lastError,
              Prefix() + "Invalid Number of Parameters on Line 1:\r\n\r\nCreateLayer Main # note");
}

TEST_F(FontDescriptorTest, ErrorTextsWithContext) {
    struct Case {
        const char* text;
        const char* message;
        const char* context;  // nullptr: the whole text is the failing statement on line 1
    };
    const Case cases[] = {
        {"CreateLayer A;\nLayerSetAscent A 1;\nFrobnicate A", "Unknown Command",
         "Line 3:\r\n\r\nFrobnicate A"},
        {"(a) b", "Missing Command", nullptr},
        {"CreateLayer", "Invalid Number of Parameters", nullptr},
        {"CreateLayer A; LayerSetDrawMode A 2", "Invalid Paramater Type",
         "Line 1:\r\n\r\nLayerSetDrawMode A 2"},
        {"SetDefaultPointSize -0x1F", "Invalid Paramater Type", nullptr},
        {"SetDefaultPointSize (1)", "Invalid Paramater Type", nullptr},
        {"SetCharMap ('a', 'b') ('c')", "List Size Mismatch", nullptr},
        {"LayerSetAscent Nope 3", "Undefined Layer", nullptr},
        {"CreateLayer A; CreateLayer a", "Layer Already Exists", "Line 1:\r\n\r\nCreateLayer a"},
        {"CreateLayer A; LayerSetImageMap A ('x') ((0, 0, 1, 1))", "Layer image not set",
         "Line 1:\r\n\r\nLayerSetImageMap A ('x') ((0, 0, 1, 1))"},
        {"CreateLayer A; LayerSetImage A g.tga; LayerSetImageMap A ('x') ((10, 0, 7, 1))",
         "Image rectangle out of bounds",
         "Line 1:\r\n\r\nLayerSetImageMap A ('x') ((10, 0, 7, 1))"},
        {"CreateLayer A; LayerSetImage A 'missing.tga'", "Failed to Load Image",
         "Line 1:\r\n\r\nLayerSetImage A 'missing.tga'"},
        {"Define L (1, X)", "Unable to Dereference \"X\"", nullptr},
        {"Define A b(1)", "Unexpected List Start", nullptr},
        {"Define A 1)", "Unexpected List End", nullptr},
        {"Define A 'x", "Unterminated Single Quotes", nullptr},
        {"Define A \"x", "Unterminated Double Quotes", nullptr},
        {"Define A (1, 2", "Unterminated List", nullptr},
        {"Define 5 6", "Invalid Paramater Type", nullptr},
        {"CreateLayer A; LayerSetColorMult A (1, 1, 1)", "Invalid Paramater Type",
         "Line 1:\r\n\r\nLayerSetColorMult A (1, 1, 1)"},
    };
    for (const Case& c : cases) {
        app.fatalErrors.clear();
        auto data = Run(c.text);
        EXPECT_FALSE(data->loaded) << c.text;
        const std::string context = c.context ? c.context : std::string("Line 1:\r\n\r\n") + c.text;
        const std::string expected = Prefix() + c.message + " on " + context;
        ASSERT_EQ(app.fatalErrors.size(), 1u) << c.text;
        EXPECT_EQ(app.fatalErrors[0], expected) << c.text;
    }
    // A file that cannot be opened fails without a message.
    app.fatalErrors.clear();
    FontData missing(&app);
    EXPECT_FALSE(missing.ReadDescriptor(dir.Path("nothing.txt")));
    EXPECT_TRUE(app.fatalErrors.empty());
}

TEST_F(FontDescriptorTest, LayerCommandsAndValues) {
    auto data = Run(
        "CreateLayer Main; LayerSetImage Main 'g.tga';\n"
        "Define Chars ('A', 'B', '''');\n"
        "LayerSetImageMap Main Chars ((0, 0, 4, 6), (4, 0, 5, 8), (9, 0, 1, 1));\n"
        "LayerSetCharOffsets Main ('A') ((1, 2));\n"
        "LayerSetCharWidths Main Chars (4, 5, 1); LayerSetSpacing Main 1;\n"
        "LayerSetKerningPairs Main ('AB', \"B'\") (-2, 300);\n"
        "LayerSetColorMult Main (0.5, 1, 0, 1); LayerSetColorAdd Main (0, 0.1, 0, 0);\n"
        "LayerSetOffset Main (3, -4); LayerSetDrawMode Main 1; LayerPointRange Main 10 0x14;\n"
        "LayerRequireTags Main ('bold', 'It''s', 'a\\,b'); LayerExcludeTags Main (\"thin\");\n"
        "LayerSetCharOrders Main ('B') (5); LayerSetBaseOrder Main -1; LayerSetPointSize Main 16;\n"
        "LayerSetAscentPadding Main 2; LayerSetLineSpacingOffset Main -1;\n"
        "CreateLayerFrom Shadow Main; SetCharMap ('a', 'b') ('A', 'B');");
    ASSERT_TRUE(data->loaded) << data->lastError;
    const FontLayer& m = *data->FindLayer("MAIN");
    EXPECT_EQ(m.glyphs['B'].imageRect, Rect(4, 0, 5, 8));
    EXPECT_EQ(m.glyphs['\''].imageRect, Rect(9, 0, 1, 1));
    EXPECT_EQ(m.glyphs['A'].offsetX, 1);
    EXPECT_EQ(m.defaultHeight, 8);  // max(6 + 2, 8)
    EXPECT_EQ(m.glyphs['B'].width, 5);
    EXPECT_EQ(m.glyphs['A'].kerning['B'], -2);
    EXPECT_EQ(m.glyphs['B'].kerning['\''], 44);  // 300 as a signed byte
    EXPECT_EQ(m.colorMult[0], 127);
    EXPECT_EQ(m.colorMult[2], 0);
    EXPECT_EQ(m.colorAdd[1], 25);
    EXPECT_EQ(m.offsetY, -4);
    EXPECT_EQ(m.drawMode, 1);
    EXPECT_EQ(m.maxPointSize, 20);
    EXPECT_EQ(m.requiredTags, (std::vector<std::string>{"BOLD", "IT'S", "A,B"}));
    EXPECT_EQ(m.excludedTags, (std::vector<std::string>{"THIN"}));
    EXPECT_EQ(m.glyphs['B'].order, 5);
    EXPECT_EQ(m.baseOrder, -1);
    EXPECT_EQ(m.pointSize, 16);
    EXPECT_EQ(data->FindLayer("shadow")->glyphs['B'].width, 5);
    EXPECT_EQ(data->layers.size(), 2u);
    EXPECT_EQ(data->charMap[uint8_t('a')], 'A');
    EXPECT_EQ(data->imageCache.size(), 1u);
}

TEST_F(FontDescriptorTest, WrongShapedListElementsApplyTheRestThenFail) {
    auto data = Run("SetCharMap ('ab', 'c') ('x', 'y')");
    EXPECT_FALSE(data->loaded);
    EXPECT_EQ(data->charMap[uint8_t('c')], 'y');
    EXPECT_EQ(data->charMap[uint8_t('a')], 'a');
    EXPECT_NE(data->lastError.find("Invalid Paramater Type"), std::string::npos);
}

}  // namespace
}  // namespace Vexa
