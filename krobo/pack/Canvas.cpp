// Canvas drawing: colour packing, blend modes, repeating windows and gradient text.
#include "pack/Canvas.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "pack/Color.h"

namespace pack {
namespace {

host::Blend ToHost(TBlendMode b) {
    switch (b) {
        case TBlendMode::Normal:
            return host::Blend::Alpha;
        case TBlendMode::Add:
            return host::Blend::Add;
        case TBlendMode::None:
            return host::Blend::None;
    }
    return host::Blend::Alpha;
}

void SetColor(host::Quad& q, uint32_t c) {
    q.r = ColorR(c);
    q.g = ColorG(c);
    q.b = ColorB(c);
    q.a = ColorA(c);
}

}  // namespace

void TCanvas::FillRect(float x, float y, float w, float h, uint32_t color, TBlendMode blend) {
    if (!renderer_ || w <= 0 || h <= 0) return;
    ++calls_;
    renderer_->fill_rect(x, y, w, h, AbgrToArgb(color), ToHost(blend));
}

void TCanvas::FrameRect(float x, float y, float w, float h, uint32_t color, TBlendMode blend) {
    if (!renderer_ || w <= 0 || h <= 0) return;
    FillRect(x, y, w, 1, color, blend);
    if (h > 1) FillRect(x, y + h - 1, w, 1, color, blend);
    if (h > 2) {
        FillRect(x, y + 1, 1, h - 2, color, blend);
        if (w > 1) FillRect(x + w - 1, y + 1, 1, h - 2, color, blend);
    }
}

host::TextureId TCanvas::GradientTexture(int w, int h, const uint32_t c[4]) {
    for (const Gradient& g : gradients_)
        if (g.w == w && g.h == h && std::equal(c, c + 4, g.colors)) return g.texture;
    std::vector<uint32_t> px(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        const float v = h > 1 ? float(y) / float(h - 1) : 0.0f;
        for (int x = 0; x < w; ++x) {
            const float u = w > 1 ? float(x) / float(w - 1) : 0.0f;
            uint32_t out = 0;
            for (int sh = 0; sh < 32; sh += 8) {
                auto ch = [&](uint32_t col) { return float((AbgrToArgb(col) >> sh) & 0xFF); };
                const float top = ch(c[0]) + (ch(c[1]) - ch(c[0])) * u;
                const float bottom = ch(c[3]) + (ch(c[2]) - ch(c[3])) * u;
                out |= uint32_t(std::lround(top + (bottom - top) * v)) << sh;
            }
            px[size_t(y) * size_t(w) + size_t(x)] = out;
        }
    }
    if (gradients_.size() >= 4) {
        renderer_->destroy_texture(gradients_.front().texture);
        gradients_.erase(gradients_.begin());
    }
    Gradient g{w, h, {c[0], c[1], c[2], c[3]}, renderer_->create_texture(w, h, px.data())};
    gradients_.push_back(g);
    return g.texture;
}

void TCanvas::FillQuad(float x, float y, float w, float h, const uint32_t c[4], TBlendMode blend) {
    if (!renderer_ || w <= 0 || h <= 0) return;
    ++calls_;
    if (w * h >= 16384 && w == std::floor(w) && h == std::floor(h)) {
        if (host::TextureId t = GradientTexture(int(w), int(h), c)) {
            host::Quad q;
            q.dst_x = x;
            q.dst_y = y;
            q.blend = ToHost(blend);
            renderer_->draw(t, q);
            return;
        }
    }
    const host::Vertex tl{x, y, AbgrToArgb(c[0]), 0, 0}, tr{x + w, y, AbgrToArgb(c[1]), 0, 0},
        br{x + w, y + h, AbgrToArgb(c[2]), 0, 0}, bl{x, y + h, AbgrToArgb(c[3]), 0, 0};
    const host::Vertex v[6] = {tl, tr, br, tl, br, bl};
    renderer_->draw_triangles(0, v, 6, ToHost(blend));
}

void TCanvas::Draw(TImage* img, int pattern, float x, float y, uint32_t color, TBlendMode blend) {
    if (!img) return;
    DrawBox(img, pattern, x, y, float(img->Width()), float(img->Height()), color, blend);
}

void TCanvas::SetScaleCache(bool on) {
    scaleCache_ = on;
    if (!on) ClearScaled();
}

void TCanvas::ClearScaled() {
    if (renderer_)
        for (const Scaled& s : scaled_)
            if (s.texture) renderer_->destroy_texture(s.texture);
    scaled_.clear();
}

const TCanvas::Scaled* TCanvas::ScaledPicture(TImage* img, int pattern, int w, int h) {
    ++uses_;
    for (Scaled& s : scaled_)
        if (s.image == img && s.pattern == pattern && s.w == w && s.h == h) {
            s.used = uses_;
            return &s;
        }
    // The renderer's nearest-texel stepping: 16.16 fixed point, starting half a step in.
    const ArchiveImage& d = img->Data();
    int ox = 0, oy = 0;
    img->PatternOrigin(pattern, ox, oy);
    const int pw = img->Width(), ph = img->Height();
    const uint32_t incx = (uint32_t(pw) << 16) / uint32_t(w),
                   incy = (uint32_t(ph) << 16) / uint32_t(h);
    std::vector<uint32_t> px(size_t(w) * size_t(h));
    uint32_t posy = incy / 2;
    for (int y = 0; y < h; ++y, posy += incy) {
        const uint32_t* row =
            d.argb.data() + size_t(oy + int(posy >> 16)) * size_t(d.width) + size_t(ox);
        uint32_t* out = px.data() + size_t(y) * size_t(w);
        uint32_t posx = incx / 2;
        for (int x = 0; x < w; ++x, posx += incx) out[x] = row[posx >> 16];
    }
    // Bands of 4 rows: a fully transparent texel leaves the surface as it is, so leaving the
    // corners of a round picture out changes nothing and spares most of their blending.
    Scaled s{img, pattern, w, h, 0, {}, uses_};
    for (int y0 = 0; y0 < h; y0 += 4) {
        const int y1 = std::min(h, y0 + 4);
        int left = w, right = -1, top = y1, bottom = -1;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < w; ++x)
                if (px[size_t(y) * size_t(w) + size_t(x)] >> 24) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = y;
                }
        if (right >= 0) s.pieces.push_back({left, top, right - left + 1, bottom - top + 1});
    }
    if (!s.pieces.empty()) {
        s.texture = renderer_->create_texture(w, h, px.data());
        if (!s.texture) return nullptr;
    }
    // Clouds and trees keep their size while they live; a few dozen pictures cover a level.
    if (scaled_.size() >= 48) {
        auto old =
            std::min_element(scaled_.begin(), scaled_.end(),
                             [](const Scaled& a, const Scaled& b) { return a.used < b.used; });
        if (old->texture) renderer_->destroy_texture(old->texture);
        scaled_.erase(old);
    }
    scaled_.push_back(s);
    return &scaled_.back();
}

