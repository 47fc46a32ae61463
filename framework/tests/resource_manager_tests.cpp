// The resource manager: manifest records and messages, group loading, sound ids, alpha pictures,
// fonts, lookups.
#include <gtest/gtest.h>

#include "fakes/FakeApp.h"
#include "fakes/PictureWriters.h"
#include "fonts/ImageFont.h"
#include "graphics/Graphics.h"
#include "resources/ResourceManager.h"
#include "textfakes/TextFiles.h"

namespace Vexa {
namespace {

namespace T = Vexa::Test;

std::string Manifest(const std::string& body) {
    return "<?xml version=\"1.0\"?>\n<ResourceManifest>\n" + body + "</ResourceManifest>\n";
}

class ResourceManagerTest : public ::testing::Test {
  protected:
    T::TempDir dir;
    T::FakeApp app;
    ResourceManager rm{&app};

    std::string P(const std::string& name) { return dir.Path(name); }
    void Picture(const std::string& name, int w, int h, uint32_t argb = 0xFF204060u) {
        T::WriteBytes(P(name),
                      T::MakeTGA(w, h, std::vector<uint32_t>(size_t(w) * size_t(h), argb)));
    }
};

TEST_F(ResourceManagerTest, RecordsTakeDefaultsAndIds) {
    ASSERT_TRUE(rm.ReadManifestText(Manifest(R"(
<Resources id="General">
  <SetDefaults path="data\" idprefix="IMAGE_"/>
  <Image path="images/Hero.png"/>
  <Image id="Named" path="!program" nopal noalpha rows="2" cols="3" a8r8g8b8="no"/>
</Resources>
<Resources id="Level1">
  <Sound path="sounds/boom.wav" volume="0.5" pan="-300"/>
  <Font id="F" path="!ref:IMAGE_Hero" tags="bold, big"></Font>
  <SetDefaults path="" idprefix="S_/"/>
  <Sound path="plain"/>
  <SetDefaults path="/"/>
  <Sound path="rooted"/>
</Resources>
)"),
                                    "res.xml"))
        << rm.ErrorText();
    const auto& hero = *rm.Images().at("IMAGE_Hero");
    EXPECT_EQ(hero.path, "data/images/Hero.png");
    EXPECT_EQ(hero.group, "General");
    EXPECT_TRUE(hero.palletize);
    EXPECT_TRUE(hero.alpha);
    EXPECT_FALSE(hero.fromProgram);
    const auto& named = *rm.Images().at("IMAGE_Named");
    EXPECT_TRUE(named.fromProgram);
    EXPECT_EQ(named.path, "!program");
    EXPECT_FALSE(named.palletize);
    EXPECT_FALSE(named.alpha);
    EXPECT_TRUE(named.a8r8g8b8);
    EXPECT_EQ(named.rows, 2);
    EXPECT_EQ(named.cols, 3);
    EXPECT_EQ(named.attributes.at("rows"), "2");
    // Defaults carry over into the next group.
    const auto& boom = *rm.Sounds().at("IMAGE_boom");
    EXPECT_EQ(boom.path, "data/sounds/boom.wav");
    EXPECT_EQ(boom.group, "Level1");
    EXPECT_DOUBLE_EQ(boom.volume, 0.5);
    EXPECT_EQ(boom.pan, -300);
    const auto& font = *rm.Fonts().at("IMAGE_F");
    EXPECT_EQ(font.path, "!ref:IMAGE_Hero");
    EXPECT_EQ(font.tags, "bold, big");
    // An empty default path means none; one trailing separator leaves the prefix.
    const auto& plain = *rm.Sounds().at("S_plain");
    EXPECT_EQ(plain.path, "plain");
    EXPECT_DOUBLE_EQ(plain.volume, -1.0);
    EXPECT_EQ(plain.pan, 0);
    EXPECT_EQ(rm.Sounds().at("S_rooted")->path, "/rooted");
}

TEST_F(ResourceManagerTest, ManifestErrorsCarryLineAndFile) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"<Foo/>", "Expecting ResourceManifest tag on Line 1 in File 'res.xml'"},
        {"", "Expecting ResourceManifest tag on Line 1 in File 'res.xml'"},
        {"<ResourceManifest>\n<Resources>", "No id specified. on Line 2 in File 'res.xml'"},
        {"<ResourceManifest>\n<Other/>", "Invalid Section 'Other' on Line 2 in File 'res.xml'"},
        {"<ResourceManifest>\nhello\n<Resources",
         "Element Not Expected 'hello' on Line 3 in File 'res.xml'"},
        {"<ResourceManifest><Resources id=\"g\">\n<Image path=\"a\">text</Image>",
         "Unexpected element found. on Line 2 in File 'res.xml'"},
        {"<ResourceManifest><Resources id=\"g\">\n<Image id=\"x\"/>",
         "No path specified. on Line 2 in File 'res.xml'"},
        {"<ResourceManifest><Resources id=\"g\"><Image path=\"a\" anim=\"bounce\"/>",
         "Invalid animation type. on Line 1 in File 'res.xml'"},
        {"<ResourceManifest><Resources id=\"g\"><Music path=\"a\"/>",
         "Invalid Section 'Music' on Line 1 in File 'res.xml'"},
        {"<ResourceManifest><Resources id=\"g\">stray",
         "Unexpected End of File on Line 1 in File 'res.xml'"},
        {"<ResourceManifest><Resources id=\"g\"></b>",
         "End 'b' Doesn't Match Start 'Resources' on Line 1 in File 'res.xml'"},
        {"<ResourceManifest>\n<Resources id=\"A\"><Image path=\"x/one.png\"/></Resources>\n"
         "<Resources id=\"B\">\n\n<Image path=\"y/one.tga\"/></Resources></ResourceManifest>",
         "Resource already defined. on Line 5 in File 'res.xml'"},
        // The id is checked before the image's own attributes.
        {"<ResourceManifest><Resources id=\"g\"><Image path=\"a\"/>\n<Image path=\"b/a\" "
         "anim=\"bounce\"/>",
         "Resource already defined. on Line 2 in File 'res.xml'"},
    };
    for (const Case& c : cases) {
        ResourceManager fresh(&app);
        EXPECT_FALSE(fresh.ReadManifestText(c.text, "res.xml")) << c.text;
        EXPECT_EQ(fresh.ErrorText(), c.error) << c.text;
    }
    EXPECT_FALSE(rm.ReadManifest(P("missing.xml")));
    EXPECT_EQ(rm.ErrorText(), "Resource file not found: " + P("missing.xml"));
    // A file that is there but cannot be used says what is wrong with it.
    std::filesystem::create_directories(P("folder.xml"));
    ResourceManager folder(&app);
    EXPECT_FALSE(folder.ReadManifest(P("folder.xml")));
    EXPECT_EQ(folder.ErrorText(),
              "Resource file cannot be read: " + P("folder.xml") + ": a folder, not a file");
}

