// The XML reader: self-closing tags, quoting, white space, entities, comments and every error
// message.
#include <gtest/gtest.h>

#include "fakes/PictureWriters.h"
#include "resources/XMLParser.h"
#include "textfakes/TextFiles.h"

namespace Vexa {
namespace {

struct ReadResult {
    std::vector<XmlNode> nodes;
    bool failed = false;
    std::string error;
    int line = 0;
};

ReadResult ReadAll(const std::string& text) {
    XMLParser parser;
    parser.OpenText(text, "test.xml");
    ReadResult r;
    XmlNode node;
    while (parser.ReadElement(&node)) r.nodes.push_back(node);
    r.failed = parser.HasFailed();
    r.error = parser.ErrorText();
    r.line = parser.CurrentLine();
    return r;
}

TEST(XmlParser, SelfClosingTagsYieldStartAndEnd) {
    for (const char* text :
         {"<R><Image id=\"A\" path=\"x\"/></R>", "<R><Image id=\"A\" path=\"x\" /></R>",
          "<R><Image id=A path=x/></R>"}) {
        SCOPED_TRACE(text);
        const ReadResult r = ReadAll(text);
        ASSERT_FALSE(r.failed) << r.error;
        ASSERT_EQ(r.nodes.size(), 4u);
        EXPECT_EQ(r.nodes[1].type, XML_NODE_START);
        EXPECT_EQ(r.nodes[1].value, "Image");
        EXPECT_EQ(r.nodes[1].section, "R");
        EXPECT_EQ(r.nodes[1].GetAttribute("id"), "A");
        EXPECT_EQ(r.nodes[1].GetAttribute("path"), "x");
        EXPECT_EQ(r.nodes[1].attributes.count("/"), 0u);
        EXPECT_EQ(r.nodes[2].type, XML_NODE_END);
        EXPECT_EQ(r.nodes[2].value, "Image");
        EXPECT_EQ(r.nodes[2].section, "R/Image");
        EXPECT_EQ(r.nodes[3].type, XML_NODE_END);
        EXPECT_EQ(r.nodes[3].section, "R");
    }
    // A valueless attribute right before "/>" is taken without the slash.
    const ReadResult flag = ReadAll("<Image nopal/>");
    ASSERT_EQ(flag.nodes.size(), 2u);
    EXPECT_TRUE(flag.nodes[0].HasAttribute("nopal"));
    EXPECT_EQ(flag.nodes[1].type, XML_NODE_END);
    for (const char* text : {"<Image/>", "<Image />"}) {
        const ReadResult r = ReadAll(text);
        ASSERT_EQ(r.nodes.size(), 2u) << text;
        EXPECT_EQ(r.nodes[0].value, "Image");
        EXPECT_TRUE(r.nodes[0].attributes.empty());
        EXPECT_EQ(r.nodes[1].type, XML_NODE_END);
    }
}

TEST(XmlParser, ValueEndingInSlashIsTakenAsSelfClosing) {
    ReadResult r = ReadAll("<R><Image path=\"dir/\"></Image></R>");
    ASSERT_EQ(r.nodes.size(), 3u);
    EXPECT_EQ(r.nodes[1].GetAttribute("path"), "dir");
    // The attribute was added twice, so it is listed twice.
    EXPECT_EQ(r.nodes[1].attributeOrder, (std::vector<std::string>{"path", "path"}));
    EXPECT_TRUE(r.failed);
    EXPECT_EQ(r.error, "End 'Image' Doesn't Match Start 'R'");

    r = ReadAll("<Image path=\"dir/\"></Image>");
    EXPECT_TRUE(r.failed);
    EXPECT_EQ(r.error, "Unexpected End");
}

TEST(XmlParser, TextCollapsesWhiteSpaceAndDecodesEntities) {
    const ReadResult r = ReadAll("<a>  a  &amp;   b\n </a>");
    ASSERT_FALSE(r.failed);
    ASSERT_EQ(r.nodes.size(), 3u);
    EXPECT_EQ(r.nodes[1].type, XML_NODE_TEXT);
    EXPECT_EQ(r.nodes[1].value, "a & b");
    EXPECT_EQ(r.nodes[1].section, "a");
}

TEST(XmlParser, QuotesKeepMarkupAsData) {
    ReadResult r = ReadAll("<a>say \"x > y < z\" now</a>");
    ASSERT_FALSE(r.failed) << r.error;
    EXPECT_EQ(r.nodes[1].value, "say \"x > y < z\" now");

    r = ReadAll("<a b=\"x = y/z\" c = \"\" d>");
    ASSERT_EQ(r.nodes.size(), 1u);
    EXPECT_EQ(r.nodes[0].GetAttribute("b"), "x = y/z");
    EXPECT_TRUE(r.nodes[0].HasAttribute("c"));
    EXPECT_TRUE(r.nodes[0].HasAttribute("d"));
    EXPECT_EQ(r.nodes[0].attributeOrder, (std::vector<std::string>{"b", "c", "d"}));

    r = ReadAll("<a x=\"1\" y=\"2\" x=\"3\">");
    EXPECT_EQ(r.nodes[0].GetAttribute("x"), "3");
    EXPECT_EQ(r.nodes[0].attributeOrder, (std::vector<std::string>{"x", "y", "x"}));
}

TEST(XmlParser, CommentsAndInstructions) {
    ReadResult r = ReadAll("<?xml version=\"1.0\"?><!-- a <b> comment --><a/>");
    ASSERT_FALSE(r.failed) << r.error;
    ASSERT_EQ(r.nodes.size(), 3u);
    EXPECT_EQ(r.nodes[0].type, XML_NODE_INSTRUCTION);
    EXPECT_EQ(r.nodes[0].value, "xml");
    EXPECT_EQ(r.nodes[0].instruction, " version=\"1.0\"");
    EXPECT_EQ(r.nodes[1].value, "a");

    XMLParser parser;
    parser.returnComments = true;
    parser.OpenText("<!-- note -->", "c.xml");
    XmlNode node;
    ASSERT_TRUE(parser.ReadElement(&node));
    EXPECT_EQ(node.type, XML_NODE_COMMENT);
    EXPECT_EQ(node.instruction, "note ");

    // Without a blank after "<!--" it is an ordinary start tag.
    r = ReadAll("<!--x-->");
    ASSERT_EQ(r.nodes.size(), 1u);
    EXPECT_EQ(r.nodes[0].type, XML_NODE_START);
    EXPECT_EQ(r.nodes[0].value.rfind("!--", 0), 0u);
}

TEST(XmlParser, ErrorMessages) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"<a>x > y</a>", "Unexpected '>'"},
        {">", "Unexpected '>'"},
        {"<a <b>", "Unexpected '<'"},
        {"<a>\x01</a>", "Illegal Character"},
        {"</a>", "Unexpected End"},
        {"<a></b>", "End 'b' Doesn't Match Start 'a'"},
        {"<a><b></a>", "End 'a' Doesn't Match Start 'b'"},
        {"<a", "Unexpected End of File"},
        {"<a>text", "Unexpected End of File"},
        {"<!-- open", "Unexpected End of File"},
    };
    for (const Case& c : cases) {
        const ReadResult r = ReadAll(c.text);
        EXPECT_TRUE(r.failed) << c.text;
        EXPECT_EQ(r.error, c.error) << c.text;
    }
    const ReadResult clean = ReadAll("<a></a>\n\n");
    EXPECT_FALSE(clean.failed);
    EXPECT_EQ(clean.nodes.size(), 2u);
}

