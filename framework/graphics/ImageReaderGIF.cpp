// GIF reader with its own LZW decoder: first image only, interlacing and the transparent index.
#include <algorithm>
#include <array>
#include <cstring>

#include "graphics/ImageReaders.h"

namespace Vexa {

namespace {

// Bounds-checked reading over the file bytes.
struct ByteReader {
    const uint8_t* data;
    size_t size;
    size_t pos = 0;
    bool ok = true;

    uint32_t U8() {
        if (pos >= size) {
            ok = false;
            return 0;
        }
        return data[pos++];
    }
    uint32_t U16() {
        const uint32_t lo = U8();
        return lo | (U8() << 8);
    }
    bool Skip(size_t n) {
        if (n > size - pos) {
            ok = false;
            return false;
        }
        pos += n;
        return true;
    }
    // Skips a chain of data sub-blocks up to its zero terminator.
    bool SkipSubBlocks() {
        for (;;) {
            const uint32_t n = U8();
            if (!ok) return false;
            if (n == 0) return true;
            if (!Skip(n)) return false;
        }
    }
};

using ColorTable = std::array<uint32_t, 256>;

bool ReadColorTable(ByteReader& in, uint32_t packed, ColorTable& table) {
    table.fill(0xFF000000u);
    const size_t count = size_t(1) << ((packed & 7) + 1);
    if (count * 3 > in.size - in.pos) return false;
    for (size_t i = 0; i < count; ++i) {
        const uint32_t r = in.data[in.pos], g = in.data[in.pos + 1], b = in.data[in.pos + 2];
        in.pos += 3;
        table[i] = 0xFF000000u | (r << 16) | (g << 8) | b;
    }
    return true;
}

// Decodes LZW data into exactly `count` colour indices; false for bad or short data.
bool DecodeLzw(const std::vector<uint8_t>& code, uint32_t minCodeSize, std::vector<uint8_t>& out,
               size_t count) {
    if (minCodeSize < 1 || minCodeSize > 11) return false;
    constexpr uint32_t kMaxCodes = 4096;
    std::array<uint16_t, kMaxCodes> prefix{};
    std::array<uint8_t, kMaxCodes> suffix{};
    std::array<uint8_t, kMaxCodes> first{};
    std::array<uint8_t, kMaxCodes + 1> stack{};
    const uint32_t clear = 1u << minCodeSize;
    const uint32_t end = clear + 1;
    for (uint32_t i = 0; i < clear; ++i) {
        suffix[i] = uint8_t(i);
        first[i] = uint8_t(i);
    }
    uint32_t codeSize = minCodeSize + 1;
    uint32_t next = clear + 2;
    int32_t prev = -1;
    uint32_t bitBuffer = 0, bitCount = 0;
    size_t bytePos = 0;
    out.clear();
    // Grows with what the data really decodes to, not with what the header claims.
    out.reserve(std::min<size_t>(count, size_t(1) << 20));

    while (out.size() < count) {
        while (bitCount < codeSize) {
            if (bytePos >= code.size()) return false;  // data ends before the picture is complete
            bitBuffer |= uint32_t(code[bytePos++]) << bitCount;
            bitCount += 8;
        }
        const uint32_t c = bitBuffer & ((1u << codeSize) - 1);
        bitBuffer >>= codeSize;
        bitCount -= codeSize;

        if (c == clear) {
            codeSize = minCodeSize + 1;
            next = clear + 2;
            prev = -1;
            continue;
        }
        if (c == end) return false;  // ended early
        if (prev < 0) {
            if (c >= clear) return false;
            out.push_back(uint8_t(c));
            prev = int32_t(c);
            continue;
        }
        uint32_t cur = c;
        size_t depth = 0;
        uint8_t firstByte;
        if (c < next) {
            firstByte = first[c];
        } else if (c == next && next < kMaxCodes) {
            // The code being defined right now: previous string plus its own first byte.
            firstByte = first[uint32_t(prev)];
            stack[depth++] = firstByte;
            cur = uint32_t(prev);
        } else {
            return false;
        }
        while (cur >= clear) {
            stack[depth++] = suffix[cur];
            cur = prefix[cur];
        }
        stack[depth++] = uint8_t(cur);
        while (depth > 0 && out.size() < count) out.push_back(stack[--depth]);
        if (next < kMaxCodes) {
            prefix[next] = uint16_t(prev);
            suffix[next] = firstByte;
            first[next] = first[uint32_t(prev)];
            ++next;
            if (next == (1u << codeSize) && codeSize < 12) ++codeSize;
        }
        prev = int32_t(c);
    }
    return true;
}

}  // namespace

LoadedImagePtr DecodeGIF(const uint8_t* data, size_t size, uint64_t maxPixels) {
    if (data == nullptr || size < 13) return nullptr;
    if (std::memcmp(data, "GIF87", 5) != 0 && std::memcmp(data, "GIF89", 5) != 0) return nullptr;
    ByteReader in{data, size};
    in.pos = 6;
    in.U16();  // logical screen width
    in.U16();  // logical screen height
    const uint32_t screenPacked = in.U8();
    in.U8();  // background colour index
    in.U8();  // pixel aspect ratio
    ColorTable globalTable;
    globalTable.fill(0xFF000000u);
    if ((screenPacked & 0x80) != 0 && !ReadColorTable(in, screenPacked, globalTable))
        return nullptr;

    int transparentIndex = -1;
    for (;;) {
        const uint32_t block = in.U8();
        if (!in.ok) return nullptr;
        if (block == 0x21) {
            const uint32_t label = in.U8();
            if (label == 0xF9) {
                const uint32_t length = in.U8();
                if (!in.ok || length < 4 || length > in.size - in.pos) return nullptr;
                const uint32_t packed = in.data[in.pos];
                const uint32_t index = in.data[in.pos + 3];
                in.pos += length;
                transparentIndex = (packed & 1) != 0 ? int(index) : -1;
            }
            if (!in.SkipSubBlocks()) return nullptr;
        } else if (block == 0x2C) {
            break;
        } else {
            return nullptr;  // trailer or garbage before any image
        }
    }

    in.U16();  // left
    in.U16();  // top
    const uint32_t width = in.U16();
    const uint32_t height = in.U16();
    const uint32_t packed = in.U8();
    if (!in.ok || !Detail::SizeAllowed(width, height, maxPixels)) return nullptr;
    ColorTable localTable;
    const ColorTable* table = &globalTable;
    if ((packed & 0x80) != 0) {
        if (!ReadColorTable(in, packed, localTable)) return nullptr;
        table = &localTable;
    }
    const bool interlaced = (packed & 0x40) != 0;
    const uint32_t minCodeSize = in.U8();
    if (!in.ok) return nullptr;

    // Gather the sub-blocks; a chain running past the end of the file is truncated.
    std::vector<uint8_t> code;
    for (;;) {
        const uint32_t n = in.U8();
        if (!in.ok) return nullptr;
        if (n == 0) break;
        if (n > in.size - in.pos) return nullptr;
        code.insert(code.end(), in.data + in.pos, in.data + in.pos + n);
        in.pos += n;
    }

    const size_t count = size_t(width) * height;
    // Every code carries at most 4096 pixels; refuse before allocating what the data cannot fill.
    if (count / 4096 > code.size() * 8) return nullptr;
    std::vector<uint8_t> indices;
    if (!DecodeLzw(code, minCodeSize, indices, count)) return nullptr;

    auto image = std::make_unique<LoadedImage>();
    image->width = int(width);
    image->height = int(height);
    image->pixels.resize(count);
    static constexpr uint32_t kPassStart[4] = {0, 4, 2, 1};
    static constexpr uint32_t kPassStep[4] = {8, 8, 4, 2};
    uint32_t pass = 0, row = 0;
    for (uint32_t line = 0; line < height; ++line) {
        uint32_t y = line;
        if (interlaced) {
            while (row >= height) {
                ++pass;
                row = kPassStart[pass];
            }
            y = row;
            row += kPassStep[pass];
        }
        const uint8_t* src = indices.data() + size_t(line) * width;
        uint32_t* dst = image->pixels.data() + size_t(y) * width;
        for (uint32_t x = 0; x < width; ++x)
            dst[x] = int(src[x]) == transparentIndex ? 0u : (*table)[src[x]];
    }
    return image;
}

LoadedImagePtr ReadGIFImage(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!Detail::ReadWholeFile(path, bytes)) return nullptr;
    return DecodeGIF(bytes.data(), bytes.size());
}

}  // namespace Vexa