TEST_F(ResourceManagerTest, FirstErrorWinsAndEndingInsideAGroupKeepsRecords) {
    EXPECT_TRUE(rm.ReadManifestText(
        "<ResourceManifest><Resources id=\"g\"><Image path=\"a.png\"/>\n", "r.xml"));
    EXPECT_EQ(rm.Images().count("a"), 1u);

    T::WriteText(P("res.xml"), "<ResourceManifest>\r\n<Resources id=\"g\">\r\n<Image/>\r\n<Bad/>");
    ResourceManager second(&app);
    EXPECT_FALSE(second.ReadManifest(P("res.xml")));
    EXPECT_EQ(second.ErrorText(), "No path specified. on Line 3 in File '" + P("res.xml") + "'");
}

TEST_F(ResourceManagerTest, AnimationDescriptions) {
    ASSERT_TRUE(rm.ReadManifestText(Manifest(R"(<Resources id="g">
  <Image id="pp" path="a" anim="PingPong" cols="4" framedelay="7"/>
  <Image id="delays" path="b" anim="once" rows="3" framedelay="0" begindelay="50" enddelay="60"
         perframedelay="0,9"/>
  <Image id="map" path="c" anim="loop" cols="5" framedelay="2" framemap="4,3"/>
  <Image id="still" path="d" anim="none" cols="5" framedelay="2"/>
</Resources>)"),
                                    "r.xml"))
        << rm.ErrorText();
    const auto& pp = *rm.Images().at("pp");
    EXPECT_EQ(pp.anim.animType, ANIM_PINGPONG);
    EXPECT_EQ(pp.anim.frameMap, (std::vector<int>{0, 1, 2, 3, 2, 1}));
    EXPECT_EQ(pp.totalTime, 6 * 7);
    const auto& delays = *rm.Images().at("delays");
    EXPECT_EQ(delays.anim.frameDelay, 1);
    EXPECT_EQ(delays.anim.perFrameDelays, (std::vector<int>{50, 9, 60}));
    EXPECT_EQ(delays.totalTime, 119);
    const auto& map = *rm.Images().at("map");
    EXPECT_EQ(map.frameCount, 2);
    EXPECT_EQ(map.totalTime, 4);
    EXPECT_EQ(rm.Images().at("still")->anim.animType, ANIM_NONE);
}

