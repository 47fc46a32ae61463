// Textured quads, rectangles and lines drawn by SDL's software renderer into a surface.
#include "sdl_renderer.h"

#include <cmath>
#include <cstring>

namespace host {
namespace {

SDL_BlendMode to_sdl(Blend b) {
    switch (b) {
        case Blend::None:
            return SDL_BLENDMODE_NONE;
        case Blend::Alpha:
            return SDL_BLENDMODE_BLEND;
        case Blend::Add:
            return SDL_BLENDMODE_ADD;
        case Blend::Multiply:
            return SDL_BLENDMODE_MUL;
    }
    return SDL_BLENDMODE_BLEND;
}

void set_colour(SDL_Renderer* r, uint32_t argb) {
    SDL_SetRenderDrawColor(r, static_cast<Uint8>(argb >> 16), static_cast<Uint8>(argb >> 8),
                           static_cast<Uint8>(argb), static_cast<Uint8>(argb >> 24));
}

}  // namespace

std::unique_ptr<SurfaceRenderer> SurfaceRenderer::create(int w, int h, std::string* error) {
    std::unique_ptr<SurfaceRenderer> r(new SurfaceRenderer());
    r->surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!r->surface_) {
        if (error) *error = std::string("cannot create drawing surface: ") + SDL_GetError();
        return nullptr;
    }
    r->renderer_ = SDL_CreateSoftwareRenderer(r->surface_);
    if (!r->renderer_) {
        if (error) *error = std::string("cannot create software renderer: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetRenderDrawColor(r->renderer_, 0, 0, 0, 255);
    SDL_RenderClear(r->renderer_);
    return r;
}

SurfaceRenderer::~SurfaceRenderer() {
    for (auto& [id, t] : textures_) SDL_DestroyTexture(t);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

TextureId SurfaceRenderer::create_texture(int w, int h, const uint32_t* argb) {
    if (w <= 0 || h <= 0) return 0;
    SDL_Texture* t =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) return 0;
    if (argb) SDL_UpdateTexture(t, nullptr, argb, w * 4);
    TextureId id = next_id_++;
    textures_[id] = t;
    return id;
}

void SurfaceRenderer::update_texture(TextureId id, const uint32_t* argb) {
    auto it = textures_.find(id);
    if (it == textures_.end() || !argb) return;
    int w = 0, h = 0;
    SDL_QueryTexture(it->second, nullptr, nullptr, &w, &h);
    SDL_UpdateTexture(it->second, nullptr, argb, w * 4);
}

void SurfaceRenderer::destroy_texture(TextureId id) {
    auto it = textures_.find(id);
    if (it == textures_.end()) return;
    SDL_DestroyTexture(it->second);
    textures_.erase(it);
    filters_.erase(id);
}

bool SurfaceRenderer::texture_size(TextureId id, int& w, int& h) const {
    auto it = textures_.find(id);
    if (it == textures_.end()) return false;
    return SDL_QueryTexture(it->second, nullptr, nullptr, &w, &h) == 0;
}

void SurfaceRenderer::clear(uint32_t argb) {
    set_colour(renderer_, argb);
    SDL_RenderClear(renderer_);
}

void SurfaceRenderer::draw(TextureId id, const Quad& q) {
    auto it = textures_.find(id);
    if (it == textures_.end()) return;
    SDL_Texture* t = it->second;
    int tw = 0, th = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
    SDL_Rect src{0, 0, tw, th};
    if (q.src_w > 0 && q.src_h > 0)
        src = SDL_Rect{
            static_cast<int>(std::lround(q.src_x)), static_cast<int>(std::lround(q.src_y)),
            static_cast<int>(std::lround(q.src_w)), static_cast<int>(std::lround(q.src_h))};
    float dw = q.dst_w > 0 ? q.dst_w : static_cast<float>(src.w);
    float dh = q.dst_h > 0 ? q.dst_h : static_cast<float>(src.h);
    SDL_FRect dst{q.dst_x, q.dst_y, dw, dh};
    // SDL turns the whole picture before it clips; a turned quad wholly off the surface (its
    // circumscribed circle outside) costs that for nothing.
    if (q.angle_deg != 0) {
        const float r = 0.5f * std::hypot(dw, dh), cx = dst.x + 0.5f * dw, cy = dst.y + 0.5f * dh;
        if (cx + r < 0 || cy + r < 0 || cx - r > float(width()) || cy - r > float(height())) return;
    }
    SDL_SetTextureColorMod(t, q.r, q.g, q.b);
    SDL_SetTextureAlphaMod(t, q.a);
    SDL_SetTextureBlendMode(t, to_sdl(q.blend));
    apply_filter(id, t);
    int flip = (q.flip_h ? SDL_FLIP_HORIZONTAL : 0) | (q.flip_v ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyExF(renderer_, t, &src, &dst, q.angle_deg, nullptr,
                      static_cast<SDL_RendererFlip>(flip));
}

void SurfaceRenderer::fill_rect(float x, float y, float w, float h, uint32_t argb, Blend blend) {
    set_colour(renderer_, argb);
    SDL_SetRenderDrawBlendMode(renderer_, to_sdl(blend));
    SDL_FRect r{x, y, w, h};
    SDL_RenderFillRectF(renderer_, &r);
}

void SurfaceRenderer::line(float x1, float y1, float x2, float y2, uint32_t argb) {
    set_colour(renderer_, argb);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RenderDrawLineF(renderer_, x1, y1, x2, y2);
}

void SurfaceRenderer::draw_triangles(TextureId id, const Vertex* v, int count, Blend blend) {
    if (!v || count < 3) return;
    SDL_Texture* t = nullptr;
    int tw = 1, th = 1;
    if (id != 0) {
        auto it = textures_.find(id);
        if (it == textures_.end()) return;
        t = it->second;
        SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureAlphaMod(t, 255);
        SDL_SetTextureBlendMode(t, to_sdl(blend));
        apply_filter(id, t);
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, to_sdl(blend));
    }
    std::vector<SDL_Vertex> sv(static_cast<size_t>(count - count % 3));
    for (size_t i = 0; i < sv.size(); ++i) {
        const Vertex& s = v[i];
        sv[i].position = SDL_FPoint{s.x, s.y};
        sv[i].color = SDL_Color{static_cast<Uint8>(s.argb >> 16), static_cast<Uint8>(s.argb >> 8),
                                static_cast<Uint8>(s.argb), static_cast<Uint8>(s.argb >> 24)};
        sv[i].tex_coord = SDL_FPoint{s.u / static_cast<float>(tw), s.v / static_cast<float>(th)};
    }
    SDL_RenderGeometry(renderer_, t, sv.data(), static_cast<int>(sv.size()), nullptr, 0);
}

void SurfaceRenderer::set_clip(int x, int y, int w, int h) {
    if (w <= 0 || h <= 0) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    SDL_Rect r{x, y, w, h};
    SDL_RenderSetClipRect(renderer_, &r);
}

void SurfaceRenderer::present() {
    SDL_RenderFlush(renderer_);
    if (!hook_) return;
    // The surface is handed over as it is: one copy less per frame than a staging buffer.
    SDL_LockSurface(surface_);
    hook_(static_cast<const uint32_t*>(surface_->pixels), surface_->w, surface_->h,
          surface_->pitch / 4);
    SDL_UnlockSurface(surface_);
}

}  // namespace host

namespace host {

void SurfaceRenderer::set_filter(TextureId id, Filter f) {
    if (id == 0) {
        filter_ = f;
        return;
    }
    if (textures_.count(id)) filters_[id] = f;
}

void SurfaceRenderer::apply_filter(TextureId id, SDL_Texture* t) const {
    auto it = filters_.find(id);
    const Filter f = it != filters_.end() ? it->second : filter_;
    SDL_SetTextureScaleMode(t, f == Filter::Linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
}

}  // namespace host
