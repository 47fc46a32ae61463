// Row kernels of the software blitter; each gives exactly the integer formulas of BlendMath.h.
#include "graphics/BltKernels.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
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
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(lanes, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}

const __m128i kAlphaMask = _mm_set1_epi32(int(0xFF000000u));

inline __m128i FastOver4(__m128i s, __m128i d) {
    const __m128i zero = _mm_setzero_si128(), c256 = _mm_set1_epi16(256);
    const __m128i sLo = _mm_unpacklo_epi8(s, zero), sHi = _mm_unpackhi_epi8(s, zero);
    const __m128i aLo = BroadcastAlpha(sLo), aHi = BroadcastAlpha(sHi);
    const __m128i dLo = _mm_unpacklo_epi8(d, zero), dHi = _mm_unpackhi_epi8(d, zero);
    const __m128i rLo = _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(sLo, aLo), 8),
                                      _mm_srli_epi16(_mm_mullo_epi16(dLo, _mm_sub_epi16(c256, aLo)), 8));
    const __m128i rHi = _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(sHi, aHi), 8),
                                      _mm_srli_epi16(_mm_mullo_epi16(dHi, _mm_sub_epi16(c256, aHi)), 8));
    return _mm_or_si128(_mm_packus_epi16(rLo, rHi), kAlphaMask);
}

// General path over four opaque destination pixels: A = 255, w = v = (ka * sa) / 255.
inline __m128i GeneralOverOpaque4(__m128i s, __m128i d, __m128i k16, __m128i ka16) {
    const __m128i zero = _mm_setzero_si128(), c256 = _mm_set1_epi16(256), m8081 = _mm_set1_epi16(short(0x8081));
    const __m128i sLo = _mm_unpacklo_epi8(s, zero), sHi = _mm_unpackhi_epi8(s, zero);
    const __m128i wLo = _mm_srli_epi16(_mm_mulhi_epu16(_mm_mullo_epi16(BroadcastAlpha(sLo), ka16), m8081), 7);
    const __m128i wHi = _mm_srli_epi16(_mm_mulhi_epu16(_mm_mullo_epi16(BroadcastAlpha(sHi), ka16), m8081), 7);
    const __m128i dLo = _mm_unpacklo_epi8(d, zero), dHi = _mm_unpackhi_epi8(d, zero);
    const __m128i rLo = _mm_add_epi16(_mm_mulhi_epu16(_mm_mullo_epi16(sLo, k16), wLo),
                                      _mm_srli_epi16(_mm_mullo_epi16(dLo, _mm_sub_epi16(c256, wLo)), 8));
    const __m128i rHi = _mm_add_epi16(_mm_mulhi_epu16(_mm_mullo_epi16(sHi, k16), wHi),
                                      _mm_srli_epi16(_mm_mullo_epi16(dHi, _mm_sub_epi16(c256, wHi)), 8));
    return _mm_or_si128(_mm_packus_epi16(rLo, rHi), kAlphaMask);
}

inline bool AllOpaque(__m128i d) {
    return _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(d, kAlphaMask), kAlphaMask)) == 0xFFFF;
}

// The amount each source channel adds: (sc * k) / 256 when tinted, then (x * sa) / 256 with alpha.
inline __m128i AddAmount4(__m128i s, bool white, bool withAlpha, __m128i k16) {
    if (white && !withAlpha)
        return s;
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

inline __m128i Load4(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void Store4(uint32_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
#endif

void FastOverRun(const uint32_t* src, uint32_t* dst, int n) {
    int i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= n; i += 4)
        Store4(dst + i, FastOver4(Load4(src + i), Load4(dst + i)));
#endif
    for (; i < n; ++i)
        dst[i] = Blend::FastOver(src[i], dst[i]);
}

void GeneralRun(const uint32_t* src, uint32_t* dst, int n, uint32_t kr, uint32_t kg, uint32_t kb, uint32_t ka) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i k16 = _mm_set_epi16(0, short(kr), short(kg), short(kb), 0, short(kr), short(kg), short(kb));
    const __m128i ka16 = _mm_set1_epi16(short(ka));
    for (; i + 4 <= n; i += 4) {
        const __m128i d = Load4(dst + i);
        if (AllOpaque(d)) {
            Store4(dst + i, GeneralOverOpaque4(Load4(src + i), d, k16, ka16));
        } else {
            for (int j = i; j < i + 4; ++j)
                dst[j] = Blend::GeneralOver(src[j], dst[j], kr, kg, kb, ka);
        }
    }
#endif
    for (; i < n; ++i)
        dst[i] = Blend::GeneralOver(src[i], dst[i], kr, kg, kb, ka);
}

template <bool White, bool WithAlpha>
void AddRunT(const uint32_t* src, uint32_t* dst, int n, uint32_t kr, uint32_t kg, uint32_t kb) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i k16 = _mm_set_epi16(0, short(kr), short(kg), short(kb), 0, short(kr), short(kg), short(kb));
    for (; i + 4 <= n; i += 4)
        Store4(dst + i, Add4(Load4(src + i), Load4(dst + i), White, WithAlpha, k16));
#endif
    for (; i < n; ++i)
        dst[i] = White ? Blend::AddWhite(src[i], dst[i], WithAlpha)
                       : Blend::AddTinted(src[i], dst[i], kr, kg, kb, WithAlpha);
}

using AddRunFn = void (*)(const uint32_t*, uint32_t*, int, uint32_t, uint32_t, uint32_t);

AddRunFn ChooseAddRun(bool white, bool withAlpha) {
    if (white)
        return withAlpha ? AddRunT<true, true> : AddRunT<true, false>;
    return withAlpha ? AddRunT<false, true> : AddRunT<false, false>;
}

} // namespace

void FastRow(const uint32_t* src, const uint8_t* rle, uint32_t* dst, int n) {
    int x = 0;
    while (x < n) {
        int run = rle[x];
        if (run > n - x)
            run = n - x;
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

// Calls fn(start, length) for each stretch of pixels that are not transparent (by the table).
template <class Fn>
inline void ForEachVisibleSpan(const uint32_t* src, const uint8_t* rle, int n, Fn fn) {
    int x = 0;
    while (x < n) {
        if ((src[x] >> 24) == 0) {
            x += rle[x];
            continue;
        }
        const int start = x;
        while (x < n && (src[x] >> 24) != 0)
            x += rle[x];
        if (x > n)
            x = n;
        fn(start, x - start);
    }
}

void GeneralRow(const uint32_t* src, const uint8_t* rle, uint32_t* dst, int n, uint32_t kr, uint32_t kg,
                uint32_t kb, uint32_t ka) {
    if (rle == nullptr) {
        GeneralRun(src, dst, n, kr, kg, kb, ka);
        return;
    }
    // Transparent pixels give v = 0 and leave the destination as it is.
    ForEachVisibleSpan(src, rle, n, [&](int start, int len) { GeneralRun(src + start, dst + start, len, kr, kg, kb, ka); });
}

void AddRow(const uint32_t* src, const uint8_t* rle, uint32_t* dst, int n, bool white, bool withAlpha,
            uint32_t kr, uint32_t kg, uint32_t kb) {
    const AddRunFn addRun = ChooseAddRun(white, withAlpha);
    // With alpha in use a transparent pixel adds nothing; without, its colour still adds.
    if (rle == nullptr || !withAlpha) {
        addRun(src, dst, n, kr, kg, kb);
        return;
    }
    ForEachVisibleSpan(src, rle, n, [&](int start, int len) { addRun(src + start, dst + start, len, kr, kg, kb); });
}

} // namespace Vexa::Kernels