TEST_F(ResourceManagerTest, LoadsGroupsAndLooksUp) {
    Picture("hero.tga", 4, 2);
    Picture("wall.tga", 2, 2);
    ASSERT_TRUE(rm.ReadManifestText(
        Manifest("<Resources id=\"General\"><SetDefaults path=\"" + dir.Path("") +
                 "\"/>\n<Image path=\"hero\" rows=\"1\" cols=\"2\" anim=\"loop\" "
                 "a4r4g4b4=\"\" minsubdivide=\"\"/>\n"
                 "<Sound path=\"fire\" volume=\"0.5\"/><Sound path=\"cut\"/>"
                 "<Sound path=\"pan\" pan=\"40\"/></Resources>\n"
                 "<Resources id=\"Level1\"><Image path=\"wall.tga\"/>"
                 "<Image id=\"code\" path=\"!program\"/></Resources>"),
        "r.xml"))
        << rm.ErrorText();
    ASSERT_TRUE(rm.LoadResourceGroup("General")) << rm.ErrorText();
    MemoryImage* hero = rm.GetImage("hero");
    EXPECT_EQ(hero->width, 4);
    EXPECT_EQ(hero->celCols, 2);
    ASSERT_NE(hero->animInfo, nullptr);
    EXPECT_EQ(hero->animInfo->animType, ANIM_LOOP);
    EXPECT_EQ(hero->GetImageFlags(),
              uint32_t(IMAGE_FLAG_USE_A4R4G4B4 | IMAGE_FLAG_MINIMIZE_SUBDIVISION));
    EXPECT_EQ(hero->GetPixels()[0], 0xFF204060u);
    // Sounds load in id order of the table: cut, fire, pan.
    EXPECT_EQ(rm.GetSound("cut"), 0);
    EXPECT_EQ(rm.GetSound("fire"), 1);
    EXPECT_EQ(rm.GetSound("pan"), 2);
    EXPECT_EQ(app.sounds.baseVolumes, (std::map<int, double>{{1, 0.5}}));
    EXPECT_EQ(app.sounds.basePans, (std::map<int, int>{{2, 40}}));

    EXPECT_THROW(rm.GetImage("wall"), ResourceManagerException);
    EXPECT_EQ(rm.ErrorText(), "Image resource not found: wall");
    try {
        rm.GetSound("nothing");
        FAIL();
    } catch (const ResourceManagerException& e) {
        EXPECT_EQ(e.errorText, "Image resource not found: wall");  // the first error stays recorded
    }
    ASSERT_TRUE(rm.LoadResourceGroup("Level1"));
    EXPECT_EQ(rm.GetImage("wall")->height, 2);
    EXPECT_THROW(rm.GetImage("code"), ResourceManagerException);
    EXPECT_EQ(rm.ErrorText(), "Image resource not found: code");

    // Unload and reload: records stay, sounds get new, higher ids.
    rm.UnloadGroup("General");
    EXPECT_THROW(rm.GetSound("fire"), ResourceManagerException);
    EXPECT_EQ(rm.GetImage("wall")->height, 2);
    ASSERT_TRUE(rm.LoadResourceGroup("General"));
    EXPECT_EQ(rm.GetSound("cut"), 3);
    EXPECT_EQ(rm.GetSound("pan"), 5);
    EXPECT_NE(rm.GetImage("hero"), nullptr);
}

