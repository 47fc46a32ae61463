// Smooth stretching of a 32-bit frame into the window's surface (internal, no SDL).
#pragma once

#include <cstdint>

namespace host {

// The code that does the work; Auto takes the fastest the processor has.
enum class StretchKernel { Auto, Scalar, Sse2, Avx2 };
bool stretch_kernel_available(StretchKernel k);

// Bilinear stretch of src (sw x sh, pitch in pixels) onto dst (dw x dh, pitch in pixels), all
// four bytes of each pixel alike. Sampling and weights are SDL's SoftStretchLinear (16.16 steps
// from the first pixel centre, 7-bit weights, edges clamped); the vertical blend is rounded to
// 8 bits before the horizontal one, so a channel differs from SDL's by at most 1. Every kernel
// gives the same bytes.
void stretch_linear(const uint32_t* src, int sw, int sh, int src_pitch, uint32_t* dst, int dw,
                    int dh, int dst_pitch, StretchKernel k = StretchKernel::Auto);

// Nearest stretch of src onto dst: dst pixel (x, y) is src pixel (x * sw / dw, y * sh / dh),
// as a plain stretch of a colour picture picks it.
void stretch_nearest(const uint32_t* src, int sw, int sh, int src_pitch, uint32_t* dst, int dw,
                     int dh, int dst_pitch);

}  // namespace host
