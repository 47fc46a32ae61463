// Glyphs drawn twice their size with a dark outline, packed 16 to a row.
#include "Font.h"

#include <map>
#include <sstream>
#include <vector>

#include "kit/io.h"

namespace zgen {
namespace {
constexpr int kScale = 2, kRows = 9, kCellH = kRows * kScale + 2, kColumns = 16, kCellW = 14;
}

FontOut MakeFont(const std::string& glyph_text) {
    std::map<int, std::vector<std::string>> glyphs;
    std::istringstream in(glyph_text);
    std::string line;
    int current = -1, line_no = 0;
    while (std::getline(in, line)) {
        ++line_no;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line.rfind("# ", 0) == 0) continue;  // glyph rows have no spaces
        if (line.rfind("char ", 0) == 0) {
            const std::string c = line.substr(5);
            if (c == "space")
                current = ' ';
            else if (c.size() == 1)
                current = static_cast<unsigned char>(c[0]);
            else
                throw kit::Error("font line " + std::to_string(line_no) + ": bad char entry");
            glyphs[current].clear();
            continue;
        }
        if (current < 0 || line.find_first_not_of(".#") != std::string::npos)
            throw kit::Error("font line " + std::to_string(line_no) +
                             ": row outside a glyph or bad pixel");
        glyphs[current].push_back(line);
    }
    FontOut out;
    const int rows_of_cells = (int(glyphs.size()) + kColumns - 1) / kColumns;
    out.picture = kit::Image(kColumns * kCellW, rows_of_cells * kCellH);
    std::ostringstream m;
    m << "OFI 1\n# glyph code x y w h xoff yoff advance\nheight " << kCellH << "\n";
    int index = 0;
    for (const auto& entry : glyphs) {
        const int code = entry.first;
        const std::vector<std::string>& rows = entry.second;
        const int w = rows.empty() ? 0 : int(rows[0].size());
        if (rows.size() > size_t(kRows) || w * kScale + 2 > kCellW)
            throw kit::Error("font: glyph " + std::to_string(code) + " is too large");
        const int cx = index % kColumns * kCellW, cy = index / kColumns * kCellH;
        ++index;
        auto ink = [&](int x, int y) {  // in glyph pixels
            return y >= 0 && y < int(rows.size()) && x >= 0 && x < int(rows[size_t(y)].size()) &&
                   rows[size_t(y)][size_t(x)] == '#';
        };
        for (int py = 0; py < kCellH; ++py)
            for (int px = 0; px < w * kScale + 2; ++px) {
                const int gx = (px - 1) >= 0 ? (px - 1) / kScale : -1,
                          gy = (py - 1) >= 0 ? (py - 1) / kScale : -1;
                kit::Rgba c{0, 0, 0, 0};
                if (px >= 1 && py >= 1 && ink(gx, gy)) {
                    const int shade = 255 - (py * 60) / kCellH;  // white fading to pale gold
                    c = kit::Rgba{255, uint8_t(shade), uint8_t(shade - 40), 255};
                } else {
                    bool near = false;
                    for (int dy = -1; dy <= 1 && !near; ++dy)
                        for (int dx = -1; dx <= 1 && !near; ++dx) {
                            const int qx = px + dx, qy = py + dy;
                            if (qx >= 1 && qy >= 1 && ink((qx - 1) / kScale, (qy - 1) / kScale))
                                near = true;
                        }
                    if (near) c = kit::Rgba{16, 12, 8, 235};
                }
                out.picture.at(cx + px, cy + py) = c;
            }
        const int advance = code == ' ' ? 8 : w * kScale + 2;
        m << "glyph " << code << ' ' << cx << ' ' << cy << ' ' << (w * kScale + 2) << ' ' << kCellH
          << " -1 -1 " << advance << "\n";
    }
    out.metrics = m.str();
    return out;
}

}  // namespace zgen
