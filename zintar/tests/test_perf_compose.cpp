// The frame composer draws exactly what drawing quad by quad draws, and reuses an unchanged canvas.
#include <cstdlib>
#include <string>

#include "Fixture.h"
#include "engine/Composer.h"
#include "engine/EngineState.h"
#include "host/window.h"

namespace {

// Forwards to a real renderer and counts the texture uploads.
class Counting : public host::Renderer {
  public:
    explicit Counting(host::Renderer* r) : r_(r) {}
    int updates = 0;
    host::TextureId create_texture(int w, int h, const uint32_t* argb) override {
        return r_->create_texture(w, h, argb);
    }
    void update_texture(host::TextureId id, const uint32_t* argb) override {
        ++updates;
        r_->update_texture(id, argb);
    }
    void destroy_texture(host::TextureId id) override { r_->destroy_texture(id); }
    bool texture_size(host::TextureId id, int& w, int& h) const override {
        return r_->texture_size(id, w, h);
    }
    void clear(uint32_t argb) override { r_->clear(argb); }
    void draw(host::TextureId id, const host::Quad& q) override { r_->draw(id, q); }
    void fill_rect(float x, float y, float w, float h, uint32_t argb, host::Blend b) override {
        r_->fill_rect(x, y, w, h, argb, b);
    }
    void line(float x1, float y1, float x2, float y2, uint32_t argb) override {
        r_->line(x1, y1, x2, y2, argb);
    }
    void set_clip(int x, int y, int w, int h) override { r_->set_clip(x, y, w, h); }
    void present() override { r_->present(); }

