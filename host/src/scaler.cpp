// The full-screen stretch. SDL's own linear stretch takes ~1.7 ms for a 640 x 480 frame on a
// 1440 x 1080 letterbox; the same arithmetic done a row at a time with vector kernels takes a
// fraction of that. Vertical first (one blend per source pixel of the row), then horizontal
// from tables of source offsets and weights made once per size. A frame that changed only in
// places (most games' play) is stretched again only where its changed tiles reach.
#include "scaler.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#define HOST_SCALER_X86 1
#include <immintrin.h>
// MinGW's compilers spill 32-byte registers to a stack they do not align: no AVX2 there.
#if !defined(_WIN32)
#define HOST_SCALER_AVX2 1
#endif
#endif

namespace host {
namespace {

// One axis as SDL steps it: 16.16 fixed point from the centre of the first pixel, 7-bit
// weights; positions before the first or past the last pair are clamped to the edge pixel.
struct Tap {
    int index;  // first source pixel
    int frac;   // weight of index + 1, 0..127 (0: the pixel alone, index + 1 is not read)
};

std::vector<Tap> axis_taps(int src_n, int dst_n) {
    std::vector<Tap> taps(static_cast<size_t>(dst_n));
    const int step =
        static_cast<int>((static_cast<uint32_t>(src_n) << 16) / static_cast<uint32_t>(dst_n));
    // The first centre, rounded as SDL rounds it: (step + 1) / 2 less half a pixel.
    const int x0 = static_cast<int>((static_cast<int64_t>(step) * 0x8000 + 0x8000) >> 16) - 0x8000;
    int fp = x0;
    for (int i = 0; i < dst_n; ++i, fp += step) {
        if (fp < 0) {
            taps[i] = {0, 0};
        } else if ((fp >> 16) > src_n - 2) {
            taps[i] = {src_n - 1, 0};  // SDL: the last pair weighted wholly to its second
        } else {
            taps[i] = {fp >> 16, (fp >> 9) & 127};
        }
    }
    return taps;
}

// half: 64 to round, 0 to truncate.
inline uint32_t mix(uint32_t a, uint32_t b, uint32_t f, uint32_t half) {
    // Two channels per multiply: each product is at most 255 * 128 and stays in its half.
    const uint32_t g = 128 - f, h = half * 0x10001u;
    const uint32_t rb = (((a & 0xFF00FFu) * g + (b & 0xFF00FFu) * f + h) >> 7) & 0xFF00FFu;
    const uint32_t ag =
        ((((a >> 8) & 0xFF00FFu) * g + ((b >> 8) & 0xFF00FFu) * f + h) >> 7) & 0xFF00FFu;
    return rb | (ag << 8);
}

void vertical_scalar(const uint32_t* r0, const uint32_t* r1, int n, int f, uint32_t* out,
                     int from) {
    for (int x = from; x < n; ++x) out[x] = mix(r0[x], r1[x], static_cast<uint32_t>(f), 64);
}

// What the kernels read for one target width: per pixel a source pair and its weights; per 8 pixels
// (AVX2) four 4-pixel windows, byte shuffles and byte weights.
struct Columns {
    int src_w = 0, dst_w = 0;
    std::vector<Tap> taps;
    std::vector<int32_t> pair;     // first pixel of the pair read (at most src_w - 2)
    std::vector<uint8_t> second;   // weight of its second pixel, 0..128
    std::vector<uint16_t> weight;  // SSE2: 8 per pixel, the pair's weights per channel
    bool wide_ok = false;          // AVX2 tables usable (source at least 4 wide, ratio > 1/2)
    std::vector<int32_t> base;     // AVX2: 4 per block
    std::vector<uint8_t> shuffle;  // AVX2: 64 per block
    std::vector<int8_t> bytes;     // AVX2: 64 per block
};

void build_columns(Columns& c, int sw, int dw) {
    c.src_w = sw;
    c.dst_w = dw;
    c.taps = axis_taps(sw, dw);
    c.pair.assign(static_cast<size_t>(dw), 0);
    c.second.assign(static_cast<size_t>(dw), 0);
    c.weight.assign(static_cast<size_t>(dw) * 8, 0);
    for (int x = 0; x < dw && sw >= 2; ++x) {
        const Tap t = c.taps[x];
        int first = t.index, w1 = t.frac;
        if (first > sw - 2) first = sw - 2, w1 = 128;  // the last pixel alone
        c.pair[x] = first;
        c.second[x] = static_cast<uint8_t>(w1);
        for (int k = 0; k < 4; ++k) {
            c.weight[x * 8 + k] = static_cast<uint16_t>(128 - w1);
            c.weight[x * 8 + 4 + k] = static_cast<uint16_t>(w1);
        }
    }
    const int blocks = dw / 8;
    c.wide_ok = sw >= 4;
    c.base.assign(static_cast<size_t>(blocks) * 4, 0);
    c.shuffle.assign(static_cast<size_t>(blocks) * 64, 0);
    c.bytes.assign(static_cast<size_t>(blocks) * 64, 0);
    // Lane order: the first register does pixels 0-1 and 4-5, the second 2-3 and 6-7, so that
    // the final pack puts all eight in order.
    static constexpr int lane_first[4] = {0, 4, 2, 6};
    for (int b = 0; b < blocks && c.wide_ok; ++b) {
        for (int l = 0; l < 4; ++l) {
            const int x = b * 8 + lane_first[l];
            const int bs = std::min(c.taps[x].index, sw - 4);
            c.base[b * 4 + l] = bs;
            for (int p = 0; p < 2; ++p) {
                const Tap t = c.taps[x + p];
                // Weights are signed bytes: a pixel alone is read twice at 64 + 64.
                const int ia = t.index, ib = t.frac ? t.index + 1 : t.index;
                const int wa = t.frac ? 128 - t.frac : 64, wb = t.frac ? t.frac : 64;
                if (ia < bs || ib > bs + 3) {
                    c.wide_ok = false;
                    break;
                }
                const size_t o = static_cast<size_t>(b) * 64 + (l & 1) * 16 + (l >> 1) * 32 + p * 8;
                for (int k = 0; k < 4; ++k) {
                    c.shuffle[o + 2 * k] = static_cast<uint8_t>(4 * (ia - bs) + k);
                    c.shuffle[o + 2 * k + 1] = static_cast<uint8_t>(4 * (ib - bs) + k);
                    c.bytes[o + 2 * k] = static_cast<int8_t>(wa);
                    c.bytes[o + 2 * k + 1] = static_cast<int8_t>(wb);
                }
            }
        }
    }
}

// No branch per pixel: every pixel reads a pair, the edge ones at weights 0 and 128.
void horizontal_scalar(const uint32_t* row, const Columns& c, uint32_t* out, int from, int to) {
    if (c.src_w < 2) {
        if (from < to) std::fill(out + from, out + to, row[0]);
        return;
    }
    for (int x = from; x < to; ++x) {
        const uint32_t* p = row + c.pair[x];
        out[x] = mix(p[0], p[1], c.second[x], 0);
    }
}

#if defined(HOST_SCALER_X86)
__attribute__((target("sse2"))) void vertical_sse2(const uint32_t* r0, const uint32_t* r1, int n,
                                                   int f, uint32_t* out) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i g = _mm_set1_epi16(static_cast<short>(128 - f));
    const __m128i h = _mm_set1_epi16(static_cast<short>(f));
    const __m128i half = _mm_set1_epi16(64);
    int x = 0;
    for (; x + 4 <= n; x += 4) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r0 + x));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r1 + x));
        __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), g),
                                   _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), h));
        __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), g),
                                   _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), h));
        lo = _mm_srli_epi16(_mm_add_epi16(lo, half), 7);
        hi = _mm_srli_epi16(_mm_add_epi16(hi, half), 7);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(lo, hi));
    }
    vertical_scalar(r0, r1, n, f, out, x);
}

