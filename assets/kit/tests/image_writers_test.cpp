// Picture writers read back: PNG through libpng, JPEG through libjpeg, TGA/GIF/BMP exactly.
#include "kit/image_writers.h"

#include <gtest/gtest.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "kit/rng.h"
#include "readers.h"

extern "C" {
#include <jpeglib.h>
}

using namespace kit;
using kit_test::test_picture;

namespace {

// libpng's standard read interface, as the games' loader uses it.
Image png_read(const Bytes& data, int& color_type) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    struct Src {
        const Bytes* d;
        size_t pos;
    } src{&data, 0};
    png_set_read_fn(png, &src, [](png_structp p, png_bytep out, png_size_t n) {
        auto* s = static_cast<Src*>(png_get_io_ptr(p));
        if (s->pos + n > s->d->size()) png_error(p, "eof");
        std::memcpy(out, s->d->data() + s->pos, n);
        s->pos += n;
    });
    png_read_info(png, info);
    const int w = int(png_get_image_width(png, info)), h = int(png_get_image_height(png, info));
    color_type = png_get_color_type(png, info);
    png_set_expand(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    std::vector<uint8_t> rows(size_t(w) * size_t(h) * 4);
    std::vector<png_bytep> ptrs(static_cast<size_t>(h));
    for (int y = 0; y < h; ++y) ptrs[size_t(y)] = rows.data() + size_t(y) * size_t(w) * 4;
    png_read_image(png, ptrs.data());
    png_destroy_read_struct(&png, &info, nullptr);
    return Image::from_rgba_bytes(w, h, rows.data());
}

Image jpeg_read(const Bytes& data) {
    jpeg_decompress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_decompress(&c);
    jpeg_mem_src(&c, data.data(), (unsigned long)data.size());
    jpeg_read_header(&c, TRUE);
    jpeg_start_decompress(&c);
    Image img(int(c.output_width), int(c.output_height));
    std::vector<uint8_t> row(size_t(c.output_width) * 3);
    EXPECT_EQ(c.output_components, 3);
    while (c.output_scanline < c.output_height) {
        JSAMPROW r = row.data();
        const int y = int(c.output_scanline);
        jpeg_read_scanlines(&c, &r, 1);
        for (int x = 0; x < img.width; ++x)
            img.at(x, y) = {row[size_t(x) * 3], row[size_t(x) * 3 + 1], row[size_t(x) * 3 + 2],
                            255};
    }
    jpeg_finish_decompress(&c);
    jpeg_destroy_decompress(&c);
    return img;
}

}  // namespace

TEST(PngWriter, RoundTripsThroughLibpngWithAndWithoutAlpha) {
    const Image img = test_picture(37, 21);
    int ct = 0;
    EXPECT_EQ(png_read(encode_png(img), ct), img);
    EXPECT_EQ(ct, PNG_COLOR_TYPE_RGB_ALPHA);
    Image opaque = img;
    for (Rgba& p : opaque.pixels) p.a = 255;
    EXPECT_EQ(png_read(encode_png(img, {.alpha = false}), ct), opaque);
    EXPECT_EQ(ct, PNG_COLOR_TYPE_RGB);
    EXPECT_EQ(decode_png(encode_png(img)), img);
}

