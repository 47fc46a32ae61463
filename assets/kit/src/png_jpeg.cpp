// PNG encoder of the data (libpng simplified API); JPEG encoding and PNG decoding are host's.
#include <png.h>

#include <cstring>

#include "host/jpeg.h"
#include "host/png.h"
#include "kit/image_writers.h"

namespace kit {

Bytes encode_png(const Image& img, const PngOptions& opt) {
    if (img.empty()) throw Error("encode_png: empty image");
    png_image pi;
    std::memset(&pi, 0, sizeof pi);
    pi.version = PNG_IMAGE_VERSION;
    pi.width = png_uint_32(img.width);
    pi.height = png_uint_32(img.height);
    pi.format = opt.alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    std::vector<uint8_t> raw;
    if (opt.alpha) {
        raw = img.to_rgba_bytes();
    } else {
        raw.resize(img.pixels.size() * 3);
        for (size_t i = 0; i < img.pixels.size(); ++i) {
            raw[i * 3] = img.pixels[i].r;
            raw[i * 3 + 1] = img.pixels[i].g;
            raw[i * 3 + 2] = img.pixels[i].b;
        }
    }
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&pi, nullptr, &size, 0, raw.data(), 0, nullptr))
        throw Error(std::string("encode_png: ") + pi.message);
    Bytes out(size);
    if (!png_image_write_to_memory(&pi, out.data(), &size, 0, raw.data(), 0, nullptr))
        throw Error(std::string("encode_png: ") + pi.message);
    out.resize(size);
    png_image_free(&pi);
    return out;
}

Image decode_png(const Bytes& data) {
    std::vector<uint32_t> argb;
    int w = 0, h = 0;
    std::string why;
    if (!host::decode_png(data.data(), data.size(), argb, w, h, &why))
        throw Error("decode_png: " + why);
    return Image::from_argb(w, h, argb.data());
}

Bytes encode_jpeg(const Image& img, int quality) {
    if (img.empty()) throw Error("encode_jpeg: empty image");
    std::vector<uint32_t> argb(img.pixels.size());
    for (size_t i = 0; i < img.pixels.size(); ++i)
        argb[i] =
            uint32_t(img.pixels[i].r) << 16 | uint32_t(img.pixels[i].g) << 8 | img.pixels[i].b;
    Bytes out;
    std::string why;
    if (!host::encode_jpeg(argb.data(), img.width, img.height, img.width, quality, out, &why))
        throw Error("encode_" + why);
    return out;
}

}  // namespace kit
