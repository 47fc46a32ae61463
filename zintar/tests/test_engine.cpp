// The engine layer: picture and font readers, frames, mirroring, camera, small maths.
#include <sys/wait.h>
#include <unistd.h>

#include "Fixture.h"
#include "RoundEven.h"
#include "engine/Bmp.h"
#include "engine/FontMetrics.h"
#include "engine/Loop.h"
#include "engine/Tga.h"
#include "host/automation.h"

namespace {

std::vector<uint8_t> TgaHeader(int type, int w, int h, int bpp, int desc) {
    return {0,
            0,
            uint8_t(type),
            0,
            0,
            0,
            0,
            0,
            0,
            0,
            0,
            0,
            uint8_t(w),
            0,
            uint8_t(h),
            0,
            uint8_t(bpp),
            uint8_t(desc)};
}

TEST(Tga, ReadsRawAndPackedPicturesInEitherRowOrder) {
    // 2 x 2, 32 bits, top origin: B G R A per pixel.
    auto top = TgaHeader(2, 2, 2, 32, 0x28);
    for (uint8_t v : {1, 2, 3, 255, 4, 5, 6, 128, 7, 8, 9, 0, 10, 11, 12, 64}) top.push_back(v);
    engine::Picture p;
    std::string err;
    ASSERT_TRUE(engine::ReadTga(top.data(), top.size(), p, &err)) << err;
    EXPECT_EQ(p.argb, (std::vector<uint32_t>{0xFF030201u, 0x80060504u, 0x00090807u, 0x400C0B0Au}));
    // 24 bits, bottom origin: the first row in the file is the bottom one.
    auto bottom = TgaHeader(2, 1, 2, 24, 0);
    for (uint8_t v : {1, 2, 3, 4, 5, 6}) bottom.push_back(v);
    ASSERT_TRUE(engine::ReadTga(bottom.data(), bottom.size(), p, &err));
    EXPECT_EQ(p.argb, (std::vector<uint32_t>{0xFF060504u, 0xFF030201u}));
    // Run-length packed: a run of 3 and one raw pixel.
    auto rle = TgaHeader(10, 4, 1, 32, 0x28);
    for (uint8_t v : {0x82, 1, 2, 3, 200, 0x00, 4, 5, 6, 7}) rle.push_back(v);
    ASSERT_TRUE(engine::ReadTga(rle.data(), rle.size(), p, &err));
    EXPECT_EQ(p.argb, (std::vector<uint32_t>{0xC8030201u, 0xC8030201u, 0xC8030201u, 0x07060504u}));
}

TEST(Tga, RefusesBrokenFiles) {
    auto cut = TgaHeader(2, 2, 2, 32, 0x28);
    cut.resize(cut.size() + 15);
    auto over = TgaHeader(10, 2, 1, 32, 0x28);
    for (uint8_t v : {0x85, 1, 2, 3, 4}) over.push_back(v);  // run of 6 into 2 pixels
    const std::vector<std::vector<uint8_t>> bad = {{1, 2, 3},
                                                   cut,
                                                   over,
                                                   TgaHeader(1, 2, 2, 8, 0),
                                                   TgaHeader(2, 0, 2, 32, 0),
                                                   TgaHeader(2, 2, 2, 16, 0)};
    for (const auto& b : bad) {
        engine::Picture p;
        std::string err;
        EXPECT_FALSE(engine::ReadTga(b.data(), b.size(), p, &err));
        EXPECT_FALSE(err.empty());
    }
}

TEST(Bmp, ReadsAlphaAndColourKeyedPictures) {
    auto make = [](int bpp, std::vector<uint8_t> pixels) {
        std::vector<uint8_t> b(54, 0);
        b[0] = 'B';
        b[1] = 'M';
        b[10] = 54;
        b[14] = 40;
        b[18] = 1;  // 1 wide
        b[22] = 2;  // 2 high, bottom-up
        b[26] = 1;
        b[28] = uint8_t(bpp);
        b.insert(b.end(), pixels.begin(), pixels.end());
        return b;
    };
    engine::Picture p;
    std::string err;
    auto b32 = make(32, {1, 2, 3, 4, 5, 6, 7, 8});
    ASSERT_TRUE(engine::ReadBmp(b32.data(), b32.size(), p, &err)) << err;
    EXPECT_EQ(p.argb, (std::vector<uint32_t>{0x08070605u, 0x04030201u}));
    auto b24 = make(24, {0, 0, 0, 0, 9, 9, 9, 0});  // rows padded to 4 bytes
    ASSERT_TRUE(engine::ReadBmp(b24.data(), b24.size(), p, &err)) << err;
    EXPECT_EQ(p.argb, (std::vector<uint32_t>{0xFF090909u, 0x00000000u}));
    b24.resize(60);
    EXPECT_FALSE(engine::ReadBmp(b24.data(), b24.size(), p, &err));
}

TEST(FontMetrics, ParsesGlyphsAndNamesTheBadLine) {
    TFont f;
    std::string err;
    ASSERT_TRUE(
        engine::ReadFontMetrics("OFI 1\n# c\nheight 20\nglyph 72 0 0 12 20 -1 -1 12\n", f, &err))
        << err;
    EXPECT_EQ(f.LineHeight, 20);
    EXPECT_TRUE(f.Glyphs[72].present);
    EXPECT_EQ(f.Glyphs[72].advance, 12);
    EXPECT_EQ(f.Glyphs[72].xoff, -1);
    EXPECT_FALSE(f.Glyphs[73].present);
    const char* bad[] = {"", "OFI 2\n", "OFI 1\nglyph 300 0 0 1 1 0 0 1\n", "OFI 1\nglyph 65 0 0\n",
                         "OFI 1\nsize 3\n"};
    for (const char* b : bad) {
        TFont g;
        EXPECT_FALSE(engine::ReadFontMetrics(b, g, &err)) << b;
    }
    TFont g;
    engine::ReadFontMetrics("OFI 1\nheight 2\nglyph x\n", g, &err);
    EXPECT_NE(err.find("line 3"), std::string::npos);
}

class Sprites : public World {
  protected:
    RecordingRenderer rec;
    void SetUp() override {
        World::SetUp();
        engine::SetRenderer(&rec);
    }
};

TEST_F(Sprites, FramesAreNumberedFromOneAndModesMirror) {
    PTexture t = FakeTexture(128, 128, 64, 64);
    ASprite_Draw(t, 10, 20, 64, 64, 1, 255, 0, 1);
    ASprite_Draw(t, 10, 20, 64, 64, 2, 255, 0, 3);
    ASprite_Draw(t, 10, 20, 64, 64, 3, 100, 45, 5);
    ASprite_Draw(t, 10, 20, 64, 64, 0, 255, 0, 1);  // no frame 0
    ASprite_Draw(t, 10, 20, 64, 64, 5, 255, 0, 1);  // only 4 frames
    ASSERT_EQ(rec.calls.size(), 3u);
    EXPECT_EQ(rec.calls[0].q.src_x, 0);
    EXPECT_FALSE(rec.calls[0].q.flip_h || rec.calls[0].q.flip_v);
    EXPECT_EQ(rec.calls[1].q.src_x, 64);
    EXPECT_TRUE(rec.calls[1].q.flip_h);
    EXPECT_FALSE(rec.calls[1].q.flip_v);
    EXPECT_EQ(rec.calls[2].q.src_x, 0);
    EXPECT_EQ(rec.calls[2].q.src_y, 64);
    EXPECT_TRUE(rec.calls[2].q.flip_v);
    EXPECT_EQ(rec.calls[2].q.a, 100);
    EXPECT_EQ(rec.calls[2].q.angle_deg, 45);
}

TEST_F(Sprites, CameraSwitchesBetweenWorldAndScreenCoordinates) {
    PTexture t = FakeTexture(16, 16);
    Camera->X = 100;
    Camera->Y = 50;
    SSprite_Draw(t, 150, 80, 16, 16, 255, 0, 1);
    Camera->On = 0;
    SSprite_Draw(t, 150, 80, 16, 16, 255, 0, 1);
    Camera->On = 1;
    SSprite_Draw(t, 5000, 80, 16, 16, 255, 0, 1);  // off the screen: skipped
    ASSERT_EQ(rec.calls.size(), 2u);
    EXPECT_EQ(rec.calls[0].q.dst_x, 50);
    EXPECT_EQ(rec.calls[0].q.dst_y, 30);
    EXPECT_EQ(rec.calls[1].q.dst_x, 150);
}

TEST_F(Sprites, TextAdvancesThePenPerGlyph) {
    TFont f;
    f.Texture = FakeTexture(64, 20);
    f.Glyphs['H'] = TGlyph{0, 0, 12, 20, -1, -1, 12, true};
    f.Glyphs['i'] = TGlyph{12, 0, 4, 20, -1, -1, 4, true};
    Camera->On = 0;
    Text_Draw(&f, 10, 10, "HiH?", 1.0f, 0, 255, 255, 255, 255);
    ASSERT_EQ(rec.calls.size(), 3u);
    EXPECT_EQ(rec.calls[0].q.dst_x, 9);
    EXPECT_EQ(rec.calls[1].q.dst_x, 21);
    EXPECT_EQ(rec.calls[1].q.src_x, 12);
    EXPECT_EQ(rec.calls[2].q.dst_x, 25);
}

TEST(MathOps, AnglesFollowTheEngineConvention) {
    EXPECT_EQ(M_FindAngle(10, 0, 0, 0), 0);
    EXPECT_EQ(M_FindAngle(0, 10, 0, 0), 90);
    EXPECT_EQ(M_FindAngle(-10, 0, 0, 0), 180);
    EXPECT_EQ(M_FindAngle(0, -10, 0, 0), 270);
    EXPECT_EQ(M_FindAngle(10, -1, 0, 0), 354);
    EXPECT_NEAR(M_Cos(90), 0, 1e-12);
    EXPECT_NEAR(M_Sin(90), 1, 1e-12);
    EXPECT_DOUBLE_EQ(M_Distance(0, 0, 3, 4), 5);
    EXPECT_EQ(U_IntToStr(-20), "-20");
}

TEST(MathOps, RoundEvenRoundsHalvesToEven) {
    const std::pair<double, int> cases[] = {{0.5, 0},   {1.5, 2}, {2.5, 2},  {-0.5, 0},
                                            {-1.5, -2}, {2.6, 3}, {-2.4, -2}};
    for (auto [v, r] : cases) EXPECT_EQ(RoundEven(v), r) << v;
}

// A fatal start-up error of the game ends the run before its first tick with the game's code
// (the engine once ended the whole process there). Run in a child: OE_Init opens a window.
TEST(Loop, AnAbortInTheStartProcedureEndsTheRunWithItsCode) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        host::AutomationConfig cfg;
        cfg.headless = true;
        cfg.fast = true;
        host::Automation::get().reset_for_test(cfg, {});
        engine::Reset();
        static int ticks = 0, quits = 0;
        Timer_Create([] { ++ticks; }, 10, 0);
        OE_RegProcedure(PROC_INIT, [] { OE_Abort(3); });
        OE_RegProcedure(PROC_QUIT, [] { ++quits; });
        OE_Init();
        _exit(OE_ExitCode() == 3 && ticks == 0 && quits == 1 ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