TEST(XmlParser, EntityTable) {
    EXPECT_EQ(DecodeEntities("&lt;&gt;&quot;&apos;&nbsp;&cr;&amp;"), "<>\"' \n&");
    EXPECT_EQ(DecodeEntities("&bogus;x"), "&x");
    EXPECT_EQ(DecodeEntities("a & b"), "a & b");
    EXPECT_EQ(DecodeEntities("AT&T and; more"), "AT& more");
}

TEST(XmlParser, FilesCountLinesAndReadCrLfAsOneLineFeed) {
    Vexa::Test::TempDir dir;
    XMLParser missing;
    EXPECT_FALSE(missing.OpenFile(dir.Path("none.xml")));
    EXPECT_TRUE(missing.HasFailed());
    EXPECT_EQ(missing.ErrorText(), "Unable to open file " + dir.Path("none.xml"));
    EXPECT_EQ(missing.CurrentLine(), 0);

    Vexa::Test::WriteText(dir.Path("m.xml"), "<a>\r\n<b/>\r\n\xC0\xFF\r\n</c>");
    XMLParser parser;
    ASSERT_TRUE(parser.OpenFile(dir.Path("m.xml")));
    EXPECT_EQ(parser.CurrentLine(), 1);
    EXPECT_EQ(parser.GetFileName(), dir.Path("m.xml"));
    XmlNode node;
    std::vector<XmlNode> nodes;
    while (parser.ReadElement(&node)) nodes.push_back(node);
    ASSERT_EQ(nodes.size(), 4u);
    EXPECT_EQ(nodes[3].value, "\xC0\xFF");  // bytes above 127 are ordinary text
    EXPECT_EQ(parser.ErrorText(), "End 'c' Doesn't Match Start 'a'");
    EXPECT_EQ(parser.CurrentLine(), 4);
}

}  // namespace
}  // namespace Vexa