bool TCanvas::Outside(float x, float y, float w, float h, float angle) const {
    // The software renderer turns a picture through scratch surfaces before it clips, so
    // particles of effects far off screen cost as much as visible ones. A turned box stays
    // within the circle about its centre through its corners; a pixel of margin on each side
    // keeps the renderer's rounding of the box inside what is tested.
    float l = std::min(x, x + w), t = std::min(y, y + h), r = std::max(x, x + w),
          b = std::max(y, y + h);
    if (angle != 0) {
        const float cx = (l + r) / 2, cy = (t + b) / 2, rad = std::hypot(r - l, b - t) / 2;
        l = cx - rad;
        r = cx + rad;
        t = cy - rad;
        b = cy + rad;
    }
    return r < -1 || b < -1 || l > float(targetW_) + 1 || t > float(targetH_) + 1;
}

void TCanvas::DrawBox(TImage* img, int pattern, float x, float y, float w, float h, uint32_t color,
                      TBlendMode blend, bool flipV, float angle) {
    if (!renderer_ || !img || w == 0 || h == 0) return;
    if (targetW_ > 0 && Outside(x, y, w, h, angle)) {
        ++calls_;
        return;
    }
    host::TextureId t = img->Texture(renderer_);
    if (!t) return;
    host::Quad q;
    int sx = 0, sy = 0;
    img->PatternOrigin(pattern, sx, sy);
    q.src_x = float(sx);
    q.src_y = float(sy);
    q.src_w = float(img->Width());
    q.src_h = float(img->Height());
    q.flip_h = w < 0;
    q.flip_v = (h < 0) != flipV;
    q.dst_x = w < 0 ? x + w : x;
    q.dst_y = h < 0 ? y + h : y;
    q.dst_w = std::fabs(w);
    q.dst_h = std::fabs(h);
    q.angle_deg = angle * 180.0 / 3.14159265358979323846;
    SetColor(q, color);
    q.blend = ToHost(blend);
    ++calls_;
    // The renderer truncates the box to whole pixels. A tinted or added picture is blended
    // by the same per-pixel code whether stretched or copied, and a stretch across the
    // surface's edge is scaled into a scratch surface and copied anyway: copying the scaled
    // picture gives the same pixels. A plain blend is copied by other code with other
    // rounding, so it stays stretched unless it crosses the edge.
    const int iw = int(q.dst_w), ih = int(q.dst_h), ix = int(q.dst_x), iy = int(q.dst_y);
    const bool general = blend == TBlendMode::Add ||
                         (blend == TBlendMode::Normal && (color & 0xFFFFFFu) != 0xFFFFFFu);
    const bool edge = targetW_ > 0 && blend == TBlendMode::Normal &&
                      (ix < 0 || iy < 0 || ix + iw > targetW_ || iy + ih > targetH_);
    if (scaleCache_ && (general || edge) && angle == 0 && !q.flip_h && !q.flip_v && iw > 0 &&
        ih > 0 && (iw != img->Width() || ih != img->Height()) &&
        size_t(iw) * size_t(ih) <= (1u << 21)) {
        if (const Scaled* s = ScaledPicture(img, pattern, iw, ih)) {
            for (const Piece& p : s->pieces) {
                q.src_x = float(p.x);
                q.src_y = float(p.y);
                q.src_w = q.dst_w = float(p.w);
                q.src_h = q.dst_h = float(p.h);
                q.dst_x = float(ix + p.x);
                q.dst_y = float(iy + p.y);
                renderer_->draw(s->texture, q);
            }
            return;
        }
    }
    renderer_->draw(t, q);
}

