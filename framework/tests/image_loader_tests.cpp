// Picture files: reader order, alpha companions, and each reader's good and malformed inputs.
#include <gtest/gtest.h>

#include "fakes/FakeApp.h"
#include "fakes/PictureWriters.h"
#include "graphics/ImageLoader.h"

namespace Vexa {
namespace {

using Test::GifOptions;
using Test::MakeGIF;
using Test::MakeJPEG;
using Test::MakePNG;
using Test::MakeTGA;
using Test::PngLayout;
using Test::TempDir;
using Test::WriteBytes;

const std::vector<uint32_t> kFour = {0xFF102030u, 0x80405060u, 0x00708090u, 0xFFA0B0C0u};

TEST(ImageLoader, SplitsPaths) {
    struct Case {
        const char* path;
        const char* stem;
        const char* ext;
    };
    const Case cases[] = {
        {"images/hero.png", "images/hero", ".png"},
        {"images/hero", "images/hero", ""},
        {"data.v2/hero", "data.v2/hero", ""},
        {"data.v2\\hero.GIF", "data.v2\\hero", ".GIF"},
        {"hero.tga", "hero", ".tga"},
        {"a\\b/c.d\\e", "a\\b/c.d\\e", ""},
    };
    for (const Case& c : cases) {
        std::string stem, ext;
        SplitImagePath(c.path, stem, ext);
        EXPECT_EQ(stem, c.stem) << c.path;
        EXPECT_EQ(ext, c.ext) << c.path;
    }
}

TEST(ImageLoader, ReaderOrderAndExtensions) {
    TempDir dir;
    const std::vector<uint32_t> red = {0xFFFF0000u}, green = {0xFF00FF00u}, blue = {0xFF0000FFu};
    WriteBytes(dir.Path("hero.png"), MakePNG(1, 1, green, PngLayout::RGBA));
    WriteBytes(dir.Path("hero.gif"), MakeGIF(1, 1, {0x0000FF}, {0}));
    // Without an extension the PNG comes before the GIF ...
    auto img = LoadImageFromFile(dir.Path("hero"), false);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->pixels[0], 0xFF00FF00u);
    // ... and a TGA before both.
    WriteBytes(dir.Path("hero.tga"), MakeTGA(1, 1, red));
    img = LoadImageFromFile(dir.Path("hero"), false);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->pixels[0], 0xFFFF0000u);
    // An extension reads only that file; a foreign one reads nothing.
    img = LoadImageFromFile(dir.Path("hero.gif"), false);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->pixels[0], 0xFF0000FFu);
    EXPECT_FALSE(LoadImageFromFile(dir.Path("hero.bmp"), false));
    EXPECT_FALSE(LoadImageFromFile(dir.Path("hero.jpeg"), false));
    EXPECT_FALSE(LoadImageFromFile(dir.Path("hero.jpg"), false));
    EXPECT_FALSE(LoadImageFromFile(dir.Path("nothing"), false));
    // Extensions compare without regard to case.
    WriteBytes(dir.Path("LOUD.PNG"), MakePNG(1, 1, blue, PngLayout::RGB));
    img = LoadImageFromFile(dir.Path("LOUD.PNG"), false);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->pixels[0], 0xFF0000FFu);
    // Backslash separators as the manifest writes them.
    img = LoadImageFromFile(dir.Path("") + "\\hero.gif", false);
    EXPECT_TRUE(img);
}

