// Frame composer: a frame's opaque, unscaled sprite copies gathered into one blit.
//
// The sky and the solid tiles are opaque pictures copied one to one, and blending an opaque
// pixel gives that pixel, so the composer copies them into a frame-sized canvas of its own
// and the renderer blits the canvas once instead of blending thousands of small quads. Every
// other quad is kept, in order, and drawn over the canvas by the renderer at the end of the
// frame. A copy may join the canvas (ahead of the kept quads) only where no kept quad lies
// under it, so every pixel sees the same draws in the same order as when drawn one by one.
// A canvas whose copies did not change since the last frame is not rebuilt or uploaded.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Engine.h"
#include "host/renderer.h"

namespace engine {

class Composer final : public host::Renderer {
  public:
    Composer(host::Renderer* inner, int w, int h) : inner_(inner), w_(w), h_(h) {}

    host::TextureId create_texture(int w, int h, const uint32_t* argb) override {
        return inner_->create_texture(w, h, argb);
    }
    void update_texture(host::TextureId id, const uint32_t* argb) override {
        Flush();
        inner_->update_texture(id, argb);
    }
    void destroy_texture(host::TextureId id) override {
        Flush();
        inner_->destroy_texture(id);
    }
    bool texture_size(host::TextureId id, int& w, int& h) const override {
        return inner_->texture_size(id, w, h);
    }

    // A clear over the whole frame starts a composed frame.
    void clear(uint32_t argb) override {
        if (!canvas_tex_) canvas_tex_ = inner_->create_texture(w_, h_, nullptr);
        if (clipped_ || !canvas_tex_) {
            Flush();
            inner_->clear(argb);
            return;
        }
        composing_ = true;
        clear_argb_ = argb;
        ops_.clear();
        kept_.clear();
        mask_.resize(size_t(w_) * size_t(h_), 0);
        for (const Rect& m : marks_) Fill(m, 0);
        marks_.clear();
        mark_y0_ = h_;
        mark_y1_ = 0;
    }
    void draw(host::TextureId id, const host::Quad& q) override {
        Flush();
        inner_->draw(id, q);
    }
    void fill_rect(float x, float y, float w, float h, uint32_t argb, host::Blend blend) override {
        Flush();
        inner_->fill_rect(x, y, w, h, argb, blend);
    }
    void line(float x1, float y1, float x2, float y2, uint32_t argb) override {
        Flush();
        inner_->line(x1, y1, x2, y2, argb);
    }
    void draw_triangles(host::TextureId id, const host::Vertex* v, int count,
                        host::Blend blend) override {
        Flush();
        inner_->draw_triangles(id, v, count, blend);
    }
    void set_clip(int x, int y, int w, int h) override {
        Flush();
        clipped_ = w > 0 && h > 0;
        inner_->set_clip(x, y, w, h);
    }
    void present() override {
        Flush();
        inner_->present();
    }

    // One quad of an engine texture already uploaded to the renderer (tex.Handle).
    void Sprite(TTexture& tex, const host::Quad& q) {
        if (!composing_) return inner_->draw(tex.Handle, q);
        Copy c;
        if (AsCopy(tex, q, c) && !UnderKept(c.dx, c.dy, c.dx + c.w, c.dy + c.h)) {
            ops_.push_back(c);
            return;
        }
        kept_.push_back({tex.Handle, q});
        const float dw = std::fabs(q.dst_w != 0  ? q.dst_w
                                   : q.src_w > 0 ? q.src_w
                                                 : float(tex.Width));
        const float dh = std::fabs(q.dst_h != 0  ? q.dst_h
                                   : q.src_h > 0 ? q.src_h
                                                 : float(tex.Height));
        if (q.angle_deg == 0 && q.dst_x == std::floor(q.dst_x) && q.dst_y == std::floor(q.dst_y) &&
            dw == std::floor(dw) && dh == std::floor(dh)) {
            Mark(int(q.dst_x), int(q.dst_y), int(q.dst_x + dw), int(q.dst_y + dh));
            return;
        }
        // Bounds that hold the quad at any angle, a pixel wider for the renderer's rounding.
        const float cx = q.dst_x + dw / 2, cy = q.dst_y + dh / 2;
        const float r = std::sqrt(dw * dw + dh * dh) / 2 + 1;
        Mark(int(std::floor(cx - r)), int(std::floor(cy - r)), int(std::ceil(cx + r)),
             int(std::ceil(cy + r)));
    }

