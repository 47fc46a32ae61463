// The component pack: sprite order and patterns, animation, particle limits and presets,
// the archive reader, input edges.
#include <gtest/gtest.h>

#include "host/renderer.h"
#include "pack/Archive.h"
#include "pack/Canvas.h"
#include "pack/Input.h"
#include "pack/Particles.h"
#include "pack/Sprites.h"
#include "pack/Timer.h"

TEST(Pack, NewSpriteGoesBeforeEqualZAndDeadOnesLeaveAtTheNextCall) {
    pack::TSpriteEngine e(nullptr, nullptr);
    auto* a = new pack::TSprite(&e);
    a->SetZ(5);
    auto* b = new pack::TSprite(&e);
    b->SetZ(5);
    auto* c = new pack::TSprite(&e);
    c->SetZ(1);
    EXPECT_EQ(e.Items(0), c);
    EXPECT_EQ(e.Items(1), b);
    EXPECT_EQ(e.Items(2), a);
    b->Dead();
    b->Dead();
    EXPECT_EQ(e.Count(), 3);
    e.Dead();
    EXPECT_EQ(e.Count(), 2);
}

TEST(Pack, AnimationEndsAndLoops) {
    pack::TSpriteEngine e(nullptr, nullptr);
    auto* s = new pack::TAnimatedSprite(&e);
    s->SetAnimation("x", 0, 4, 0.5f, false, 0, true, false);
    for (int i = 0; i < 7; ++i) s->Move();
    EXPECT_FALSE(s->AnimEnded);
    s->Move();
    EXPECT_TRUE(s->AnimEnded);
    EXPECT_FALSE(s->DoAnimate);
    EXPECT_EQ(s->PatternIndex, 3);
    s->SetAnimation("x", 2, 3, 1.0f, true, 1, true, false);
    s->AnimPos = 2;
    s->Move();
    EXPECT_EQ(s->PatternIndex, 4);  // backward past the start wraps to the end
}

TEST(Pack, AFullParticleManagerMakesNoEffect) {
    pack::TParticleManager m(nullptr);
    pack::TParticlePreset p;
    p.EmitRate = 1;
    p.LifeMin = p.LifeMax = 5;
    for (int i = 0; i < 300; ++i) ASSERT_NE(m.Create(p, nullptr, 0, 0), 0);
    EXPECT_EQ(m.Create(p, nullptr, 0, 0), 0);
    m.Start(0);  // the missing effect is ignored everywhere
    m.MoveTo(0, 1, 1);
    m.Free(0);
    EXPECT_EQ(m.Count(), 300);
    // A stopped effect fades out and is freed when its particles are gone.
    const pack::TEffectId id = m.Create(p, nullptr, 0, 0);
    EXPECT_EQ(id, 0);
    m.Clear();
    const pack::TEffectId one = m.Create(p, nullptr, 0, 0);
    m.Start(one);
    m.Update(30);
    m.Update(30);
    EXPECT_GT(m.ParticleCount(), 0u);
    m.Stop(one);
    for (int i = 0; i < 10; ++i) m.Update(30);
    EXPECT_FALSE(m.Exists(one));
}

TEST(Pack, PresetsRoundTripAndShortOnesReadAsFarAsTheyGo) {
    pack::TParticlePreset p;
    p.EmitRate = 2.5f;
    p.ColorStart = 0x11223344;
    p.Name = "spark";
    const pack::TPresetBytes b = pack::EncodePreset(p);
    const pack::TParticlePreset q = pack::ParsePreset(b.data(), b.size());
    EXPECT_EQ(q.EmitRate, 2.5f);
    EXPECT_EQ(q.ColorStart, 0x11223344u);
    EXPECT_EQ(q.Name, "spark");
    const pack::TParticlePreset r = pack::ParsePreset(b.data(), 8);
    EXPECT_EQ(r.EmitRate, 2.5f);
    EXPECT_EQ(r.ColorStart, 0u);
}

TEST(Pack, ArchiveReaderRefusesWhatIsNotAnArchive) {
    pack::ArchiveContents c;
    std::string err;
    const uint8_t junk[] = {'P', 'K', 3, 4, 0, 0, 0};
    EXPECT_FALSE(pack::ReadArchive(junk, sizeof junk, c, &err));
    EXPECT_FALSE(err.empty());
    EXPECT_FALSE(pack::ReadArchive(nullptr, 0, c, &err));
}

