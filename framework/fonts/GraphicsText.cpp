// The text writers of Graphics: plain strings, colour-coded strings and word-wrapped text.
#include <algorithm>
#include <cctype>

#include "fonts/Font.h"
#include "graphics/Graphics.h"

namespace Vexa {

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    const int u = std::toupper(static_cast<unsigned char>(c));
    return (u >= 'A' && u <= 'F') ? u - 'A' + 10 : -1;
}

// The colour of "^RRGGBB^" starting at text[i]; false when the code is malformed.
bool ReadColorCode(const std::string& text, size_t i, int rgb[3]) {
    if (text[i + 7] != '^') return false;
    for (int k = 0; k < 3; ++k) {
        const int hi = HexValue(text[i + 1 + 2 * k]);
        const int lo = HexValue(text[i + 2 + 2 * k]);
        if (hi < 0 || lo < 0) return false;
        rgb[k] = hi * 16 + lo;
    }
    return true;
}

}  // namespace

void Graphics::DrawString(const std::string& text, int x, int y) {
    if (font) font->DrawString(this, x, y, text, color, clipRect);
}

int Graphics::DrawCodedString(const std::string& text, int x, int y, int width, int justification,
                              bool draw, int first, int count) {
    if (!font) return 0;
    const size_t begin = size_t(std::clamp(first, 0, int(text.size())));
    const size_t end = count < 0 ? text.size() : std::min(text.size(), begin + size_t(count));
    if (draw && (justification == 0 || justification == 1)) {
        const Color saved = color;
        const int textWidth = DrawCodedString(text, x, y, width, -1, false, first, count);
        color = saved;
        x += justification == 0 ? (width - textWidth) / 2 : width - textWidth;
    }
    int total = 0;
    std::string piece;
    auto flush = [&]() {
        if (piece.empty()) return;
        if (draw) font->DrawString(this, x + total, y, piece, color, clipRect);
        total += font->StringWidth(piece);
        piece.clear();
    };
    for (size_t i = begin; i < end; ++i) {
        const char c = text[i];
        if (c != '^' || !colorCodes) {
            piece += c;
            continue;
        }
        if (i + 1 < end && text[i + 1] == '^') {
            piece += '^';
            ++i;
            continue;
        }
        if (end - i < 8) break;
        int rgb[3];
        if (!ReadColorCode(text, i, rgb)) {
            piece += c;
            continue;
        }
        flush();
        color = Color(rgb[0], rgb[1], rgb[2], color.a);
        i += 7;
    }
    flush();
    return total;
}

namespace {

// One line of wrapped text: [start, end) to write, next = where the following line starts.
struct WrappedLine {
    size_t start;
    size_t end;
    size_t next;
};

// A line broken at a space does not keep the blanks before the break.
WrappedLine TrimmedAt(const std::string& text, size_t start, size_t end, size_t next) {
    while (end > start && text[end - 1] == ' ') --end;
    return {start, end, next};
}

WrappedLine NextLine(Font* font, const std::string& text, size_t start, int width,
                     bool colorCodes) {
    int lineWidth = 0;
    char previous = 0;
    size_t lastSpace = std::string::npos;
    size_t j = start;
    while (j < text.size()) {
        char c = text[j];
        size_t step = 1;
        if (colorCodes && c == '^') {
            if (j + 1 < text.size() && text[j + 1] == '^') {
                step = 2;
            } else if (text.size() - j >= 8) {
                int rgb[3];
                if (ReadColorCode(text, j, rgb)) {
                    j += 8;
                    continue;
                }
            }
        }
        if (c == '\n') return {start, j, j + 1};
        const int advance = font->CharAdvance(c, previous);
        if (lineWidth + advance > width) {
            if (c == ' ') return TrimmedAt(text, start, j, j + 1);
            if (lastSpace != std::string::npos)
                return TrimmedAt(text, start, lastSpace, lastSpace + 1);
            // A word longer than the line is cut where it overflows (at least one character).
            const size_t cut = j > start ? j : j + step;
            return {start, cut, cut};
        }
        if (c == ' ') lastSpace = j;
        lineWidth += advance;
        previous = c;
        j += step;
    }
    return {start, text.size(), text.size()};
}

}  // namespace

// Shared by DrawWrapped and MeasureWrappedHeight.
static int WrapText(Graphics& g, const Rect& rect, const std::string& text, int lineSpacing,
                    int justification, int* widest, bool draw) {
    Font* font = g.GetFont();
    if (widest) *widest = 0;
    if (!font || text.empty()) return 0;
    if (lineSpacing == -1) lineSpacing = font->GetLineSpacing();
    const Color saved = g.GetColor();
    int y = rect.y + font->GetAscent() - font->GetAscentPadding();
    size_t pos = 0;
    while (pos < text.size()) {
        const WrappedLine line = NextLine(font, text, pos, rect.w, g.GetColorCodes());
        const int w = g.DrawCodedString(text, rect.x, y, rect.w, justification, draw,
                                        int(line.start), int(line.end - line.start));
        if (widest) *widest = std::max(*widest, w);
        y += lineSpacing;
        pos = line.next;
        if (line.next != line.end + 1 || text[line.end] != '\n')
            while (pos < text.size() && text[pos] == ' ') ++pos;
    }
    g.SetColor(saved);
    return font->GetDescent() + (y - rect.y) - lineSpacing;
}

int Graphics::DrawWrapped(const Rect& rect, const std::string& text, int lineSpacing,
                          int justification, int* widest) {
    return WrapText(*this, rect, text, lineSpacing, justification, widest, true);
}

int Graphics::MeasureWrappedHeight(int width, const std::string& text, int lineSpacing,
                                   int* widest) {
    Graphics copy(*this);
    return WrapText(copy, Rect(0, 0, width, 0), text, lineSpacing, -1, widest, false);
}

}  // namespace Vexa