TEST(ImageLoader, AlphaCompanions) {
    TempDir dir;
    std::vector<uint32_t> colour(4 * 2, 0xFF336699u), grey(4 * 2);
    for (size_t i = 0; i < grey.size(); ++i) grey[i] = 0xFF000000u | uint32_t(i * 30) * 0x010101u;
    // A JPEG with a grey companion _hero.jpg gets the companion's blue values as alpha.
    WriteBytes(dir.Path("hero.jpg"), MakeJPEG(4, 2, colour));
    WriteBytes(dir.Path("_hero.jpg"), MakeJPEG(4, 2, grey, true));
    auto img = LoadImageFromFile(dir.Path("hero.jpg"), true);
    ASSERT_TRUE(img);
    auto companion = LoadImageFromFile(dir.Path("_hero.jpg"), false);
    ASSERT_TRUE(companion);
    for (size_t i = 0; i < img->pixels.size(); ++i)
        EXPECT_EQ(img->pixels[i] >> 24, companion->pixels[i] & 0xFF);
    EXPECT_EQ(LoadImageFromFile(dir.Path("hero.jpg"), false)->pixels[3] >> 24, 0xFFu)
        << "no look-up, no alpha";

    // Only the companion exists: a white picture shaped by its blue values.
    WriteBytes(dir.Path("_ghost.png"), MakePNG(2, 1, {0xFF000010u, 0xFF0000F0u}, PngLayout::RGBA));
    img = LoadImageFromFile(dir.Path("ghost"), true);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->pixels, (std::vector<uint32_t>{0x10FFFFFFu, 0xF0FFFFFFu}));

    // The second candidate: path + "_" (for a path without extension).
    WriteBytes(dir.Path("tail.tga"), MakeTGA(2, 1, {0xFF112233u, 0xFF445566u}));
    WriteBytes(dir.Path("tail_.tga"), MakeTGA(2, 1, {0xFF000007u, 0xFF000009u}));
    img = LoadImageFromFile(dir.Path("tail"), true);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->pixels, (std::vector<uint32_t>{0x07112233u, 0x09445566u}));

    // With an extension the companion is only _name.ext: name_.ext is not looked at.
    WriteBytes(dir.Path("solo.tga"), MakeTGA(1, 1, {0xFF112233u}));
    WriteBytes(dir.Path("solo_.tga"), MakeTGA(1, 1, {0xFF000005u}));
    img = LoadImageFromFile(dir.Path("solo.tga"), true);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->pixels[0], 0xFF112233u);
    WriteBytes(dir.Path("_solo.tga"), MakeTGA(1, 1, {0xFF000006u}));
    EXPECT_EQ(LoadImageFromFile(dir.Path("solo.tga"), true)->pixels[0], 0x06112233u);

    // A companion of another size is ignored.
    WriteBytes(dir.Path("odd.tga"), MakeTGA(2, 1, {0xFF112233u, 0xFF445566u}));
    WriteBytes(dir.Path("_odd.tga"), MakeTGA(1, 1, {0xFF000007u}));
    img = LoadImageFromFile(dir.Path("odd.tga"), true);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->pixels, (std::vector<uint32_t>{0xFF112233u, 0xFF445566u}));
}

TEST(ImageLoader, AppLoadsIntoADisplayImage) {
    TempDir dir;
    WriteBytes(dir.Path("pic.tga"), MakeTGA(2, 2, kFour));
    Vexa::Test::FakeApp app;
    EXPECT_EQ(gApp, &app);
    auto image = app.LoadImageFile(dir.Path("pic"));
    ASSERT_TRUE(image);
    EXPECT_EQ(app.imagesCreated, 1);
    EXPECT_EQ(image->width, 2);
    EXPECT_EQ(std::vector<uint32_t>(image->GetPixels(), image->GetPixels() + 4), kFour);
    EXPECT_TRUE(image->HasAlpha());
    EXPECT_FALSE(app.LoadImageFile(dir.Path("missing")));
}

TEST(ImageReaders, Tga) {
    auto ok = DecodeTGA(MakeTGA(2, 2, kFour).data(), MakeTGA(2, 2, kFour).size());
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->width, 2);
    EXPECT_EQ(ok->pixels, kFour);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> truncated = MakeTGA(2, 2, kFour);
    truncated.pop_back();
    std::vector<uint8_t> huge = MakeTGA(1, 1, {0});
    huge[12] = 0x01;
    huge[13] = 0x48;  // width 18433
    const Case bad[] = {
        {"24-bit", MakeTGA(2, 2, kFour, 24, 0x20)},
        {"stored bottom-up", MakeTGA(2, 2, kFour, 32, 0x08)},
        {"truncated pixels", truncated},
        {"short header", std::vector<uint8_t>(17, 0)},
        {"wider than 16384", huge},
        {"zero width", MakeTGA(0, 2, {})},
    };
    for (const Case& c : bad) EXPECT_FALSE(DecodeTGA(c.bytes.data(), c.bytes.size())) << c.what;
}

