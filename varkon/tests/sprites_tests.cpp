// Sprites and shots as they draw: tinting, stretching, cels and the rocket's exhaust.
#include "Fixture.h"
#include "graphics/Graphics.h"

namespace varkon_test {
namespace {

class Drawing : public BoardTest {
  protected:
    RecordingScreen screen;
    Vexa::Graphics g{&screen};
    void SetUp() override {
        BoardTest::SetUp();
        ASSERT_TRUE(UseData());
        ASSERT_TRUE(host.resources->LoadResourceGroup("Level2")) << host.resources->ErrorText();
        ASSERT_TRUE(BindLevel2Resources(host.resources));
    }
    void TearDown() override {
        host.resources->UnloadGroup("Level2");
        BoardTest::TearDown();
    }
};

TEST_F(Drawing, TintedSpritesSwitchTintingOffAfterwardsAndStretchedOnesTakeTheirSize) {
    CColoredSprite tinted(IMAGE_wall03, 10, 20, 0, Vexa::Color(200, 100, 50, 255));
    CStrechedSprite stretched(IMAGE_MLRS1, 5, 6, 1, 200, 150);
    CSprite plain(IMAGE_wall03, 0, 0, 0);
    tinted.Draw(&g, 100, 200);
    EXPECT_FALSE(g.GetTintImages());
    stretched.Draw(&g, 100, 200);
    plain.Draw(&g, 1, 2);
    ASSERT_EQ(screen.calls.size(), 3u);
    EXPECT_EQ(screen.calls[0].color, (Vexa::Color{200, 100, 50, 255}));
    EXPECT_EQ(screen.calls[0].dest.x, 110);
    EXPECT_EQ(screen.calls[0].dest.y, 220);
    EXPECT_EQ(screen.calls[1].kind, DrawCall::Stretch);
    EXPECT_EQ(screen.calls[1].dest, (Vexa::Rect{105, 206, 200, 150}));
    EXPECT_EQ(screen.calls[2].color, Vexa::Color::White());  // untinted again
}

TEST_F(Drawing, RocketCyclesItsCelsAndDrawsTheExhaust28PixelsBehind) {
    CRocket rocket(nullptr, 300, 100, 3, -2, 150);
    const int bodyW = IMAGE_Rocket->GetCelWidth(), flameW = IMAGE_RocketFlame->GetCelWidth();
    std::vector<std::pair<int, int>> cels;
    for (int i = 0; i < 7; ++i) {
        screen.calls.clear();
        rocket.Draw(&g, 10, 20);
        ASSERT_EQ(screen.calls.size(), 2u);
        EXPECT_EQ(screen.calls[0].dest.x, 310);
        EXPECT_EQ(screen.calls[1].dest.x, 310 - 28);
        EXPECT_EQ(screen.calls[1].dest.y, 120);
        cels.emplace_back(screen.calls[0].src.x / bodyW, screen.calls[1].src.x / flameW);
        rocket.Animate();
    }
    EXPECT_EQ(cels, (std::vector<std::pair<int, int>>{
                        {0, 0}, {1, 1}, {2, 2}, {3, 0}, {0, 1}, {1, 2}, {2, 0}}));
    CFireBlob blob(nullptr, 0, 0, 2, 0, 100);
    blob.Animate();
    EXPECT_TRUE(blob.cel);  // cel 1 after the first tick
    blob.Animate();
    EXPECT_FALSE(blob.cel);
}

TEST_F(Drawing, AShotWithoutAPictureDrawsNothingAndATwoTickBoxNeverMoves) {
    board->state = Board::Playing;
    auto box = std::make_unique<CBullet>(nullptr, 40, 50, 0, 0, 2);
    box->hit = {0, 0, 10, 10};
    CBullet* raw = box.get();
    board->AddShot(std::move(box));
    raw->Draw(&g, 0, 0);
    EXPECT_TRUE(screen.calls.empty());
    Ticks(1);
    EXPECT_EQ(raw->x, 40);
    EXPECT_EQ(raw->lifetime, 1);
    Ticks(2);
    EXPECT_TRUE(board->shots.empty());
}

}  // namespace
}  // namespace varkon_test

namespace varkon_test {
namespace {

class MenuDrawing : public BoardTest {};

TEST_F(MenuDrawing, OptionsBarsFollowTheVolumes) {
    ASSERT_TRUE(UseData());
    host.music = 1.0;
    host.sfx = 0.333;
    Press({VK_DOWN, VK_RETURN});
    RecordingScreen screen;
    Vexa::Graphics g(&screen);
    board->Draw(&g);
    ASSERT_FALSE(screen.calls.empty());
    EXPECT_EQ(screen.calls[0].source, IMAGE_Background);
    std::vector<Vexa::Rect> bars;
    int blue = 0;
    for (const DrawCall& c : screen.calls) {
        if (c.kind == DrawCall::Fill) {
            bars.push_back(c.dest);
            EXPECT_EQ(c.color, (Vexa::Color{55, 5, 255, 255}));
        }
        if (c.kind == DrawCall::Blit && c.color == Vexa::Color(55, 55, 255, 255)) ++blue;
    }
    EXPECT_EQ(bars, (std::vector<Vexa::Rect>{{300, 125, 200, 30}, {300, 200, 66, 30}}));
    EXPECT_GT(blue, 0);  // the highlighted line ("BACK")
}

}  // namespace
}  // namespace varkon_test