    // Draws what this frame has gathered: the canvas, then the kept quads in order.
    void Flush() {
        if (!composing_) return;
        composing_ = false;
        if (!shown_valid_ || ops_ != shown_ || clear_argb_ != shown_clear_) {
            Clear();
            for (const Copy& c : ops_) Blit(c);
            inner_->update_texture(canvas_tex_, canvas_.data());
            shown_ = ops_;
            shown_clear_ = clear_argb_;
            shown_valid_ = true;
        }
        host::Quad whole;
        whole.blend = host::Blend::None;
        inner_->draw(canvas_tex_, whole);
        for (const Kept& k : kept_) inner_->draw(k.id, k.q);
        kept_.clear();
    }

  private:
    // One picture copied one to one: the source rectangle of the texture's pixels to (dx, dy).
    struct Copy {
        const uint32_t* pixels = nullptr;
        int pitch = 0;
        int sx = 0, sy = 0, w = 0, h = 0;
        int dx = 0, dy = 0;
        bool operator==(const Copy&) const = default;
    };
    struct Rect {
        int x0, y0, x1, y1;
    };
    struct Kept {
        host::TextureId id;
        host::Quad q;
    };

    // A quad that only copies opaque pixels: no turn, mirror, tint, fade or scaling, whole
    // pixels, and a source rectangle (a frame or the picture) without a see-through pixel.
    static bool AsCopy(TTexture& tex, const host::Quad& q, Copy& c) {
        if (q.angle_deg != 0 || q.flip_h || q.flip_v || q.a != 255 || q.r != 255 || q.g != 255 ||
            q.b != 255 || (q.blend != host::Blend::Alpha && q.blend != host::Blend::None))
            return false;
        int sx = 0, sy = 0, sw = tex.Width, sh = tex.Height;
        if (q.src_w > 0 && q.src_h > 0) {
            sx = int(std::lround(q.src_x));
            sy = int(std::lround(q.src_y));
            sw = int(std::lround(q.src_w));
            sh = int(std::lround(q.src_h));
        }
        const float dw = q.dst_w > 0 ? q.dst_w : float(sw), dh = q.dst_h > 0 ? q.dst_h : float(sh);
        if (dw != float(sw) || dh != float(sh) || q.dst_x != std::floor(q.dst_x) ||
            q.dst_y != std::floor(q.dst_y))
            return false;
        if (sx < 0 || sy < 0 || sw <= 0 || sh <= 0 || sx + sw > tex.Width || sy + sh > tex.Height)
            return false;
        if (!Opaque(tex, sx, sy, sw, sh)) return false;
        c = Copy{tex.Pixels.data(), tex.Width, sx, sy, sw, sh, int(q.dst_x), int(q.dst_y)};
        return true;
    }

    // Whether the picture, or one of its frames, has only opaque pixels (found once, kept).
    static bool Opaque(TTexture& tex, int sx, int sy, int sw, int sh) {
        const int fw = tex.FrameWidth > 0 ? tex.FrameWidth : tex.Width;
        const int fh = tex.FrameHeight > 0 ? tex.FrameHeight : tex.Height;
        size_t slot = 0;  // 0: the whole picture; 1 + n: frame n
        if (sx != 0 || sy != 0 || sw != tex.Width || sh != tex.Height) {
            if (sw != fw || sh != fh || sx % fw != 0 || sy % fh != 0) return false;
            slot = 1 + size_t(sy / fh) * size_t(tex.Width / fw) + size_t(sx / fw);
        }
        if (tex.Opaque.size() <= slot) tex.Opaque.resize(slot + 1, -1);
        if (tex.Opaque[slot] < 0) {
            bool all = true;
            for (int y = sy; y < sy + sh && all; ++y) {
                const uint32_t* row = tex.Pixels.data() + size_t(y) * size_t(tex.Width);
                for (int x = sx; x < sx + sw; ++x)
                    if ((row[x] >> 24) != 0xFF) {
                        all = false;
                        break;
                    }
            }
            tex.Opaque[slot] = all ? 1 : 0;
        }
        return tex.Opaque[slot] == 1;
    }

