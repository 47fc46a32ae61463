// The two picture encoders, byte for byte the same on every build.
#include "Files.h"

namespace zgen {

kit::Bytes EncodeTga32(const kit::Image& img) {
    kit::ByteWriter w;
    w.u8(0);
    w.u8(0);
    w.u8(2);
    w.zeros(5);
    w.u16le(0);
    w.u16le(0);
    w.u16le(uint32_t(img.width));
    w.u16le(uint32_t(img.height));
    w.u8(32);
    w.u8(0x28);
    for (const kit::Rgba& p : img.pixels) {
        w.u8(p.b);
        w.u8(p.g);
        w.u8(p.r);
        w.u8(p.a);
    }
    return w.take();
}

kit::Bytes EncodeBmp32(const kit::Image& img) {
    kit::ByteWriter w;
    const uint32_t data = uint32_t(img.width) * uint32_t(img.height) * 4;
    w.text("BM");
    w.u32le(54 + data);
    w.u32le(0);
    w.u32le(54);
    w.u32le(40);
    w.i32le(img.width);
    w.i32le(img.height);
    w.u16le(1);
    w.u16le(32);
    w.u32le(0);
    w.u32le(data);
    w.u32le(2835);
    w.u32le(2835);
    w.u32le(0);
    w.u32le(0);
    for (int y = img.height - 1; y >= 0; --y)
        for (int x = 0; x < img.width; ++x) {
            const kit::Rgba& p = img.at(x, y);
            w.u8(p.b);
            w.u8(p.g);
            w.u8(p.r);
            w.u8(p.a);
        }
    return w.take();
}

}  // namespace zgen
