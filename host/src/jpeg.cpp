// JPEG through libjpeg: the encoder and the decoder from memory.
#include "host/jpeg.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" {
#include <jpeglib.h>
}

namespace host {
namespace {

struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void on_error(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<JpegError*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

void on_message(j_common_ptr, int) {}  // warnings of damaged data are not printed

// The libjpeg calls run in functions with no C++ object across setjmp/longjmp.
bool compress(const uint8_t* rgb, int w, int h, int quality, unsigned char** out,
              unsigned long* out_size, char* message) {
    jpeg_compress_struct c;
    JpegError err;
    c.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = on_error;
    err.message[0] = 0;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&c);
        std::memcpy(message, err.message, JMSG_LENGTH_MAX);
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

// Checks the size before any pixel is decoded; false with message on damage.
bool decompress(const uint8_t* data, size_t size, uint32_t max_side, std::vector<uint32_t>* pixels,
                int* w, int* h, char* message) {
    jpeg_decompress_struct d;
    JpegError err;
    d.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = on_error;
    err.mgr.emit_message = on_message;
    err.message[0] = 0;
    unsigned char* volatile row = nullptr;  // set after setjmp, freed on the error path
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&d);
        std::free(row);
        std::memcpy(message, err.message, JMSG_LENGTH_MAX);
        return false;
    }
    jpeg_create_decompress(&d);
    jpeg_mem_src(&d, data, static_cast<unsigned long>(size));
    jpeg_read_header(&d, TRUE);
    if (d.image_width > max_side || d.image_height > max_side) {
        jpeg_destroy_decompress(&d);
        std::snprintf(message, JMSG_LENGTH_MAX, "larger than %u a side", unsigned(max_side));
        return false;
    }
    const bool cmyk = d.jpeg_color_space == JCS_CMYK || d.jpeg_color_space == JCS_YCCK;
    d.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&d);
    const size_t ww = d.output_width, comps = size_t(d.output_components);
    row = static_cast<unsigned char*>(std::malloc(ww * comps));
    if (!row) std::longjmp(err.jump, 1);
    pixels->assign(ww * d.output_height, 0xFF000000u);
    while (d.output_scanline < d.output_height) {
        uint32_t* dst = pixels->data() + size_t(d.output_scanline) * ww;
        JSAMPROW r = row;
        jpeg_read_scanlines(&d, &r, 1);
        for (size_t x = 0; x < ww; ++x) {
            const unsigned char* s = row + x * comps;
            uint32_t R = s[0], G = s[1], B = s[2];
            if (cmyk) {  // Adobe's inverted CMYK, as libjpeg hands it over
                R = s[0] * s[3] / 255u, G = s[1] * s[3] / 255u, B = s[2] * s[3] / 255u;
            }
            dst[x] = 0xFF000000u | (R << 16) | (G << 8) | B;
        }
    }
    *w = int(d.output_width);
    *h = int(d.output_height);
    jpeg_finish_decompress(&d);
    jpeg_destroy_decompress(&d);
    std::free(row);
    return true;
}

}  // namespace

bool encode_jpeg(const uint32_t* argb, int w, int h, int pitch_pixels, int quality,
                 std::vector<uint8_t>& out, std::string* error) {
    if (!argb || w <= 0 || h <= 0 || pitch_pixels < w) {
        if (error) *error = "jpeg: bad image size";
        return false;
    }
    if (quality < 1 || quality > 100) {
        if (error) *error = "jpeg: quality must be 1..100";
        return false;
    }
    std::vector<uint8_t> rgb(size_t(w) * size_t(h) * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t p = argb[size_t(y) * size_t(pitch_pixels) + size_t(x)];
            uint8_t* d = rgb.data() + (size_t(y) * size_t(w) + size_t(x)) * 3;
            d[0] = uint8_t(p >> 16), d[1] = uint8_t(p >> 8), d[2] = uint8_t(p);
        }
    unsigned char* buf = nullptr;
    unsigned long size = 0;
    char message[JMSG_LENGTH_MAX] = {0};
    const bool ok = compress(rgb.data(), w, h, quality, &buf, &size, message);
    if (ok) out.assign(buf, buf + size);
    std::free(buf);
    if (!ok && error) *error = std::string("jpeg: ") + message;
    return ok;
}

bool decode_jpeg(const uint8_t* data, size_t size, std::vector<uint32_t>& argb, int& w, int& h,
                 std::string* error, uint32_t max_side) {
    if (!data || size == 0) {
        if (error) *error = "jpeg: no data";
        return false;
    }
    std::vector<uint32_t> pixels;
    int pw = 0, ph = 0;
    char message[JMSG_LENGTH_MAX] = {0};
    if (!decompress(data, size, max_side, &pixels, &pw, &ph, message)) {
        if (error) *error = std::string("jpeg: ") + message;
        return false;
    }
    argb = std::move(pixels);
    w = pw;
    h = ph;
    return true;
}

}  // namespace host
