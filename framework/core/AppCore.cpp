// The application's core view: the process-wide pointer, image file loading and deferred deletion.
#include "core/AppCore.h"

#include "graphics/ImageLoader.h"
#include "graphics/MemoryImage.h"

namespace Vexa {

AppCore* gApp = nullptr;

AppCore::AppCore() {
    gApp = this;
}

AppCore::~AppCore() {
    ProcessDeferredDeletes();
    if (gApp == this) gApp = nullptr;
}

std::unique_ptr<MemoryImage> AppCore::LoadImageFile(const std::string& path) {
    LoadedImagePtr loaded = LoadImageFromFile(path, true);
    if (!loaded) return nullptr;
    std::unique_ptr<MemoryImage> image = CreateDisplayImage();
    if (!image) return nullptr;
    image->SetPixels(loaded->pixels.data(), loaded->width, loaded->height);
    return image;
}

bool AppCore::IsDeferred(const void* object) const {
    for (const auto& entry : deferredDeletes)
        if (entry.first == object) return true;
    return false;
}

void AppCore::ProcessDeferredDeletes() {
    // A deletion may defer further objects; keep going until the list stays empty.
    while (!deferredDeletes.empty()) {
        auto batch = std::move(deferredDeletes);
        deferredDeletes.clear();
        for (auto& entry : batch) entry.second();
    }
}

}  // namespace Vexa
