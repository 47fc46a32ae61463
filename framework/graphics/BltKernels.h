// Row kernels of the software blitter: fast run-length copy, general source-over, additive.
#pragma once

#include <cstdint>

namespace Vexa::Kernels {

// The instruction sets the row kernels may use; by default the best the processor has. Every
// level gives the same pixels; tests lower it to compare each vector path with the scalar one.
enum class Isa : int { Scalar = 0, Sse2 = 1, Avx2 = 2 };
Isa BestIsa();
Isa CurrentIsa();
// Clamped to BestIsa; returns the level in use before.
Isa UseIsa(Isa isa);

// Source over an opaque destination, untinted, walking the run-length table (rle may not be null).
void FastRow(const uint32_t* src, const uint8_t* rle, uint32_t* dst, int n);

// General source-over with tint. Transparent source pixels leave the destination as it is, so
// callers may pass any stretch that covers every visible pixel (rle is unused, kept for symmetry).
void GeneralRow(const uint32_t* src, const uint8_t* rle, uint32_t* dst, int n, uint32_t kr,
                uint32_t kg, uint32_t kb, uint32_t ka);

// Additive; with withAlpha a transparent pixel adds nothing, so the same stretch rule holds.
// kr, kg, kb are the scaled tint channels (kc * ka) / 255, or all 255 with white = true.
void AddRow(const uint32_t* src, const uint8_t* rle, uint32_t* dst, int n, bool white,
            bool withAlpha, uint32_t kr, uint32_t kg, uint32_t kb);

}  // namespace Vexa::Kernels
