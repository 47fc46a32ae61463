// Font rasteriser: lays out a character set's glyphs (from host's FreeType faces) into
// strip/atlas/grid images with fill, outline and shadow layers and per-glyph metrics.
#include "kit/font.h"

#include <algorithm>
#include <cmath>

#include "host/fonts.h"
#include "kit/draw.h"
#include "kit/io.h"

namespace kit {

std::vector<uint8_t> charset_codes(Charset cs) {
    std::vector<uint8_t> out;
    for (int c = 32; c < 127; ++c) out.push_back(uint8_t(c));
    if (cs == Charset::Ascii) return out;
    for (int c = 128; c < 256; ++c) {
        const bool undefined =
            cs == Charset::Cp1251 ? c == 0x98
                                  : (c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D);
        if (!undefined) out.push_back(uint8_t(c));
    }
    return out;
}

char32_t charset_to_unicode(Charset cs, uint8_t code) {
    if (code < 128) return code;
    return cs == Charset::Cp1251 ? host::cp1251_to_unicode(code) : host::cp1252_to_unicode(code);
}

const GlyphMetrics* FontImage::find(uint8_t code) const {
    for (const GlyphMetrics& g : glyphs)
        if (g.code == code) return &g;
    return nullptr;
}

int FontImage::text_width(const std::string& codes) const {
    int w = 0;
    for (char ch : codes)
        if (const GlyphMetrics* g = find(uint8_t(ch))) w += g->advance;
    return w;
}

namespace {

struct Raster {
    GlyphMetrics m;
    host::Glyph g;
    int ink_x = 0, ink_y = 0;  // where the coverage bitmap goes inside the cell
};

}  // namespace

FontImage render_font(const FontStyle& st) {
    return render_font(st, charset_codes(st.charset));
}

FontImage render_font(const FontStyle& st, const std::vector<uint8_t>& codes) {
    if (st.pixel_size < 4 || st.pixel_size > 256)
        throw Error("render_font: pixel size outside 4..256");
    auto face = host::FontFace::open_family(st.family, st.pixel_size, st.bold, st.italic);
    if (!face) throw Error("render_font: no font for family " + st.family);
    FontImage out;
    out.family = face->family_name();
    const int ol = std::max(0, st.outline), pad = std::max(0, st.padding);
    const int ml = pad + ol + std::max(0, -st.shadow_dx), mr = pad + ol + std::max(0, st.shadow_dx);
    const int mt = pad + ol + std::max(0, -st.shadow_dy), mb = pad + ol + std::max(0, st.shadow_dy);

    std::vector<Raster> rs;
    int asc = face->ascent(), desc = face->descent();
    for (uint8_t code : codes) {
        Raster r;
        r.m.code = code;
        r.m.codepoint = charset_to_unicode(st.charset, code);
        r.m.present =
            face->has_glyph(r.m.codepoint) || r.m.codepoint == U' ' || r.m.codepoint == 0xA0;
        r.g = face->render(r.m.present ? r.m.codepoint : U'?', st.antialias);
        asc = std::max(asc, r.g.top);
        desc = std::max(desc, r.g.height - r.g.top);
        rs.push_back(std::move(r));
    }
    out.ascent = asc;
    out.descent = desc;
    out.line_height = std::max(face->line_height(), asc + desc);
    out.cell_height = mt + asc + desc + mb;
    int max_w = 1;
    for (Raster& r : rs) {
        const int adv = r.g.advance + st.extra_advance;
        const int ink_l = std::min(0, r.g.left), ink_r = std::max(adv, r.g.left + r.g.width);
        r.m.width = ink_r - ink_l + ml + mr;
        r.m.height = out.cell_height;
        r.m.advance = adv;
        r.m.bearing_x = ink_l - ml;
        r.m.bearing_y = 0;
        r.ink_x = ml + r.g.left - ink_l;
        r.ink_y = mt + asc - r.g.top;
        max_w = std::max(max_w, r.m.width);
    }
    // Layout.
    int img_w = 0, img_h = out.cell_height;
    if (st.layout == FontLayout::Strip) {
        for (Raster& r : rs) r.m.x = img_w, r.m.y = 0, img_w += r.m.width;
    } else if (st.layout == FontLayout::Atlas) {
        const int limit = std::max(st.atlas_width, max_w);
        int x = 0, y = 0;
        for (Raster& r : rs) {
            if (x + r.m.width > limit) x = 0, y += out.cell_height;
            r.m.x = x, r.m.y = y;
            x += r.m.width;
        }
        img_w = limit;
        img_h = y + out.cell_height;
    } else {
        const int cols = std::max(1, st.columns);
        int max_index = 0;
        for (Raster& r : rs) {
            const int idx = int(r.m.code) - st.first_code;
            if (idx < 0) throw Error("render_font: code below first_code in grid layout");
            // Bearing is measured from the fixed cell, so glyphs keep their own advance.
            r.m.x = (idx % cols) * max_w;
            r.m.y = (idx / cols) * out.cell_height;
            r.ink_x += (max_w - r.m.width) / 2;
            r.m.bearing_x -= (max_w - r.m.width) / 2;
            r.m.width = max_w;
            max_index = std::max(max_index, idx);
        }
        img_w = cols * max_w;
        img_h = (max_index / cols + 1) * out.cell_height;
    }
    img_w = std::max(img_w, 1);

    // Coverage of the letters, then the outline ring and shadow from it.
    std::vector<float> cover(size_t(img_w) * size_t(img_h), 0.0f);
    for (const Raster& r : rs) {
        if (!r.m.present && r.m.codepoint == 0) continue;
        for (int y = 0; y < r.g.height; ++y)
            for (int x = 0; x < r.g.width; ++x) {
                const int px = r.m.x + r.ink_x + x, py = r.m.y + r.ink_y + y;
                if (px < 0 || py < 0 || px >= img_w || py >= img_h) continue;
                cover[size_t(py) * size_t(img_w) + size_t(px)] =
                    r.g.coverage[size_t(y * r.g.width + x)] / 255.0f;
            }
    }
    out.fill = Image(img_w, img_h);
    for (int y = 0; y < img_h; ++y) {
        const int in_cell = y % out.cell_height;
        const float t =
            std::clamp(float(in_cell - mt) / float(std::max(1, asc + desc)), 0.0f, 1.0f);
        const Rgba col = mix(st.top, st.bottom, t);
        for (int x = 0; x < img_w; ++x) {
            const float c = cover[size_t(y) * size_t(img_w) + size_t(x)];
            if (c > 0) out.fill.at(x, y) = col.with_alpha(uint8_t(col.a * c + 0.5f));
        }
    }
    std::vector<float> shape = cover;  // letters plus ring: what casts the shadow
    if (ol > 0) {
        out.outline = Image(img_w, img_h);
        const float rad = float(ol);
        for (int y = 0; y < img_h; ++y)
            for (int x = 0; x < img_w; ++x) {
                float best = 0;
                for (int dy = -ol; dy <= ol && best < 1; ++dy)
                    for (int dx = -ol; dx <= ol; ++dx) {
                        const int sx = x + dx, sy = y + dy;
                        if (sx < 0 || sy < 0 || sx >= img_w || sy >= img_h) continue;
                        const float c = cover[size_t(sy) * size_t(img_w) + size_t(sx)];
                        if (c <= 0) continue;
                        const float w = std::clamp(rad + 0.5f - std::sqrt(float(dx * dx + dy * dy)),
                                                   0.0f, 1.0f);
                        best = std::max(best, c * w);
                    }
                if (best > 0) {
                    out.outline.at(x, y) =
                        st.outline_color.with_alpha(uint8_t(st.outline_color.a * best + 0.5f));
                    shape[size_t(y) * size_t(img_w) + size_t(x)] =
                        std::max(shape[size_t(y) * size_t(img_w) + size_t(x)], best);
                }
            }
    }
    if (st.shadow_dx || st.shadow_dy) {
        out.shadow = Image(img_w, img_h);
        for (int y = 0; y < img_h; ++y)
            for (int x = 0; x < img_w; ++x) {
                const int sx = x - st.shadow_dx, sy = y - st.shadow_dy;
                if (sx < 0 || sy < 0 || sx >= img_w || sy >= img_h) continue;
                const float c = shape[size_t(sy) * size_t(img_w) + size_t(sx)];
                if (c > 0)
                    out.shadow.at(x, y) =
                        st.shadow_color.with_alpha(uint8_t(st.shadow_color.a * c + 0.5f));
            }
    }
    out.combined = Image(img_w, img_h);
    if (!out.shadow.empty()) blit(out.combined, out.shadow, 0, 0);
    if (!out.outline.empty()) blit(out.combined, out.outline, 0, 0);
    blit(out.combined, out.fill, 0, 0);
    for (Raster& r : rs) out.glyphs.push_back(r.m);
    return out;
}

void draw_text(Image& dst, const FontImage& font, int x, int y, const std::string& codes,
               Rgba tint) {
    int pen = x;
    for (char ch : codes) {
        const GlyphMetrics* g = font.find(uint8_t(ch));
        if (!g) continue;
        BlitOptions o;
        o.tint = tint;
        blit_rect(dst, font.combined, g->x, g->y, g->width, g->height, pen + g->bearing_x,
                  y + g->bearing_y, o);
        pen += g->advance;
    }
}

namespace {
// One character as a descriptor string literal.
std::string quoted(uint8_t c) {
    if (c == '"') return "'\"'";
    return std::string("\"") + char(c) + "\"";
}
}  // namespace

std::string font_descriptor(const FontImage& font, const std::string& image, int point_size) {
    std::string chars = "(", rects = "(", widths = "(", offsets = "(";
    for (size_t i = 0; i < font.glyphs.size(); ++i) {
        const GlyphMetrics& g = font.glyphs[i];
        const char* sep = i ? ", " : "";
        chars += sep + quoted(g.code);
        rects += sep + ("(" + std::to_string(g.x) + ", " + std::to_string(g.y) + ", " +
                        std::to_string(g.width) + ", " + std::to_string(g.height) + ")");
        widths += sep + std::to_string(g.advance);
        offsets +=
            sep + ("(" + std::to_string(g.bearing_x) + ", " + std::to_string(g.bearing_y) + ")");
    }
    std::string d = "SetDefaultPointSize " + std::to_string(point_size) + ";\n";
    d += "Define Chars " + chars + ");\n";
    d += "Define Rects " + rects + ");\n";
    d += "CreateLayer Main;\n";
    d += "LayerSetImage Main '" + image + "';\n";
    d += "LayerSetImageMap Main Chars Rects;\n";
    d += "LayerSetCharWidths Main Chars " + widths + ");\n";
    d += "LayerSetCharOffsets Main Chars " + offsets + ");\n";
    d += "LayerSetAscent Main " + std::to_string(font.ascent) + ";\n";
    return d;
}

}  // namespace kit
