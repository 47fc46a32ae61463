// Art review: pictures read back in every format the games use, the packed sheet, the screens
// file, and a screen run that cannot start.
#include "kit/review.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <zip.h>

#include <cstdlib>
#include <filesystem>

#include "kit/image_writers.h"
#include "readers.h"
#include "scenario.h"

using namespace kit;
namespace fs = std::filesystem;

namespace {

struct Scratch {
    fs::path dir = scenario::temp_dir("kit_review");
    Scratch() { fs::create_directories(dir / "Images"); }
    ~Scratch() { fs::remove_all(dir); }
};

int MaxDifference(const Image& a, const Image& b, bool alpha) {
    int worst = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) {
        const Rgba p = a.pixels[i], q = b.pixels[i];
        worst = std::max({worst, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
        if (alpha) worst = std::max(worst, std::abs(p.a - q.a));
    }
    return worst;
}

TEST(Review, PicturesReadBackInEveryFormat) {
    Scratch t;
    const Image pic = kit_test::test_picture(37, 21);
    Image opaque = pic;
    for (Rgba& p : opaque.pixels) p.a = 255;
    Image smooth(37, 21);  // what a lossy format can keep
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 37; ++x)
            smooth.at(x, y) = Rgba(uint8_t(x * 6), uint8_t(y * 10), 120, 255);
    TgaOptions bottom;
    bottom.bits = 24;
    bottom.top_origin = false;
    const struct {
        const char* name;
        Bytes bytes;
        const Image* expect;
        bool alpha;
        int tolerance;
    } cases[] = {
        {"a.png", encode_png(pic), &pic, true, 0},
        {"a.tga", encode_tga(pic), &pic, true, 0},
        {"b.tga", encode_tga(opaque, bottom), &opaque, false, 0},
        {"a.bmp", encode_bmp(opaque), &opaque, false, 0},
        {"a.jpg", encode_jpeg(smooth, 95), &smooth, false, 12},
    };
    for (const auto& c : cases) {
        write_file((t.dir / c.name).string(), c.bytes);
        const auto got = read_picture((t.dir / c.name).string());
        ASSERT_TRUE(got) << c.name;
        ASSERT_EQ(got->width, 37) << c.name;
        ASSERT_EQ(got->height, 21) << c.name;
        EXPECT_LE(MaxDifference(*got, *c.expect, c.alpha), c.tolerance) << c.name;
    }
    // GIF: palette pictures come back with their transparent pixels.
    Image few(8, 8, Rgba(200, 40, 40, 255));
    for (int x = 0; x < 8; ++x) few.at(x, 3) = kTransparent;
    write_file((t.dir / "a.gif").string(), encode_gif(few));
    const auto gif = read_picture((t.dir / "a.gif").string());
    ASSERT_TRUE(gif);
    EXPECT_EQ(gif->at(2, 3).a, 0);
    EXPECT_EQ(gif->at(2, 4).r, 200);
    // Damaged or foreign files are refused, not misread.
    const Bytes png = encode_png(pic);
    write_file((t.dir / "cut.png").string(), Bytes(png.begin(), png.begin() + 60));
    const Bytes bmp = encode_bmp(opaque);
    write_file((t.dir / "cut.bmp").string(), Bytes(bmp.begin(), bmp.begin() + 80));
    write_file((t.dir / "notes.tga").string(), Bytes{'h', 'e', 'l', 'l', 'o'});
    for (const char* bad : {"cut.png", "cut.bmp", "notes.tga", "missing.jpg"})
        EXPECT_FALSE(read_picture((t.dir / bad).string())) << bad;
}

TEST(Review, SheetHoldsEveryPictureOfAFolderWithinItsWidth) {
    Scratch t;
    write_file((t.dir / "Images/tiny.tga").string(),
               encode_tga(Image(8, 8, Rgba(10, 200, 10, 255))));
    write_file((t.dir / "Images/wide.png").string(),
               encode_png(Image(3000, 40, Rgba(10, 10, 200, 255))));
    write_file((t.dir / "title.bmp").string(), encode_bmp(Image(300, 100, Rgba(200, 10, 10, 255))));
    write_file((t.dir / "broken.gif").string(), Bytes{'G', 'I', 'F', '8', '9', 'a'});
    write_file((t.dir / "readme.txt").string(), Bytes{'x'});
    std::vector<std::string> skipped;
    const auto items = pictures_in(t.dir.string(), &skipped);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].first, "Images/tiny.tga");  // sorted by path
    EXPECT_EQ(items[2].first, "title.bmp");
    EXPECT_EQ(skipped, std::vector<std::string>{"broken.gif"});
    const Image sheet = review_sheet(items, 800);
    EXPECT_EQ(sheet.width, 800);
    // The 8 x 8 tile is shown four times enlarged; the wide strip is shrunk into the sheet.
    auto count = [&](Rgba c) {
        size_t n = 0;
        for (const Rgba& p : sheet.pixels) n += p.r == c.r && p.g == c.g && p.b == c.b;
        return n;
    };
    EXPECT_EQ(count(Rgba(10, 200, 10, 255)), 32u * 32u);
    EXPECT_EQ(count(Rgba(200, 10, 10, 255)), 300u * 100u);
    EXPECT_GT(count(Rgba(10, 10, 200, 255)), 0u);
}

