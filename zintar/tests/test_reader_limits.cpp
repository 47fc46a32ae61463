// The picture readers allocate only what the file can hold: checked by watching operator new.
// GCC takes the replaced new/delete pair below for a mismatch where gtest frees its objects.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/Bmp.h"
#include "engine/Tga.h"

namespace {
std::atomic<bool> g_watch{false};
std::atomic<size_t> g_largest{0};
}  // namespace

void* operator new(size_t n) {
    if (g_watch.load(std::memory_order_relaxed) && n > g_largest.load(std::memory_order_relaxed))
        g_largest.store(n, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}

namespace {

std::vector<uint8_t> Header(int type, int w, int h, int bpp) {
    return {0,
            0,
            uint8_t(type),
            0,
            0,
            0,
            0,
            0,
            0,
            0,
            0,
            0,
            uint8_t(w),
            uint8_t(w >> 8),
            uint8_t(h),
            uint8_t(h >> 8),
            uint8_t(bpp),
            0x28};
}

// Largest single allocation while reading, and whether the read succeeded.
template <typename Reader>
std::pair<size_t, bool> Watch(Reader read, const std::vector<uint8_t>& file) {
    engine::Picture p;
    std::string err;
    g_largest = 0;
    g_watch = true;
    const bool ok = read(file.data(), file.size(), p, &err);
    g_watch = false;
    return {g_largest.load(), ok};
}

TEST(ReaderLimits, TgaReservesNothingTheDataCannotFill) {
    // Headers claiming 4096 x 4096 (64 MB of pixels) over a few bytes or a few packets.
    auto raw = Header(2, 4096, 4096, 32);
    raw.resize(raw.size() + 4000);
    auto rle = Header(10, 4096, 4096, 32);
    for (int i = 0; i < 2000; ++i) rle.insert(rle.end(), {0xFF, 1, 2, 3, 4});  // 256000 pixels
    auto grey = Header(11, 4096, 4096, 8);
    grey.resize(grey.size() + 100, 0xFF);
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
    };
    const Case cases[] = {{"raw", raw},
                          {"run-length", rle},
                          {"grey run-length", grey},
                          {"header only", Header(10, 4096, 4096, 24)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto [largest, ok] = Watch(engine::ReadTga, c.file);
        EXPECT_FALSE(ok);
        EXPECT_LT(largest, size_t(1) << 20) << "reserved " << largest << " bytes";
    }
    // Larger than any picture of the game: refused from the header.
    auto wide = Header(2, 4097, 1, 32);
    wide.resize(wide.size() + 4097 * 4);
    EXPECT_FALSE(Watch(engine::ReadTga, wide).second);
    // A picture the data does fill is read with one buffer of its size.
    auto full = Header(10, 1024, 1024, 32);
    for (int i = 0; i < 1024 * 1024 / 128; ++i) full.insert(full.end(), {0xFF, 9, 8, 7, 255});
    const auto [largest, ok] = Watch(engine::ReadTga, full);
    EXPECT_TRUE(ok);
    EXPECT_LE(largest, size_t(1024) * 1024 * 4);
}

TEST(ReaderLimits, BmpChecksThePixelDataBeforeAllocating) {
    std::vector<uint8_t> b(54 + 64, 0);
    b[0] = 'B', b[1] = 'M', b[10] = 54, b[14] = 40, b[26] = 1, b[28] = 32;
    b[19] = 0x10, b[23] = 0x10;  // 4096 x 4096
    const auto [largest, ok] = Watch(engine::ReadBmp, b);
    EXPECT_FALSE(ok);
    EXPECT_LT(largest, size_t(1) << 20);
    b[19] = 0x10, b[20] = 1;  // 69632 wide: beyond the limit
    EXPECT_FALSE(Watch(engine::ReadBmp, b).second);
}

}  // namespace