void TCanvas::DrawRotated(TImage* img, int pattern, float cx, float cy, float angle, float scale,
                          uint32_t color, TBlendMode blend) {
    if (!img) return;
    const float w = float(img->Width()) * scale, h = float(img->Height()) * scale;
    DrawBox(img, pattern, cx - w / 2, cy - h / 2, w, h, color, blend, false, angle);
}

void TCanvas::TexMap(TImage* img, int pattern, float x, float y, float w, float h, float srcX,
                     float srcY, float srcW, float srcH, const uint32_t colors[4],
                     TBlendMode blend) {
    if (!renderer_ || !img || w <= 0 || h <= 0 || srcW <= 0 || srcH <= 0) return;
    host::TextureId t = img->Texture(renderer_);
    if (!t) return;
    int ox = 0, oy = 0;
    img->PatternOrigin(pattern, ox, oy);
    const float pw0 = float(img->Width()), ph0 = float(img->Height());
    const float kx = w / srcW, ky = h / srcH;
    const bool flat = colors[0] == colors[1] && colors[1] == colors[2] && colors[2] == colors[3];
    // Colour at a point of the quad (u, v in 0..1), for tinted quads.
    auto at = [&](float u, float v) {
        uint32_t out = 0;
        for (int sh = 0; sh < 32; sh += 8) {
            auto ch = [&](uint32_t c) { return float((AbgrToArgb(c) >> sh) & 0xFF); };
            const float top = ch(colors[0]) + (ch(colors[1]) - ch(colors[0])) * u;
            const float bottom = ch(colors[3]) + (ch(colors[2]) - ch(colors[3])) * u;
            out |= uint32_t(std::lround(top + (bottom - top) * v)) << sh;
        }
        return out;
    };
    host::Quad q;
    SetColor(q, colors[0]);
    q.blend = ToHost(blend);
    // The window is cut at the pattern's edges into pieces that each lie inside it.
    for (float v = srcY; v < srcY + srcH;) {
        const float tv = std::fmod(std::fmod(v, ph0) + ph0, ph0);
        const float ph = std::min(ph0 - tv, srcY + srcH - v);
        for (float u = srcX; u < srcX + srcW;) {
            const float tu = std::fmod(std::fmod(u, pw0) + pw0, pw0);
            const float pw = std::min(pw0 - tu, srcX + srcW - u);
            const float dx = x + (u - srcX) * kx, dy = y + (v - srcY) * ky, dw = pw * kx,
                        dh = ph * ky;
            ++calls_;
            if (flat) {
                q.src_x = float(ox) + tu;
                q.src_y = float(oy) + tv;
                q.src_w = pw;
                q.src_h = ph;
                q.dst_x = dx;
                q.dst_y = dy;
                q.dst_w = dw;
                q.dst_h = dh;
                renderer_->draw(t, q);
            } else {
                const float u0 = (dx - x) / w, u1 = (dx + dw - x) / w, v0 = (dy - y) / h,
                            v1 = (dy + dh - y) / h;
                const float sx = float(ox) + tu, sy = float(oy) + tv;
                const host::Vertex tl{dx, dy, at(u0, v0), sx, sy},
                    tr{dx + dw, dy, at(u1, v0), sx + pw, sy},
                    br{dx + dw, dy + dh, at(u1, v1), sx + pw, sy + ph},
                    bl{dx, dy + dh, at(u0, v1), sx, sy + ph};
                const host::Vertex vs[6] = {tl, tr, br, tl, br, bl};
                renderer_->draw_triangles(t, vs, 6, ToHost(blend));
            }
            u += pw;
        }
        v += ph;
    }
}

