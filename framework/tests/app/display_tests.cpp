// The display: the 3D capability test's branches and its cache, and 3D drawing through the
// renderer against the software drawing rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "TestApp.h"
#include "app/Settings.h"
#include "display/D3DInterface.h"
#include "display/D3DTester.h"
#include "graphics/Graphics.h"

namespace vexa_test {
namespace {

std::unique_ptr<host::Window> OffscreenWindow() {
    host::WindowDesc desc;
    desc.backend = host::Backend::Renderer;
    desc.headless = true;
    return host::Window::create(desc);
}

DisplayDeviceInfo Hardware(const std::string& description, int mb) {
    DisplayDeviceInfo d;
    d.description = description;
    d.software = false;
    d.videoMemoryMB = mb;
    return d;
}

TEST(D3DTester, Branches) {
    auto window = OffscreenWindow();
    ASSERT_TRUE(window);
    struct Case {
        DisplayDeviceInfo device;
        const char* failure;
        const char* warning;
    } cases[] = {
        {DisplayDeviceInfo{"SDL software renderer", true, -1, 4}, "No hardware acceleration.",
         "Unsupported video card: SDL software renderer"},
        {Hardware("NVIDIA GeForce 2", 4), "Not enough video memory.", ""},
        {Hardware("NVIDIA GeForce 2", 10), "", "Low video memory."},
        {Hardware("Radeon 9700", 64), "", ""},
        {Hardware("ATI Rage 128", 64), "", ""},
        {Hardware("Matrox G400", 64), "", "Unsupported video card: Matrox G400"},
    };
    for (const Case& c : cases) {
        TestApp app;  // a key of its own: nothing cached
        D3DTester tester(&app, 6, 14);
        tester.Test(window.get(), c.device);
        EXPECT_EQ(tester.failureReason, c.failure) << c.device.description;
        EXPECT_EQ(tester.warning, c.warning) << c.device.description;
        EXPECT_TRUE(tester.testRan);
        std::string stored;
        ASSERT_TRUE(app.ReadSettingString("Test3D\\FailureReason", stored));
        EXPECT_EQ(stored, c.failure);
    }
}

TEST(D3DTester, CachedResultIsTakenUntilTheDeviceOrTheThresholdsChange) {
    auto window = OffscreenWindow();
    TestApp app;
    D3DTester first(&app, 6, 14);
    first.Test(window.get(), Hardware("Matrox G400", 64));
    ASSERT_TRUE(first.testRan);
    int32_t version = 0, minMem = 0;
    EXPECT_TRUE(app.ReadSettingInt("Test3D\\Version", version));
    EXPECT_EQ(version, 2);
    EXPECT_TRUE(app.ReadSettingInt("Test3D\\MinVidMemory", minMem));
    EXPECT_EQ(minMem, 6);

    // Stored values decide, even ones this test would not give now.
    app.WriteSettingString("Test3D\\Warning", "cached warning");
    D3DTester second(&app, 6, 14);
    second.Test(window.get(), Hardware("Matrox G400", 64));
    EXPECT_FALSE(second.testRan);
    EXPECT_EQ(second.warning, "cached warning");

    D3DTester otherThreshold(&app, 8, 14);
    otherThreshold.Test(window.get(), Hardware("Matrox G400", 64));
    EXPECT_TRUE(otherThreshold.testRan);
    D3DTester otherDevice(&app, 8, 14);
    otherDevice.Test(window.get(), Hardware("NVIDIA Quadro", 64));
    EXPECT_TRUE(otherDevice.testRan);
    EXPECT_EQ(otherDevice.warning, "");
}

TEST(D3DTester, CardListsDecideWhichCardsAreKnown) {
    const fs::path dir = TestFolder() / "cards";
    fs::create_directories(dir);
    EXPECT_TRUE(D3DTester::IsKnownCard("NVIDIA GeForce4", dir.string()));
    EXPECT_FALSE(D3DTester::IsKnownCard("S3 Savage", dir.string()));
    { std::ofstream(dir / "vhw.dat") << "S3 Savage\r\nMatrox G400\n"; }
    EXPECT_TRUE(D3DTester::IsKnownCard("S3 Savage", dir.string()));
    EXPECT_FALSE(
        D3DTester::IsKnownCard("NVIDIA GeForce4", dir.string()));  // the list replaces the names
    { std::ofstream(dir / "vhwb.dat") << "matrox g400\n"; }
    EXPECT_FALSE(D3DTester::IsKnownCard("Matrox G400", dir.string()));
    EXPECT_TRUE(D3DTester::IsKnownCard("S3 Savage", dir.string()));
}

TEST(D3DTester, SoftwareRendererKeepsThreeDOff) {
    unsetenv("VEXA_3D_DEVICE");
    TestApp app;
    app.enable3DByDefault = true;
    app.Init();
    ASSERT_TRUE(app.display->tester);
    EXPECT_EQ(app.display->tester->failureReason, "No hardware acceleration.");
    EXPECT_FALSE(app.display->Is3D());
}

TEST(Display, TheScreenStartsOpaqueSoAPictureDrawnOnceLooksAsRedrawn) {
    unsetenv("VEXA_3D_DEVICE");
    TestApp app;
    app.Init();
    MemoryImage* screen = app.display->GetScreenImage();
    ASSERT_TRUE(screen);
    const uint32_t* px = screen->GetPixels();
    EXPECT_TRUE(std::all_of(px, px + 640 * 480, [](uint32_t p) { return p == 0xFF000000u; }));
    // A still screen is drawn once and then only presented: that one drawing must give the
    // picture that drawing it again and again gives.
    MemoryImage picture;
    std::vector<uint32_t> pixels(64 * 64);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0xFF000000u | uint32_t(i * 2654435761u);
    picture.SetPixels(pixels.data(), 64, 64);
    Graphics g(screen);
    g.DrawImage(&picture, 10, 10);
    const std::vector<uint32_t> once(px, px + 640 * 480);
    g.DrawImage(&picture, 10, 10);
    EXPECT_EQ(std::vector<uint32_t>(px, px + 640 * 480), once);
}

// Draws the same scene on a memory image and on the screen image in 3D mode.
void DrawScene(Graphics& g, MemoryImage& sprite, MemoryImage& flat) {
    g.SetColor(Color(40, 80, 120));
    g.FillRect(0, 0, 640, 480);
    g.SetColor(Color(200, 30, 30, 128));
    g.FillRect(20, 20, 100, 60);
    g.DrawImage(&sprite, 150, 40);
    g.SetTintImages(true);
    g.SetColor(Color(255, 200, 120));
    g.DrawImage(&sprite, 250, 40);
    g.SetTintImages(false);
    g.SetDrawMode(DRAWMODE_ADDITIVE);
    g.DrawImage(&sprite, 350, 40);
    g.SetDrawMode(DRAWMODE_NORMAL);
    g.DrawImageStretched(&flat, 100, 200, 200, 100);
}

TEST(D3DDrawing, StretchedPicturesAreSmoothedLikeTheSoftwareRules) {
    setenv("VEXA_3D_DEVICE", "NVIDIA Test Card|512", 1);
    TestApp app;
    app.enable3DByDefault = true;
    app.Init();
    unsetenv("VEXA_3D_DEVICE");
    ASSERT_TRUE(app.display->d3d);
    // Four columns, dark to light, grown sixteen times.
    std::unique_ptr<MemoryImage> bars = app.CreateDisplayImage();
    bars->Create(4, 1);
    const uint32_t columns[4] = {0xFF000000u, 0xFF505050u, 0xFFA0A0A0u, 0xFFF0F0F0u};
    for (int x = 0; x < 4; ++x) bars->GetPixels()[x] = columns[x];
    bars->PixelsChanged();
    auto scene = [&](Graphics& g) {
        g.SetColor(Color(0, 0, 0));
        g.FillRect(0, 0, 640, 480);
        g.DrawImageStretched(bars.get(), 0, 0, 64, 8);
        g.DrawImage(bars.get(), 0, 20);
    };
    app.mainWindow->set_frame_capture(true);
    ASSERT_TRUE(app.display->d3d->BeginScene());
    Graphics screen(app.display->GetScreenImage());
    scene(screen);
    ASSERT_TRUE(app.display->Redraw(nullptr));
    std::vector<uint32_t> frame;
    int w = 0, h = 0;
    ASSERT_TRUE(app.mainWindow->read_frame(frame, w, h));
    MemoryImage expected;
    expected.Create(640, 480);
    Graphics soft(&expected);
    scene(soft);
    std::set<uint32_t> shades;
    for (int x = 0; x < 64; ++x) {
        const uint32_t got = frame[size_t(4 * w + x)] & 0xFF,
                       want = expected.GetPixels()[4 * 640 + x] & 0xFF;
        shades.insert(got);
        EXPECT_LE(std::abs(int(got) - int(want)), 24) << "column " << x;
    }
    EXPECT_GT(shades.size(), 20u);  // a ramp, not four bars
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(frame[size_t(20 * w + x)], columns[x]);  // 1:1 stays exact
}

TEST(D3DDrawing, ThreeDDrawingMatchesTheSoftwareRules) {
    setenv("VEXA_3D_DEVICE", "NVIDIA Test Card|512", 1);
    TestApp app;
    app.enable3DByDefault = true;
    app.Init();
    unsetenv("VEXA_3D_DEVICE");
    ASSERT_TRUE(app.display->tester);
    ASSERT_EQ(app.display->tester->failureReason, "");
    ASSERT_TRUE(app.display->Is3D());
    ASSERT_TRUE(app.display->d3d);

    // A sprite with opaque, partly transparent and clear pixels.
    std::unique_ptr<MemoryImage> sprite = app.CreateDisplayImage();
    sprite->Create(64, 64);
    uint32_t* p = sprite->GetPixels();
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const double d = std::hypot(x - 31.5, y - 31.5);
            const uint32_t a = d < 24 ? 255 : d < 30 ? uint32_t(255 * (30 - d) / 6) : 0;
            p[y * 64 + x] = a << 24 | uint32_t(x * 4) << 16 | uint32_t(y * 4) << 8 | 0x80;
        }
    sprite->PixelsChanged();
    std::unique_ptr<MemoryImage> flat = app.CreateDisplayImage();
    flat->Create(16, 16);
    for (int i = 0; i < 256; ++i) flat->GetPixels()[i] = 0xFF30C060;
    flat->PixelsChanged();