TEST(Review, SheetOpensTheArchivesOfTheFolder) {
    Scratch t;
    write_file((t.dir / "top.png").string(), encode_png(Image(4, 4, Rgba(1, 2, 3, 255))));
    const Bytes tile = encode_png(Image(16, 8, Rgba(250, 120, 5, 128)));
    const Bytes cut(tile.begin(), tile.begin() + 40);
    const Bytes text{'h', 'i'};
    const std::string archive = (t.dir / "data/resources.asdb").string();
    fs::create_directories(t.dir / "data");
    int err = 0;
    zip_t* z = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    auto add = [&](const char* name, const Bytes& b) {
        zip_source_t* src = zip_source_buffer(z, b.data(), b.size(), 0);
        ASSERT_GE(zip_file_add(z, name, src, ZIP_FL_OVERWRITE), 0);
    };
    add("images/tile.png", tile);
    add("images/cut.png", cut);
    add("notes.txt", text);
    ASSERT_EQ(zip_close(z), 0);
    std::vector<std::string> skipped;
    const auto items = pictures_in(t.dir.string(), &skipped);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].first, "data/resources.asdb/images/tile.png");
    EXPECT_EQ(items[0].second.width, 16);
    EXPECT_EQ(items[0].second.at(3, 3).a, 128);
    EXPECT_EQ(items[0].second.at(3, 3).r, 250);
    EXPECT_EQ(items[1].first, "top.png");
    EXPECT_EQ(skipped, std::vector<std::string>{"data/resources.asdb/images/cut.png"});
}

TEST(Review, ScreensFileAndItsMistakes) {
    const auto screens = parse_screens(
        "# notes\n[menu] 3\n[play] 90\n5 key down RETURN\n  7 key down RIGHT\n\n[end] 12\n");
    ASSERT_EQ(screens.size(), 3u);
    EXPECT_EQ(screens[0].name, "menu");
    EXPECT_EQ(screens[0].tick, 3u);
    EXPECT_EQ(screens[0].script, "");
    EXPECT_EQ(screens[1].script, "5 key down RETURN\n7 key down RIGHT\n");
    EXPECT_EQ(screens[2].tick, 12u);
    const struct {
        const char* text;
        const char* message;
    } bad[] = {{"5 key down UP\n", "line 1"},
               {"[menu]\n", "tick"},
               {"# x\n[a/b] 3\n", "line 2"},
               {"[menu 3\n", "[name]"}};
    for (const auto& b : bad) {
        try {
            parse_screens(b.text);
            ADD_FAILURE() << b.text;
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(b.message), std::string::npos) << e.what();
        }
    }
    std::string error;
    EXPECT_FALSE(shoot_screen(scenario::temp_dir("kit_review_empty").string(), "no-such-game",
                              screens[0], &error));
    EXPECT_NE(error.find("menu"), std::string::npos) << error;
}

// A stand-in program checks what a screen run hands it (headless, none of the caller's
// automation settings, started in its run folder, the screen's script) and writes its shot.
TEST(Review, AScreenRunGetsItsOwnSettingsAndGivesItsShot) {
    // The run folder is named relative to the working folder, as a build passes it.
    const fs::path rel = "kit_review_run_" + std::to_string(::getpid());
    fs::create_directories(rel);
    struct Cleanup {
        fs::path p;
        ~Cleanup() { fs::remove_all(p); }
    } cleanup{rel};
    write_file((rel / "shot.png").string(), encode_png(Image(40, 30, Rgba(1, 2, 3, 255))));
    write_text((rel / "fake-game").string(),
               std::string("#!/bin/sh\n"
                           "[ \"$QUINTET_HEADLESS\" = 1 ] || exit 3\n"
                           "[ -z \"$QUINTET_STRAY\" ] || exit 4\n"
                           "[ -f ./shot.png ] || exit 5\n"
                           "grep -q 'key down UP' \"$QUINTET_INPUT\" || exit 6\n"
                           "[ \"${QUINTET_SHOT%%:*}\" = 7 ] || exit 7\n"
                           "cp shot.png \"${QUINTET_SHOT#*:}\"\n"));
    fs::permissions(rel / "fake-game", fs::perms::owner_all);
    ::setenv("QUINTET_STRAY", "1", 1);
    Screen s;
    s.name = "menu";
    s.tick = 7;
    s.script = "2 key down UP\n";
    std::string error;
    const auto shot = shoot_screen(rel.string(), "fake-game", s, &error);
    ::unsetenv("QUINTET_STRAY");
    ASSERT_TRUE(shot) << error;
    EXPECT_EQ(shot->width, 40);
    EXPECT_EQ(shot->at(5, 5).b, 3);
    s.script = "2 key down DOWN\n";  // the stand-in fails: no shot, and the reason
    EXPECT_FALSE(shoot_screen(rel.string(), "fake-game", s, &error));
    EXPECT_NE(error.find("status"), std::string::npos) << error;
}

}  // namespace
