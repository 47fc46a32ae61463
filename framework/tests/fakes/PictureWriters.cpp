// Test helpers that make small picture files. The plain forms come from the data kit's writers;
// what stays here are the forms the kit never writes but the readers must take or refuse: GIFs
// with literal codes, local tables, interlacing or a full code table without a clear, PNGs of
// grey, palette, 16-bit or interlaced layouts, grey and progressive JPEGs, odd TGA descriptors.
#include "fakes/PictureWriters.h"

#include <png.h>

#include <algorithm>
#include <cstdio>

// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <stdexcept>

#include "kit/image_writers.h"
#include "scratch.h"

namespace Vexa::Test {

TempDir::TempDir() {
    root = scenario::temp_dir("vexa-test");
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
}

namespace {

kit::Image ToImage(int width, int height, const std::vector<uint32_t>& argb) {
    kit::Image img(width, height);
    for (size_t i = 0; i < img.pixels.size() && i < argb.size(); ++i)
        img.pixels[i] = kit::Rgba::from_argb(argb[i]);
    return img;
}

}  // namespace

std::vector<uint8_t> MakeTGA(int width, int height, const std::vector<uint32_t>& argb,
                             int bitsPerPixel, int descriptor) {
    // The kit writes no empty picture: a 1 x 1 one with its size and pixels taken away.
    const bool empty = width <= 0 || height <= 0;
    std::vector<uint8_t> b = kit::encode_tga(
        empty ? ToImage(1, 1, {}) : ToImage(width, height, argb), {bitsPerPixel, true});
    if (empty) {
        b.resize(18);
        b[12] = uint8_t(width & 0xFF);
        b[13] = uint8_t((width >> 8) & 0xFF);
        b[14] = uint8_t(height & 0xFF);
        b[15] = uint8_t((height >> 8) & 0xFF);
    }
    b[17] = uint8_t(descriptor);  // other origins and alpha bits, for the reader's refusals
    return b;
}

namespace {

void Put16(std::vector<uint8_t>& b, int v) {
    b.push_back(uint8_t(v & 0xFF));
    b.push_back(uint8_t((v >> 8) & 0xFF));
}

// LZW data with minimum code size 8: a clear code every 200 literals keeps all codes 9 bits wide.
std::vector<uint8_t> LzwLiterals(const std::vector<uint8_t>& indices) {
    std::vector<uint8_t> out;
    uint32_t buffer = 0;
    int bits = 0;
    auto emit = [&](uint32_t code) {
        buffer |= code << bits;
        bits += 9;
        while (bits >= 8) {
            out.push_back(uint8_t(buffer & 0xFF));
            buffer >>= 8;
            bits -= 8;
        }
    };
    for (size_t i = 0; i < indices.size(); ++i) {
        if (i % 200 == 0) emit(256);
        emit(indices[i]);
    }
    emit(257);
    if (bits > 0) out.push_back(uint8_t(buffer & 0xFF));
    return out;
}

// Greedy LZW as GIF encoders write it: variable code width up to 12 bits.
std::vector<uint8_t> LzwCompress(const std::vector<uint8_t>& indices, int minCodeSize,
                                 bool clearWhenFull) {
    std::vector<uint8_t> out;
    uint32_t buffer = 0;
    int bits = 0;
    const uint32_t clear = 1u << minCodeSize, end = clear + 1;
    std::map<std::pair<uint32_t, uint8_t>, uint32_t> table;
    uint32_t next = clear + 2;
    auto emit = [&](uint32_t code, uint32_t decoderNext) {
        // The decoder defines its entries one code later than we do: width follows its count.
        int width = minCodeSize + 1;
        while (width < 12 && decoderNext >= (1u << width)) ++width;
        buffer |= code << bits;
        bits += width;
        while (bits >= 8) {
            out.push_back(uint8_t(buffer & 0xFF));
            buffer >>= 8;
            bits -= 8;
        }
    };
    emit(clear, clear + 2);
    bool firstAfterClear = true;
    uint32_t prefix = indices.empty() ? 0 : indices[0];
    for (size_t i = 1; i <= indices.size(); ++i) {
        if (i < indices.size()) {
            const auto found = table.find({prefix, indices[i]});
            if (found != table.end()) {
                prefix = found->second;
                continue;
            }
        }
        emit(prefix, firstAfterClear ? clear + 2 : next - 1);
        firstAfterClear = false;
        if (i == indices.size()) break;
        if (next < 4096) {
            table[{prefix, indices[i]}] = next++;
        } else if (clearWhenFull) {
            emit(clear, 4096);
            table.clear();
            next = clear + 2;
            firstAfterClear = true;
        }
        prefix = indices[i];
    }
    emit(end, next);  // the decoder has defined the last code's entry by now
    if (bits > 0) out.push_back(uint8_t(buffer & 0xFF));
    return out;
}

void PutTable(std::vector<uint8_t>& b, const std::vector<uint32_t>& palette) {
    for (int i = 0; i < 256; ++i) {
        const uint32_t c = i < int(palette.size()) ? palette[size_t(i)] : 0;
        b.push_back(uint8_t(c >> 16));
        b.push_back(uint8_t(c >> 8));
        b.push_back(uint8_t(c));
    }
}

}  // namespace

std::vector<uint8_t> MakeGIF(int width, int height, const std::vector<uint32_t>& palette,
                             const std::vector<uint8_t>& indices, const GifOptions& o) {
    std::vector<uint8_t> b;
    const std::string magic = o.gif89 ? "GIF89a" : "GIF87a";
    b.insert(b.end(), magic.begin(), magic.end());
    Put16(b, width);
    Put16(b, height);
    b.push_back(o.localTable ? 0x00 : 0xF7);  // global table of 256 entries
    b.push_back(0);
    b.push_back(0);
    if (!o.localTable) PutTable(b, palette);
    if (o.commentBlock) {
        const std::string text = "made by hand";
        b.push_back(0x21);
        b.push_back(0xFE);
        b.push_back(uint8_t(text.size()));
        b.insert(b.end(), text.begin(), text.end());
        b.push_back(0);
    }
    if (o.transparentIndex >= 0) {
        b.insert(b.end(), {0x21, 0xF9, 4, 0x01, 0, 0, uint8_t(o.transparentIndex), 0});
    }
    b.push_back(0x2C);
    Put16(b, 0);
    Put16(b, 0);
    Put16(b, width);
    Put16(b, height);
    b.push_back(uint8_t((o.localTable ? 0x87 : 0x00) | (o.interlaced ? 0x40 : 0x00)));
    if (o.localTable) PutTable(b, palette);
    // Interlaced files store rows in pass order.
    std::vector<uint8_t> stored;
    if (o.interlaced) {
        const int starts[4] = {0, 4, 2, 1}, steps[4] = {8, 8, 4, 2};
        for (int p = 0; p < 4; ++p)
            for (int y = starts[p]; y < height; y += steps[p])
                stored.insert(stored.end(), indices.begin() + long(y) * width,
                              indices.begin() + long(y + 1) * width);
    } else {
        stored = indices;
    }
    b.push_back(uint8_t(o.lzwCodeSize > 0 ? o.lzwCodeSize : 8));
    const std::vector<uint8_t> data = o.lzwCodeSize > 0
                                          ? LzwCompress(stored, o.lzwCodeSize, o.clearWhenFull)
                                          : LzwLiterals(stored);
    for (size_t i = 0; i < data.size(); i += 255) {
        const size_t n = std::min<size_t>(255, data.size() - i);
        b.push_back(uint8_t(n));
        b.insert(b.end(), data.begin() + long(i), data.begin() + long(i + n));
    }
    b.push_back(0);
    b.push_back(0x3B);
    return b;
}

namespace {
void PngWriteToVector(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}
void PngFlush(png_structp) {}
}  // namespace

std::vector<uint8_t> MakePNG(int width, int height, const std::vector<uint32_t>& argb,
                             PngLayout layout, bool interlaced) {
    if (!interlaced && (layout == PngLayout::RGBA || layout == PngLayout::RGB))
        return kit::encode_png(ToImage(width, height, argb), {layout == PngLayout::RGBA});
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) throw std::runtime_error("png write failed");
    png_set_write_fn(png, &out, PngWriteToVector, PngFlush);
    int colorType = PNG_COLOR_TYPE_RGBA, depth = 8, channels = 4;
    switch (layout) {
        case PngLayout::RGBA:
            break;
        case PngLayout::RGB:
            colorType = PNG_COLOR_TYPE_RGB;
            channels = 3;
            break;
        case PngLayout::Gray1:
            colorType = PNG_COLOR_TYPE_GRAY;
            depth = 1;
            channels = 1;
            break;
        case PngLayout::PaletteWithAlpha:
            colorType = PNG_COLOR_TYPE_PALETTE;
            channels = 1;
            break;
        case PngLayout::GrayAlpha:
            colorType = PNG_COLOR_TYPE_GRAY_ALPHA;
            channels = 2;
            break;
        case PngLayout::RGB16:
            colorType = PNG_COLOR_TYPE_RGB;
            depth = 16;
            channels = 6;
            break;
    }
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), depth, colorType,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<uint32_t> paletteColors;
    std::vector<uint8_t> rowsData;
    std::vector<png_bytep> rows;
    if (layout == PngLayout::PaletteWithAlpha) {
        for (uint32_t p : argb)
            if (std::find(paletteColors.begin(), paletteColors.end(), p) == paletteColors.end())
                paletteColors.push_back(p);
        std::vector<png_color> pal;
        std::vector<png_byte> trans;
        for (uint32_t p : paletteColors) {
            pal.push_back(png_color{png_byte(p >> 16), png_byte(p >> 8), png_byte(p)});
            trans.push_back(png_byte(p >> 24));
        }
        png_set_PLTE(png, info, pal.data(), int(pal.size()));
        png_set_tRNS(png, info, trans.data(), int(trans.size()), nullptr);
    }
    png_write_info(png, info);
    const size_t stride =
        layout == PngLayout::Gray1 ? size_t((width + 7) / 8) : size_t(width) * size_t(channels);
    rowsData.assign(stride * size_t(height), 0);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = rowsData.data() + size_t(y) * stride;
        for (int x = 0; x < width; ++x) {
            const uint32_t p = argb[size_t(y) * size_t(width) + size_t(x)];
            const uint8_t a = uint8_t(p >> 24), r = uint8_t(p >> 16), g = uint8_t(p >> 8),
                          bl = uint8_t(p);
            switch (layout) {
                case PngLayout::RGBA:
                    row[x * 4] = r;
                    row[x * 4 + 1] = g;
                    row[x * 4 + 2] = bl;
                    row[x * 4 + 3] = a;
                    break;
                case PngLayout::RGB:
                    row[x * 3] = r;
                    row[x * 3 + 1] = g;
                    row[x * 3 + 2] = bl;
                    break;
                case PngLayout::Gray1:
                    if (bl & 1) row[x / 8] |= uint8_t(0x80 >> (x % 8));
                    break;
                case PngLayout::PaletteWithAlpha:
                    row[x] = uint8_t(std::find(paletteColors.begin(), paletteColors.end(), p) -
                                     paletteColors.begin());
                    break;
                case PngLayout::GrayAlpha:
                    row[x * 2] = bl;
                    row[x * 2 + 1] = a;
                    break;
                case PngLayout::RGB16:
                    row[x * 6] = r;
                    row[x * 6 + 1] = r;
                    row[x * 6 + 2] = g;
                    row[x * 6 + 3] = g;
                    row[x * 6 + 4] = bl;
                    row[x * 6 + 5] = bl;
                    break;
            }
        }
        rows.push_back(row);
    }
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::vector<uint8_t> MakeJPEG(int width, int height, const std::vector<uint32_t>& rgb, bool grey,
                              bool progressive) {
    if (!grey && !progressive) {
        kit::Image img = ToImage(width, height, rgb);
        for (kit::Rgba& p : img.pixels) p.a = 255;
        return kit::encode_jpeg(img, 100);
    }
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = grey ? 1 : 3;
    cinfo.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 100, TRUE);
    if (progressive) jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> row(size_t(width) * 3);
    while (cinfo.next_scanline < cinfo.image_height) {
        const size_t y = cinfo.next_scanline;
        for (int x = 0; x < width; ++x) {
            const uint32_t p = rgb[y * size_t(width) + size_t(x)];
            if (grey) {
                row[size_t(x)] = uint8_t(p);
            } else {
                row[size_t(x) * 3] = uint8_t(p >> 16);
                row[size_t(x) * 3 + 1] = uint8_t(p >> 8);
                row[size_t(x) * 3 + 2] = uint8_t(p);
            }
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::vector<uint8_t> out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

}  // namespace Vexa::Test
