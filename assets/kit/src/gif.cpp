// GIF89a writer with its own LZW encoder, and colour quantisation to a palette.
#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <memory>

#include "kit/draw.h"
#include "kit/image_writers.h"

namespace kit {

namespace {

// Packs variable-width codes LSB first into 255-byte sub-blocks.
class BitPacker {
  public:
    explicit BitPacker(ByteWriter& w) : w_(w) {}
    void put(uint32_t code, int bits) {
        acc_ |= code << nbits_;
        nbits_ += bits;
        while (nbits_ >= 8) {
            byte(uint8_t(acc_));
            acc_ >>= 8;
            nbits_ -= 8;
        }
    }
    void finish() {
        if (nbits_ > 0) byte(uint8_t(acc_));
        flush();
        w_.u8(0);  // block terminator
    }

  private:
    void byte(uint8_t b) {
        block_[n_++] = b;
        if (n_ == 255) flush();
    }
    void flush() {
        if (!n_) return;
        w_.u8(uint32_t(n_));
        w_.bytes(block_.data(), n_);
        n_ = 0;
    }
    ByteWriter& w_;
    uint32_t acc_ = 0;
    int nbits_ = 0;
    std::array<uint8_t, 255> block_{};
    size_t n_ = 0;
};

// Open-addressing dictionary (prefix code, next index) -> code.
class LzwTable {
  public:
    static constexpr int kSize = 8191 * 2 + 1;  // prime-ish, > 4096 entries at low load
    void clear() { std::fill(keys_.begin(), keys_.end(), kEmpty); }
    int find(uint32_t key) const {
        for (size_t h = hash(key);; h = (h + 1) % kSize) {
            if (keys_[h] == kEmpty) return -1;
            if (keys_[h] == key) return codes_[h];
        }
    }
    void insert(uint32_t key, int code) {
        size_t h = hash(key);
        while (keys_[h] != kEmpty) h = (h + 1) % kSize;
        keys_[h] = key;
        codes_[h] = uint16_t(code);
    }

