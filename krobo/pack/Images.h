// Pictures and fonts loaded from the archive, looked up by name, with textures made on demand
// for each renderer that draws them (the main window and the editor settings window).
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/renderer.h"
#include "pack/Archive.h"

namespace pack {

class TImage {
  public:
    explicit TImage(ArchiveImage data) : data_(std::move(data)) {}
    ~TImage();
    const std::string& Name() const { return data_.name; }
    int Width() const { return data_.patternWidth; }  // of one pattern
    int Height() const { return data_.patternHeight; }
    int PatternCount() const { return data_.patternCount; }
    int TextureWidth() const { return data_.width; }
    int TextureHeight() const { return data_.height; }
    const ArchiveImage& Data() const { return data_; }
    // Top-left texel of a pattern (clamped to the existing patterns).
    void PatternOrigin(int pattern, int& x, int& y) const;
    host::TextureId Texture(host::Renderer* r);
    void Forget(host::Renderer* r);

  private:
    ArchiveImage data_;
    std::map<host::Renderer*, host::TextureId> textures_;
};

class TFont {
  public:
    explicit TFont(ArchiveFont data) : data_(std::move(data)) {}
    ~TFont();
    const std::string& Name() const { return data_.name; }
    float Spacing = 0.0f;  // extra pixels between characters
    // Widths and heights of UTF-8 text (drawn in cp1251).
    float TextWidth(const std::string& utf8) const;
    float TextHeight(const std::string& utf8) const;
    const ArchiveFont& Data() const { return data_; }
    host::TextureId Texture(host::Renderer* r);
    void Forget(host::Renderer* r);

  private:
    ArchiveFont data_;
    std::map<host::Renderer*, host::TextureId> textures_;
};

class TImages {
  public:
    void Clear() { items_.clear(); }
    void Add(std::unique_ptr<TImage> i) { items_.push_back(std::move(i)); }
    TImage* Find(const std::string& name) const;  // nullptr when missing
    size_t Count() const { return items_.size(); }
    void Forget(host::Renderer* r);

  private:
    std::vector<std::unique_ptr<TImage>> items_;
};

class TFonts {
  public:
    void Clear() { items_.clear(); }
    void Add(std::unique_ptr<TFont> f) { items_.push_back(std::move(f)); }
    TFont* Find(const std::string& name) const;
    size_t Count() const { return items_.size(); }
    void Forget(host::Renderer* r);

  private:
    std::vector<std::unique_ptr<TFont>> items_;
};

// Loads all pictures and fonts of the archive's bytes; false with *error when it cannot.
bool LoadArchive(const uint8_t* data, size_t size, TImages& images, TFonts& fonts,
                 std::string* error);

// Text conversion for the cp1251 fonts.
std::string Utf8ToCp1251(const std::string& utf8);
std::string Cp1251ToUtf8(const std::string& cp);

}  // namespace pack