    // A pixel rectangle [x0, x1) x [y0, y1) cut to the frame; false when nothing is left.
    bool Cut(int& x0, int& y0, int& x1, int& y1) const {
        x0 = std::max(x0, 0);
        y0 = std::max(y0, 0);
        x1 = std::min(x1, w_);
        y1 = std::min(y1, h_);
        return x0 < x1 && y0 < y1;
    }
    bool UnderKept(int x0, int y0, int x1, int y1) const {
        if (!Cut(x0, y0, x1, y1) || y0 >= mark_y1_ || y1 <= mark_y0_) return false;
        for (int y = y0; y < y1; ++y) {
            const uint8_t* row = mask_.data() + size_t(y) * size_t(w_);
            if (std::find(row + x0, row + x1, uint8_t(1)) != row + x1) return true;
        }
        return false;
    }
    void Mark(int x0, int y0, int x1, int y1) {
        if (!Cut(x0, y0, x1, y1)) return;
        marks_.push_back({x0, y0, x1, y1});
        Fill(marks_.back(), 1);
        mark_y0_ = std::min(mark_y0_, y0);
        mark_y1_ = std::max(mark_y1_, y1);
    }
    void Fill(const Rect& m, uint8_t v) {
        for (int y = m.y0; y < m.y1; ++y)
            std::memset(mask_.data() + size_t(y) * size_t(w_) + size_t(m.x0), v,
                        size_t(m.x1 - m.x0));
    }

    // The clear colour under everything: one row filled, then copied (far quicker than a fill).
    void Clear() {
        canvas_.resize(size_t(w_) * size_t(h_));
        std::fill_n(canvas_.begin(), w_, clear_argb_);
        for (int y = 1; y < h_; ++y)
            std::memcpy(canvas_.data() + size_t(y) * size_t(w_), canvas_.data(), size_t(w_) * 4);
    }

    // The copy clipped to the canvas, as the renderer clips a blit to its surface.
    void Blit(const Copy& c) {
        const int x0 = std::max(c.dx, 0), y0 = std::max(c.dy, 0);
        const int x1 = std::min(c.dx + c.w, w_), y1 = std::min(c.dy + c.h, h_);
        if (x0 >= x1 || y0 >= y1) return;
        for (int y = y0; y < y1; ++y) {
            const uint32_t* src =
                c.pixels + size_t(c.sy + y - c.dy) * size_t(c.pitch) + size_t(c.sx + x0 - c.dx);
            std::memcpy(canvas_.data() + size_t(y) * size_t(w_) + size_t(x0), src,
                        size_t(x1 - x0) * 4);
        }
    }

    host::Renderer* inner_;
    int w_, h_;
    bool composing_ = false;
    bool clipped_ = false;
    uint32_t clear_argb_ = 0;
    std::vector<Copy> ops_, shown_;  // this frame's copies; those the canvas texture holds
    uint32_t shown_clear_ = 0;
    bool shown_valid_ = false;
    std::vector<Kept> kept_;
    std::vector<uint8_t> mask_;  // 1 where a kept quad may draw (rows mark_y0_ to mark_y1_)
    std::vector<Rect> marks_;
    int mark_y0_ = 0, mark_y1_ = 0;
    std::vector<uint32_t> canvas_;
    host::TextureId canvas_tex_ = 0;
};

// Draws into r through a composer, as the engine's own window does (SetRenderer draws quad by
// quad into any other target); the benchmarks and tests set both on the same renderer.
void SetRendererComposed(host::Renderer* r);

}  // namespace engine
