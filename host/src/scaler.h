// Smooth stretching of a 32-bit frame into the window's surface (internal, no SDL).
#pragma once

#include <cstdint>
#include <vector>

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

// Columns [x0, x1) of rows [y0, y1).
struct PixelArea {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// Which tiles of a frame differ from the frame before: one flag per tile x tile pixels, row by
// row of tiles.
struct FrameChanges {
    static constexpr int tile = 8;
    int w = 0, h = 0, cols = 0, rows = 0;
    std::vector<uint8_t> changed;
    bool any = false;
};

// Compares frame (w x h, pitch in pixels) with `last` (w x h, packed) and brings `last` up to
// date; every tile counts as changed when `last` is not of that size.
void find_changes(const uint32_t* frame, int w, int h, int pitch, std::vector<uint32_t>& last,
                  FrameChanges& out);

// The stretch written only where a changed tile reaches; `written` gets the target areas
// written (they may overlap).
void stretch_changes(const uint32_t* src, int sw, int sh, int src_pitch, uint32_t* dst, int dw,
                     int dh, int dst_pitch, const FrameChanges& changes,
                     std::vector<PixelArea>& written, StretchKernel k = StretchKernel::Auto);

// Nearest stretch of src onto dst: dst pixel (x, y) is src pixel (x * sw / dw, y * sh / dh),
// as a plain stretch of a colour picture picks it.
void stretch_nearest(const uint32_t* src, int sw, int sh, int src_pitch, uint32_t* dst, int dw,
                     int dh, int dst_pitch);

}  // namespace host
