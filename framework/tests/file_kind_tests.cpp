// Every core reader of data files against what may stand in a data file's place: a folder, a
// FIFO, a link to /dev/zero, an empty, a truncated and an oversized file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "fakes/FakeApp.h"
#include "fakes/PictureWriters.h"
#include "fonts/FontData.h"
#include "fonts/ImageFont.h"
#include "graphics/ImageReaders.h"
#include "resources/RegularFile.h"
#include "resources/XMLParser.h"
#include "textfakes/TextFiles.h"

namespace Vexa {
namespace {

namespace T = Vexa::Test;
namespace fs = std::filesystem;

struct Reader {
    const char* name;
    const char* file;
    uint64_t limit;
    std::function<void(const std::string& path)> writeGood;
    // True when the reader took the file as good data.
    std::function<bool(const std::string& path)> read;
    bool emptyLoads;  // the original took an empty file of this kind as valid
};

bool ReadsXml(const std::string& path) {
    XMLParser parser;
    if (!parser.OpenFile(path)) return false;
    XmlNode node;
    int elements = 0;
    while (parser.ReadElement(&node)) ++elements;
    return !parser.HasFailed() && elements > 0;
}

TEST(DataFileKinds, EveryReaderTakesOnlyRegularFilesWithinItsLimit) {
    T::TempDir dir;
    T::FakeApp app;
    const std::vector<Reader> readers = {
        {"resource manifest", "resources.xml", XMLParser::kMaxFileBytes,
         [](const std::string& p) {
             T::WriteText(p,
                          "<ResourceManifest>\n<Resources id=\"Init\">\n"
                          "<Image id=\"IMAGE_A\" path=\"images/a\"/>\n</Resources>\n"
                          "</ResourceManifest>\n");
         },
         ReadsXml, false},
        {"picture", "p.png", Detail::kMaxImageFileBytes,
         [](const std::string& p) {
             T::WriteBytes(
                 p, T::MakePNG(4, 4, std::vector<uint32_t>(16, 0xFF102030u), T::PngLayout::RGBA));
         },
         [](const std::string& p) { return LoadImageFromFile(p, false) != nullptr; }, false},
        {"font descriptor", "font.txt", FontData::kMaxDescriptorBytes,
         [](const std::string& p) {
             T::WriteText(p, "Define W (4, 5);\nCreateLayer Main;\nLayerSetAscent Main 12;\n");
         },
         [&app](const std::string& p) {
             FontData data(&app);
             return data.ReadDescriptor(p);
         },
         true},
        {"font metrics", "metrics.txt", ImageFont::kMaxMetricsBytes,
         [](const std::string& p) { T::WriteText(p, "5 12 A 6 B 7\n"); },
         [](const std::string& p) {
             ImageFont font(static_cast<Image*>(nullptr), p);
             return font.IsLoaded();
         },
         true},
    };
    enum Kind { Good, Folder, Fifo, DevZero, Empty, Truncated, Oversized };
    const char* kindNames[] = {"good",  "folder",    "FIFO",     "/dev/zero link",
                               "empty", "truncated", "oversized"};
    for (const Reader& r : readers) {
        for (int kind = Good; kind <= Oversized; ++kind) {
            SCOPED_TRACE(std::string(r.name) + " as " + kindNames[kind]);
            const std::string path = dir.Path(r.file);
            fs::remove_all(path);
            r.writeGood(path);
            const auto goodSize = fs::file_size(path);
            switch (kind) {
                case Folder:
                    fs::remove(path);
                    fs::create_directories(path + "/inside");
                    break;
                case Fifo:
                    fs::remove(path);
                    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
                    break;
                case DevZero:
                    fs::remove(path);
                    fs::create_symlink("/dev/zero", path);
                    break;
                case Empty:
                    fs::resize_file(path, 0);
                    break;
                case Truncated:
                    fs::resize_file(path, goodSize / 3);
                    break;
                // Sparse: one byte over the limit costs no disk.
                case Oversized:
                    fs::resize_file(path, r.limit + 1);
                    break;
                default:
                    break;
            }
            const bool loaded = r.read(path);
            // A truncated file may still hold whole statements: it only must not crash.
            if (kind == Good) {
                EXPECT_TRUE(loaded);
            } else if (kind == Empty) {
                EXPECT_EQ(loaded, r.emptyLoads);
            } else if (kind != Truncated) {
                EXPECT_FALSE(loaded);
            }
        }
    }
}

TEST(DataFileKinds, RegularFileReadSaysWhy) {
    T::TempDir dir;
    std::string text, error;
    T::WriteText(dir.Path("a.txt"), "12345");
    EXPECT_TRUE(ReadRegularFile(dir.Path("a.txt"), 5, text, &error));
    EXPECT_EQ(text, "12345");
    EXPECT_FALSE(ReadRegularFile(dir.Path("a.txt"), 4, text, &error));
    EXPECT_EQ(error, "file too large (5 bytes, at most 4)");
    EXPECT_TRUE(text.empty());
    EXPECT_FALSE(ReadRegularFile(dir.Path("."), 100, text, &error));
    EXPECT_EQ(error, "a folder, not a file");
    ASSERT_EQ(::mkfifo(dir.Path("fifo").c_str(), 0600), 0);
    EXPECT_FALSE(ReadRegularFile(dir.Path("fifo"), 100, text, &error));
    EXPECT_EQ(error, "not a regular file");
    std::vector<uint8_t> bytes;
    EXPECT_FALSE(ReadRegularFile(dir.Path("missing"), 100, bytes, &error));
    EXPECT_EQ(error, "No such file or directory");
}

}  // namespace
}  // namespace Vexa
