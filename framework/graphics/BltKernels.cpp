// Row kernels of the software blitter; each gives exactly the integer formulas of BlendMath.h.
#include "graphics/BltKernels.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <immintrin.h>
#define VEXA_HAVE_AVX2_PATH 1
#endif

#include "graphics/BlendMath.h"

namespace Vexa::Kernels {

namespace {
inline int AlphaClass(uint32_t p) {
    const uint32_t a = p >> 24;
    return a == 0 ? 0 : (a == 255 ? 1 : 2);
}
#if defined(__SSE2__)
// Four pixels at a time in 16-bit lanes; every product stays below 65536, so results are exact.
inline __m128i BroadcastAlpha(__m128i lanes) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(lanes, _MM_SHUFFLE(3, 3, 3, 3)),
                               _MM_SHUFFLE(3, 3, 3, 3));
}

const __m128i kAlphaMask = _mm_set1_epi32(int(0xFF000000u));

inline __m128i FastOver4(__m128i s, __m128i d) {
    const __m128i zero = _mm_setzero_si128(), c256 = _mm_set1_epi16(256);
    const __m128i sLo = _mm_unpacklo_epi8(s, zero), sHi = _mm_unpackhi_epi8(s, zero);
    const __m128i aLo = BroadcastAlpha(sLo), aHi = BroadcastAlpha(sHi);
    const __m128i dLo = _mm_unpacklo_epi8(d, zero), dHi = _mm_unpackhi_epi8(d, zero);
    const __m128i rLo =
        _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(sLo, aLo), 8),
                      _mm_srli_epi16(_mm_mullo_epi16(dLo, _mm_sub_epi16(c256, aLo)), 8));
    const __m128i rHi =
        _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(sHi, aHi), 8),
                      _mm_srli_epi16(_mm_mullo_epi16(dHi, _mm_sub_epi16(c256, aHi)), 8));
    return _mm_or_si128(_mm_packus_epi16(rLo, rHi), kAlphaMask);
}

// General path over four opaque destination pixels: A = 255, w = v = (ka * sa) / 255.
inline __m128i GeneralOverOpaque4(__m128i s, __m128i d, __m128i k16, __m128i ka16) {
    const __m128i zero = _mm_setzero_si128(), c256 = _mm_set1_epi16(256),
                  m8081 = _mm_set1_epi16(short(0x8081));
    const __m128i sLo = _mm_unpacklo_epi8(s, zero), sHi = _mm_unpackhi_epi8(s, zero);
    const __m128i wLo =
        _mm_srli_epi16(_mm_mulhi_epu16(_mm_mullo_epi16(BroadcastAlpha(sLo), ka16), m8081), 7);
    const __m128i wHi =
        _mm_srli_epi16(_mm_mulhi_epu16(_mm_mullo_epi16(BroadcastAlpha(sHi), ka16), m8081), 7);
    const __m128i dLo = _mm_unpacklo_epi8(d, zero), dHi = _mm_unpackhi_epi8(d, zero);
    const __m128i rLo =
        _mm_add_epi16(_mm_mulhi_epu16(_mm_mullo_epi16(sLo, k16), wLo),
                      _mm_srli_epi16(_mm_mullo_epi16(dLo, _mm_sub_epi16(c256, wLo)), 8));
    const __m128i rHi =
        _mm_add_epi16(_mm_mulhi_epu16(_mm_mullo_epi16(sHi, k16), wHi),
                      _mm_srli_epi16(_mm_mullo_epi16(dHi, _mm_sub_epi16(c256, wHi)), 8));
    return _mm_or_si128(_mm_packus_epi16(rLo, rHi), kAlphaMask);
}

inline bool AllOpaque(__m128i d) {
    return _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(d, kAlphaMask), kAlphaMask)) == 0xFFFF;
}

// The amount each source channel adds: (sc * k) / 256 when tinted, then (x * sa) / 256 with alpha.
inline __m128i AddAmount4(__m128i s, bool white, bool withAlpha, __m128i k16) {
    if (white && !withAlpha) return s;
    const __m128i zero = _mm_setzero_si128();
    __m128i lo = _mm_unpacklo_epi8(s, zero), hi = _mm_unpackhi_epi8(s, zero);
    const __m128i aLo = BroadcastAlpha(lo), aHi = BroadcastAlpha(hi);
    if (!white) {
        lo = _mm_srli_epi16(_mm_mullo_epi16(lo, k16), 8);
        hi = _mm_srli_epi16(_mm_mullo_epi16(hi, k16), 8);
    }
    if (withAlpha) {
        lo = _mm_srli_epi16(_mm_mullo_epi16(lo, aLo), 8);
        hi = _mm_srli_epi16(_mm_mullo_epi16(hi, aHi), 8);
    }
    return _mm_packus_epi16(lo, hi);
}