TEST_F(ResourceManagerTest, LoadNextPendingGoesImagesSoundsFonts) {
    Picture("b.tga", 1, 1);
    Picture("a.tga", 1, 1);
    ASSERT_TRUE(rm.ReadManifestText(
        Manifest("<Resources id=\"g\"><SetDefaults path=\"" + dir.Path("") +
                 "\"/><Sound path=\"s\"/><Image path=\"b.tga\"/><Image path=\"a.tga\"/>"
                 "</Resources><Resources id=\"h\"><Image path=\"zz\"/></Resources>"),
        "r.xml"));
    rm.BeginGroupLoad("g");
    ASSERT_TRUE(rm.LoadNextPending());
    EXPECT_TRUE(rm.Images().at("a")->IsLoaded());
    EXPECT_FALSE(rm.Images().at("b")->IsLoaded());
    ASSERT_TRUE(rm.LoadNextPending());
    EXPECT_TRUE(rm.Images().at("b")->IsLoaded());
    EXPECT_TRUE(app.sounds.loads.empty());
    ASSERT_TRUE(rm.LoadNextPending());
    EXPECT_EQ(app.sounds.loads.size(), 1u);
    EXPECT_FALSE(rm.LoadNextPending());

    // A failure stops the group; what loaded before stays loaded.
    app.sounds.failingPaths.insert(dir.Path("s"));
    rm.UnloadGroup("");
    EXPECT_FALSE(rm.LoadResourceGroup("g"));
    EXPECT_EQ(rm.ErrorText(), "Failed to load sound: " + dir.Path("s"));
    EXPECT_TRUE(rm.Images().at("a")->IsLoaded());
    EXPECT_FALSE(rm.Images().at("zz")->IsLoaded());
    app.sounds.failingPaths.clear();
    ASSERT_TRUE(rm.LoadResourceGroup("g"));
    EXPECT_EQ(rm.GetSound("s"), 1);  // the failed load used up no id
    EXPECT_FALSE(rm.LoadResourceGroup("h"));
    EXPECT_EQ(rm.ErrorText(), "Failed to load image: " + dir.Path("zz"));
}

TEST_F(ResourceManagerTest, SoundIdsAreReusedOnlyOnceAllAreTaken) {
    ASSERT_TRUE(
        rm.ReadManifestText(Manifest("<Resources id=\"lvl\"><Sound path=\"a\"/><Sound path=\"b\"/>"
                                     "</Resources>"),
                            "r.xml"));
    for (int round = 0; round < 200; ++round) {
        ASSERT_TRUE(rm.LoadResourceGroup("lvl")) << "round " << round << ": " << rm.ErrorText();
        EXPECT_NE(rm.GetSound("a"), rm.GetSound("b"));
        if (round < 128) {
            EXPECT_EQ(rm.GetSound("a"), 2 * round);
        }
        rm.UnloadGroup("lvl");
    }
    for (const auto& [id, path] : app.sounds.loads) EXPECT_LE(id, 255);
}

TEST_F(ResourceManagerTest, AlphaImagesAndAlphaGrids) {
    T::WriteBytes(P("pic.tga"), T::MakeTGA(4, 2, std::vector<uint32_t>(8, 0xFF112233u)));
    T::WriteBytes(P("mask.tga"), T::MakeTGA(4, 2,
                                            {0xFF000001u, 0xFF000002u, 0xFF000003u, 0xFF000004u,
                                             0xFF000005u, 0xFF000006u, 0xFF000007u, 0xFF000008u}));
    T::WriteBytes(P("grid.tga"),
                  T::MakeTGA(2, 2, {0xFF00000Au, 0xFF00000Bu, 0xFF00000Cu, 0xFF00000Du}));
    Picture("small.tga", 2, 1);
    ASSERT_TRUE(rm.ReadManifestText(
        Manifest(
            "<Resources id=\"g\"><SetDefaults path=\"" + dir.Path("") +
            "\"/>"
            "<Image id=\"masked\" path=\"pic.tga\" alphaimage=\"mask.tga\" nopal/>"
            "<Image id=\"gridded\" path=\"pic.tga\" alphagrid=\"grid.tga\" cols=\"2\"/></Resources>"
            "<Resources id=\"bad1\"><Image id=\"b1\" path=\"pic.tga\" "
            "alphaimage=\"small.tga\"/></Resources>"
            "<Resources id=\"bad2\"><Image id=\"b2\" path=\"pic.tga\" alphagrid=\"mask.tga\" "
            "cols=\"2\"/>"
            "</Resources><Resources id=\"bad3\"><Image id=\"b3\" path=\"pic.tga\" "
            "alphagrid=\"grid.tga\" "
            "cols=\"0\"/></Resources>"),
        "r.xml"));
    ASSERT_TRUE(rm.LoadResourceGroup("g")) << rm.ErrorText();
    const uint32_t* m = rm.GetImage("masked")->GetPixels();
    EXPECT_EQ(m[0], 0x01112233u);
    EXPECT_EQ(m[7], 0x08112233u);
    const uint32_t* g = rm.GetImage("gridded")->GetPixels();
    EXPECT_EQ(g[0] >> 24, 0x0Au);
    EXPECT_EQ(g[2] >> 24, 0x0Au);  // same place in the second cel
    EXPECT_EQ(g[3] >> 24, 0x0Bu);
    EXPECT_EQ(g[6] >> 24, 0x0Cu);

    EXPECT_FALSE(rm.LoadResourceGroup("bad1"));
    EXPECT_EQ(rm.ErrorText(),
              "AlphaImage size mismatch between " + P("pic.tga") + " and " + P("small.tga"));
    EXPECT_FALSE(rm.LoadResourceGroup("bad2"));
    EXPECT_EQ(rm.ErrorText(),
              "GridAlphaImage size mismatch between " + P("pic.tga") + " and " + P("mask.tga"));
    EXPECT_FALSE(rm.LoadResourceGroup("bad3"));  // no cel size: refused, not divided by zero
    EXPECT_EQ(rm.ErrorText(),
              "GridAlphaImage size mismatch between " + P("pic.tga") + " and " + P("grid.tga"));
}

