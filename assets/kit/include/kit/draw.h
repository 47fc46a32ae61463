// Pixel-art drawing kit: colours and palettes, shapes, anti-aliased edges, gradients,
// dithering, noise, shading and sprite-sheet helpers. All pure functions of their inputs.
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "kit/image.h"
#include "kit/rng.h"

namespace kit {

// ---- colours and palettes -------------------------------------------------------------
using Palette = std::vector<Rgba>;

Rgba mix(Rgba a, Rgba b, float t);  // t = 0 gives a, 1 gives b (alpha mixed too)
// amount > 0 lightens toward a warm highlight, < 0 darkens toward a cool shadow
// (the hue shift pixel artists use), |amount| <= 1.
Rgba shade(Rgba c, float amount);
Rgba scale_rgb(Rgba c, float f);  // multiplies colour channels, clipped
Rgba from_hsv(float h_deg, float s, float v, uint8_t a = 255);
void to_hsv(Rgba c, float& h_deg, float& s, float& v);
// n colours from dark to light around base (index n/2 is close to base), hue-shifted.
Palette ramp(Rgba base, int n);
// n colours evenly from a to b.
Palette gradient_palette(Rgba a, Rgba b, int n);
// Nearest palette entry (RGB distance, weighted).
size_t nearest(const Palette& p, Rgba c);

// ---- pixel art from text --------------------------------------------------------------
// Each string is one row; each character is looked up in key ('.' or ' ' absent = transparent).
// scale > 1 makes each character a scale x scale block.
Image from_ascii(const std::vector<std::string_view>& rows, const std::map<char, Rgba>& key,
                 int scale = 1);
// Draws the same art into dst at (x, y), blended.
void draw_ascii(Image& dst, int x, int y, const std::vector<std::string_view>& rows,
                const std::map<char, Rgba>& key, int scale = 1);

// ---- shapes (all clipped; colours blended source-over) --------------------------------
struct Point {
    float x = 0, y = 0;
};
void fill_rect(Image& img, int x, int y, int w, int h, Rgba c);
void rect(Image& img, int x, int y, int w, int h, Rgba c);  // 1-pixel outline
void hline(Image& img, int x0, int x1, int y, Rgba c);
void vline(Image& img, int x, int y0, int y1, Rgba c);
void line(Image& img, int x0, int y0, int x1, int y1, Rgba c);  // Bresenham, hard pixels
// Anti-aliased line of the given width with round caps.
void line_aa(Image& img, float x0, float y0, float x1, float y1, float width, Rgba c);
void circle(Image& img, int cx, int cy, int r, Rgba c);  // hard outline
void fill_circle(Image& img, int cx, int cy, int r, Rgba c);
void fill_ellipse(Image& img, int cx, int cy, int rx, int ry, Rgba c);
// Anti-aliased discs/ellipses (float centre and radii).
void fill_circle_aa(Image& img, float cx, float cy, float r, Rgba c);
void fill_ellipse_aa(Image& img, float cx, float cy, float rx, float ry, Rgba c);
void ellipse_aa(Image& img, float cx, float cy, float rx, float ry, float width, Rgba c);
// Polygon (even-odd); the aa form uses 4x4 coverage per pixel.
void fill_polygon(Image& img, const std::vector<Point>& pts, Rgba c);
void fill_polygon_aa(Image& img, const std::vector<Point>& pts, Rgba c);
void polygon_aa(Image& img, const std::vector<Point>& pts, float width, Rgba c);  // closed outline
// Rounded rectangle, anti-aliased corners.
void fill_round_rect(Image& img, float x, float y, float w, float h, float radius, Rgba c);

// ---- gradients, dithering, noise ------------------------------------------------------
enum class GradientKind { Vertical, Horizontal, Radial };
// Smooth gradient over the rect from a (top/left/centre) to b.
void gradient(Image& img, int x, int y, int w, int h, Rgba a, Rgba b,
              GradientKind kind = GradientKind::Vertical);
// Gradient quantised to the palette steps with a 4x4 Bayer pattern (the era's look).
void dithered_gradient(Image& img, int x, int y, int w, int h, const Palette& steps,
                       GradientKind kind = GradientKind::Vertical);
// Maps every opaque pixel to the palette: ordered 4x4 Bayer, or Floyd-Steinberg error diffusion.
void dither_ordered(Image& img, const Palette& p, float strength = 1.0f);
void dither_error(Image& img, const Palette& p);
float bayer4(int x, int y);  // threshold in [0, 1)

// Smooth value noise in [0, 1], periodic when period > 0 (tileable textures).
float value_noise(float x, float y, uint32_t seed, int period = 0);
// Sum of octaves of value noise, in [0, 1].
float fbm(float x, float y, uint32_t seed, int octaves = 4, int period = 0);
// Fills the rect with fbm noise mapped through the palette (dark to light), tileable when
// tile is true (period = rect size / cell). cell = size of the coarsest noise cell in pixels.
void noise_fill(Image& img, int x, int y, int w, int h, const Palette& p, float cell, uint32_t seed,
                int octaves = 4, bool tile = true, bool dither = true);
// Scatters n single pixels (or small specks) of colour c inside the rect.
void speckle(Image& img, int x, int y, int w, int h, Rgba c, int n, Rng& rng);

// ---- shading and sprite post-processing -----------------------------------------------
// Lights opaque pixels as a sphere-like volume: pixels near edges facing the light get
// lighter, the others darker. light_x/light_y point toward the light (e.g. -1, -1).
void shade_volume(Image& img, float light_x, float light_y, float strength = 0.35f);
// Ball shading of a disc: highlight toward the light.
void shaded_ball(Image& img, float cx, float cy, float r, Rgba base, float light_x = -0.6f,
                 float light_y = -0.6f);
// 1-pixel outline around opaque pixels (diagonals too when corners is true).
void outline(Image& img, Rgba c, bool corners = false);
// Soft anti-aliased outline of the given width (alpha falls off with distance).
void outline_aa(Image& img, Rgba c, float width);
// Drop shadow of the opaque shape, offset by (dx, dy), under the picture.
void drop_shadow(Image& img, int dx, int dy, Rgba c);
void tint(Image& img, Rgba c, float amount);  // mixes colour channels toward c
void multiply(Image& img, Rgba c);            // per-channel multiply (c white = unchanged)
void replace_color(Image& img, Rgba from, Rgba to);
void set_alpha_from(Image& img, const Image& mask);  // mask's luminance becomes alpha
void premultiply_black(Image& img);                  // transparent pixels become (0,0,0,0)

Image mirror_x(const Image& img);               // left-right
Image mirror_y(const Image& img);               // top-bottom
Image rotate(const Image& img, float radians);  // nearest sampling, same size, about centre
Image scale_nearest(const Image& img, int w, int h);
Image scale_smooth(const Image& img, int w, int h);  // area-averaged (for shrinking art)
// Tight bounding box of the opaque pixels (w = h = 0 when none).
struct Box {
    int x = 0, y = 0, w = 0, h = 0;
};
Box opaque_bounds(const Image& img);

struct BlitOptions {
    bool flip_x = false, flip_y = false;
    bool blend = true;   // false copies pixels including alpha
    Rgba tint = kWhite;  // multiplied into the source
    float opacity = 1.0f;
};
void blit(Image& dst, const Image& src, int x, int y, const BlitOptions& opt = {});
void blit_rect(Image& dst, const Image& src, int sx, int sy, int sw, int sh, int x, int y,
               const BlitOptions& opt = {});

// ---- sprite sheets --------------------------------------------------------------------
enum class SheetLayout { Row, Column, Grid };
// Cels side by side (Row), stacked (Column) or in a grid of columns per row; every cel slot
// takes the largest cel size (cels centred bottom-aligned when smaller), gap pixels between.
Image make_sheet(const std::vector<Image>& cels, SheetLayout layout = SheetLayout::Row,
                 int columns = 0, int gap = 0);
// Cuts a sheet of equal cels back apart (row-major).
std::vector<Image> split_sheet(const Image& sheet, int cel_w, int cel_h);
// Contact sheet for looking at art: each picture on a checkerboard tile with a caption
// line underneath (captions drawn with the tiny built-in 3x5 font).
Image contact_sheet(const std::vector<std::pair<std::string, Image>>& items, int columns,
                    int scale = 2, Rgba background = Rgba::hex(0x202028));
// Tiny built-in 3x5 pixel font (ASCII upper/lower case folded, digits, punctuation).
void draw_tiny_text(Image& img, int x, int y, std::string_view text, Rgba c, int scale = 1);
int tiny_text_width(std::string_view text, int scale = 1);

}  // namespace kit
