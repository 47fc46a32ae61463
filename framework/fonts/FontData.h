// What one font descriptor defines: layers, character map, defines and loaded pictures.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fonts/DataElement.h"
#include "fonts/FontLayer.h"

namespace Vexa {

class AppCore;

class FontData {
  public:
    explicit FontData(AppCore* app);
    FontData(const FontData&) = delete;
    FontData& operator=(const FontData&) = delete;
    virtual ~FontData();

    // Reads and executes a descriptor file; false (font not loaded) at the first error.
    // A descriptor is a regular file of at most kMaxDescriptorBytes (the games' own are a few
    // kilobytes); anything else fails like a missing file.
    static constexpr uint64_t kMaxDescriptorBytes = 4u << 20;
    bool ReadDescriptor(const std::string& path);
    // The same over descriptor text in memory; path names it in messages and anchors layer images.
    bool ReadDescriptorText(const std::string& text, const std::string& path);

    void Ref() { ++refCount; }
    // Drops a reference; true when it was the last one.
    bool Deref() { return --refCount <= 0; }

    FontLayer* CreateLayer(const std::string& upperName);
    FontLayer* FindLayer(const std::string& name) const;
    const DataElement* FindDefine(const std::string& name) const;

    bool loaded = false;
    int refCount = 0;
    AppCore* app;
    int defaultPointSize = 0;
    uint8_t charMap[256];
    std::map<std::string, std::unique_ptr<MemoryImage>> imageCache;
    std::vector<std::unique_ptr<FontLayer>> layers;  // creation order
    std::map<std::string, FontLayer*> layerMap;      // upper-case names
    std::string sourcePath;
    std::string errorPrefix;
    std::string currentContext;
    std::map<std::string, std::unique_ptr<DataElement>> defines;  // upper-case names
    // The last error message shown (also kept when there is no application to show it).
    std::string lastError;

  private:
    friend class FontDescriptorReader;
};

}  // namespace Vexa
