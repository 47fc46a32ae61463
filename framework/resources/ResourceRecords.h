// One record per resource declared in the manifest: images, sounds and fonts.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "fonts/ImageFont.h"
#include "graphics/Image.h"
#include "graphics/MemoryImage.h"

namespace Vexa {

class BaseRes {
  public:
    BaseRes() = default;
    BaseRes(const BaseRes&) = delete;
    BaseRes& operator=(const BaseRes&) = delete;
    virtual ~BaseRes();
    // Releases the loaded object; the record stays.
    virtual void UnloadRecord() = 0;
    virtual bool IsLoaded() const = 0;

    std::string group;
    std::string path;
    bool fromProgram = false;
    std::map<std::string, std::string> attributes;
};

class ImageRes : public BaseRes {
  public:
    void UnloadRecord() override { image.reset(); }
    bool IsLoaded() const override { return image != nullptr; }

    std::unique_ptr<MemoryImage> image;
    bool palletize = true;
    bool alpha = true;
    bool ddsurface = false;
    bool a4r4g4b4 = false;
    bool a8r8g8b8 = false;
    bool minsubdivide = false;
    std::string alphaImage;
    std::string alphaGrid;
    int rows = 1;
    int cols = 1;
    AnimInfo anim;
    int frameCount = 0;  // frames of the animation (after completion)
    int totalTime = 0;   // sum of the frame delays
};

class SoundRes : public BaseRes {
  public:
    // The sound stays in the sound manager; only the id is forgotten.
    void UnloadRecord() override { soundId = -1; }
    bool IsLoaded() const override { return soundId >= 0; }

    int soundId = -1;
    int lastSoundId = -1;  // the id of the previous load, free for re-use once ids run out
    double volume = -1.0;
    int pan = 0;
};

class FontRes : public BaseRes {
  public:
    void UnloadRecord() override {
        font.reset();
        image.reset();
    }
    bool IsLoaded() const override { return font != nullptr; }

    std::unique_ptr<ImageFont> font;
    std::unique_ptr<MemoryImage> image;  // none: a strip font's picture is kept by its font data
    std::string imagePath;
    std::string tags;
};

}  // namespace Vexa
