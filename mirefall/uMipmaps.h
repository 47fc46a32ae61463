// Mipmap chains built as the GL utility library builds them, in a fraction of its time.
//
// gluBuild2DMipmaps takes each side to the nearer power of two (768 becomes 1024), rescales
// with an area-weighted box filter whose result is truncated, then halves level by level,
// each texel the mean of 2 x 2 texels rounded to nearest ((a + b + c + d + 2) / 4), or of
// two texels truncated ((a + b) / 2) once a side is 1. The same steps in integer arithmetic
// give the same bytes; its float sums can land one unit lower at a truncation, no more.
#pragma once
#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <vector>

namespace mirefall {

struct TMipLevel {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // rows packed tightly, `components` bytes per texel
};

// The library's size rule: the nearer power of two, a side between 2^k * 1.5 and 2^(k+1)
// going up (3 -> 4, 5 -> 4, 6 -> 8, 768 -> 1024).
inline int NearestPower(int v) {
    if (v <= 0) return -1;
    int p = 1;
    for (;;) {
        if (v == 1) return p;
        if (v == 3) return p * 4;
        v >>= 1;
        p *= 2;
    }
}

namespace mipmaps_detail {

// How the output texels of one axis take from the input: output i covers the input span
// [i * in / out, (i + 1) * in / out); it takes count[i] texels from start[i] on, each by its
// overlap. Overlaps are counted in units of gcd(in, out) / out, so they are whole numbers
// and those of one output add up to `sum`.
struct Axis {
    std::vector<int> start, count, first;  // first[i]: index of output i's first weight
    std::vector<uint32_t> weight;
    uint32_t sum = 0;
    bool identity = false;
};

inline Axis MakeAxis(int in, int out) {
    Axis a;
    const int64_t g = std::gcd(int64_t(in), int64_t(out));
    a.sum = uint32_t(in / g);
    a.identity = in == out;
    for (int i = 0; i < out; ++i) {
        const int64_t lo = int64_t(i) * in, hi = int64_t(i + 1) * in;
        a.start.push_back(int(lo / out));
        a.first.push_back(int(a.weight.size()));
        for (int64_t s = lo / out; s * out < hi && s < in; ++s)
            a.weight.push_back(uint32_t((std::min(hi, (s + 1) * out) - std::max(lo, s * out)) / g));
        a.count.push_back(int(a.weight.size()) - a.first.back());
    }
    return a;
}

// Truncated quotients by the weights' total: from a table when it is small, else from one
// multiplication set right by a step.
struct Divider {
    const uint8_t* table;
    uint64_t area;
    double inv;
    uint8_t operator()(uint64_t v) const {
        if (table) return table[v];
        uint64_t q = uint64_t(double(v) * inv);
        while (q * area > v) --q;
        while ((q + 1) * area <= v) ++q;
        return uint8_t(q > 255 ? 255 : q);
    }
};

// One output row: the weighted sum of n input rows, divided.
template <typename Sum, typename In>
void OutRow(const In* const* rows, const uint32_t* wt, int n, size_t len, const Divider& divide,
            uint8_t* out) {
    if (n == 1 && divide.table) {
        const In* r0 = rows[0];
        const Sum f0 = wt[0];
        for (size_t i = 0; i < len; ++i) out[i] = divide.table[size_t(f0 * r0[i])];
        return;
    }
    if (n == 2 && divide.table) {
        const In *r0 = rows[0], *r1 = rows[1];
        const Sum f0 = wt[0], f1 = wt[1];
        for (size_t i = 0; i < len; ++i) out[i] = divide.table[size_t(f0 * r0[i] + f1 * r1[i])];
        return;
    }
    for (size_t i = 0; i < len; ++i) {
        Sum v = 0;
        for (int t = 0; t < n; ++t) v += Sum(wt[t]) * rows[t][i];
        out[i] = divide(v);
    }
}

// Rescales with the area-weighted box filter. Each texel is the exact quotient of its
// weighted sum by the weights' total, truncated as the library truncates it. Sum is wide
// enough for 255 times that total.
template <typename Sum>
void RescaleWith(const Axis& ax, const Axis& ay, int w, int comps, const uint8_t* src, int nw,
                 int nh, uint8_t* dst) {
    const size_t len = size_t(nw) * size_t(comps);
    const uint64_t area = uint64_t(ax.sum) * ay.sum;
    // Input rows rescaled across, kept in a ring as long as the outputs still need them.
    const int ring = *std::max_element(ay.count.begin(), ay.count.end()) + 1;
    std::vector<std::vector<Sum>> rows(static_cast<size_t>(ax.identity ? 0 : ring),
                                       std::vector<Sum>(len));
    std::vector<int> held(static_cast<size_t>(ring), -1);
    auto across = [&](int sy) -> const Sum* {
        std::vector<Sum>& r = rows[size_t(sy % ring)];
        if (held[size_t(sy % ring)] == sy) return r.data();
        held[size_t(sy % ring)] = sy;
        const uint8_t* p = src + size_t(sy) * size_t(w) * size_t(comps);
        for (int ox = 0; ox < nw; ++ox) {
            const uint8_t* in = p + size_t(ax.start[size_t(ox)]) * size_t(comps);
            const uint32_t* wt = &ax.weight[size_t(ax.first[size_t(ox)])];
            for (int k = 0; k < comps; ++k) {
                Sum acc = 0;
                for (int t = 0; t < ax.count[size_t(ox)]; ++t)
                    acc += Sum(wt[t]) * in[size_t(t * comps + k)];
                r[size_t(ox) * size_t(comps) + size_t(k)] = acc;
            }
        }
        return r.data();
    };
    // Quotients by a small total from a table; by a large one from a multiplication set right.
    std::vector<uint8_t> quotient;
    if (area <= 4096) {
        quotient.resize(size_t(area) * 256);
        for (size_t v = 0; v < quotient.size(); ++v) quotient[v] = uint8_t(v / area);
    }
    const Divider divide{quotient.empty() ? nullptr : quotient.data(), area, 1.0 / double(area)};
    // Each output row from the few input rows under it, straight from the input bytes when
    // the width stays.
    const int most = ring - 1;
    std::vector<const Sum*> wide(size_t(most), nullptr);
    std::vector<const uint8_t*> bytes(size_t(most), nullptr);
    for (int oy = 0; oy < nh; ++oy) {
        const uint32_t* wt = &ay.weight[size_t(ay.first[size_t(oy)])];
        const int n = ay.count[size_t(oy)], sy = ay.start[size_t(oy)];
        uint8_t* out = dst + size_t(oy) * len;
        if (ax.identity) {
            for (int t = 0; t < n; ++t) bytes[size_t(t)] = src + size_t(sy + t) * len;
            OutRow<Sum>(bytes.data(), wt, n, len, divide, out);
        } else {
            for (int t = 0; t < n; ++t) wide[size_t(t)] = across(sy + t);
            OutRow<Sum>(wide.data(), wt, n, len, divide, out);
        }
    }
}

inline void Rescale(int w, int h, int comps, const uint8_t* src, int nw, int nh, uint8_t* dst) {
    const Axis ax = MakeAxis(w, nw), ay = MakeAxis(h, nh);
    if (uint64_t(ax.sum) * ay.sum * 255 <= UINT32_MAX)
        RescaleWith<uint32_t>(ax, ay, w, comps, src, nw, nh, dst);
    else
        RescaleWith<uint64_t>(ax, ay, w, comps, src, nw, nh, dst);
}

// Four texels of four bytes at once: even and odd bytes summed in 16-bit lanes.
inline void Halve2DRgba(const uint8_t* s, int in_w, uint8_t* d, int out_w, int out_h) {
    constexpr uint64_t kLanes = 0x00FF00FF00FF00FFull, kHalf = 0x0002000200020002ull;
    const size_t pitch = size_t(in_w) * 4;
    for (int y = 0; y < out_h; ++y) {
        const uint8_t* a = s + size_t(2 * y) * pitch;
        const uint8_t* b = a + pitch;
        uint8_t* o = d + size_t(y) * size_t(out_w) * 4;
        int x = 0;
        for (; x + 2 <= out_w; x += 2, a += 16, b += 16, o += 8) {
            uint64_t a0, a1, b0, b1;  // texels 0 1 | 2 3 of each row: two outputs
            std::memcpy(&a0, a, 8);
            std::memcpy(&a1, a + 8, 8);
            std::memcpy(&b0, b, 8);
            std::memcpy(&b1, b + 8, 8);
            const uint64_t lo0 = (a0 & kLanes) + (b0 & kLanes),
                           hi0 = (a0 >> 8 & kLanes) + (b0 >> 8 & kLanes);
            const uint64_t lo1 = (a1 & kLanes) + (b1 & kLanes),
                           hi1 = (a1 >> 8 & kLanes) + (b1 >> 8 & kLanes);
            // Each 64-bit word holds two texels; add its halves for the 2 x 2 sum.
            const uint64_t slo0 = (lo0 + (lo0 >> 32)) & 0xFFFFFFFFull,
                           shi0 = (hi0 + (hi0 >> 32)) & 0xFFFFFFFFull;
            const uint64_t slo1 = (lo1 + (lo1 >> 32)) & 0xFFFFFFFFull,
                           shi1 = (hi1 + (hi1 >> 32)) & 0xFFFFFFFFull;
            const uint64_t lo = slo0 | slo1 << 32, hi = shi0 | shi1 << 32;
            const uint64_t r = ((lo + kHalf) >> 2 & kLanes) | ((hi + kHalf) >> 2 & kLanes) << 8;
            std::memcpy(o, &r, 8);
        }
        for (; x < out_w; ++x, a += 8, b += 8, o += 4)
            for (size_t k = 0; k < 4; ++k)
                o[k] = uint8_t((a[k] + a[k + 4] + b[k] + b[k + 4] + 2) >> 2);
    }
}

template <size_t C>
void Halve2D(const uint8_t* s, int in_w, uint8_t* d, int out_w, int out_h) {
    const size_t pitch = size_t(in_w) * C;
    for (int y = 0; y < out_h; ++y) {
        const uint8_t* a = s + size_t(2 * y) * pitch;
        const uint8_t* b = a + pitch;
        uint8_t* o = d + size_t(y) * size_t(out_w) * C;
        for (int x = 0; x < out_w; ++x, a += 2 * C, b += 2 * C, o += C)
            for (size_t k = 0; k < C; ++k)
                o[k] = uint8_t((a[k] + a[k + C] + b[k] + b[k + C] + 2) >> 2);
    }
}

// The next smaller level of a w x h one (not 1 x 1).
inline TMipLevel Halve(const TMipLevel& in, int comps) {
    TMipLevel out;
    out.width = in.width > 1 ? in.width / 2 : 1;
    out.height = in.height > 1 ? in.height / 2 : 1;
    out.pixels.resize(size_t(out.width) * size_t(out.height) * size_t(comps));
    const uint8_t* s = in.pixels.data();
    uint8_t* d = out.pixels.data();
    if (in.width == 1 || in.height == 1) {
        const size_t n = size_t(out.width) * size_t(out.height) * size_t(comps);
        for (size_t i = 0; i < n; ++i) {
            const size_t t = i / size_t(comps) * 2 * size_t(comps) + i % size_t(comps);
            d[i] = uint8_t((s[t] + s[t + size_t(comps)]) / 2);
        }
        return out;
    }
    switch (comps) {
        case 1:
            Halve2D<1>(s, in.width, d, out.width, out.height);
            break;
        case 2:
            Halve2D<2>(s, in.width, d, out.width, out.height);
            break;
        case 3:
            Halve2D<3>(s, in.width, d, out.width, out.height);
            break;
        default:
            Halve2DRgba(s, in.width, d, out.width, out.height);
            break;
    }
    return out;
}

inline int Components(GLenum format) {
    switch (format) {
        case GL_ALPHA:
        case GL_LUMINANCE:
        case GL_RED:
        case GL_GREEN:
        case GL_BLUE:
            return 1;
        case GL_LUMINANCE_ALPHA:
            return 2;
        case GL_RGB:
            return 3;
        case GL_RGBA:
            return 4;
        default:
            return 0;
    }
}

}  // namespace mipmaps_detail

// The whole chain for w x h texels of `comps` bytes (tightly packed rows), level 0 first.
// Empty where the library does not rescale by its box filter: a width that changes while the
// height stays (it garbles such pictures; BuildMipmaps leaves them to it).
inline std::vector<TMipLevel> MipChain(int w, int h, int comps, const uint8_t* pixels) {
    std::vector<TMipLevel> chain;
    const int nw = NearestPower(w), nh = NearestPower(h);
    if (w <= 0 || h <= 0 || comps <= 0 || (nw != w && nh == h)) return chain;
    TMipLevel base;
    base.width = nw;
    base.height = nh;
    base.pixels.resize(size_t(nw) * size_t(nh) * size_t(comps));
    if (nw == w && nh == h)
        std::memcpy(base.pixels.data(), pixels, base.pixels.size());
    else
        mipmaps_detail::Rescale(w, h, comps, pixels, nw, nh, base.pixels.data());
    chain.push_back(std::move(base));
    while (chain.back().width > 1 || chain.back().height > 1)
        chain.push_back(mipmaps_detail::Halve(chain.back(), comps));
    return chain;
}

// In place of gluBuild2DMipmaps(GL_TEXTURE_2D, internal, w, h, format, GL_UNSIGNED_BYTE,
// pixels) for the bound texture, with the same levels. Pictures it does not cover (other
// formats, unusual unpack settings, sides over the texture limit, the case MipChain leaves
// out) go to the library itself. `prepared`, when given, is MipChain of these pixels made
// beforehand (off the window thread) and is uploaded instead of making the chain here.
inline GLint BuildMipmaps(GLint internal, int w, int h, GLenum format, const void* pixels,
                          const std::vector<TMipLevel>* prepared = nullptr) {
    const int comps = mipmaps_detail::Components(format);
    GLint align = 4, row_length = 0, skip_rows = 0, skip_pixels = 0, max_size = 0;
    GLboolean swap = GL_FALSE;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &align);
    glGetIntegerv(GL_UNPACK_ROW_LENGTH, &row_length);
    glGetIntegerv(GL_UNPACK_SKIP_ROWS, &skip_rows);
    glGetIntegerv(GL_UNPACK_SKIP_PIXELS, &skip_pixels);
    glGetBooleanv(GL_UNPACK_SWAP_BYTES, &swap);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_size);
    const bool plain = comps > 0 && pixels && w > 0 && h > 0 && row_length == 0 && skip_rows == 0 &&
                       skip_pixels == 0 && !swap && (align <= 1 || (w * comps) % align == 0) &&
                       NearestPower(w) <= max_size && NearestPower(h) <= max_size;
    std::vector<TMipLevel> made;
    if (plain && !prepared) made = MipChain(w, h, comps, static_cast<const uint8_t*>(pixels));
    const std::vector<TMipLevel>& chain = plain && prepared ? *prepared : made;
    if (chain.empty())
        return gluBuild2DMipmaps(GL_TEXTURE_2D, internal, w, h, format, GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (size_t level = 0; level < chain.size(); ++level)
        glTexImage2D(GL_TEXTURE_2D, GLint(level), internal, chain[level].width, chain[level].height,
                     0, format, GL_UNSIGNED_BYTE, chain[level].pixels.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, align);
    return 0;
}

}  // namespace mirefall