  private:
    static constexpr uint32_t kEmpty = 0xFFFFFFFFu;
    static size_t hash(uint32_t key) { return (key * 2654435761u) % kSize; }
    std::array<uint32_t, kSize> keys_{};
    std::array<uint16_t, kSize> codes_{};
};

void lzw_encode(ByteWriter& w, const std::vector<uint8_t>& idx, int min_size) {
    const int clear = 1 << min_size, eoi = clear + 1;
    auto table = std::make_unique<LzwTable>();
    table->clear();
    BitPacker out(w);
    int size = min_size + 1;
    int next = eoi + 1;
    out.put(uint32_t(clear), size);
    int prefix = idx[0];
    for (size_t i = 1; i < idx.size(); ++i) {
        const uint8_t c = idx[i];
        const uint32_t key = uint32_t(prefix) << 8 | c;
        const int found = table->find(key);
        if (found >= 0) {
            prefix = found;
            continue;
        }
        out.put(uint32_t(prefix), size);
        if (next < 4096) {
            table->insert(key, next++);
            if (next > (1 << size) && size < 12) ++size;
        } else {
            out.put(uint32_t(clear), size);
            table->clear();
            size = min_size + 1;
            next = eoi + 1;
        }
        prefix = c;
    }
    out.put(uint32_t(prefix), size);
    // The decoder adds an entry for the last code; it may widen before reading EOI.
    if (next < 4096 && next + 1 > (1 << size) && size < 12) ++size;
    out.put(uint32_t(eoi), size);
    out.finish();
}

}  // namespace

Bytes encode_gif(const Indexed& img) {
    if (img.width <= 0 || img.height <= 0 || img.width > 65535 || img.height > 65535)
        throw Error("encode_gif: bad size");
    if (img.palette.empty() || img.palette.size() > 256)
        throw Error("encode_gif: palette must have 1..256 colours");
    if (img.index.size() != size_t(img.width) * size_t(img.height))
        throw Error("encode_gif: index size mismatch");
    for (uint8_t i : img.index)
        if (i >= img.palette.size()) throw Error("encode_gif: index outside the palette");
    if (img.transparent >= int(img.palette.size()))
        throw Error("encode_gif: transparent index outside the palette");
    int bits = 1;
    while ((1 << bits) < int(img.palette.size())) ++bits;
    ByteWriter w;
    w.text("GIF89a");
    w.u16le(uint32_t(img.width));
    w.u16le(uint32_t(img.height));
    w.u8(0x80u | uint32_t((bits - 1) << 4) |
         uint32_t(bits - 1));  // global table, colour resolution
    w.u8(0);                   // background index
    w.u8(0);                   // aspect
    for (int i = 0; i < (1 << bits); ++i) {
        const Rgba c = i < int(img.palette.size()) ? img.palette[size_t(i)] : kBlack;
        w.u8(c.r);
        w.u8(c.g);
        w.u8(c.b);
    }
    if (img.transparent >= 0) {
        w.u8(0x21);
        w.u8(0xF9);
        w.u8(4);
        w.u8(0x01);  // transparency flag, no disposal
        w.u16le(0);  // delay
        w.u8(uint32_t(img.transparent));
        w.u8(0);
    }
    w.u8(0x2C);
    w.u16le(0);
    w.u16le(0);
    w.u16le(uint32_t(img.width));
    w.u16le(uint32_t(img.height));
    w.u8(0);  // no local table, not interlaced
    const int min_size = std::max(2, bits);
    w.u8(uint32_t(min_size));
    lzw_encode(w, img.index, min_size);
    w.u8(0x3B);
    return w.take();
}

namespace {

// Median cut over unique colours weighted by count.
Palette median_cut(const std::map<uint32_t, uint32_t>& hist, int max_colors) {
    std::vector<std::vector<std::pair<Rgba, uint32_t>>> boxes(1);
    for (const auto& [k, n] : hist) boxes[0].push_back({Rgba::from_argb(k | 0xFF000000u), n});
    while (int(boxes.size()) < max_colors) {
        // Split the box with the widest channel range.
        int best = -1, best_range = 0, best_ch = 0;
        for (size_t b = 0; b < boxes.size(); ++b) {
            if (boxes[b].size() < 2) continue;
            for (int ch = 0; ch < 3; ++ch) {
                int lo = 255, hi = 0;
                for (const auto& [c, n] : boxes[b]) {
                    const int v = ch == 0 ? c.r : ch == 1 ? c.g : c.b;
                    lo = std::min(lo, v);
                    hi = std::max(hi, v);
                }
                if (hi - lo > best_range) {
                    best_range = hi - lo;
                    best = int(b);
                    best_ch = ch;
                }
            }
        }
        if (best < 0) break;
        auto& box = boxes[size_t(best)];
        std::sort(box.begin(), box.end(), [best_ch](const auto& a, const auto& b) {
            const int va = best_ch == 0 ? a.first.r : best_ch == 1 ? a.first.g : a.first.b;
            const int vb = best_ch == 0 ? b.first.r : best_ch == 1 ? b.first.g : b.first.b;
            return va != vb ? va < vb : a.first.argb() < b.first.argb();
        });
        uint64_t total = 0;
        for (const auto& e : box) total += e.second;
        uint64_t acc = 0;
        size_t cut = 1;
        for (size_t i = 0; i + 1 < box.size(); ++i) {
            acc += box[i].second;
            cut = i + 1;
            if (acc * 2 >= total) break;
        }
        std::vector<std::pair<Rgba, uint32_t>> right(box.begin() + long(cut), box.end());
        box.resize(cut);
        boxes.push_back(std::move(right));
    }
    Palette p;
    for (const auto& box : boxes) {
        uint64_t r = 0, g = 0, b = 0, n = 0;
        for (const auto& [c, k] : box) {
            r += uint64_t(c.r) * k;
            g += uint64_t(c.g) * k;
            b += uint64_t(c.b) * k;
            n += k;
        }
        if (n) p.push_back({uint8_t(r / n), uint8_t(g / n), uint8_t(b / n), 255});
    }
    return p;
}

}  // namespace

Indexed quantize(const Image& img, int max_colors) {
    max_colors = std::clamp(max_colors, 2, 256);
    Indexed out;
    out.width = img.width;
    out.height = img.height;
    out.index.resize(img.pixels.size());
    bool has_transparent = false;
    std::map<uint32_t, uint32_t> hist;  // opaque RGB -> count
    for (const Rgba& p : img.pixels) {
        if (p.a < 128)
            has_transparent = true;
        else
            ++hist[p.argb() & 0xFFFFFFu];
    }
    const int room = max_colors - (has_transparent ? 1 : 0);
    if (has_transparent) {
        out.transparent = 0;
        out.palette.push_back(kTransparent.with_alpha(255));
    }
    Palette colors;
    if (int(hist.size()) <= room) {
        for (const auto& [k, n] : hist) colors.push_back(Rgba::from_argb(k | 0xFF000000u));
    } else {
        colors = median_cut(hist, room);
    }
    const size_t base = out.palette.size();
    out.palette.insert(out.palette.end(), colors.begin(), colors.end());
    if (out.palette.empty()) out.palette.push_back(kBlack);
    std::map<uint32_t, uint8_t> memo;
    for (size_t i = 0; i < img.pixels.size(); ++i) {
        const Rgba p = img.pixels[i];
        if (p.a < 128) {
            out.index[i] = 0;
            continue;
        }
        const uint32_t key = p.argb() & 0xFFFFFFu;
        auto it = memo.find(key);
        if (it == memo.end()) {
            int best = 0;
            long best_d = -1;
            for (size_t c = 0; c < colors.size(); ++c) {
                const long dr = long(colors[c].r) - p.r, dg = long(colors[c].g) - p.g,
                           db = long(colors[c].b) - p.b;
                const long d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
                if (best_d < 0 || d < best_d) {
                    best_d = d;
                    best = int(c);
                }
            }
            it = memo.emplace(key, uint8_t(base + size_t(best))).first;
        }
        out.index[i] = it->second;
    }
    return out;
}

Bytes encode_gif(const Image& img) {
    return encode_gif(quantize(img));
}

}  // namespace kit
