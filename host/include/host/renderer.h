// Textured-quad drawing for the games that drew through a 2D engine (SDL_Renderer underneath).
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace host {

using TextureId = int;  // 0 is never a valid texture

enum class Blend { None, Alpha, Add, Multiply };

struct Quad {
    float src_x = 0, src_y = 0, src_w = 0, src_h = 0;  // texels; src_w == 0 means whole texture
    float dst_x = 0, dst_y = 0, dst_w = 0, dst_h = 0;  // logical pixels; dst_w == 0: source size
    double angle_deg = 0;  // clockwise, about the destination rectangle's centre
    bool flip_h = false;   // mirrored left-right
    bool flip_v = false;   // mirrored top-bottom
    uint8_t r = 255, g = 255, b = 255, a = 255;  // colour and alpha modulation
    Blend blend = Blend::Alpha;
};

// One corner of a triangle: position in logical pixels, 0xAARRGGBB colour, texture
// coordinates in texels (ignored without a texture).
struct Vertex {
    float x = 0, y = 0;
    uint32_t argb = 0xFFFFFFFFu;
    float u = 0, v = 0;
};

// How a texture is sampled when drawn at another size or angle.
enum class Filter { Nearest, Linear };

class Renderer {
  public:
    virtual ~Renderer() = default;
    // Straight (not premultiplied) 0xAARRGGBB pixels, w*h of them.
    virtual TextureId create_texture(int w, int h, const uint32_t* argb) = 0;
    virtual void update_texture(TextureId id, const uint32_t* argb) = 0;
    virtual void destroy_texture(TextureId id) = 0;
    virtual bool texture_size(TextureId id, int& w, int& h) const = 0;

    virtual void clear(uint32_t argb) = 0;
    virtual void draw(TextureId id, const Quad& q) = 0;
    virtual void fill_rect(float x, float y, float w, float h, uint32_t argb, Blend blend) = 0;
    virtual void line(float x1, float y1, float x2, float y2, uint32_t argb) = 0;
    virtual void set_clip(int x, int y, int w, int h) = 0;  // w <= 0: no clip
    // Triangles (count a multiple of 3) with colours interpolated over them, textured when
    // id is not 0 (coordinates must stay inside the texture). Renderers that cannot do this
    // draw nothing.
    virtual void draw_triangles(TextureId id, const Vertex* v, int count, Blend blend) {
        (void)id;
        (void)v;
        (void)count;
        (void)blend;
    }
    virtual void present() = 0;
    // Sampling of texture id when it is stretched or turned; id 0 sets the renderer's choice,
    // used by every texture without one of its own (Nearest until set). Renderers that cannot
    // filter ignore it.
    virtual void set_filter(TextureId id, Filter f) {
        (void)id;
        (void)f;
    }
};

}  // namespace host