inline __m128i Add4(__m128i s, __m128i d, bool white, bool withAlpha, __m128i k16) {
    const __m128i sum = _mm_adds_epu8(d, AddAmount4(s, white, withAlpha, k16));
    return _mm_or_si128(_mm_andnot_si128(kAlphaMask, sum), _mm_and_si128(d, kAlphaMask));
}

inline __m128i Load4(const uint32_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline void Store4(uint32_t* p, __m128i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}
#endif

#if defined(VEXA_HAVE_AVX2_PATH)
// The same arithmetic eight pixels at a time, used when the processor has AVX2.
#define VEXA_AVX2 __attribute__((target("avx2")))

VEXA_AVX2 inline __m256i BroadcastAlpha8(__m256i lanes) {
    return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(lanes, _MM_SHUFFLE(3, 3, 3, 3)),
                                  _MM_SHUFFLE(3, 3, 3, 3));
}
VEXA_AVX2 inline __m256i Load8(const uint32_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
VEXA_AVX2 inline void Store8(uint32_t* p, __m256i v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

VEXA_AVX2 inline __m256i FastOver8(__m256i s, __m256i d) {
    const __m256i zero = _mm256_setzero_si256(), c256 = _mm256_set1_epi16(256);
    const __m256i amask = _mm256_set1_epi32(int(0xFF000000u));
    const __m256i sLo = _mm256_unpacklo_epi8(s, zero), sHi = _mm256_unpackhi_epi8(s, zero);
    const __m256i aLo = BroadcastAlpha8(sLo), aHi = BroadcastAlpha8(sHi);
    const __m256i dLo = _mm256_unpacklo_epi8(d, zero), dHi = _mm256_unpackhi_epi8(d, zero);
    const __m256i rLo = _mm256_add_epi16(
        _mm256_srli_epi16(_mm256_mullo_epi16(sLo, aLo), 8),
        _mm256_srli_epi16(_mm256_mullo_epi16(dLo, _mm256_sub_epi16(c256, aLo)), 8));
    const __m256i rHi = _mm256_add_epi16(
        _mm256_srli_epi16(_mm256_mullo_epi16(sHi, aHi), 8),
        _mm256_srli_epi16(_mm256_mullo_epi16(dHi, _mm256_sub_epi16(c256, aHi)), 8));
    return _mm256_or_si256(_mm256_packus_epi16(rLo, rHi), amask);
}

VEXA_AVX2 inline __m256i GeneralOverOpaque8(__m256i s, __m256i d, __m256i k16, __m256i ka16) {
    const __m256i zero = _mm256_setzero_si256(), c256 = _mm256_set1_epi16(256);
    const __m256i m8081 = _mm256_set1_epi16(short(0x8081)),
                  amask = _mm256_set1_epi32(int(0xFF000000u));
    const __m256i sLo = _mm256_unpacklo_epi8(s, zero), sHi = _mm256_unpackhi_epi8(s, zero);
    const __m256i wLo = _mm256_srli_epi16(
        _mm256_mulhi_epu16(_mm256_mullo_epi16(BroadcastAlpha8(sLo), ka16), m8081), 7);
    const __m256i wHi = _mm256_srli_epi16(
        _mm256_mulhi_epu16(_mm256_mullo_epi16(BroadcastAlpha8(sHi), ka16), m8081), 7);
    const __m256i dLo = _mm256_unpacklo_epi8(d, zero), dHi = _mm256_unpackhi_epi8(d, zero);
    const __m256i rLo = _mm256_add_epi16(
        _mm256_mulhi_epu16(_mm256_mullo_epi16(sLo, k16), wLo),
        _mm256_srli_epi16(_mm256_mullo_epi16(dLo, _mm256_sub_epi16(c256, wLo)), 8));
    const __m256i rHi = _mm256_add_epi16(
        _mm256_mulhi_epu16(_mm256_mullo_epi16(sHi, k16), wHi),
        _mm256_srli_epi16(_mm256_mullo_epi16(dHi, _mm256_sub_epi16(c256, wHi)), 8));
    return _mm256_or_si256(_mm256_packus_epi16(rLo, rHi), amask);
}

// Additive without unpacking: blue and red in the low bytes of 16-bit lanes, green alone;
// mulhi by (a << 8) is an exact (x * a) / 256. The amount's alpha byte stays 0, keeping da.
VEXA_AVX2 inline __m256i Add8(__m256i s, __m256i d, bool white, bool withAlpha, __m256i kRB,
                              __m256i kG) {
    if (white && !withAlpha)
        return _mm256_adds_epu8(d, _mm256_and_si256(s, _mm256_set1_epi32(0x00FFFFFF)));
    __m256i rb = _mm256_and_si256(s, _mm256_set1_epi32(0x00FF00FF));
    __m256i g = _mm256_and_si256(s, _mm256_set1_epi32(0x0000FF00));  // g << 8 in the low lane
    if (!white) {
        rb = _mm256_mulhi_epu16(rb, kRB);  // (c * k') / 256
        g = _mm256_mulhi_epu16(g, kG);     // (g * k'g) / 256, now in the low byte
        g = _mm256_slli_epi32(g, 8);
    }
    if (withAlpha) {
        const __m256i aHigh = _mm256_shuffle_epi8(
            s, _mm256_setr_epi8(-1, 3, -1, 3, -1, 7, -1, 7, -1, 11, -1, 11, -1, 15, -1, 15, -1, 3,
                                -1, 3, -1, 7, -1, 7, -1, 11, -1, 11, -1, 15, -1, 15));
        const __m256i aLow = _mm256_shuffle_epi8(
            s, _mm256_setr_epi8(3, -1, -1, -1, 7, -1, -1, -1, 11, -1, -1, -1, 15, -1, -1, -1, 3, -1,
                                -1, -1, 7, -1, -1, -1, 11, -1, -1, -1, 15, -1, -1, -1));
        rb = _mm256_mulhi_epu16(rb, aHigh);
        g = _mm256_slli_epi32(_mm256_mulhi_epu16(g, aLow), 8);
    }
    // g only ever holds its own byte here (its upper lane is 0), so no mask is needed.
    return _mm256_adds_epu8(d, _mm256_or_si256(rb, g));
}

// Each returns how many pixels it did (whole groups of eight); the caller finishes the rest.
VEXA_AVX2 int FastOverAvx2(const uint32_t* src, uint32_t* dst, int n) {
    int i = 0;
    for (; i + 8 <= n; i += 8) Store8(dst + i, FastOver8(Load8(src + i), Load8(dst + i)));
    return i;
}

VEXA_AVX2 int GeneralAvx2(const uint32_t* src, uint32_t* dst, int n, uint32_t kr, uint32_t kg,
                          uint32_t kb, uint32_t ka) {
    const __m256i k16 =
        _mm256_set_epi16(0, short(kr), short(kg), short(kb), 0, short(kr), short(kg), short(kb), 0,
                         short(kr), short(kg), short(kb), 0, short(kr), short(kg), short(kb));
    const __m256i ka16 = _mm256_set1_epi16(short(ka));
    const __m256i amask = _mm256_set1_epi32(int(0xFF000000u));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i d = Load8(dst + i);
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(d, amask), amask)) != -1)
            return i;  // a destination pixel that is not opaque: the caller goes on pixel by pixel
        Store8(dst + i, GeneralOverOpaque8(Load8(src + i), d, k16, ka16));
    }
    return i;
}

