// TGA and JPEG decoding for the textures; the JPEG errors come back instead of ending the program.
#include "uImageFiles.h"

#include <csetjmp>
#include <cstdio>

// jpeglib.h needs FILE declared before it.
#include <jpeglib.h>

namespace mirefall {

TgaResult ReadTga(const uint8_t* data, size_t size, TgaImage& out) {
    constexpr size_t kHeader = 18;
    if (size < kHeader) return TgaResult::ShortFile;
    const uint8_t idLength = data[0];
    const uint8_t colorMapType = data[1];
    const uint8_t imageType = data[2];
    const int width = data[12] | data[13] << 8;
    const int height = data[14] | data[15] << 8;
    const int bits = data[16];
    const bool topOrigin = (data[17] & 0x20) != 0;
    if (imageType != 2) return TgaResult::Compressed;
    if (colorMapType != 0) return TgaResult::ColorMapped;
    if (bits != 24 && bits != 32) return TgaResult::NotTrueColor;
    const size_t bpp = size_t(bits / 8);
    const size_t rowBytes = size_t(width) * bpp;
    const size_t need = rowBytes * size_t(height);
    // The image-ID field sits between the header and the pixels.
    const size_t start = kHeader + idLength;
    if (size < start || size - start < need) return TgaResult::ShortFile;
    out.width = width;
    out.height = height;
    out.bytesPerPixel = int(bpp);
    out.pixels.assign(data + start, data + start + need);
    for (size_t i = 0; i + 2 < need; i += bpp) std::swap(out.pixels[i], out.pixels[i + 2]);
    if (!topOrigin) {
        for (int y = 0; y < height / 2; ++y)
            std::swap_ranges(out.pixels.begin() + ptrdiff_t(size_t(y) * rowBytes),
                             out.pixels.begin() + ptrdiff_t(size_t(y + 1) * rowBytes),
                             out.pixels.begin() + ptrdiff_t(size_t(height - 1 - y) * rowBytes));
    }
    return TgaResult::Ok;
}

namespace {

struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

[[noreturn]] void on_jpeg_error(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1);
}

void on_jpeg_message(j_common_ptr) {}

// Plain C-style body: nothing with a destructor lives across the setjmp.
bool decode(const uint8_t* data, size_t size, int& width, int& height, uint8_t** rows_out,
            std::vector<uint8_t>& rgba) {
    jpeg_decompress_struct cinfo;
    JpegError err;
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = on_jpeg_error;
    err.mgr.output_message = on_jpeg_message;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, const_cast<unsigned char*>(data), static_cast<unsigned long>(size));
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    if (cinfo.image_width > unsigned(kMaxJpegSide) || cinfo.image_height > unsigned(kMaxJpegSide)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    if (cinfo.output_components != 3) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    width = int(cinfo.output_width);
    height = int(cinfo.output_height);
    uint8_t* row = rows_out[0];
    while (cinfo.output_scanline < cinfo.output_height) {
        const size_t y = cinfo.output_scanline;
        JSAMPROW r = row;
        jpeg_read_scanlines(&cinfo, &r, 1);
        uint8_t* dst = rgba.data() + y * size_t(width) * 4;
        for (int x = 0; x < width; ++x) {
            dst[x * 4 + 0] = row[x * 3 + 0];
            dst[x * 4 + 1] = row[x * 3 + 1];
            dst[x * 4 + 2] = row[x * 3 + 2];
            dst[x * 4 + 3] = 255;
        }
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

// Reads just the size so that the buffers exist before decoding starts.
bool peek_size(const uint8_t* data, size_t size, int& width, int& height) {
    jpeg_decompress_struct cinfo;
    JpegError err;
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = on_jpeg_error;
    err.mgr.output_message = on_jpeg_message;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, const_cast<unsigned char*>(data), static_cast<unsigned long>(size));
    const bool ok = jpeg_read_header(&cinfo, TRUE) == JPEG_HEADER_OK;
    width = int(cinfo.image_width);
    height = int(cinfo.image_height);
    jpeg_destroy_decompress(&cinfo);
    return ok && width > 0 && height > 0 && width <= kMaxJpegSide && height <= kMaxJpegSide;
}

}  // namespace

bool DecodeJpeg(const uint8_t* data, size_t size, int& width, int& height,
                std::vector<uint8_t>& rgba) {
    if (!data || size == 0) return false;
    int w = 0, h = 0;
    if (!peek_size(data, size, w, h)) return false;
    rgba.assign(size_t(w) * size_t(h) * 4, 0);
    std::vector<uint8_t> row(size_t(w) * 3);
    uint8_t* rows[1] = {row.data()};
    if (!decode(data, size, width, height, rows, rgba)) return false;
    return width == w && height == h;
}

}  // namespace mirefall
