// Manifest sounds loaded by the resource manager through the real sound manager.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/AppCore.h"
#include "graphics/MemoryImage.h"
#include "resources/ResourceManager.h"
#include "sound/AudioBinding.h"
#include "sound/DSoundInstance.h"
#include "sound/DSoundManager.h"
#include "sound/SoundFixtures.h"

namespace Vexa::Test {
namespace {

class SoundApp : public AppCore {
  public:
    explicit SoundApp(SoundManager* manager) : sounds(manager) {}
    void ShowFatalError(const std::string&) override {}
    void SetCursorKind(int) override {}
    std::unique_ptr<MemoryImage> CreateDisplayImage() override {
        return std::make_unique<MemoryImage>(this);
    }
    SoundManager* GetSoundManager() override { return sounds; }
    SoundManager* sounds;
};

TEST(ResourceSounds, ManifestSoundsLoadWithTheirBaseVolumeAndPan) {
    AudioBinding::UseManualClock(true);
    ScratchDir dir;
    static char window;
    DSoundManager manager(reinterpret_cast<host::Window*>(&window), false);
    SoundApp app(&manager);
    ResourceManager rm(&app);
    std::filesystem::create_directory(dir / "sounds");
    WriteBytes(dir / "sounds/boom.au", MakeSunAudio(Bytes(800, 0x40), 1, 8000));
    WriteBytes(dir / "sounds/step.wav", MakeWav(RampSamples(100, 1)));
    const std::string manifest =
        "<?xml version=\"1.0\"?>\n<ResourceManifest>\n<Resources id=\"General\"><SetDefaults "
        "path=\"" +
        dir.path().string() +
        "/sounds\"/>\n<Sound path=\"boom\" volume=\"0.5\" pan=\"-300\"/>"
        "<Sound path=\"step\"/></Resources>\n"
        "<Resources id=\"Level1\"><SetDefaults path=\"" +
        dir.path().string() +
        "/sounds\"/>"
        "<Sound path=\"missing\"/></Resources>\n</ResourceManifest>\n";
    ASSERT_TRUE(rm.ReadManifestText(manifest, "resources.xml")) << rm.ErrorText();
    ASSERT_TRUE(rm.LoadResourceGroup("General")) << rm.ErrorText();
    const int boom = rm.GetSound("boom");
    ASSERT_NE(manager.GetSound(boom), nullptr);
    EXPECT_TRUE(std::filesystem::exists(dir / "sounds/cached_boom.wav"));
    auto* instance = static_cast<DSoundInstance*>(manager.NewSoundInstance(boom));
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->BufferVolume(), -605);
    EXPECT_EQ(instance->BufferPan(), -300);
    EXPECT_EQ(instance->NaturalFrequency(), 8000);
    EXPECT_NE(manager.GetSound(rm.GetSound("step")), nullptr);

    EXPECT_FALSE(rm.LoadResourceGroup("Level1"));
    EXPECT_EQ(rm.ErrorText().rfind("Failed to load sound: ", 0), 0u) << rm.ErrorText();
    AudioBinding::UseManualClock(false);
}

}  // namespace
}  // namespace Vexa::Test
