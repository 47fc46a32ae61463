// Archive pictures and fonts: lookups, pattern geometry, text metrics and lazy textures.
#include "pack/Images.h"

#include <algorithm>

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

// Windows-1251 upper half, 0x80..0xFF, as code points.
const char32_t kCp1251[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409,
    0x2039, 0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0,
    0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB,
    0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6,
    0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

char32_t Cp1251Char(uint8_t b) {
    if (b < 0x80) return b;
    if (b >= 0xC0) return char32_t(0x0410 + (b - 0xC0));
    return kCp1251[b - 0x80];
}

}  // namespace

std::string Utf8ToCp1251(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        char32_t cp = c;
        size_t n = 1;
        if (c >= 0xC0 && c < 0xE0 && i + 1 < s.size()) {
            cp = char32_t((c & 0x1F) << 6 | (s[i + 1] & 0x3F));
            n = 2;
        } else if (c >= 0xE0 && c < 0xF0 && i + 2 < s.size()) {
            cp = char32_t((c & 0x0F) << 12 | (s[i + 1] & 0x3F) << 6 | (s[i + 2] & 0x3F));
            n = 3;
        } else if (c >= 0xF0) {
            n = std::min<size_t>(4, s.size() - i);
            cp = '?';
        }
        i += n;
        if (cp < 0x80) {
            out += char(cp);
            continue;
        }
        char b = '?';
        for (int k = 0x80; k <= 0xFF; ++k)
            if (Cp1251Char(uint8_t(k)) == cp) {
                b = char(k);
                break;
            }
        out += b;
    }
    return out;
}

std::string Cp1251ToUtf8(const std::string& s) {
    std::string out;
    for (unsigned char b : s) {
        char32_t cp = Cp1251Char(b);
        if (cp == 0) cp = '?';
        if (cp < 0x80) {
            out += char(cp);
        } else if (cp < 0x800) {
            out += char(0xC0 | (cp >> 6));
            out += char(0x80 | (cp & 0x3F));
        } else {
            out += char(0xE0 | (cp >> 12));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        }
    }
    return out;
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