__attribute__((target("sse2"))) void horizontal_sse2(const uint32_t* row, const Columns& c,
                                                     uint32_t* out, int from, int to) {
    const __m128i zero = _mm_setzero_si128();
    const int32_t* pair = c.pair.data();
    const __m128i* w = reinterpret_cast<const __m128i*>(c.weight.data());
    int x = from;
    for (; x + 2 <= to; x += 2) {
        const __m128i p0 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + pair[x]));
        const __m128i p1 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + pair[x + 1]));
        const __m128i m0 = _mm_mullo_epi16(_mm_unpacklo_epi8(p0, zero), _mm_loadu_si128(w + x));
        const __m128i m1 = _mm_mullo_epi16(_mm_unpacklo_epi8(p1, zero), _mm_loadu_si128(w + x + 1));
        __m128i s = _mm_add_epi16(_mm_unpacklo_epi64(m0, m1), _mm_unpackhi_epi64(m0, m1));
        s = _mm_srli_epi16(s, 7);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(s, s));
    }
    horizontal_scalar(row, c, out, x, to);
}
#endif

#if defined(HOST_SCALER_AVX2)
__attribute__((target("avx2"))) void vertical_avx2(const uint32_t* r0, const uint32_t* r1, int n,
                                                   int f, uint32_t* out) {
    // Byte pairs (row 0, row 1) against weights (128 - f, f); f is never 0 here.
    const __m256i w = _mm256_set1_epi16(static_cast<short>((f << 8) | (128 - f)));
    const __m256i half = _mm256_set1_epi16(64);
    int x = 0;
    for (; x + 8 <= n; x += 8) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r0 + x));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r1 + x));
        __m256i lo = _mm256_maddubs_epi16(_mm256_unpacklo_epi8(a, b), w);
        __m256i hi = _mm256_maddubs_epi16(_mm256_unpackhi_epi8(a, b), w);
        lo = _mm256_srli_epi16(_mm256_add_epi16(lo, half), 7);
        hi = _mm256_srli_epi16(_mm256_add_epi16(hi, half), 7);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), _mm256_packus_epi16(lo, hi));
    }
    vertical_scalar(r0, r1, n, f, out, x);
}

