// Archive pictures and fonts: lookups, pattern geometry, text metrics and lazy textures.
#include "pack/Images.h"

#include <algorithm>

#include "host/codepage.h"

namespace pack {
namespace {

template <class Data>
host::TextureId MakeTexture(std::map<host::Renderer*, host::TextureId>& cache, host::Renderer* r,
                            const Data& d) {
    if (!r) return 0;
    auto it = cache.find(r);
    if (it != cache.end()) return it->second;
    host::TextureId id = r->create_texture(d.width, d.height, d.argb.data());
    cache[r] = id;
    return id;
}

}  // namespace

std::string Utf8ToCp1251(const std::string& s) {
    return host::utf8_to_cp1251(s);
}

std::string Cp1251ToUtf8(const std::string& s) {
    // 0x98 has no character in the code page: the game shows "?" for it.
    std::string bytes = s;
    std::replace(bytes.begin(), bytes.end(), char(0x98), '?');
    return host::cp1251_to_utf8(bytes);
}

TImage::~TImage() = default;  // textures die with their renderer

void TImage::PatternOrigin(int pattern, int& x, int& y) const {
    pattern = std::clamp(pattern, 0, data_.patternCount - 1);
    const int cols = std::max(1, data_.width / data_.patternWidth);
    x = (pattern % cols) * data_.patternWidth;
    y = (pattern / cols) * data_.patternHeight;
}

host::TextureId TImage::Texture(host::Renderer* r) {
    return MakeTexture(textures_, r, data_);
}
void TImage::Forget(host::Renderer* r) {
    textures_.erase(r);
}

TFont::~TFont() = default;

float TFont::TextWidth(const std::string& utf8) const {
    const std::string cp = Utf8ToCp1251(utf8);
    float w = 0;
    for (unsigned char c : cp) {
        const ArchiveGlyph& g =
            data_.glyphs[c].present ? data_.glyphs[c] : data_.glyphs[size_t('?')];
        w += float(g.advance) + Spacing;
    }
    return w;
}

float TFont::TextHeight(const std::string&) const {
    return float(data_.lineHeight);
}

host::TextureId TFont::Texture(host::Renderer* r) {
    return MakeTexture(textures_, r, data_);
}
void TFont::Forget(host::Renderer* r) {
    textures_.erase(r);
}

TImage* TImages::Find(const std::string& name) const {
    for (const auto& i : items_)
        if (i->Name() == name) return i.get();
    return nullptr;
}
void TImages::Forget(host::Renderer* r) {
    for (auto& i : items_) i->Forget(r);
}

TFont* TFonts::Find(const std::string& name) const {
    for (const auto& f : items_)
        if (f->Name() == name) return f.get();
    return nullptr;
}
void TFonts::Forget(host::Renderer* r) {
    for (auto& f : items_) f->Forget(r);
}

bool LoadArchive(const uint8_t* data, size_t size, TImages& images, TFonts& fonts,
                 std::string* error) {
    ArchiveContents c;
    if (!ReadArchive(data, size, c, error)) return false;
    images.Clear();
    fonts.Clear();
    for (auto& i : c.images) images.Add(std::make_unique<TImage>(std::move(i)));
    for (auto& f : c.fonts) fonts.Add(std::make_unique<TFont>(std::move(f)));
    return true;
}

}  // namespace pack
