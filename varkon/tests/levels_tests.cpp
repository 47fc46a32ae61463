// The level builders' objects, counts and order, and the binding of the resource ids.
#include <host/random.h>

#include "DP.h"
#include "Fixture.h"
#include "Grif.h"
#include "Ke.h"
#include "MLRS.h"
#include "VK2.h"
#include "fonts/Font.h"

namespace varkon_test {
namespace {

class Levels : public BoardTest {
  protected:
    template <class T>
    int Count() const {
        int n = 0;
        for (auto& [k, a] : board->actors) n += dynamic_cast<T*>(a.get()) != nullptr;
        return n;
    }
    const CEnemy* Actor(int i) const { return std::next(board->actors.begin(), i)->second.get(); }
    const CSprite* Sprite(int i) const {
        return std::next(board->sprites.begin(), i)->second.get();
    }
    std::vector<int> Blocks() const {
        std::vector<int> out;
        for (auto& [k, b] : board->blocks) out.insert(out.end(), {b.x, b.y, b.w, b.h});
        return out;
    }
};

TEST_F(Levels, LevelOne) {
    board->BuildLevel1();
    EXPECT_EQ(board->actors.size(), 22u);
    EXPECT_EQ(Count<CDP>(), 21);
    EXPECT_EQ(Actor(0)->x, 450);
    EXPECT_EQ(Actor(2)->y, 90);
    EXPECT_EQ(Actor(3)->x, 5000);
    EXPECT_EQ(Actor(4)->x, 6200);  // 5400 and 5800 are left out
    EXPECT_EQ(Actor(20)->x, 12600);
    ASSERT_EQ(Actor(21), board->hero);
    EXPECT_EQ(board->hero->x, 100);
    EXPECT_EQ(board->hero->y, 250);
    EXPECT_EQ(board->hero->drawLeft.dx, -15);
    EXPECT_EQ(board->hero->imageLeft, IMAGE_Vk_l);
    EXPECT_EQ(board->sprites.size(), 986u);
    EXPECT_EQ(Sprite(599)->x, 14975);
    EXPECT_EQ(Sprite(600)->x, -500);
    // The buildings: column by column, each from its lowest picture upward.
    const CSprite* first = Sprite(620);
    EXPECT_EQ(first->image, IMAGE_wall01);
    EXPECT_EQ(first->x, 500);
    EXPECT_EQ(first->y, 300);
    EXPECT_EQ(Sprite(621)->y, 200);
    EXPECT_EQ(Sprite(630)->x, 600);
    EXPECT_EQ(static_cast<const CColoredSprite*>(Sprite(720))->color,
              (Vexa::Color{255, 10, 0, 255}));
    EXPECT_EQ(Sprite(720)->x, -790);
    EXPECT_EQ(Sprite(729)->y, -390);
    EXPECT_EQ(Sprite(920)->x, 2500);
    const auto* van = dynamic_cast<const CStrechedSprite*>(Sprite(984));
    ASSERT_NE(van, nullptr);
    EXPECT_EQ(van->image, IMAGE_van);
    EXPECT_EQ(van->w, 400);
    EXPECT_EQ(van->layer, 1);
    EXPECT_EQ(Sprite(985)->layer, 0);
    EXPECT_EQ(Blocks(), (std::vector<int>{0, 400, 15000, 100, 0, -1000, 20, 1400, 2000, 190, 300,
                                          240, 1952, 325, 48, 75}));
    EXPECT_EQ(board->eleSpawnCountdown, 100);
}

TEST_F(Levels, LevelTwo) {
    varkon::SeedRandom(77);
    host::CrtRand expect(77);
    board->BuildLevel2();
    EXPECT_EQ(board->actors.size(), 101u);
    EXPECT_EQ(Actor(0), board->hero);
    EXPECT_EQ(board->hero->x, 50);
    EXPECT_EQ(Count<CGrif>(), 99);
    for (int k = 0; k < 99; ++k) {
        EXPECT_EQ(Actor(1 + k)->x, 100 + 50 * k);
        EXPECT_EQ(Actor(1 + k)->y, 60 + 10 * k - expect.rand() % 100);
    }
    EXPECT_NE(dynamic_cast<const CMLRS*>(Actor(100)), nullptr);
    EXPECT_EQ(board->sprites.size(), 50u);
    const int blue = 150 + expect.rand() % 100, green = 150 + expect.rand() % 100,
              red = 150 + expect.rand() % 100;
    EXPECT_EQ(static_cast<const CColoredSprite*>(Sprite(0))->color,
              (Vexa::Color{red, green, blue, 255}));
    EXPECT_EQ(Sprite(9)->x, 720);
    EXPECT_EQ(Sprite(10)->x, 850);
    EXPECT_EQ(Blocks(), (std::vector<int>{0,   400, 800,  100, 850, 400, 800,  100, 1700, 400,
                                          800, 100, 2550, 400, 800, 100, 3400, 400, 800,  100}));
    EXPECT_EQ(board->grifSpawnCountdown, 280);
}

TEST_F(Levels, LevelThreeAndFreshRandomValuesEachBuild) {
    ASSERT_TRUE(UseData());
    board->BuildLevel3();
    EXPECT_EQ(board->actors.size(), 2u);
    EXPECT_EQ(Actor(0), board->hero);
    EXPECT_EQ(Actor(1), board->boss);
    EXPECT_EQ(board->boss->x, 1500);
    EXPECT_EQ(board->sprites.size(), 17u);
    EXPECT_EQ(Sprite(16)->image, IMAGE_box1);
    EXPECT_EQ(Sprite(16)->layer, 1);
    EXPECT_EQ(Blocks(), (std::vector<int>{0, 400, 1600, 100, 300, 330, 48, 70}));
    const Vexa::Color before = static_cast<const CColoredSprite*>(Sprite(0))->color;
    board->EndLevel();
    EXPECT_EQ(board->actorKey, 0);
    board->BuildLevel3();
    EXPECT_NE(static_cast<const CColoredSprite*>(Sprite(0))->color, before);
}

// ---- resource ids ---------------------------------------------------------------------------

TEST(ResourceIds, EveryGroupOfTheGeneratedDataBinds) {
    GameData& data = GameData::Get();
    ASSERT_TRUE(data.ok) << data.error;
    Vexa::ResourceManager& rm = *data.resources;
    for (const char* group : {"Level1", "Level2", "Level3"})
        ASSERT_TRUE(rm.LoadResourceGroup(group)) << rm.ErrorText();
    EXPECT_TRUE(BindLevel1Resources(&rm));
    EXPECT_TRUE(BindLevel2Resources(&rm));
    EXPECT_TRUE(BindLevel3Resources(&rm));
    int images = 0, sounds = 0;
    std::set<int> soundIds;
#define COUNT_FONT(id) EXPECT_NE(id, nullptr);
#define COUNT_IMAGE(id)            \
    EXPECT_NE(id, nullptr) << #id; \
    ++images;
#define COUNT_SOUND(id)  \
    soundIds.insert(id); \
    ++sounds;
    VARKON_GENERAL_IDS(COUNT_FONT, COUNT_IMAGE, COUNT_SOUND)
    VARKON_LEVEL1_IDS(COUNT_FONT, COUNT_IMAGE, COUNT_SOUND)
    VARKON_LEVEL2_IDS(COUNT_FONT, COUNT_IMAGE, COUNT_SOUND)
    VARKON_LEVEL3_IDS(COUNT_FONT, COUNT_IMAGE, COUNT_SOUND)
    EXPECT_EQ(images + sounds + 1, 124);
    EXPECT_EQ(int(soundIds.size()), sounds);
    EXPECT_EQ(IMAGE_Vk_r->GetCelCount(), 18);
    EXPECT_EQ(IMAGE_Vk_l->GetCelCount(), 18);
    EXPECT_EQ(IMAGE_HolyBolt->GetCelCount(), 3);
    EXPECT_EQ(IMAGE_RocketFlame->GetCelCount(), 3);
    EXPECT_EQ(IMAGE_Rocket->GetCelCount(), 4);
    EXPECT_EQ(IMAGE_fireblob->GetCelCount(), 2);
    EXPECT_EQ(IMAGE_Background->GetWidth(), 640);
    // The font has every glyph the game prints.
    for (const char* text :
         {"VARKON 2.1 : GRIMVELD", "CONGRATULATIONS!", "YOU ARE DEAD!", "grimveld.example.org"})
        for (const char* c = text; *c; ++c)
            if (*c != ' ') {
                EXPECT_GT(FONT_ArialBlack16Bold->CharWidth(*c), 0) << *c;
            }
    for (const char* group : {"Level1", "Level2", "Level3"}) rm.UnloadGroup(group);
}

TEST(ResourceIds, BindingStopsAtTheFirstMissingId) {
    FakeCore core;
    Vexa::ResourceManager rm(&core);
    // Everything of "General" but the last sound.
    std::string manifest = "<ResourceManifest><Resources id=\"General\">";
    manifest += "<Font id=\"FONT_ArialBlack16Bold\" path=\"fonts/ArialBlack16Bold.txt\"/>";
    for (const char* id :
         {"Vk_l", "Vk_r", "Background", "HolyBolt", "Level_Background", "RedBullet", "pond"})
        manifest += std::string("<Image id=\"IMAGE_") + id + "\" path=\"images/redbullet\"/>";
    for (const char* id : {"cut", "die", "fire"})
        manifest +=
            std::string("<Sound id=\"SOUND_VK2_") + id + "\" path=\"sounds/vk2_" + id + "\"/>";
    manifest += "</Resources></ResourceManifest>";
    std::filesystem::current_path(RunDir());
    ASSERT_TRUE(rm.ReadManifestText(manifest, "resources.xml"));
    ASSERT_TRUE(rm.LoadResourceGroup("General")) << rm.ErrorText();
    const int pondBefore = SOUND_VK2_pond;
    Vexa::Image* const vkBefore = IMAGE_Vk_r;
    EXPECT_FALSE(BindGeneralResources(&rm));
    EXPECT_EQ(rm.ErrorText(), "Sound resource not found: SOUND_VK2_pond");
    EXPECT_EQ(SOUND_VK2_pond, pondBefore);
    EXPECT_NE(IMAGE_Vk_r, vkBefore);  // bound before the failure
    // Put the suite's own binding back for the tests that follow.
    GameData& data = GameData::Get();
    ASSERT_TRUE(BindGeneralResources(data.resources.get()));
}

}  // namespace
}  // namespace varkon_test
