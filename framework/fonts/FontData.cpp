// Font data: layers by name, defines and the layer height computation.
#include "fonts/FontData.h"

#include <cctype>

namespace Vexa {

namespace {
std::string Upper(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

void FontLayer::ComputeDefaultHeight() {
    int best = 0;
    for (const GlyphRecord& g : glyphs) best = std::max(best, g.imageRect.h + g.offsetY);
    defaultHeight = best;
}

FontData::FontData(AppCore* application) : app(application) {
    for (int i = 0; i < 256; ++i) charMap[i] = uint8_t(i);
}

FontData::~FontData() = default;

FontLayer* FontData::CreateLayer(const std::string& upperName) {
    layers.push_back(std::make_unique<FontLayer>());
    FontLayer* layer = layers.back().get();
    if (!upperName.empty()) layerMap[upperName] = layer;
    return layer;
}

FontLayer* FontData::FindLayer(const std::string& name) const {
    auto it = layerMap.find(Upper(name));
    return it == layerMap.end() ? nullptr : it->second;
}

const DataElement* FontData::FindDefine(const std::string& name) const {
    auto it = defines.find(Upper(name));
    return it == defines.end() ? nullptr : it->second.get();
}

}  // namespace Vexa