TEST(ImageReaders, Png) {
    struct Case {
        PngLayout layout;
        bool interlaced;
        std::vector<uint32_t> in;
        std::vector<uint32_t> out;
    };
    const std::vector<uint32_t> rgb = {0xFF102030u, 0xFF405060u, 0xFF708090u, 0xFFA0B0C0u};
    const Case cases[] = {
        {PngLayout::RGBA, false, kFour, kFour},
        {PngLayout::RGBA, true, kFour, kFour},
        {PngLayout::RGB, false, kFour, rgb},
        {PngLayout::PaletteWithAlpha, false, kFour, kFour},
        {PngLayout::Gray1,
         false,
         {0xFF000001u, 0xFF000000u, 0xFF000000u, 0xFF000001u},
         {0xFFFFFFFFu, 0xFF000000u, 0xFF000000u, 0xFFFFFFFFu}},
        {PngLayout::GrayAlpha,
         false,
         {0x80000040u, 0xFF0000FFu, 0x00000000u, 0x10000010u},
         {0x80404040u, 0xFFFFFFFFu, 0x00000000u, 0x10101010u}},
        {PngLayout::RGB16, false, kFour, rgb},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> file = MakePNG(2, 2, c.in, c.layout, c.interlaced);
        auto img = DecodePNG(file.data(), file.size());
        ASSERT_TRUE(img) << int(c.layout);
        EXPECT_EQ(img->width, 2);
        EXPECT_EQ(img->pixels, c.out) << int(c.layout);
    }
    // Truncated at every length, and a bad signature, give nothing.
    const std::vector<uint8_t> file = MakePNG(2, 2, kFour, PngLayout::RGBA);
    for (size_t n = 0; n + 12 < file.size(); ++n) EXPECT_FALSE(DecodePNG(file.data(), n)) << n;
    // A chunk claiming far more bytes than the file holds is a cut-off file; bytes after the
    // end chunk are not.
    std::vector<uint8_t> claims(file.begin(), file.begin() + 33);  // signature and header chunk
    claims.insert(claims.end(), {0x6D, 0xC4, 0x00, 0x25, 't', 'E', 'X', 't', 'a', 'b', 'c'});
    EXPECT_FALSE(DecodePNG(claims.data(), claims.size()));
    std::vector<uint8_t> trailing = file;
    trailing.insert(trailing.end(), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13});
    EXPECT_TRUE(DecodePNG(trailing.data(), trailing.size()));
    std::vector<uint8_t> wrong = file;
    wrong[1] = 'X';
    EXPECT_FALSE(DecodePNG(wrong.data(), wrong.size()));
    const std::vector<uint8_t> wide =
        MakePNG(16385, 1, std::vector<uint32_t>(16385, 0xFF000000u), PngLayout::RGB);
    EXPECT_FALSE(DecodePNG(wide.data(), wide.size())) << "wider than 16384";
}

