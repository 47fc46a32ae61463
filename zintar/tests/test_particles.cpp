// Particles: fading, falling into walls, bouncing pieces that rest and then fade.
#include "Fixture.h"

namespace {

class ParticleTest : public World {};

TEST_F(ParticleTest, TrailFadesOutInFiveHundredSteps) {
    AddParticle(IMG_TRAIL, false, false, 100, 100, 0, 0, 100, false);
    for (int i = 0; i < 499; ++i) StepParticles();
    EXPECT_EQ(Particles[0].Active, 1);
    for (int i = 0; i < 3; ++i) StepParticles();
    EXPECT_EQ(Particles[0].Active, 0);
    EXPECT_EQ(Particles[0].Alpha, 0.0f);
}

TEST_F(ParticleTest, SolidAlphaDoesNotFade) {
    AddParticle(IMG_PIECE1, false, false, 100, 100, 0, 0, 255, false);
    for (int i = 0; i < 1000; ++i) StepParticles();
    EXPECT_EQ(Particles[0].Alpha, 255.0f);
}

TEST_F(ParticleTest, FallingDropVanishesInAWallAndBelowTheLevel) {
    Solid(0, 20, 10, 10);  // y 160..175
    AddParticle(IMG_BLOOD, true, false, 100, 150, 0, 0.1, 220, false);
    AddParticle(IMG_BLOOD, true, false, 100, 16 * 201 - 0.4, 0, 0.1, 220, false);
    int n = 0;
    while (Particles[0].Active && n++ < 1000) StepParticles();
    EXPECT_NEAR(Particles[0].Y, 160, 1.0);
    EXPECT_EQ(Particles[1].Active, 0);
}

TEST_F(ParticleTest, BouncingPieceRestsThenFades) {
    Solid(0, 40, 20, 22);  // floor at y 320
    AddParticle(IMG_PIECE1, true, true, 200, 300, 0.05, 0.0, 255, true);
    bool bounced = false;
    int steps = 0;
    while (Particles[0].Alpha == 255 && steps < 200000) {
        StepParticles();
        ++steps;
        if (Particles[0].VY < 0) bounced = true;
        if (Particles[0].RestSteps == 0) {
            ASSERT_EQ(Particles[0].Alpha, 255.0f);  // no fade while bouncing
        }
    }
    EXPECT_TRUE(bounced);
    EXPECT_EQ(Particles[0].Alpha, 254.0f);
    EXPECT_GT(Particles[0].RestSteps, 30);
    EXPECT_EQ(Particles[0].Active, 1);
    EXPECT_NE(Particles[0].Rotation, 0.0f);  // it spun while moving
    for (int i = 0; i < 1300; ++i) StepParticles();
    EXPECT_EQ(Particles[0].Active, 0);
}

TEST_F(ParticleTest, BurstSizesAndPictures) {
    struct Case {
        int kind;
        int count;
        int picture;
        int blood;
    };
    const Case cases[] = {
        {1, 8, IMG_SPARK, 0}, {2, 4, IMG_BLOOD, 4}, {3, 24, -1, 18}, {9, 0, -1, 0}};
    for (const Case& c : cases) {
        Particles.clear();
        Burst(c.kind, 500, 500);
        EXPECT_EQ(ActiveParticles(), c.count) << c.kind;
        if (c.picture >= 0) {
            EXPECT_EQ(ActiveParticles(c.picture), c.count) << c.kind;
        }
        EXPECT_EQ(ActiveParticles(IMG_BLOOD), c.blood) << c.kind;
    }
}

TEST_F(ParticleTest, FreeSlotsAreReusedFirst) {
    AddParticle(IMG_TRAIL, false, false, 1, 1, 0, 0, 100, false);
    AddParticle(IMG_TRAIL, false, false, 2, 2, 0, 0, 100, false);
    Particles[0].Active = 0;
    AddParticle(IMG_SPARK, false, false, 3, 3, 0, 0, 100, false);
    ASSERT_EQ(Particles.size(), 2u);
    EXPECT_EQ(Particles[0].Picture, IMG_SPARK);
    EXPECT_EQ(Particles[0].RestSteps, 0);
}

}  // namespace