__attribute__((target("avx2"))) void horizontal_avx2(const uint32_t* row, const Columns& c,
                                                     uint32_t* out, int from, int to) {
    // Whole blocks over [from, to): the few pixels more get the values they have anyway.
    const int first = from / 8, blocks = std::min(c.dst_w / 8, (to + 7) / 8);
    const int32_t* base = c.base.data() + first * 4;
    const __m256i* sh = reinterpret_cast<const __m256i*>(c.shuffle.data()) + first * 2;
    const __m256i* wt = reinterpret_cast<const __m256i*>(c.bytes.data()) + first * 2;
    for (int b = first; b < blocks; ++b, base += 4, sh += 2, wt += 2) {
        const auto at = [row](int32_t i) {
            return _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
        };
        __m256i g = _mm256_inserti128_si256(_mm256_castsi128_si256(at(base[0])), at(base[1]), 1);
        __m256i h = _mm256_inserti128_si256(_mm256_castsi128_si256(at(base[2])), at(base[3]), 1);
        g = _mm256_maddubs_epi16(_mm256_shuffle_epi8(g, _mm256_loadu_si256(sh)),
                                 _mm256_loadu_si256(wt));
        h = _mm256_maddubs_epi16(_mm256_shuffle_epi8(h, _mm256_loadu_si256(sh + 1)),
                                 _mm256_loadu_si256(wt + 1));
        g = _mm256_srli_epi16(g, 7);
        h = _mm256_srli_epi16(h, 7);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + b * 8), _mm256_packus_epi16(g, h));
    }
    horizontal_scalar(row, c, out, std::max(from, blocks * 8), to);
}
#endif

StretchKernel best_kernel() {
    static const StretchKernel k = [] {
        if (stretch_kernel_available(StretchKernel::Avx2)) return StretchKernel::Avx2;
        if (stretch_kernel_available(StretchKernel::Sse2)) return StretchKernel::Sse2;
        return StretchKernel::Scalar;
    }();
    return k;
}

}  // namespace

bool stretch_kernel_available(StretchKernel k) {
    switch (k) {
        case StretchKernel::Auto:
        case StretchKernel::Scalar:
            return true;
        case StretchKernel::Sse2:
#if defined(HOST_SCALER_X86)
            return __builtin_cpu_supports("sse2");
#else
            return false;
#endif
        case StretchKernel::Avx2:
#if defined(HOST_SCALER_AVX2)
            return __builtin_cpu_supports("avx2");
#else
            return false;
#endif
    }
    return false;
}