template <bool White, bool WithAlpha>
VEXA_AVX2 int AddAvx2(const uint32_t* src, uint32_t* dst, int n, uint32_t kr, uint32_t kg,
                      uint32_t kb) {
    const __m256i kRB = _mm256_set1_epi32(int((kr << 24) | (kb << 8)));
    const __m256i kG = _mm256_set1_epi32(int(kg));
    int i = 0;
    for (; i + 8 <= n; i += 8)
        Store8(dst + i, Add8(Load8(src + i), Load8(dst + i), White, WithAlpha, kRB, kG));
    return i;
}

// The plain sprite over an opaque destination, eight pixels at a time: an opaque group is
// copied, a transparent one skipped, anything else blended with its opaque pixels copied (the
// blend gives exactly the destination for alpha 0, so those need no care).
VEXA_AVX2 inline void FastShape8(__m256i s, __m256i d, uint32_t* dst, __m256i amask) {
    if (_mm256_testc_si256(s, amask)) {
        Store8(dst, s);
    } else if (!_mm256_testz_si256(s, amask)) {
        const __m256i opaque = _mm256_cmpeq_epi32(_mm256_and_si256(s, amask), amask);
        Store8(dst, _mm256_blendv_epi8(FastOver8(s, d), s, opaque));
    }
}