TEST_F(ResourceManagerTest, FontsFromDescriptorsStripsAndReferences) {
    T::WriteBytes(P("glyphs.tga"), T::MakeTGA(8, 4, std::vector<uint32_t>(32, 0xFFFFFFFFu)));
    T::WriteText(P("main.txt"),
                 "CreateLayer Main;\nLayerSetImage Main 'glyphs.tga';\n"
                 "LayerSetImageMap Main ('A', 'B') ((0,0,4,4), (4,0,4,4));\n"
                 "LayerSetCharWidths Main ('A', 'B') (4, 5);\nLayerSetAscent Main 4;\n");
    T::WriteText(P("broken.txt"), "CreateLayer Main;\nNoSuchCommand;\n");
    T::WriteText(P("strip.txt"), "3 4  A 4 B 4");
    ASSERT_TRUE(rm.ReadManifestText(
        Manifest("<Resources id=\"g\"><SetDefaults path=\"" + dir.Path("") +
                 "\"/>"
                 "<Font id=\"main\" path=\"main.txt\" tags=\"Bold,\tbig\"/>"
                 "<Font id=\"strip\" path=\"strip.txt\" image=\"" +
                 P("glyphs.tga") +
                 "\"/>"
                 "<Font id=\"zcopy\" path=\"!ref:main\"/></Resources>"
                 "<Resources id=\"g2\"><Font id=\"zstrip\" path=\"!ref:strip\"/></Resources>"
                 "<Resources id=\"bad\"><Font id=\"broken\" path=\"broken.txt\"/></Resources>"
                 "<Resources id=\"bad2\"><Font id=\"ref\" path=\"!ref:nowhere\"/></Resources>"),
        "r.xml"));
    ASSERT_TRUE(rm.LoadResourceGroup("g")) << rm.ErrorText();
    auto* main = static_cast<ImageFont*>(rm.GetFont("main"));
    EXPECT_EQ(main->StringWidth("AB"), 9);
    EXPECT_TRUE(main->HasTag("BOLD"));
    EXPECT_TRUE(main->HasTag("big"));
    auto* copy = static_cast<ImageFont*>(rm.GetFont("zcopy"));
    EXPECT_EQ(copy->GetFontData(), main->GetFontData());
    EXPECT_EQ(static_cast<ImageFont*>(rm.GetFont("strip"))->StringWidth("ab "), 11);

    EXPECT_FALSE(rm.LoadResourceGroup("bad"));
    EXPECT_EQ(rm.ErrorText(), "Failed to load font: " + P("broken.txt"));
    ASSERT_EQ(app.fatalErrors.size(), 1u);
    EXPECT_EQ(app.fatalErrors[0], "Font Descriptor Error in " + P("broken.txt") +
                                      "\r\nUnknown Command on Line 2:\r\n\r\nNoSuchCommand");
    EXPECT_FALSE(rm.LoadResourceGroup("bad2"));
    EXPECT_EQ(rm.ErrorText(), "Ref font not found: nowhere");
    ASSERT_TRUE(rm.LoadResourceGroup("g2")) << rm.ErrorText();
    rm.UnloadGroup("g");
    // A reference to a strip font still draws after the strip's own group is gone.
    MemoryImage canvas;
    canvas.Create(8, 4);
    canvas.Clear();
    Graphics gfx(&canvas);
    rm.GetFont("zstrip")->DrawString(&gfx, 0, 4, "A", Color(255, 255, 255, 255), gfx.GetClipRect());
    EXPECT_EQ(canvas.GetPixels()[0] >> 24, 0xFFu);
    ASSERT_TRUE(rm.LoadResourceGroup("none"));
    EXPECT_THROW(rm.GetFont("main"), ResourceManagerException);
    EXPECT_EQ(rm.ErrorText(), "Font resource not found: main");
}

}  // namespace
}  // namespace Vexa
