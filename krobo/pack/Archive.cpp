// Reads the ZIP archive of pictures and fonts (libzip); its PNGs are decoded by host.
#include "pack/Archive.h"

#include <zip.h>

#include <map>
#include <memory>
#include <sstream>

#include "host/png.h"

namespace pack {
namespace {

constexpr size_t kMaxEntry = 64u << 20;  // no picture of the game comes near this
constexpr int kMaxSide = 4096;

struct ZipCloser {
    void operator()(zip_t* z) const { zip_discard(z); }
};

bool ReadEntry(zip_t* z, const std::string& name, std::vector<uint8_t>& out) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(z, name.c_str(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) return false;
    if (st.size > kMaxEntry) return false;
    zip_file_t* f = zip_fopen(z, name.c_str(), 0);
    if (!f) return false;
    out.resize(size_t(st.size));
    zip_int64_t got = out.empty() ? 0 : zip_fread(f, out.data(), out.size());
    zip_fclose(f);
    return got == zip_int64_t(out.size());
}

bool Fail(std::string* error, const std::string& text) {
    if (error) *error = text;
    return false;
}

}  // namespace

bool DecodePng(const uint8_t* data, size_t size, int& w, int& h, std::vector<uint32_t>& argb) {
    // The archive's own rule: no empty picture, none over 4096 a side.
    int pw = 0, ph = 0;
    std::vector<uint32_t> pixels;
    if (!host::decode_png(data, size, pixels, pw, ph, nullptr, kMaxSide) || pw == 0 || ph == 0)
        return false;
    w = pw;
    h = ph;
    argb = std::move(pixels);
    return true;
}

bool ReadArchive(const uint8_t* data, size_t size, ArchiveContents& out, std::string* error) {
    out = {};
    zip_error_t zerr;
    zip_error_init(&zerr);
    zip_source_t* src = zip_source_buffer_create(data, size, 0, &zerr);
    if (!src) return Fail(error, "cannot read the archive");
    std::unique_ptr<zip_t, ZipCloser> z(zip_open_from_source(src, ZIP_RDONLY, &zerr));
    zip_error_fini(&zerr);
    if (!z) {
        zip_source_free(src);
        return Fail(error, "not a ZIP archive");
    }
    std::vector<uint8_t> bytes;
    if (!ReadEntry(z.get(), "images.txt", bytes)) return Fail(error, "images.txt missing");
    std::istringstream images(std::string(bytes.begin(), bytes.end()));
    std::string line;
    while (std::getline(images, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream ls(line);
        ArchiveImage im;
        std::string file;
        if (!(ls >> im.name >> file >> im.patternWidth >> im.patternHeight >> im.patternCount))
            return Fail(error, "images.txt: bad line \"" + line + "\"");
        if (!ReadEntry(z.get(), file, bytes)) return Fail(error, file + " missing");
        if (!DecodePng(bytes.data(), bytes.size(), im.width, im.height, im.argb))
            return Fail(error, file + ": not a readable PNG");
        if (im.patternWidth <= 0 || im.patternHeight <= 0 || im.patternWidth > im.width ||
            im.patternHeight > im.height || im.patternCount < 1 ||
            im.patternCount > (im.width / im.patternWidth) * (im.height / im.patternHeight))
            return Fail(error, im.name + ": patterns do not fit the picture");
        out.images.push_back(std::move(im));
    }
    if (!ReadEntry(z.get(), "fonts.txt", bytes)) return Fail(error, "fonts.txt missing");
    std::istringstream fonts(std::string(bytes.begin(), bytes.end()));
    while (std::getline(fonts, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream ls(line);
        auto f = std::make_unique<ArchiveFont>();
        std::string png, metrics;
        if (!(ls >> f->name >> png >> metrics)) return Fail(error, "fonts.txt: bad line");
        if (!ReadEntry(z.get(), png, bytes)) return Fail(error, png + " missing");
        if (!DecodePng(bytes.data(), bytes.size(), f->width, f->height, f->argb))
            return Fail(error, png + ": not a readable PNG");
        if (!ReadEntry(z.get(), metrics, bytes)) return Fail(error, metrics + " missing");
        std::istringstream ms(std::string(bytes.begin(), bytes.end()));
        if (!(ms >> f->lineHeight >> f->ascent) || f->lineHeight <= 0 || f->lineHeight > 1024)
            return Fail(error, metrics + ": bad header");
        int code;
        ArchiveGlyph g;
        while (ms >> code >> g.x >> g.y >> g.w >> g.h >> g.advance >> g.bearingX >> g.bearingY) {
            if (code < 0 || code > 255 || g.x < 0 || g.y < 0 || g.w < 0 || g.h < 0 ||
                g.x + g.w > f->width || g.y + g.h > f->height || g.advance < -1024 ||
                g.advance > 1024 || g.bearingX < -1024 || g.bearingX > 1024 || g.bearingY < -1024 ||
                g.bearingY > 1024)
                return Fail(error, metrics + ": glyph outside the atlas");
            g.present = true;
            f->glyphs[code] = g;
        }
        if (!ms.eof()) return Fail(error, metrics + ": bad glyph line");
        out.fonts.push_back(std::move(*f));
    }
    return true;
}

}  // namespace pack