VEXA_AVX2 void FastShapeAvx2(const uint32_t* src, uint32_t* dst, int n) {
    const __m256i amask = _mm256_set1_epi32(int(0xFF000000u));
    if (n >= 8) {
        // The last group overlaps the one before; it is blended from the destination as it was,
        // so the pixels both cover come out the same.
        const __m256i sLast = Load8(src + n - 8), dLast = Load8(dst + n - 8);
        int i = 0;
        for (; i + 8 <= n; i += 8) FastShape8(Load8(src + i), Load8(dst + i), dst + i, amask);
        if (i < n) FastShape8(sLast, dLast, dst + n - 8, amask);
        return;
    }
    if (n <= 0) return;
    // A short row: masked loads and stores, so nothing outside it is touched.
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i keep = _mm256_cmpgt_epi32(_mm256_set1_epi32(n), lanes);
    const __m256i s = _mm256_maskload_epi32(reinterpret_cast<const int*>(src), keep);
    if (_mm256_testz_si256(s, amask)) return;  // masked-off lanes read as 0: transparent
    const __m256i d = _mm256_maskload_epi32(reinterpret_cast<const int*>(dst), keep);
    const __m256i opaque = _mm256_cmpeq_epi32(_mm256_and_si256(s, amask), amask);
    _mm256_maskstore_epi32(reinterpret_cast<int*>(dst), keep,
                           _mm256_blendv_epi8(FastOver8(s, d), s, opaque));
}

Isa Detect() {
    __builtin_cpu_init();  // static initialisers may run before the runtime's own set-up
    return __builtin_cpu_supports("avx2") != 0 ? Isa::Avx2 : Isa::Sse2;
}
#elif defined(__SSE2__)
Isa Detect() {
    return Isa::Sse2;
}
#else
Isa Detect() {
    return Isa::Scalar;
}
#endif

const Isa kBestIsa = Detect();
Isa gIsa = kBestIsa;

[[maybe_unused]] inline bool UseAvx2() {
    return gIsa >= Isa::Avx2;
}
[[maybe_unused]] inline bool UseSse2() {
    return gIsa >= Isa::Sse2;
}

#if defined(__SSE2__)
// The same rule four pixels at a time; a row of fewer than four goes pixel by pixel.
inline void FastShape4(__m128i s, __m128i d, uint32_t* dst) {
    const __m128i a = _mm_and_si128(s, kAlphaMask);
    const __m128i opaque = _mm_cmpeq_epi32(a, kAlphaMask);
    if (_mm_movemask_epi8(opaque) == 0xFFFF) {
        Store4(dst, s);
    } else if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, _mm_setzero_si128())) != 0xFFFF) {
        Store4(dst,
               _mm_or_si128(_mm_and_si128(opaque, s), _mm_andnot_si128(opaque, FastOver4(s, d))));
    }
}

inline void FastShapeSse2(const uint32_t* src, uint32_t* dst, int n) {
    if (n >= 4) {
        // As with AVX2: an overlapping last group blended from the destination as it was.
        const __m128i sLast = Load4(src + n - 4), dLast = Load4(dst + n - 4);
        int i = 0;
        for (; i + 4 <= n; i += 4) FastShape4(Load4(src + i), Load4(dst + i), dst + i);
        if (i < n) FastShape4(sLast, dLast, dst + n - 4);
        return;
    }
    for (int i = 0; i < n; ++i) {
        const uint32_t a = src[i] >> 24;
        if (a == 255)
            dst[i] = src[i];
        else if (a != 0)
            dst[i] = Blend::FastOver(src[i], dst[i]);
    }
}
#endif

void FastOverRun(const uint32_t* src, uint32_t* dst, int n) {
    int i = 0;
#if defined(VEXA_HAVE_AVX2_PATH)
    if (UseAvx2() && n >= 8) i = FastOverAvx2(src, dst, n);
#endif
#if defined(__SSE2__)
    if (UseSse2())
        for (; i + 4 <= n; i += 4) Store4(dst + i, FastOver4(Load4(src + i), Load4(dst + i)));
#endif
    for (; i < n; ++i) dst[i] = Blend::FastOver(src[i], dst[i]);
}

