// The window-system font (for the framework's own dialogs and overlays): an installed face
// found by family name, drawn through the image primitives.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "fonts/Font.h"
#include "graphics/MemoryImage.h"

namespace host {
class FontFace;
}

namespace Vexa {

class SysFont : public Font {
  public:
    // pointSize at 96 dots per inch, as the window system sized its fonts.
    SysFont(const std::string& family, int pointSize, bool bold = false);
    SysFont(const SysFont& other);
    ~SysFont() override;

    bool IsValid() const { return face != nullptr; }
    int GetDescent() override;
    int StringWidth(const std::string& text) override;
    int CharWidth(char ch) override;
    int CharAdvance(char ch, char previous) override;
    void DrawString(Graphics* g, int x, int y, const std::string& text, const Color& color,
                    const Rect& clip) override;
    SysFont* Duplicate() override;

    std::string family;
    int pointSize;
    bool bold;

  private:
    struct GlyphImage {
        std::unique_ptr<MemoryImage> image;
        int left = 0, top = 0, advance = 0;
    };
    GlyphImage& Glyph(char ch);
    std::unique_ptr<host::FontFace> face;
    int descent = 0;
    std::map<unsigned char, GlyphImage> glyphs;
};

}  // namespace Vexa
