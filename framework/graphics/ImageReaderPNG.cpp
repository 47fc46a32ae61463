// PNG reader over libpng, expanding every 8-bit layout to blue-green-red-alpha bytes.
#include <png.h>

#include <csetjmp>
#include <cstring>

#include "graphics/ImageReaders.h"

namespace Vexa {

namespace {

struct PngJob {
    const uint8_t* data;
    size_t size;
    size_t pos;
    uint64_t maxPixels;
    LoadedImage* out;
    std::vector<png_bytep> rows;
};

void ReadBytes(png_structp png, png_bytep dest, png_size_t length) {
    auto* job = static_cast<PngJob*>(png_get_io_ptr(png));
    if (length > job->size - job->pos)
        png_error(png, "Read Error");  // truncated: never read past the end
    std::memcpy(dest, job->data + job->pos, length);
    job->pos += length;
}

uint32_t Be32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// False when a chunk claims more bytes than the file still has: the file is cut short. libpng
// would allocate the claimed size before finding that out (it only warns about huge chunks).
bool ChunksFitInData(const uint8_t* data, size_t size) {
    size_t pos = 8;  // after the signature
    while (size - pos >= 8) {
        const uint32_t length = Be32(data + pos);
        if (uint64_t(length) + 12 > size - pos) return false;
        if (std::memcmp(data + pos + 4, "IEND", 4) == 0) break;
        pos += size_t(length) + 12;
    }
    return true;
}

void OnWarning(png_structp, png_const_charp) {}

// Failures are silent: the caller reports "none" in its own words.
[[noreturn]] void OnError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

// Holds no C++ objects of its own, so libpng's error jump skips no destructor.
bool DecodeInto(PngJob* job) {
    // The original named libpng 1.0.5 here; the library rejects a foreign version, so use our own.
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_user_limits(png, kMaxImageDimension, kMaxImageDimension);
    png_set_chunk_malloc_max(png, 64u << 20);
    png_set_read_fn(png, job, ReadBytes);
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
    // Let the fuzzer past the checksums to the decoding behind them.
    png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
#endif
    png_read_info(png, info);

    png_uint_32 w = 0, h = 0;
    int bitDepth = 0, colorType = 0, interlace = 0;
    png_get_IHDR(png, info, &w, &h, &bitDepth, &colorType, &interlace, nullptr, nullptr);
    if (!Detail::SizeAllowed(w, h, job->maxPixels)) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    // Deflate packs at most about 1032 bytes into one: a file far too short for its picture is
    // truncated, and is refused before its pixels are allocated.
    const uint64_t channels = png_get_channels(png, info);
    const uint64_t filtered =
        uint64_t(h) * (1 + (uint64_t(w) * channels * uint64_t(bitDepth) + 7) / 8);
    if (uint64_t(job->size) * 1100 < filtered) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (bitDepth == 16) png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t(w) * 4) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    job->out->width = int(w);
    job->out->height = int(h);
    job->out->pixels.resize(size_t(w) * h);
    job->rows.resize(h);
    for (png_uint_32 y = 0; y < h; ++y)
        job->rows[y] = reinterpret_cast<png_bytep>(job->out->pixels.data() + size_t(y) * w);
    png_read_image(png, job->rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

}  // namespace

LoadedImagePtr DecodePNG(const uint8_t* data, size_t size, uint64_t maxPixels) {
    if (data == nullptr || size < 8 || !ChunksFitInData(data, size)) return nullptr;
    auto image = std::make_unique<LoadedImage>();
    PngJob job{data, size, 0, maxPixels, image.get(), {}};
    if (!DecodeInto(&job)) return nullptr;
    // Bytes blue, green, red, alpha in memory are 0xAARRGGBB on a little-endian machine.
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
                  "pixel byte order assumes little-endian");
    return image;
}

LoadedImagePtr ReadPNGImage(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!Detail::ReadWholeFile(path, bytes)) return nullptr;
    return DecodePNG(bytes.data(), bytes.size());
}

}  // namespace Vexa