TEST(JpegWriter, DecodesAsRgbCloseToTheSourceAndQualityMatters) {
    // Smooth picture: JPEG's home ground.
    Image img(64, 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            img.at(x, y) = {uint8_t(x * 4), uint8_t(y * 5), uint8_t(128 + x - y), 255};
    auto err = [&](int q, size_t& size) {
        const Bytes b = encode_jpeg(img, q);
        size = b.size();
        const Image back = jpeg_read(b);
        EXPECT_EQ(back.width, 64);
        EXPECT_EQ(back.height, 48);
        double e = 0;
        for (size_t i = 0; i < img.pixels.size(); ++i)
            e += std::abs(img.pixels[i].r - back.pixels[i].r) +
                 std::abs(img.pixels[i].g - back.pixels[i].g) +
                 std::abs(img.pixels[i].b - back.pixels[i].b);
        return e / double(img.pixels.size() * 3);
    };
    size_t hi_size = 0, lo_size = 0;
    EXPECT_LT(err(95, hi_size), 2.0);
    EXPECT_LT(err(20, lo_size), 8.0);
    EXPECT_LT(lo_size, hi_size);
    EXPECT_THROW(encode_jpeg(img, 0), Error);
    EXPECT_THROW(encode_jpeg(Image(), 90), Error);
}

TEST(TgaWriter, HeaderAndPixelsForEveryLayout) {
    const Image img = test_picture(5, 3);
    struct Case {
        int bits;
        bool top;
        int descriptor;
    };
    for (const Case c : {Case{32, true, 0x28}, Case{32, false, 0x08}, Case{24, true, 0x20},
                         Case{24, false, 0x00}}) {
        SCOPED_TRACE(testing::Message() << c.bits << " top " << c.top);
        const Bytes b = encode_tga(img, {.bits = c.bits, .top_origin = c.top});
        const kit_test::Tga t = kit_test::read_tga(b);
        EXPECT_EQ(t.bits, c.bits);
        EXPECT_EQ(t.descriptor, c.descriptor);
        Image want = img;
        if (c.bits == 24)
            for (Rgba& p : want.pixels) p.a = 255;
        EXPECT_EQ(t.image, want);
    }
    // The first stored pixel of a top-origin file is the top-left one, as B,G,R,A.
    const Bytes b = encode_tga(img);
    EXPECT_EQ(b[18], img.at(0, 0).b);
    EXPECT_EQ(b[21], img.at(0, 0).a);
    EXPECT_THROW(encode_tga(img, {.bits = 16}), Error);
}

TEST(BmpWriter, TwentyFourBitBottomUpWithRowPadding) {
    for (int w : {1, 2, 3, 4, 7}) {
        Image img = test_picture(w, 3, false);
        const Bytes b = encode_bmp(img);
        EXPECT_EQ(kit_test::read_bmp24(b), img) << w;
        EXPECT_GT(int32_t(kit_test::le32(b, 22)), 0);  // positive height: bottom-up
    }
}

TEST(GifWriter, ExactRoundTripOfPaletteImages) {
    // Small palettes, a full 256 colours, and an image large enough to fill the code table
    // several times (random indices defeat the dictionary).
    struct Case {
        int w, h, colors;
    };
    kit::Rng rng(3);
    for (const Case c : {Case{1, 1, 1}, Case{3, 2, 2}, Case{17, 9, 5}, Case{64, 64, 256},
                         Case{300, 200, 256}, Case{257, 3, 16}}) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " colors " << c.colors);
        Indexed img;
        img.width = c.w;
        img.height = c.h;
        for (int i = 0; i < c.colors; ++i)
            img.palette.push_back({uint8_t(i), uint8_t(255 - i), uint8_t(i * 3), 255});
        for (int i = 0; i < c.w * c.h; ++i)
            img.index.push_back(
                uint8_t(c.w == 64 ? (i / 7) % c.colors : rng.range(0, c.colors - 1)));
        img.transparent = c.colors > 1 ? 1 : -1;
        const kit_test::Gif g = kit_test::read_gif(encode_gif(img));
        EXPECT_EQ(g.width, c.w);
        EXPECT_EQ(g.height, c.h);
        EXPECT_EQ(g.index, img.index);
        EXPECT_EQ(g.transparent, img.transparent);
        for (int i = 0; i < c.colors; ++i) EXPECT_EQ(g.palette[size_t(i)], img.palette[size_t(i)]);
    }
}

TEST(GifWriter, QuantizesRgbaPicturesWithTransparentIndexZero) {
    Image img(4, 2, Rgba::hex(0x102030));
    img.at(1, 0) = kTransparent;
    img.at(2, 1) = Rgba::hex(0xff0000);
    const kit_test::Gif g = kit_test::read_gif(encode_gif(img));
    EXPECT_EQ(g.transparent, 0);
    EXPECT_EQ(g.index[1], 0);
    for (int i = 0; i < 8; ++i) {
        if (i == 1) continue;
        EXPECT_EQ(g.palette[g.index[size_t(i)]], img.pixels[size_t(i)]) << i;
    }
    // Too many colours: median cut keeps the picture close.
    const Image many = test_picture(64, 64, false);
    const Indexed q = quantize(many, 64);
    EXPECT_LE(q.palette.size(), 64u);
    double e = 0;
    for (size_t i = 0; i < many.pixels.size(); ++i) {
        const Rgba a = many.pixels[i], b = q.palette[q.index[i]];
        e += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    }
    EXPECT_LT(e / double(many.pixels.size() * 3), 16.0);
}

TEST(GifWriter, RefusesBrokenInput) {
    Indexed img;
    img.width = 2;
    img.height = 1;
    img.palette = {kBlack};
    img.index = {0, 1};  // 1 is outside the palette
    EXPECT_THROW(encode_gif(img), Error);
    img.index = {0};
    EXPECT_THROW(encode_gif(img), Error);
}

TEST(ImageWriters, SameInputSameBytes) {
    const Image img = test_picture(40, 30);
    EXPECT_EQ(encode_png(img), encode_png(img));
    EXPECT_EQ(encode_jpeg(img, 85), encode_jpeg(img, 85));
    EXPECT_EQ(encode_gif(img), encode_gif(img));
    EXPECT_THROW(save_image("/tmp/x.webp", img), Error);
}
