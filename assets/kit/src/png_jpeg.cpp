// PNG (libpng simplified API) and JPEG (host's) encoders, and a PNG decoder for tools/tests.
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "host/jpeg.h"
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
    png_image pi;
    std::memset(&pi, 0, sizeof pi);
    pi.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&pi, data.data(), data.size()))
        throw Error(std::string("decode_png: ") + pi.message);
    pi.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> raw(PNG_IMAGE_SIZE(pi));
    if (!png_image_finish_read(&pi, nullptr, raw.data(), 0, nullptr)) {
        png_image_free(&pi);
        throw Error(std::string("decode_png: ") + pi.message);
    }
    return Image::from_rgba_bytes(int(pi.width), int(pi.height), raw.data());
}

Bytes encode_jpeg(const Image& img, int quality) {
    if (img.empty()) throw Error("encode_jpeg: empty image");
    if (quality < 1 || quality > 100) throw Error("encode_jpeg: quality must be 1..100");
    // host's writer: the games' screenshots and the kit's pictures come out of one encoder.
    std::vector<uint32_t> argb(img.pixels.size());
    for (size_t i = 0; i < img.pixels.size(); ++i) {
        const Rgba& p = img.pixels[i];
        argb[i] = 0xFF000000u | uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | p.b;
    }
    Bytes out;
    std::string why;
    if (!host::encode_jpeg(argb.data(), img.width, img.height, img.width, quality, out, &why))
        throw Error("encode_jpeg: " + why);
    return out;
}

}  // namespace kit