TEST(ImageReaders, Jpeg) {
    std::vector<uint32_t> px(16 * 16, 0xC86432u);  // (200, 100, 50)
    for (bool progressive : {false, true}) {
        const std::vector<uint8_t> file = MakeJPEG(16, 16, px, false, progressive);
        auto img = DecodeJPEG(file.data(), file.size());
        ASSERT_TRUE(img);
        EXPECT_EQ(img->width, 16);
        EXPECT_EQ(img->height, 16);
        for (uint32_t p : img->pixels) {
            EXPECT_EQ(p >> 24, 0xFFu);
            EXPECT_NEAR(double((p >> 16) & 0xFF), 200.0, 2.0);
            EXPECT_NEAR(double((p >> 8) & 0xFF), 100.0, 2.0);
            EXPECT_NEAR(double(p & 0xFF), 50.0, 2.0);
        }
        // Cut short anywhere: refused, never padded with grey.
        for (size_t n = 0; n < file.size() - 2; n += 7)
            EXPECT_FALSE(DecodeJPEG(file.data(), n)) << n;
    }
    const std::vector<uint8_t> garbage(100, 0x42);
    EXPECT_FALSE(DecodeJPEG(garbage.data(), garbage.size()));
    // A progressive file claiming 16384 x 16384 and cut off in its first scan: refused before
    // libjpeg sets up buffers for the whole picture.
    std::vector<uint8_t> claims = MakeJPEG(16, 16, px, false, true);
    for (size_t i = 0; i + 9 < claims.size(); ++i)
        if (claims[i] == 0xFF && claims[i + 1] == 0xC2) {
            claims[i + 5] = claims[i + 7] = 0x40;
            claims[i + 6] = claims[i + 8] = 0x00;
            break;
        }
    for (size_t i = 0; i + 1 < claims.size(); ++i)
        if (claims[i] == 0xFF && claims[i + 1] == 0xDA) {
            claims.resize(i + 40);
            break;
        }
    EXPECT_FALSE(DecodeJPEG(claims.data(), claims.size()));
    const std::vector<uint8_t> tooHigh = MakeJPEG(1, 16385, std::vector<uint32_t>(16385, 0));
    EXPECT_FALSE(DecodeJPEG(tooHigh.data(), tooHigh.size())) << "higher than 16384";
}

TEST(ImageReaders, GifKnownFile) {
    // A 10 x 10 four-colour picture compressed by a common encoder (codes grow to 5 bits).
    const std::vector<uint8_t> file = {
        0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x0A, 0x00, 0x0A, 0x00, 0x91, 0x00, 0x00, 0xFF,
        0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x21, 0xF9, 0x04,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x0A, 0x00, 0x0A, 0x00,
        0x00, 0x02, 0x16, 0x8C, 0x2D, 0x99, 0x87, 0x2A, 0x1C, 0xDC, 0x33, 0xA0, 0x02, 0x75,
        0xEC, 0x95, 0xFA, 0xA8, 0xDE, 0x60, 0x8C, 0x04, 0x91, 0x4C, 0x01, 0x00, 0x3B};
    const char* rows[10] = {"1111122222", "1111122222", "1111122222", "1110000222", "1110000222",
                            "2220000111", "2220000111", "2222211111", "2222211111", "2222211111"};
    const uint32_t colours[3] = {0xFFFFFFFFu, 0xFFFF0000u, 0xFF0000FFu};
    auto img = DecodeGIF(file.data(), file.size());
    ASSERT_TRUE(img);
    ASSERT_EQ(img->width, 10);
    ASSERT_EQ(img->height, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(img->pixels[size_t(y * 10 + x)], colours[rows[y][x] - '0']) << x << "," << y;
    // Every truncation is refused.
    for (size_t n = 0; n < file.size() - 2; ++n) EXPECT_FALSE(DecodeGIF(file.data(), n)) << n;
}

TEST(ImageReaders, GifTransparencyInterlaceAndTables) {
    const int w = 3, h = 11;
    std::vector<uint8_t> idx(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) idx[size_t(y * w + x)] = uint8_t((y * 7 + x) % 5);
    const std::vector<uint32_t> pal = {0x000000, 0x110000, 0x002200, 0x000033, 0x444444};
    for (bool interlaced : {false, true})
        for (bool local : {false, true}) {
            GifOptions o;
            o.transparentIndex = 0;
            o.interlaced = interlaced;
            o.localTable = local;
            o.commentBlock = true;
            const std::vector<uint8_t> file = MakeGIF(w, h, pal, idx, o);
            auto img = DecodeGIF(file.data(), file.size());
            ASSERT_TRUE(img) << interlaced << local;
            for (size_t i = 0; i < idx.size(); ++i)
                EXPECT_EQ(img->pixels[i], idx[i] == 0 ? 0u : 0xFF000000u | pal[idx[i]]) << i;
        }
    GifOptions old;
    old.gif89 = false;
    const std::vector<uint8_t> gif87 = MakeGIF(1, 1, {0x123456}, {0}, old);
    auto img = DecodeGIF(gif87.data(), gif87.size());
    ASSERT_TRUE(img);
    EXPECT_EQ(img->pixels[0], 0xFF123456u) << "no transparency without the control extension";
}

TEST(ImageReaders, GifLzwCodesGrowToTwelveBitsAndTheTableFills) {
    // Noise with repeated stretches: codes of every width, long strings, a full table.
    const int w = 200, h = 150;
    uint32_t seed = 7;
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 16;
    };
    struct Case {
        int codeSize;
        bool clearWhenFull;
        bool interlaced;
    };
    const Case cases[] = {
        {8, true, false}, {8, false, false}, {2, true, false}, {2, false, true}, {5, false, false}};
    for (const Case& c : cases) {
        const uint32_t colours = 1u << c.codeSize;
        std::vector<uint8_t> idx(size_t(w) * h);
        for (size_t i = 0; i < idx.size(); ++i)
            idx[i] = (i / 300) % 3 == 0 && i >= 40 ? idx[i - 40] : uint8_t(next() % colours);
        std::vector<uint32_t> pal(colours);
        for (uint32_t i = 0; i < colours; ++i) pal[i] = i * 0x010203u;
        GifOptions o;
        o.lzwCodeSize = c.codeSize;
        o.clearWhenFull = c.clearWhenFull;
        o.interlaced = c.interlaced;
        const std::vector<uint8_t> file = MakeGIF(w, h, pal, idx, o);
        auto img = DecodeGIF(file.data(), file.size());
        ASSERT_TRUE(img) << c.codeSize << " " << c.clearWhenFull;
        ASSERT_EQ(img->pixels.size(), idx.size());
        for (size_t i = 0; i < idx.size(); ++i)
            ASSERT_EQ(img->pixels[i], 0xFF000000u | pal[idx[i]])
                << "pixel " << i << " code size " << c.codeSize;
    }
}

