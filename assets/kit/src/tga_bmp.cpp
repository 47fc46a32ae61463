// TGA (uncompressed true colour) and BMP (24-bit) writers, and save_image by extension.
#include <algorithm>
#include <cctype>

#include "kit/image_writers.h"

namespace kit {

Bytes encode_tga(const Image& img, const TgaOptions& opt) {
    if (img.empty() || img.width > 65535 || img.height > 65535) throw Error("encode_tga: bad size");
    if (opt.bits != 24 && opt.bits != 32) throw Error("encode_tga: bits must be 24 or 32");
    ByteWriter w;
    w.u8(0);     // no ID field
    w.u8(0);     // no colour map
    w.u8(2);     // uncompressed true colour
    w.zeros(5);  // colour-map spec
    w.u16le(0);  // x origin
    w.u16le(0);  // y origin
    w.u16le(uint32_t(img.width));
    w.u16le(uint32_t(img.height));
    w.u8(uint32_t(opt.bits));
    w.u8((opt.bits == 32 ? 8u : 0u) | (opt.top_origin ? 0x20u : 0u));
    const int bpp = opt.bits / 8;
    Bytes& out = w.data();
    out.reserve(18 + img.pixels.size() * size_t(bpp));
    for (int row = 0; row < img.height; ++row) {
        const int y = opt.top_origin ? row : img.height - 1 - row;
        for (int x = 0; x < img.width; ++x) {
            const Rgba p = img.at(x, y);
            out.push_back(p.b);
            out.push_back(p.g);
            out.push_back(p.r);
            if (bpp == 4) out.push_back(p.a);
        }
    }
    return w.take();
}

Bytes encode_bmp(const Image& img) {
    if (img.empty()) throw Error("encode_bmp: empty image");
    const uint32_t stride = (uint32_t(img.width) * 3 + 3) & ~3u;
    const uint32_t data_size = stride * uint32_t(img.height);
    ByteWriter w;
    w.text("BM");
    w.u32le(14 + 40 + data_size);
    w.u32le(0);
    w.u32le(14 + 40);
    w.u32le(40);
    w.i32le(img.width);
    w.i32le(img.height);  // positive: bottom-up
    w.u16le(1);
    w.u16le(24);
    w.u32le(0);  // BI_RGB
    w.u32le(data_size);
    w.u32le(2835);  // 72 dpi
    w.u32le(2835);
    w.u32le(0);
    w.u32le(0);
    for (int y = img.height - 1; y >= 0; --y) {
        for (int x = 0; x < img.width; ++x) {
            const Rgba p = img.at(x, y);
            w.u8(p.b);
            w.u8(p.g);
            w.u8(p.r);
        }
        w.zeros(stride - uint32_t(img.width) * 3);
    }
    return w.take();
}

void save_image(const std::string& path, const Image& img) {
    std::string ext;
    const size_t dot = path.find_last_of('.');
    if (dot != std::string::npos) ext = path.substr(dot);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    if (ext == ".png") return write_file(path, encode_png(img));
    if (ext == ".jpg" || ext == ".jpeg") return write_file(path, encode_jpeg(img));
    if (ext == ".tga") return write_file(path, encode_tga(img));
    if (ext == ".gif") return write_file(path, encode_gif(img));
    if (ext == ".bmp") return write_file(path, encode_bmp(img));
    throw Error("save_image: unknown picture extension in " + path);
}

}  // namespace kit