  private:
    host::Renderer* r_;
};

class Compose : public World {
  protected:
    void SetUp() override {
        World::SetUp();
        host::WindowDesc d;
        d.title = "zintar_compose";
        d.logical_w = 800;
        d.logical_h = 600;
        d.backend = host::Backend::Renderer;
        d.headless = true;
        window = host::Window::create(d);
        ASSERT_TRUE(window);
        window->set_frame_capture(true);
    }
    void TearDown() override {
        engine::SetRenderer(nullptr);
        World::TearDown();
    }
    // One frame as the engine's loop draws it, read back.
    std::vector<uint32_t> Frame(void (*draw)()) {
        host::Renderer* r = engine::S().renderer;
        r->set_clip(0, 0, 0, 0);
        r->clear(0xFF000000u);
        draw();
        r->present();
        std::vector<uint32_t> argb;
        int w = 0, h = 0;
        EXPECT_TRUE(window->read_frame(argb, w, h));
        return argb;
    }
    static size_t Differ(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
        if (a.size() != b.size()) return std::max(a.size(), b.size());
        size_t n = 0;
        for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
        return n;
    }
    // A picture with the given alpha in every pixel and colours that show any misplacement.
    static PTexture Picture(int w, int h, uint8_t alpha, int fw = 0, int fh = 0) {
        PTexture t = FakeTexture(w, h, fw, fh);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                t->Pixels[size_t(y * w + x)] = uint32_t(alpha) << 24 |
                                               (uint32_t(x * 37 + y * 11) << 8) |
                                               (uint32_t((x * 5) ^ (y * 29)) & 0xFFu);
        return t;
    }
    std::unique_ptr<host::Window> window;
};

// Opaque and see-through pictures overlapping in every way the game draws, and some it does not.
PTexture gSolid, gGlass, gStrip, gBig;
int gShift = 0;

void DrawMixed() {
    for (int y = -1; y < 11; ++y)
        for (int x = -1; x < 14; ++x)
            SSprite_Draw(gBig, float(64 * x - 13), float(64 * y - 7), 64, 64, 255, 0, 1);
    SSprite_Draw(gGlass, 100, 100, 40, 40, 255, 0, 1);
    SSprite_Draw(gSolid, 120 + float(gShift), 120, 16, 16, 255, 0, 1);  // over the glass: after it
    SSprite_Draw(gSolid, 200, 100, 16, 16, 255, 0, 1);         // beside it: joins the canvas
    SSprite_Draw(gSolid, 139, 100, 16, 16, 255, 0, 1);         // one pixel into it
    SSprite_Draw(gSolid, 140, 100, 16, 16, 255, 0, 1);         // just clear of it
    SSprite_Draw(gSolid, 300, 300, 16, 16, 255, 30, 1);        // turned
    SSprite_Draw(gSolid, 330, 300, 16, 16, 255, 0, 3);         // mirrored
    SSprite_Draw(gSolid, 360, 300, 16, 16, 128, 0, 1);         // faded
    SSprite_Draw(gSolid, 390, 300, 32, 20, 255, 0, 1);         // stretched
    SSprite_Draw(gSolid, 420.5f, 300.25f, 16, 16, 255, 0, 1);  // between pixels
    SSprite_Draw(gSolid, 318, 296, 16, 16, 255, 0, 1);         // over the turned one
    ASprite_Draw(gStrip, 500, 200, 16, 16, 1, 255, 0, 1);      // opaque frame
    ASprite_Draw(gStrip, 510, 200, 16, 16, 2, 255, 0, 1);      // see-through frame
    ASprite_Draw(gStrip, 520, 204, 16, 16, 1, 255, 0, 1);      // opaque frame over it
    SSprite_Draw(gSolid, -5, -9, 16, 16, 255, 0, 1);           // cut by the edges
    SSprite_Draw(gSolid, 792, 590, 16, 16, 255, 0, 1);
    SSprite_Draw(gGlass, 700, 500, 40, 40, 255, 0, 1);
    SSprite_Draw(gBig, 690, 490, 64, 64, 255, 0, 1);  // hides the glass: after it
}

TEST_F(Compose, MixedQuadsMatchQuadByQuadAndAnUnchangedCanvasIsNotUploaded) {
    gSolid = Picture(16, 16, 255);
    gGlass = Picture(40, 40, 100);
    gBig = Picture(64, 64, 255);
    gStrip = Picture(32, 16, 255, 16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 16; x < 32; ++x) gStrip->Pixels[size_t(y * 32 + x)] &= 0x7FFFFFFFu;  // frame 2
    Camera->On = 0;
    Counting counting(window->renderer());
    for (int shift : {0, 0, 7}) {
        gShift = shift;
        engine::SetRenderer(window->renderer());
        const auto one_by_one = Frame(DrawMixed);
        engine::SetRendererComposed(&counting);
        const auto first = Frame(DrawMixed);
        EXPECT_EQ(Differ(first, one_by_one), 0u) << "shift " << shift;
        counting.updates = 0;
        const auto again = Frame(DrawMixed);
        EXPECT_EQ(Differ(again, one_by_one), 0u) << "shift " << shift;
        EXPECT_EQ(counting.updates, 0) << "the canvas did not change";
    }
    // The same composer, a quad moved: the canvas is built again.
    gShift = 0;
    engine::SetRenderer(window->renderer());
    const auto moved_ref = Frame([] {
        DrawMixed();
        SSprite_Draw(gSolid, 600, 40, 16, 16, 255, 0, 1);
    });
    engine::SetRendererComposed(&counting);
    Frame(DrawMixed);
    counting.updates = 0;
    const auto moved = Frame([] {
        DrawMixed();
        SSprite_Draw(gSolid, 600, 40, 16, 16, 255, 0, 1);
    });
    EXPECT_EQ(counting.updates, 1);
    EXPECT_EQ(Differ(moved, moved_ref), 0u);
}

TEST_F(Compose, TheLevelLooksTheSameEverywhere) {
    const char* run = std::getenv("QUINTET_RUN_DIR");
    if (!run || !*run) GTEST_SKIP() << "no run folder";
    const std::string dir = std::string(run) + "/";
    GameFont = Text_LoadFontFromFile(dir + "Font.bmp", dir + "Font.ofi", 0, 394);
    for (const auto& e : ImageTable) {
        PTexture t = Tex_LoadFromFile(dir + "Images/" + e.File, -1, 266);
        if (e.FrameW > 0) Tex_SetFramesSize(t, e.FrameW, e.FrameH);
        Images.push_back(t);
    }
    std::string error;
    ASSERT_TRUE(LoadLevel(dir + "Levels/Level1.lev", &error)) << error;
    // A burst of blood and pieces in the air, bullets, a biting monster beside the player.
    Creatures[1].X = Creatures[0].X + 40;
    Creatures[1].Y = Creatures[0].Y;
    SpawnBullet(1, 30, Creatures[0].X + 20, Creatures[0].Y - 10, 0.3);
    Steps(300);
    Creatures[2].Health = 0;
    Steps(200);
    ASSERT_GT(ActiveParticles(), 0);
    FollowPlayer();
    MouseX = 420;
    MouseY = 280;
    // Camera places over the level (the last ones at its right and bottom ends), all drawn
    // first quad by quad, then composed; a hash per frame keeps the memory small.
    std::vector<std::pair<int, int>> places = {{Camera->X, Camera->Y}};
    for (int y = 0; y <= 2600; y += 2600 / 7)
        for (int x = 0; x <= 3200; x += 3200 / 9) places.push_back({x + y % 16, y + x % 16});
    places.push_back({3200, 2600});
    auto hash = [](const std::vector<uint32_t>& f) {
        uint64_t h = 1469598103934665603ull;
        for (uint32_t p : f) h = (h ^ p) * 1099511628211ull;
        return h;
    };
    std::vector<uint64_t> want;
    engine::SetRenderer(window->renderer());
    for (auto [x, y] : places) {
        Camera->X = x;
        Camera->Y = y;
        want.push_back(hash(Frame(GameDraw)));
    }
    engine::SetRendererComposed(window->renderer());
    for (size_t i = 0; i < places.size(); ++i) {
        Camera->X = places[i].first;
        Camera->Y = places[i].second;
        EXPECT_EQ(hash(Frame(GameDraw)), want[i])
            << "camera " << places[i].first << "," << places[i].second;
    }
}

}  // namespace