void GeneralRun(const uint32_t* src, uint32_t* dst, int n, uint32_t kr, uint32_t kg, uint32_t kb,
                uint32_t ka) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i k16 =
        _mm_set_epi16(0, short(kr), short(kg), short(kb), 0, short(kr), short(kg), short(kb));
    const __m128i ka16 = _mm_set1_epi16(short(ka));
#if defined(VEXA_HAVE_AVX2_PATH)
    if (UseAvx2()) i = GeneralAvx2(src, dst, n, kr, kg, kb, ka);
#endif
    const bool sse2 = UseSse2();  // read once: the stores below may alias it
    for (; sse2 && i + 4 <= n; i += 4) {
        const __m128i d = Load4(dst + i);
        if (AllOpaque(d)) {
            Store4(dst + i, GeneralOverOpaque4(Load4(src + i), d, k16, ka16));
        } else {
            for (int j = i; j < i + 4; ++j)
                dst[j] = Blend::GeneralOver(src[j], dst[j], kr, kg, kb, ka);
        }
    }
#endif
    for (; i < n; ++i) dst[i] = Blend::GeneralOver(src[i], dst[i], kr, kg, kb, ka);
}

template <bool White, bool WithAlpha>
void AddRunT(const uint32_t* src, uint32_t* dst, int n, uint32_t kr, uint32_t kg, uint32_t kb) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i k16 =
        _mm_set_epi16(0, short(kr), short(kg), short(kb), 0, short(kr), short(kg), short(kb));
#if defined(VEXA_HAVE_AVX2_PATH)
    if (UseAvx2()) i = AddAvx2<White, WithAlpha>(src, dst, n, kr, kg, kb);
#endif
    const bool sse2 = UseSse2();
    for (; sse2 && i + 4 <= n; i += 4)
        Store4(dst + i, Add4(Load4(src + i), Load4(dst + i), White, WithAlpha, k16));
#endif
    for (; i < n; ++i)
        dst[i] = White ? Blend::AddWhite(src[i], dst[i], WithAlpha)
                       : Blend::AddTinted(src[i], dst[i], kr, kg, kb, WithAlpha);
}

using AddRunFn = void (*)(const uint32_t*, uint32_t*, int, uint32_t, uint32_t, uint32_t);

AddRunFn ChooseAddRun(bool white, bool withAlpha) {
    if (white) return withAlpha ? AddRunT<true, true> : AddRunT<true, false>;
    return withAlpha ? AddRunT<false, true> : AddRunT<false, false>;
}

}  // namespace

Isa BestIsa() {
    return kBestIsa;
}

Isa CurrentIsa() {
    return gIsa;
}

Isa UseIsa(Isa isa) {
    const Isa before = gIsa;
    gIsa = isa > kBestIsa ? kBestIsa : isa;
    return before;
}

void FastRow(const uint32_t* src, const uint8_t* rle, uint32_t* dst, int n) {
    // The vector paths test the alpha of whole groups, which beats walking short runs.
#if defined(VEXA_HAVE_AVX2_PATH)
    if (UseAvx2()) return FastShapeAvx2(src, dst, n);
#endif
#if defined(__SSE2__)
    if (UseSse2()) return FastShapeSse2(src, dst, n);
#endif
    int x = 0;
    while (x < n) {
        int run = rle[x];
        if (run > n - x) run = n - x;
        switch (AlphaClass(src[x])) {
            case 1:
                std::memcpy(dst + x, src + x, size_t(run) * sizeof(uint32_t));
                break;
            case 2:
                FastOverRun(src + x, dst + x, run);
                break;
            default:
                break;
        }
        x += run;
    }
}

void GeneralRow(const uint32_t* src, const uint8_t* rle, uint32_t* dst, int n, uint32_t kr,
                uint32_t kg, uint32_t kb, uint32_t ka) {
    (void)rle;
    GeneralRun(src, dst, n, kr, kg, kb, ka);
}

void AddRow(const uint32_t* src, const uint8_t* rle, uint32_t* dst, int n, bool white,
            bool withAlpha, uint32_t kr, uint32_t kg, uint32_t kb) {
    (void)rle;
    ChooseAddRun(white, withAlpha)(src, dst, n, kr, kg, kb);
}

}  // namespace Vexa::Kernels
