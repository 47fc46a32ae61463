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
    double angle_deg = 0;        // clockwise, about the destination rectangle's centre
    bool flip_h = false;         // mirrored left-right
    bool flip_v = false;         // mirrored top-bottom
    uint8_t r = 255, g = 255, b = 255, a = 255;  // colour and alpha modulation
    Blend blend = Blend::Alpha;
};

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
    virtual void present() = 0;
};

}  // namespace host
