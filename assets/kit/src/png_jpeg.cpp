// PNG (libpng simplified API) and JPEG (libjpeg) encoders of the data; PNG decoding is host's.
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "host/png.h"
#include "kit/image_writers.h"

extern "C" {
#include <jpeglib.h>
}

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

namespace {
struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void jpeg_fail(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<JpegError*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

// Plain-data body so no C++ object lives across setjmp/longjmp.
bool jpeg_compress_rgb(const uint8_t* rgb, int w, int h, int quality, unsigned char** out,
                       unsigned long* out_size, char* message) {
    jpeg_compress_struct c;
    JpegError err;
    c.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpeg_fail;
    err.message[0] = 0;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&c);
        std::strcpy(message, err.message);
        return false;
    }
    jpeg_create_compress(&c);
    jpeg_mem_dest(&c, out, out_size);
    c.image_width = JDIMENSION(w);
    c.image_height = JDIMENSION(h);
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, quality, TRUE);
    c.optimize_coding = TRUE;
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < c.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb + size_t(c.next_scanline) * size_t(w) * 3);
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    return true;
}
}  // namespace

Bytes encode_jpeg(const Image& img, int quality) {
    if (img.empty()) throw Error("encode_jpeg: empty image");
    if (quality < 1 || quality > 100) throw Error("encode_jpeg: quality must be 1..100");
    std::vector<uint8_t> rgb(img.pixels.size() * 3);
    for (size_t i = 0; i < img.pixels.size(); ++i) {
        rgb[i * 3] = img.pixels[i].r;
        rgb[i * 3 + 1] = img.pixels[i].g;
        rgb[i * 3 + 2] = img.pixels[i].b;
    }
    unsigned char* buf = nullptr;
    unsigned long size = 0;
    char message[JMSG_LENGTH_MAX] = {0};
    const bool ok =
        jpeg_compress_rgb(rgb.data(), img.width, img.height, quality, &buf, &size, message);
    Bytes out;
    if (ok) out.assign(buf, buf + size);
    std::free(buf);
    if (!ok) throw Error(std::string("encode_jpeg: ") + message);
    return out;
}

}  // namespace kit
