// The Renderer backend: SDL's software renderer drawing into an ARGB surface (internal).
#pragma once
#include <SDL.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/renderer.h"

namespace host {

// Software rendering keeps pixels identical on every machine and lets read-back return
// exactly what was drawn; the window then shows the surface like a finished frame.
class SurfaceRenderer final : public Renderer {
  public:
    static std::unique_ptr<SurfaceRenderer> create(int w, int h, std::string* error);
    ~SurfaceRenderer() override;

    TextureId create_texture(int w, int h, const uint32_t* argb) override;
    void update_texture(TextureId id, const uint32_t* argb) override;
    void destroy_texture(TextureId id) override;
    bool texture_size(TextureId id, int& w, int& h) const override;
    void clear(uint32_t argb) override;
    void draw(TextureId id, const Quad& q) override;
    void fill_rect(float x, float y, float w, float h, uint32_t argb, Blend blend) override;
    void line(float x1, float y1, float x2, float y2, uint32_t argb) override;
    void set_clip(int x, int y, int w, int h) override;
    void draw_triangles(TextureId id, const Vertex* v, int count, Blend blend) override;
    void present() override;
    void set_filter(TextureId id, Filter f) override;

    // Called by present() with the finished frame: width*height ARGB pixels straight from the
    // drawing surface, rows pitch pixels apart (valid only during the call).
    void set_present_hook(std::function<void(const uint32_t*, int, int, int)> hook) {
        hook_ = std::move(hook);
    }
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }

  private:
    SurfaceRenderer() = default;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::map<TextureId, SDL_Texture*> textures_;
    TextureId next_id_ = 1;
    Filter filter_ = Filter::Nearest;      // for textures without their own choice
    std::map<TextureId, Filter> filters_;  // the textures' own choices
    void apply_filter(TextureId id, SDL_Texture* t) const;
    std::function<void(const uint32_t*, int, int, int)> hook_;
};

}  // namespace host