namespace {

struct Span {
    int x0, x1;
};

// Rows [y0, y1) of the target, in each the column spans given (in order, apart).
void stretch_rows(const uint32_t* src, int sw, int sh, int src_pitch, uint32_t* dst, int dw, int dh,
                  int dst_pitch, int y0, int y1, const Span* spans, int n_spans, StretchKernel k) {
    if (k == StretchKernel::Auto || !stretch_kernel_available(k)) k = best_kernel();
    // Tables and the blended row live per thread and are made anew only when a size changes.
    thread_local Columns cols;
    thread_local std::vector<Tap> rows;
    thread_local int rows_src = 0, rows_dst = 0;
    thread_local std::vector<uint32_t> line;
    if (cols.src_w != sw || cols.dst_w != dw) build_columns(cols, sw, dw);
    if (rows_src != sh || rows_dst != dh) {
        rows = axis_taps(sh, dh);
        rows_src = sh;
        rows_dst = dh;
    }
    line.resize(static_cast<size_t>(sw));
    // A narrow source or a strong shrink has no AVX2 tables; SSE2 reads pixel pairs.
    if (k == StretchKernel::Avx2 && !cols.wide_ok) k = StretchKernel::Sse2;
    if (k == StretchKernel::Sse2 && (sw < 2 || !stretch_kernel_available(k)))
        k = StretchKernel::Scalar;
    // The source columns the spans read (AVX2 blocks of 8 and their 4-pixel windows included):
    // only those are blended.
    const int first = spans[0].x0 & ~7, last = std::min(dw, (spans[n_spans - 1].x1 + 7) & ~7);
    const int lo = std::max(0, std::min(cols.taps[first].index, sw - 4));
    const int hi = std::min(sw, cols.taps[last - 1].index + 4);

    Tap blended{-1, -1};  // what line holds
    for (int y = y0; y < y1; ++y) {
        const Tap r = rows[y];
        const uint32_t* r0 = src + static_cast<ptrdiff_t>(r.index) * src_pitch;
        const uint32_t* in = r0;
        if (r.frac) {
            if (blended.index != r.index || blended.frac != r.frac) {
                const uint32_t* r1 = r0 + src_pitch;
                switch (k) {
#if defined(HOST_SCALER_AVX2)
                    case StretchKernel::Avx2:
                        vertical_avx2(r0 + lo, r1 + lo, hi - lo, r.frac, line.data() + lo);
                        break;
#endif
#if defined(HOST_SCALER_X86)
                    case StretchKernel::Sse2:
                        vertical_sse2(r0 + lo, r1 + lo, hi - lo, r.frac, line.data() + lo);
                        break;
#endif
                    default:
                        vertical_scalar(r0, r1, hi, r.frac, line.data(), lo);
                }
                blended = r;
            }
            in = line.data();
        }
        uint32_t* out = dst + static_cast<ptrdiff_t>(y) * dst_pitch;
        for (int i = 0; i < n_spans; ++i) {
            const Span sp = spans[i];
            switch (k) {
#if defined(HOST_SCALER_AVX2)
                case StretchKernel::Avx2:
                    horizontal_avx2(in, cols, out, sp.x0, sp.x1);
                    break;
#endif
#if defined(HOST_SCALER_X86)
                case StretchKernel::Sse2:
                    horizontal_sse2(in, cols, out, sp.x0, sp.x1);
                    break;
#endif
                default:
                    horizontal_scalar(in, cols, out, sp.x0, sp.x1);
            }
        }
    }
}

// Which target pixels read which source pixels along one axis: the ones reading any of
// [s0, s1) are [from[s0], to[s1]).
struct Reach {
    int src_n = 0, dst_n = 0;
    std::vector<int> from;  // [s]: the first whose last pixel read is s or beyond
    std::vector<int> to;    // [s]: the first whose first pixel read is s or beyond

    void build(int sn, int dn) {
        src_n = sn;
        dst_n = dn;
        const std::vector<Tap> taps = axis_taps(sn, dn);
        from.assign(static_cast<size_t>(sn) + 1, dn);
        to.assign(static_cast<size_t>(sn) + 1, dn);
        int a = 0, b = 0;
        for (int i = 0; i < dn; ++i) {
            const Tap t = taps[i];
            for (const int last = t.frac ? t.index + 1 : t.index; a <= last && a <= sn;)
                from[a++] = i;
            while (b <= t.index && b <= sn) to[b++] = i;
        }
    }
};

}  // namespace

void stretch_linear(const uint32_t* src, int sw, int sh, int src_pitch, uint32_t* dst, int dw,
                    int dh, int dst_pitch, StretchKernel k) {
    if (!src || !dst || sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
    const Span all{0, dw};
    stretch_rows(src, sw, sh, src_pitch, dst, dw, dh, dst_pitch, 0, dh, &all, 1, k);
}

namespace {

// One tile's row against the one before: any bit apart.
inline bool tile_differs(const uint32_t* a, const uint32_t* b) {
    static_assert(FrameChanges::tile % 4 == 0);
#if defined(HOST_SCALER_X86)
    __m128i d = _mm_setzero_si128();
    for (int i = 0; i < FrameChanges::tile; i += 4)
        d = _mm_or_si128(d,
                         _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i)),
                                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i))));
    return _mm_movemask_epi8(_mm_cmpeq_epi32(d, _mm_setzero_si128())) != 0xFFFF;
#else
    uint32_t d = 0;
    for (int i = 0; i < FrameChanges::tile; ++i) d |= a[i] ^ b[i];
    return d != 0;
#endif
}

}  // namespace

