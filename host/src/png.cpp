// PNG screenshots (libpng): deterministic 8-bit RGB output, and ARGB read-back for tests.
#include "host/png.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "host/files.h"

namespace host {
namespace {

struct PngError {
    std::string message;
};

void on_error(png_structp png, png_const_charp msg) {
    auto* e = static_cast<PngError*>(png_get_error_ptr(png));
    if (e) e->message = msg;
    png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) {}

void on_write(png_structp png, png_bytep data, png_size_t len) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + len);
}

void on_flush(png_structp) {}

// Runs the libpng calls in a function without C++ objects that need unwinding.
bool encode_rows(png_structp png, png_infop info, std::vector<uint8_t>* out,
                 const std::vector<png_bytep>& rows, int w, int h) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, out, on_write, on_flush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 6);
    png_set_filter(png, 0, PNG_FILTER_SUB | PNG_FILTER_UP | PNG_FILTER_NONE);
    png_write_info(png, info);
    png_write_image(png, const_cast<png_bytepp>(rows.data()));
    png_write_end(png, info);
    return true;
}

}  // namespace

bool encode_png(const uint32_t* argb, int w, int h, int pitch_pixels, std::vector<uint8_t>& out,
                std::string* error) {
    if (!argb || w <= 0 || h <= 0 || pitch_pixels < w) {
        if (error) *error = "bad image size";
        return false;
    }
    std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
    std::vector<png_bytep> rows(static_cast<size_t>(h));
    for (int y = 0; y < h; ++y) {
        const uint32_t* src = argb + static_cast<size_t>(y) * pitch_pixels;
        uint8_t* dst = rgb.data() + static_cast<size_t>(y) * w * 3;
        for (int x = 0; x < w; ++x) {
            dst[x * 3 + 0] = static_cast<uint8_t>(src[x] >> 16);
            dst[x * 3 + 1] = static_cast<uint8_t>(src[x] >> 8);
            dst[x * 3 + 2] = static_cast<uint8_t>(src[x]);
        }
        rows[static_cast<size_t>(y)] = dst;
    }
    PngError perr;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &perr, on_error, on_warning);
    if (!png) {
        if (error) *error = "out of memory";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    out.clear();
    bool ok = info && encode_rows(png, info, &out, rows, w, h);
    png_destroy_write_struct(&png, &info);
    if (!ok && error) *error = "png: " + perr.message;
    return ok;
}

bool write_png(const std::string& path, const uint32_t* argb, int w, int h, int pitch_pixels,
               std::string* error) {
    std::vector<uint8_t> bytes;
    if (!encode_png(argb, w, h, pitch_pixels, bytes, error)) return false;
    return atomic_replace(path, bytes.data(), bytes.size(), error);
}

bool decode_png(const uint8_t* data, size_t size, std::vector<uint32_t>& argb, int& w, int& h,
                std::string* error, uint32_t max_side) {
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&img, data, size)) {
        if (error) *error = std::string("png: ") + img.message;
        return false;
    }
    if (img.width > max_side || img.height > max_side) {
        png_image_free(&img);
        if (error) *error = "png: larger than " + std::to_string(max_side) + " a side";
        return false;
    }
    // BGRA bytes in memory are 0xAARRGGBB words on a little-endian machine.
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    img.format = PNG_FORMAT_BGRA;
#else
    img.format = PNG_FORMAT_ARGB;
#endif
    std::vector<uint32_t> pixels(static_cast<size_t>(img.width) * img.height);
    if (!png_image_finish_read(&img, nullptr, pixels.data(), 0, nullptr)) {
        if (error) *error = std::string("png: ") + img.message;
        png_image_free(&img);
        return false;
    }
    w = static_cast<int>(img.width);
    h = static_cast<int>(img.height);
    argb = std::move(pixels);
    return true;
}

bool read_png(const std::string& path, std::vector<uint32_t>& argb, int& w, int& h,
              std::string* error) {
    // Screenshots and references: at most 16384 a side, 256 MB of file.
    std::string why;
    auto bytes = read_file(path, &why, 256u << 20);
    if (!bytes) {
        if (error) *error = why;
        return false;
    }
    return decode_png(bytes->data(), bytes->size(), argb, w, h, error, 16384);
}

}  // namespace host
