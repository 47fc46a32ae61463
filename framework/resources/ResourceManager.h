// Reads the resource manifest into grouped records, loads groups and hands resources out by id.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "resources/ResourceManagerException.h"
#include "resources/ResourceRecords.h"
#include "resources/XMLParser.h"

namespace Vexa {

class AppCore;
class Font;

class ResourceManager {
  public:
    using ImageMap = std::map<std::string, std::unique_ptr<ImageRes>>;
    using SoundMap = std::map<std::string, std::unique_ptr<SoundRes>>;
    using FontMap = std::map<std::string, std::unique_ptr<FontRes>>;

    explicit ResourceManager(AppCore* app);
    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;

    virtual bool LoadImageRecord(ImageRes* res);
    virtual bool LoadFontRecord(FontRes* res);
    virtual ~ResourceManager();
    virtual void BeginGroupLoad(const std::string& group);
    virtual bool LoadResourceGroup(const std::string& group);
    virtual MemoryImage* GetImage(const std::string& id);
    virtual int GetSound(const std::string& id);
    virtual Font* GetFont(const std::string& id);

    bool ReadManifest(const std::string& fileName);
    // The same over manifest text in memory, named fileName in messages.
    bool ReadManifestText(const std::string& text, const std::string& fileName);
    bool LoadNextPending();
    void UnloadGroup(const std::string& group);
    std::string ErrorText() const { return errorText; }
    bool HadError() const { return failed; }

    const ImageMap& Images() const { return images; }
    const SoundMap& Sounds() const { return sounds; }
    const FontMap& Fonts() const { return fonts; }
    int NextSoundId() const { return nextSoundId; }
    // A sound id for the application's own use (a sound outside the manifest), never handed to
    // a record afterwards; -1 once all 256 were handed out.
    int ClaimSoundId() { return nextSoundId <= 255 ? nextSoundId++ : -1; }

    // Largest number of cels an animation description is built for (larger counts are cut).
    static constexpr int kMaxAnimCels = 16384;

  protected:
    bool RecordError(const std::string& message);

    AppCore* app;
    ImageMap images;
    SoundMap sounds;
    FontMap fonts;
    ImageMap::iterator imageCursor;
    SoundMap::iterator soundCursor;
    FontMap::iterator fontCursor;
    std::unique_ptr<XMLParser> parser;
    std::string errorText;
    bool failed = false;
    std::string currentGroup;
    std::string defaultPath;
    std::string defaultIdPrefix;
    int nextSoundId = 0;

  private:
    bool ParseManifest();
    bool ParseResources(XmlNode& node);
    bool ParseCommonResource(XmlNode& node, BaseRes* res, std::string& id);
    bool ParseImageResource(XmlNode& node);
    bool ParseSoundResource(XmlNode& node);
    bool ParseFontResource(XmlNode& node);
    bool ParseSetDefaults(XmlNode& node);
    bool LoadSoundRecord(SoundRes* res);
    // A free sound id: the next new one, or once all 256 are taken one released by an unloaded
    // sound.
    int TakeSoundId(SoundRes* res);
    bool InGroup(const BaseRes* res) const;
};

}  // namespace Vexa
