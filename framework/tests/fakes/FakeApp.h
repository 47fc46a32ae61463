// Test stand-ins for the application object and its sound manager.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/AppCore.h"
#include "core/SoundManager.h"
#include "graphics/MemoryImage.h"

namespace Vexa::Test {

class FakeSoundManager : public SoundManager {
  public:
    std::vector<std::pair<int, std::string>> loads;  // every LoadSound call
    std::set<std::string> failingPaths;              // LoadSound fails for these
    std::map<int, double> baseVolumes;
    std::map<int, int> basePans;

    bool LoadSound(int id, const std::string& path) override {
        loads.emplace_back(id, path);
        return id >= 0 && id <= 255 && failingPaths.count(path) == 0;
    }
    bool SetBaseVolume(int id, double volume) override {
        if (id < 0 || id > 255) return false;
        baseVolumes[id] = volume;
        return true;
    }
    bool SetBasePan(int id, int pan) override {
        if (id < 0 || id > 255) return false;
        basePans[id] = pan;
        return true;
    }
};

class FakeApp : public AppCore {
  public:
    std::vector<std::string> fatalErrors;
    std::vector<int> cursorKinds;
    int imagesCreated = 0;
    FakeSoundManager sounds;
    bool hasSoundManager = true;

    void ShowFatalError(const std::string& text) override { fatalErrors.push_back(text); }
    void SetCursorKind(int kind) override { cursorKinds.push_back(kind); }
    std::unique_ptr<MemoryImage> CreateDisplayImage() override {
        ++imagesCreated;
        return std::make_unique<MemoryImage>(this);
    }
    SoundManager* GetSoundManager() override { return hasSoundManager ? &sounds : nullptr; }
};

}  // namespace Vexa::Test
