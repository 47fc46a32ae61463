// Fuzz target: the resource manifest reader over arbitrary text (records only; nothing is loaded).
#include <cstddef>
#include <cstdint>
#include <string>

#include "resources/ResourceManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Vexa::ResourceManager manager(nullptr);
    manager.ReadManifestText(text, "properties/resources.xml");
    for (const auto& [id, res] : manager.Images()) {
        try {
            manager.GetImage(id);
        } catch (const Vexa::ResourceManagerException&) {
        }
    }
    manager.UnloadGroup("");
    try {
        manager.GetSound("SOUND_none");
    } catch (const Vexa::ResourceManagerException&) {
    }
    return 0;
}