TEST(Pack, KeyTappedWithinOneTickIsPressedAndReleased) {
    pack::TKeyboard k;
    host::Event e;
    e.type = host::EventType::KeyDown;
    e.scan = 57;
    k.Event(e);
    e.type = host::EventType::KeyUp;
    k.Event(e);
    k.Update();
    EXPECT_TRUE(k.KeyPressed(57));
    EXPECT_TRUE(k.KeyReleased(57));
    EXPECT_FALSE(k.Key(57));
    k.Update();
    EXPECT_FALSE(k.KeyPressed(57));
    EXPECT_FALSE(k.KeyReleased(57));
}

TEST(Pack, TimerRunsSixtyTicksASecondAndCatchesUpBoundedly) {
    pack::TFixedStep t(60, 8);
    t.Start(0);
    int ticks = 0;
    // Uneven frames over one second of elapsed time.
    for (uint64_t now = 0; now < 1000000; now += 7000 + (now / 7000 % 3) * 5000)
        ticks += t.Due(now);
    ticks += t.Due(999999);
    EXPECT_EQ(ticks, 60);
    // A stall of a second runs a bounded burst, then the steady rate again.
    EXPECT_EQ(t.Due(2000000), 8);
    EXPECT_EQ(t.Due(2000000 + 16667), 1);
}

namespace {

// Keeps what the canvas asks of the renderer.
struct Recorder : host::Renderer {
    std::vector<host::Quad> quads;
    std::vector<host::Vertex> vertices;
    host::TextureId create_texture(int, int, const uint32_t*) override { return 1; }
    void update_texture(host::TextureId, const uint32_t*) override {}
    void destroy_texture(host::TextureId) override {}
    bool texture_size(host::TextureId, int& w, int& h) const override { return w = h = 128, true; }
    void clear(uint32_t) override {}
    void draw(host::TextureId, const host::Quad& q) override { quads.push_back(q); }
    void fill_rect(float, float, float, float, uint32_t, host::Blend) override {}
    void line(float, float, float, float, uint32_t) override {}
    void set_clip(int, int, int, int) override {}
    void present() override {}
    void draw_triangles(host::TextureId, const host::Vertex* v, int n, host::Blend) override {
        vertices.insert(vertices.end(), v, v + n);
    }
};

}  // namespace

TEST(Pack, RepeatingTextureWindowIsCutInsideThePicture) {
    pack::ArchiveImage a;
    a.name = "ground";
    a.width = a.height = a.patternWidth = a.patternHeight = 128;
    a.argb.assign(128 * 128, 0xFFFFFFFF);
    pack::TImage img(a);
    Recorder r;
    pack::TCanvas c;
    c.SetRenderer(&r);
    const uint32_t white[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    c.TexMap(&img, 0, 0, 10, 200, 100, 100, 0, 200, 100, white);
    ASSERT_EQ(r.quads.size(), 3u);  // 100..128, 0..128, 0..44
    float covered = 0;
    for (const host::Quad& q : r.quads) {
        EXPECT_GE(q.src_x, 0);
        EXPECT_LE(q.src_x + q.src_w, 128);
        EXPECT_EQ(q.dst_w, q.src_w);
        covered += q.dst_w;
    }
    EXPECT_EQ(covered, 200);
    EXPECT_EQ(r.quads[0].dst_x, 0);
    EXPECT_EQ(r.quads[1].dst_x, 28);
    // Corner colours: each piece is drawn as triangles tinted by its share of the gradient.
    const uint32_t tint[4] = {0xFF0000FF, 0xFF0000FF, 0xFFFF0000,
                              0xFFFF0000};  // red top, blue bottom
    c.TexMap(&img, 0, 0, 0, 64, 128, 0, 0, 64, 128, tint);
    ASSERT_EQ(r.vertices.size(), 6u);
    EXPECT_EQ(r.vertices[0].argb, 0xFFFF0000u);  // top-left red (ARGB)
    EXPECT_EQ(r.vertices[2].argb, 0xFF0000FFu);  // bottom-right blue
}
