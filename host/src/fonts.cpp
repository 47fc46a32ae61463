// System fonts: family names of the originals matched to installed faces, FreeType glyphs.
#include "host/fonts.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <cctype>
#include <mutex>
#include <unordered_map>

#include "font_config.h"
#include "sanitizer.h"

namespace host {
namespace {

std::string lower(std::string_view s) {
    std::string r(s);
    for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

struct Substitute {
    std::string_view family;  // as the originals named it (lower case)
    std::string_view installed;
    bool force_bold;  // the original face is heavier than regular
};

// Metric-compatible faces first; the rest by look. Fixed choices keep output deterministic.
constexpr Substitute kSubstitutes[] = {
    {"arial", "Liberation Sans", false},
    {"arial black", "DejaVu Sans", true},
    {"helvetica", "Liberation Sans", false},
    {"ms sans serif", "Liberation Sans", false},
    {"microsoft sans serif", "Liberation Sans", false},
    {"system", "Liberation Sans", true},
    {"courier new", "Liberation Mono", false},
    {"courier", "Liberation Mono", false},
    {"lucida console", "DejaVu Sans Mono", false},
    {"fixedsys", "DejaVu Sans Mono", false},
    {"times new roman", "Liberation Serif", false},
    {"times", "Liberation Serif", false},
    {"tahoma", "DejaVu Sans", false},
    {"verdana", "DejaVu Sans", false},
    {"georgia", "DejaVu Serif", false},
};

std::mutex& fc_mutex() {
    static std::mutex m;
    return m;
}

// One fontconfig match; the file only when the matched family is the one asked for
// (when require_family), so that a missing substitute falls through to the generic match.
std::optional<std::string> fc_match(const std::string& family, bool bold, bool italic,
                                    bool require_family) {
    std::lock_guard<std::mutex> lock(fc_mutex());
    sanitizer_prepare_video();  // links the leak suppressions for fontconfig's caches
    prepare_font_config();
    if (!FcInit()) return std::nullopt;
    FcPattern* pat = FcPatternCreate();
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pat, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pat, &res);
    std::optional<std::string> file;
    if (match) {
        FcChar8* got_family = nullptr;
        FcChar8* got_file = nullptr;
        bool family_ok = !require_family;
        for (int i = 0;
             !family_ok && FcPatternGetString(match, FC_FAMILY, i, &got_family) == FcResultMatch;
             ++i)
            family_ok = lower(reinterpret_cast<const char*>(got_family)) == lower(family);
        if (family_ok && FcPatternGetString(match, FC_FILE, 0, &got_file) == FcResultMatch)
            file = reinterpret_cast<const char*>(got_file);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
    return file;
}

const Substitute* substitute_for(std::string_view family) {
    std::string f = lower(family);
    for (const auto& s : kSubstitutes)
        if (s.family == f) return &s;
    return nullptr;
}

}  // namespace

std::optional<std::string> find_font_file(std::string_view family, bool bold, bool italic) {
    if (const Substitute* s = substitute_for(family)) {
        if (auto f = fc_match(std::string(s->installed), bold || s->force_bold, italic, true))
            return f;
    }
    if (auto f = fc_match(std::string(family), bold, italic, true)) return f;
    // Nothing of that name: the metric-compatible sans, then whatever fontconfig offers.
    if (auto f = fc_match("Liberation Sans", bold, italic, true)) return f;
    if (auto f = fc_match("DejaVu Sans", bold, italic, true)) return f;
    return fc_match("sans-serif", bold, italic, false);
}

struct FontFace::Impl {
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    bool embolden = false;
    bool slant = false;
    mutable std::unordered_map<char32_t, int> advances;  // for text_width
    ~Impl() {
        if (face) FT_Done_Face(face);
        if (lib) FT_Done_FreeType(lib);
    }
};

FontFace::FontFace(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
FontFace::~FontFace() = default;

std::unique_ptr<FontFace> FontFace::open(const std::string& file, int pixel_height) {
    if (pixel_height <= 0) return nullptr;
    auto impl = std::make_unique<Impl>();
    if (FT_Init_FreeType(&impl->lib) != 0) return nullptr;
    if (FT_New_Face(impl->lib, file.c_str(), 0, &impl->face) != 0) return nullptr;
    if (FT_Set_Pixel_Sizes(impl->face, 0, static_cast<FT_UInt>(pixel_height)) != 0) return nullptr;
    FT_Select_Charmap(impl->face, FT_ENCODING_UNICODE);
    return std::unique_ptr<FontFace>(new FontFace(std::move(impl)));
}

std::unique_ptr<FontFace> FontFace::open_family(std::string_view family, int pixel_height,
                                                bool bold, bool italic) {
    const Substitute* s = substitute_for(family);
    bool want_bold = bold || (s && s->force_bold);
    auto file = find_font_file(family, bold, italic);
    if (!file) return nullptr;
    auto f = open(*file, pixel_height);
    if (!f) return nullptr;
    // Synthesise what the installed face lacks.
    f->impl_->embolden = want_bold && !(f->impl_->face->style_flags & FT_STYLE_FLAG_BOLD);
    f->impl_->slant = italic && !(f->impl_->face->style_flags & FT_STYLE_FLAG_ITALIC);
    return f;
}

int FontFace::ascent() const {
    return static_cast<int>((impl_->face->size->metrics.ascender + 32) >> 6);
}
int FontFace::descent() const {
    return static_cast<int>((-impl_->face->size->metrics.descender + 32) >> 6);
}
int FontFace::line_height() const {
    return static_cast<int>((impl_->face->size->metrics.height + 32) >> 6);
}

std::string FontFace::family_name() const {
    return impl_->face->family_name ? impl_->face->family_name : "";
}

bool FontFace::has_glyph(char32_t cp) const {
    return FT_Get_Char_Index(impl_->face, cp) != 0;
}

Glyph FontFace::render(char32_t cp, bool antialias) const {
    Glyph g;
    FT_Face face = impl_->face;
    FT_Int32 flags = antialias ? FT_LOAD_TARGET_NORMAL : (FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME);
    if (FT_Load_Char(face, cp, FT_LOAD_DEFAULT | flags) != 0) return g;
    if (impl_->slant) FT_GlyphSlot_Oblique(face->glyph);
    if (impl_->embolden) FT_GlyphSlot_Embolden(face->glyph);
    if (FT_Render_Glyph(face->glyph, antialias ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0)
        return g;
    const FT_Bitmap& bm = face->glyph->bitmap;
    g.width = static_cast<int>(bm.width);
    g.height = static_cast<int>(bm.rows);
    g.left = face->glyph->bitmap_left;
    g.top = face->glyph->bitmap_top;
    g.advance = static_cast<int>((face->glyph->advance.x + 32) >> 6);
    g.coverage.assign(static_cast<size_t>(g.width) * g.height, 0);
    for (int y = 0; y < g.height; ++y) {
        const unsigned char* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
        for (int x = 0; x < g.width; ++x) {
            uint8_t v;
            if (bm.pixel_mode == FT_PIXEL_MODE_MONO)
                v = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
            else
                v = row[x];
            g.coverage[static_cast<size_t>(y) * g.width + x] = v;
        }
    }
    return g;
}

int FontFace::kerning(char32_t left, char32_t right) const {
    FT_Face face = impl_->face;
    if (!FT_HAS_KERNING(face)) return 0;
    FT_Vector k{};
    if (FT_Get_Kerning(face, FT_Get_Char_Index(face, left), FT_Get_Char_Index(face, right),
                       FT_KERNING_DEFAULT, &k) != 0)
        return 0;
    return static_cast<int>(k.x >> 6);
}

int FontFace::text_width(std::string_view utf8) const {
    int w = 0;
    char32_t prev = 0;
    for (char32_t c : utf8_decode(utf8)) {
        if (prev) w += kerning(prev, c);
        auto it = impl_->advances.find(c);
        if (it == impl_->advances.end())
            it = impl_->advances.emplace(c, render(c, true).advance).first;
        w += it->second;
        prev = c;
    }
    return w;
}

}  // namespace host