void TCanvas::TextOut(TFont* font, const std::string& utf8, float x, float y, uint32_t top,
                      uint32_t bottom, TBlendMode blend, float scaleX) {
    if (!renderer_ || !font || utf8.empty()) return;
    host::TextureId t = font->Texture(renderer_);
    if (!t) return;
    const ArchiveFont& d = font->Data();
    const uint32_t ct = AbgrToArgb(top), cb = AbgrToArgb(bottom);
    const std::string cp = Utf8ToCp1251(utf8);
    std::vector<host::Vertex> v;
    v.reserve(cp.size() * 6);
    float pen = x;
    const float lh = float(d.lineHeight);
    for (unsigned char c : cp) {
        const ArchiveGlyph& g = d.glyphs[c].present ? d.glyphs[c] : d.glyphs[size_t('?')];
        if (g.w > 0 && g.h > 0) {
            const float gx = std::round(x + (pen - x) * scaleX + float(g.bearingX) * scaleX),
                        gy = y + float(g.bearingY), gw = float(g.w) * scaleX;
            // The gradient runs over the line height, as one colour ramp for the whole text.
            auto mixc = [&](float py) {
                float k = std::clamp((py - y) / lh, 0.0f, 1.0f);
                uint32_t out = 0;
                for (int s = 0; s < 32; s += 8) {
                    float a = float((ct >> s) & 0xFF), b = float((cb >> s) & 0xFF);
                    out |= uint32_t(std::lround(a + (b - a) * k)) << s;
                }
                return out;
            };
            const uint32_t c0 = mixc(gy), c1 = mixc(gy + float(g.h));
            const host::Vertex tl{gx, gy, c0, float(g.x), float(g.y)};
            const host::Vertex tr{gx + gw, gy, c0, float(g.x + g.w), float(g.y)};
            const host::Vertex br{gx + gw, gy + float(g.h), c1, float(g.x + g.w), float(g.y + g.h)};
            const host::Vertex bl{gx, gy + float(g.h), c1, float(g.x), float(g.y + g.h)};
            v.insert(v.end(), {tl, tr, br, tl, br, bl});
        }
        pen += float(g.advance) + font->Spacing;
    }
    if (v.empty()) return;
    ++calls_;
    // Narrowed letters are sampled smoothly: picked pixels would drop whole strokes.
    if (scaleX != 1.0f) renderer_->set_filter(t, host::Filter::Linear);
    renderer_->draw_triangles(t, v.data(), int(v.size()), ToHost(blend));
    if (scaleX != 1.0f) renderer_->set_filter(t, host::Filter::Nearest);
}

}  // namespace pack
