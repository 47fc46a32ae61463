// Base behaviour of fonts: metrics from the fields, no glyphs.
#include "fonts/Font.h"

namespace Vexa {

Font::~Font() = default;
int Font::GetAscent() {
    return ascent;
}
int Font::GetAscentPadding() {
    return ascentPadding;
}
int Font::GetDescent() {
    return height - ascent;
}
int Font::GetHeight() {
    return height;
}
int Font::GetLineSpacingOffset() {
    return lineSpacingOffset;
}
int Font::GetLineSpacing() {
    return height + lineSpacingOffset;
}
int Font::StringWidth(const std::string&) {
    return 0;
}
int Font::CharWidth(char ch) {
    return StringWidth(std::string(1, ch));
}
int Font::CharAdvance(char ch, char) {
    return CharWidth(ch);
}
void Font::DrawString(Graphics*, int, int, const std::string&, const Color&, const Rect&) {}

}  // namespace Vexa