void find_changes(const uint32_t* frame, int w, int h, int pitch, std::vector<uint32_t>& last,
                  FrameChanges& out) {
    constexpr int t = FrameChanges::tile;
    out.w = w;
    out.h = h;
    out.cols = w > 0 ? (w + t - 1) / t : 0;
    out.rows = h > 0 ? (h + t - 1) / t : 0;
    out.changed.assign(static_cast<size_t>(out.cols) * out.rows, 0);
    out.any = false;
    if (w <= 0 || h <= 0) return;
    const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
    if (last.size() != n) {
        last.resize(n);
        for (int y = 0; y < h; ++y)
            std::memcpy(last.data() + static_cast<size_t>(y) * w,
                        frame + static_cast<ptrdiff_t>(y) * pitch, static_cast<size_t>(w) * 4);
        std::fill(out.changed.begin(), out.changed.end(), uint8_t{1});
        out.any = true;
        return;
    }
    const int whole = w / t;
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = frame + static_cast<ptrdiff_t>(y) * pitch;
        uint32_t* old = last.data() + static_cast<size_t>(y) * w;
        uint8_t* flags = out.changed.data() + static_cast<size_t>(y / t) * out.cols;
        for (int c = 0; c < out.cols; ++c) {
            const int x0 = c * t, len = c < whole ? t : w - x0;
            const bool differ = len == t ? tile_differs(row + x0, old + x0)
                                         : std::memcmp(row + x0, old + x0, size_t(len) * 4) != 0;
            if (differ) {
                std::memcpy(old + x0, row + x0, static_cast<size_t>(len) * 4);
                flags[c] = 1;
                out.any = true;
            }
        }
    }
}

void stretch_changes(const uint32_t* src, int sw, int sh, int src_pitch, uint32_t* dst, int dw,
                     int dh, int dst_pitch, const FrameChanges& changes,
                     std::vector<PixelArea>& written, StretchKernel k) {
    written.clear();
    if (!src || !dst || sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0 || !changes.any) return;
    if (changes.w != sw || changes.h != sh) {
        stretch_linear(src, sw, sh, src_pitch, dst, dw, dh, dst_pitch, k);
        written.push_back({0, 0, dw, dh});
        return;
    }
    thread_local Reach xr, yr;
    if (xr.src_n != sw || xr.dst_n != dw) xr.build(sw, dw);
    if (yr.src_n != sh || yr.dst_n != dh) yr.build(sh, dh);
    constexpr int t = FrameChanges::tile;
    std::vector<Span> spans;
    for (int ty = 0; ty < changes.rows; ++ty) {
        const uint8_t* flags = changes.changed.data() + static_cast<size_t>(ty) * changes.cols;
        spans.clear();
        for (int c = 0; c < changes.cols;) {
            if (!flags[c]) {
                ++c;
                continue;
            }
            int e = c;
            while (e < changes.cols && flags[e]) ++e;
            const Span sp{xr.from[c * t], xr.to[std::min(sw, e * t)]};
            // Spans apart by less than an AVX2 block are one.
            if (!spans.empty() && sp.x0 <= ((spans.back().x1 + 7) & ~7))
                spans.back().x1 = sp.x1;
            else if (sp.x1 > sp.x0)
                spans.push_back(sp);
            c = e;
        }
        if (spans.empty()) continue;
        const int y0 = yr.from[ty * t], y1 = yr.to[std::min(sh, (ty + 1) * t)];
        if (y1 <= y0) continue;
        stretch_rows(src, sw, sh, src_pitch, dst, dw, dh, dst_pitch, y0, y1, spans.data(),
                     static_cast<int>(spans.size()), k);
        for (const Span& sp : spans) written.push_back({sp.x0, y0, sp.x1, y1});
    }
}

void stretch_nearest(const uint32_t* src, int sw, int sh, int src_pitch, uint32_t* dst, int dw,
                     int dh, int dst_pitch) {
    if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
    std::vector<int> column(static_cast<size_t>(dw));
    for (int x = 0; x < dw; ++x) column[size_t(x)] = int(int64_t(x) * sw / dw);
    int last = -1;
    for (int y = 0; y < dh; ++y) {
        const int sy = int(int64_t(y) * sh / dh);
        uint32_t* out = dst + static_cast<ptrdiff_t>(y) * dst_pitch;
        if (sy == last) {  // a row repeated: copy the one above
            std::memcpy(out, out - dst_pitch, static_cast<size_t>(dw) * 4);
            continue;
        }
        last = sy;
        const uint32_t* in = src + static_cast<ptrdiff_t>(sy) * src_pitch;
        for (int x = 0; x < dw; ++x) out[x] = in[column[size_t(x)]];
    }
}

}  // namespace host
