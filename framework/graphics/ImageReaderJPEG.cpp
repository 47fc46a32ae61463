// JPEG reader over libjpeg; a fatal decoder error returns here and yields no picture.
#include <csetjmp>
#include <cstdio>

// jpeglib.h needs size_t and FILE declared before it.
#include <jerror.h>
#include <jpeglib.h>

#include "graphics/ImageReaders.h"

namespace Vexa {

namespace {

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    bool truncated;
};

[[noreturn]] void OnFatal(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    std::longjmp(err->jump, 1);
}

void OnMessage(j_common_ptr cinfo, int level) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    // Running out of data is a warning to libjpeg (it pads with grey); here it refuses the file.
    if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) err->truncated = true;
}

void OnOutput(j_common_ptr) {}

// The end-of-image marker after the first scan. Coded data cannot hold the bytes FF D9 (a coded
// FF is followed by 00), so without them the file is cut short. Checked before decoding starts:
// a multi-scan file gets buffers for its whole picture first, whatever little data follows.
bool HasEndMarker(const uint8_t* p, size_t n) {
    for (size_t i = 0; i + 1 < n; ++i)
        if (p[i] == 0xFF && p[i + 1] == 0xD9) return true;
    return false;
}

struct JpegJob {
    const uint8_t* data;
    size_t size;
    uint64_t maxPixels;
    LoadedImage* out;
    std::vector<uint8_t> row;
};

// Holds no C++ objects of its own, so the error jump back into it skips no destructor.
bool DecodeInto(JpegJob* job) {
    jpeg_decompress_struct cinfo;
    ErrorManager err;
    cinfo.err = jpeg_std_error(&err.base);
    err.base.error_exit = OnFatal;
    err.base.emit_message = OnMessage;
    err.base.output_message = OnOutput;
    err.truncated = false;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, job->data, static_cast<unsigned long>(job->size));
    jpeg_read_header(&cinfo, TRUE);
    const size_t rest = cinfo.src->bytes_in_buffer;
    if (!Detail::SizeAllowed(cinfo.image_width, cinfo.image_height, job->maxPixels) ||
        err.truncated || !HasEndMarker(job->data + (job->size - rest), rest)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    if (cinfo.output_components != 3) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    const JDIMENSION w = cinfo.output_width, h = cinfo.output_height;
    job->out->width = int(w);
    job->out->height = int(h);
    job->row.resize(size_t(w) * 3);
    while (cinfo.output_scanline < h) {
        const JDIMENSION y = cinfo.output_scanline;
        JSAMPROW rows[1] = {job->row.data()};
        if (jpeg_read_scanlines(&cinfo, rows, 1) != 1 || err.truncated) break;
        // Rows are added as they decode, so a cut-off file never gets its full size allocated.
        job->out->pixels.resize(size_t(y + 1) * w);
        uint32_t* dst = job->out->pixels.data() + size_t(y) * w;
        const uint8_t* src = job->row.data();
        for (JDIMENSION x = 0; x < w; ++x, src += 3)
            dst[x] = 0xFF000000u + uint32_t(src[0]) * 65536u + uint32_t(src[1]) * 256u +
                     uint32_t(src[2]);
    }
    const bool complete = cinfo.output_scanline == h && !err.truncated;
    jpeg_destroy_decompress(&cinfo);
    return complete;
}

}  // namespace

LoadedImagePtr DecodeJPEG(const uint8_t* data, size_t size, uint64_t maxPixels) {
    if (data == nullptr || size == 0) return nullptr;
    auto image = std::make_unique<LoadedImage>();
    JpegJob job{data, size, maxPixels, image.get(), {}};
    if (!DecodeInto(&job)) return nullptr;
    return image;
}

LoadedImagePtr ReadJPEGImage(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!Detail::ReadWholeFile(path, bytes)) return nullptr;
    return DecodeJPEG(bytes.data(), bytes.size());
}

}  // namespace Vexa