TEST(ImageReaders, GifMalformed) {
    const std::vector<uint8_t> good = MakeGIF(2, 2, {0xFFFFFF}, {0, 0, 0, 0});
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> notGif = good;
    notGif[4] = '7';
    notGif[3] = '9';  // "GIF97a"
    std::vector<uint8_t> zeroWide = MakeGIF(0, 2, {0xFFFFFF}, {});
    std::vector<uint8_t> badCodeSize = good;
    badCodeSize[13 + 768 + 10] = 14;
    std::vector<uint8_t> onlyTrailer(good.begin(), good.begin() + 13 + 768);
    onlyTrailer.push_back(0x3B);
    // The first code 258 instead of the clear code: not a literal, no table entry yet.
    std::vector<uint8_t> badFirst = good;
    badFirst[13 + 768 + 12] = 0x02;
    const Case bad[] = {
        {"wrong signature", notGif}, {"zero width", zeroWide},      {"code size 14", badCodeSize},
        {"no image", onlyTrailer},   {"bad code stream", badFirst}, {"empty", {}},
    };
    for (const Case& c : bad) EXPECT_FALSE(DecodeGIF(c.bytes.data(), c.bytes.size())) << c.what;
    EXPECT_TRUE(DecodeGIF(good.data(), good.size()));
    // 16384 pixels wide is the largest accepted picture.
    const std::vector<uint8_t> widest =
        MakeGIF(16384, 1, {0xFFFFFF}, std::vector<uint8_t>(16384, 0));
    const std::vector<uint8_t> tooWide =
        MakeGIF(16385, 1, {0xFFFFFF}, std::vector<uint8_t>(16385, 0));
    EXPECT_TRUE(DecodeGIF(widest.data(), widest.size()));
    EXPECT_FALSE(DecodeGIF(tooWide.data(), tooWide.size()));
}

}  // namespace
}  // namespace Vexa