    app.mainWindow->set_frame_capture(true);
    ASSERT_TRUE(app.display->d3d->BeginScene());
    Graphics screen(app.display->GetScreenImage());
    DrawScene(screen, *sprite, *flat);
    ASSERT_TRUE(app.display->Redraw(nullptr));
    std::vector<uint32_t> frame;
    int w = 0, h = 0;
    ASSERT_TRUE(app.mainWindow->read_frame(frame, w, h));
    ASSERT_EQ(w, 640);
    ASSERT_EQ(h, 480);

    MemoryImage expected;
    expected.Create(640, 480);
    Graphics soft(&expected);
    DrawScene(soft, *sprite, *flat);
    const uint32_t* want = expected.GetPixels();
    int worst = 0;
    for (size_t i = 0; i < frame.size(); ++i)
        for (int s = 0; s < 24; s += 8)
            worst =
                std::max(worst, std::abs(int((frame[i] >> s) & 0xFF) - int((want[i] >> s) & 0xFF)));
    EXPECT_LE(worst, 2);
}

TEST(D3DDrawing, TurnedPicturesLandWhereTheSoftwarePutsThem) {
    setenv("VEXA_3D_DEVICE", "NVIDIA Test Card|512", 1);
    TestApp app;
    app.enable3DByDefault = true;
    app.Init();
    unsetenv("VEXA_3D_DEVICE");
    ASSERT_TRUE(app.display->Is3D());
    std::unique_ptr<MemoryImage> bar = app.CreateDisplayImage();
    bar->Create(60, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 60; ++x)
            bar->GetPixels()[y * 60 + x] = x < 30 ? 0xFFE03020u : 0xFF2040E0u;
    bar->PixelsChanged();
    auto scene = [&](Image* target) {
        target->FillRect(Rect(0, 0, 640, 480), Color(0, 0, 0), DRAWMODE_NORMAL);
        target->BltTurned(bar.get(), 100, 100, Rect(0, 0, 60, 20), Rect(0, 0, 640, 480),
                          Color::White(), DRAWMODE_NORMAL, 3.14159265358979323846 / 2, 10, 10);
        target->BltTurned(bar.get(), 300, 200, Rect(0, 0, 60, 20), Rect(0, 0, 640, 480),
                          Color::White(), DRAWMODE_NORMAL, 0.6, 30, 10);
    };
    app.mainWindow->set_frame_capture(true);
    ASSERT_TRUE(app.display->d3d->BeginScene());
    scene(app.display->GetScreenImage());
    ASSERT_TRUE(app.display->Redraw(nullptr));
    std::vector<uint32_t> frame;
    int w = 0, h = 0;
    ASSERT_TRUE(app.mainWindow->read_frame(frame, w, h));
    MemoryImage expected;
    expected.Create(640, 480);
    scene(&expected);
    // Edge pixels may be sampled differently; the pictures must cover the same places.
    int lit = 0, differ = 0;
    for (size_t i = 0; i < frame.size(); ++i) {
        const uint32_t want = expected.GetPixels()[i] & 0xFFFFFF, got = frame[i] & 0xFFFFFF;
        lit += want != 0;
        bool off = false;
        for (int c = 0; c < 24; c += 8)
            off |= std::abs(int((want >> c) & 0xFF) - int((got >> c) & 0xFF)) > 2;
        differ += off;
    }
    EXPECT_GT(lit, 2000);
    EXPECT_LT(differ, lit / 10) << differ << " of " << lit;
}

TEST(D3DDrawing, RuntimeErrorSwitchesThreeDOffAtTheNextPresent) {
    setenv("VEXA_3D_DEVICE", "NVIDIA Test Card|512", 1);
    TestApp app;
    app.enable3DByDefault = true;
    app.Init();
    unsetenv("VEXA_3D_DEVICE");
    ASSERT_TRUE(app.display->Is3D());
    app.display->Record3DRuntimeError("DrawPrimitive: lost");
    std::string stored;
    EXPECT_TRUE(app.ReadSettingString("Test3D\\RuntimeError", stored));
    EXPECT_EQ(stored, "DrawPrimitive: lost");
    app.Redraw(nullptr);  // fails, recovers in 2D
    EXPECT_FALSE(app.display->Is3D());
    EXPECT_TRUE(app.display->Redraw(nullptr));
}

}  // namespace
}  // namespace vexa_test
