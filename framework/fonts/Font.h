// The abstract font: metrics, measuring and drawing of strings.
#pragma once

#include <string>

#include "graphics/Color.h"
#include "graphics/Rect.h"

namespace Vexa {

class Graphics;

class Font {
  public:
    int ascent = 0;
    int ascentPadding = 0;
    int height = 0;
    int lineSpacingOffset = 0;

    Font() = default;
    Font(const Font&) = default;
    Font& operator=(const Font&) = default;
    virtual ~Font();

    virtual int GetAscent();
    virtual int GetAscentPadding();
    virtual int GetDescent();
    virtual int GetHeight();
    virtual int GetLineSpacingOffset();
    virtual int GetLineSpacing();
    virtual int StringWidth(const std::string& text);
    virtual int CharWidth(char ch);
    // previous = 0 means there is no character before ch.
    virtual int CharAdvance(char ch, char previous);
    // y is the baseline.
    virtual void DrawString(Graphics* g, int x, int y, const std::string& text, const Color& color,
                            const Rect& clip);
    virtual Font* Duplicate() = 0;
};

}  // namespace Vexa
