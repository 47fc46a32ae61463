// 3D drawing through host's renderer: textures from the memory pixels, quads, fills and lines.
#include "display/D3DInterface.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "display/DDImage.h"
#include "display/DDInterface.h"
#include "graphics/Image.h"
#include "graphics/MemoryImage.h"

namespace Vexa {

namespace {

host::Blend BlendOf(int mode) {
    return mode == DRAWMODE_ADDITIVE ? host::Blend::Add : host::Blend::Alpha;
}

uint32_t Argb(const Color& c) {
    auto ch = [](int v) { return uint32_t(std::clamp(v, 0, 255)); };
    return ch(c.a) << 24 | ch(c.r) << 16 | ch(c.g) << 8 | ch(c.b);
}

}  // namespace

D3DInterface::D3DInterface(DDInterface* owner, host::Renderer* r) : display(owner), renderer(r) {}

D3DInterface::~D3DInterface() {
    if (scratch && renderer) renderer->destroy_texture(scratch);
}

bool D3DInterface::BeginScene() {
    inScene = renderer != nullptr;
    return inScene;
}

void D3DInterface::EndScene() {
    inScene = false;
}

void D3DInterface::FillRect(const Rect& rect, const Color& color, int mode) {
    if (!renderer || rect.IsEmpty()) return;
    renderer->set_clip(0, 0, 0, 0);
    // mode -1: replace (clearing to transparent black).
    renderer->fill_rect(float(rect.x), float(rect.y), float(rect.w), float(rect.h), Argb(color),
                        mode < 0 ? host::Blend::None : BlendOf(mode));
}

void D3DInterface::FillSpans(const Span* spans, int count, const Color& color, int mode) {
    if (!renderer) return;
    renderer->set_clip(0, 0, 0, 0);
    for (int i = 0; i < count; ++i)
        if (spans[i].w > 0)
            renderer->fill_rect(float(spans[i].x), float(spans[i].y), float(spans[i].w), 1.0f,
                                Argb(color), BlendOf(mode));
}

void D3DInterface::DrawImage(Image* source, float x, float y, float w, float h, const Rect& srcRect,
                             const Color& color, int mode, const Rect* clip, bool flipped) {
    auto* mem = dynamic_cast<MemoryImage*>(source);
    if (!renderer || !mem || !std::isfinite(x) || !std::isfinite(y)) return;
    const Rect s = srcRect.Intersection(Rect(0, 0, mem->width, mem->height));
    if (s.IsEmpty() || s != srcRect) return;
    const bool stretched = w > 0 && h > 0;
    if (!stretched) {
        w = float(s.w);
        h = float(s.h);
    }
    const host::TextureId tex = TextureOf(mem);
    if (!tex) {
        display->Record3DRuntimeError("CreateTexture: the renderer refused a texture");
        return;
    }
    if (clip)
        renderer->set_clip(clip->x, clip->y, std::max(clip->w, 1), std::max(clip->h, 1));
    else
        renderer->set_clip(0, 0, 0, 0);
    // Stretched pictures are filtered as the software rules smooth them; 1:1 ones stay exact.
    renderer->set_filter(tex, stretched ? host::Filter::Linear : host::Filter::Nearest);
    // Pieces of at most kMaxTextureSize texels, as the device's texture limit needs.
    const float sx = w / float(s.w), sy = h / float(s.h);
    for (int py = 0; py < s.h; py += kMaxTextureSize)
        for (int px = 0; px < s.w; px += kMaxTextureSize) {
            const int pw = std::min(kMaxTextureSize, s.w - px),
                      ph = std::min(kMaxTextureSize, s.h - py);
            host::Quad q;
            q.src_x = float(s.x + px);
            q.src_y = float(s.y + py);
            q.src_w = float(pw);
            q.src_h = float(ph);
            const float ox = flipped ? float(s.w - px - pw) : float(px);
            q.dst_x = x + ox * sx;
            q.dst_y = y + float(py) * sy;
            q.dst_w = float(pw) * sx;
            q.dst_h = float(ph) * sy;
            q.flip_h = flipped;
            q.r = uint8_t(std::clamp(color.r, 0, 255));
            q.g = uint8_t(std::clamp(color.g, 0, 255));
            q.b = uint8_t(std::clamp(color.b, 0, 255));
            q.a = uint8_t(std::clamp(color.a, 0, 255));
            q.blend = BlendOf(mode);
            renderer->draw(tex, q);
        }
    renderer->set_clip(0, 0, 0, 0);
}

host::TextureId D3DInterface::TextureOf(MemoryImage* mem) {
    if (auto* dd = dynamic_cast<DDImage*>(mem)) return dd->Texture(renderer);
    // A plain memory picture goes through one scratch texture.
    if (scratch && (scratchW != mem->width || scratchH != mem->height)) {
        renderer->destroy_texture(scratch);
        scratch = 0;
    }
    if (!scratch) {
        scratch = renderer->create_texture(mem->width, mem->height, mem->GetPixels());
        scratchW = mem->width;
        scratchH = mem->height;
    } else {
        renderer->update_texture(scratch, mem->GetPixels());
    }
    return scratch;
}

void D3DInterface::DrawTurned(Image* source, float x, float y, const Rect& srcRect,
                              const Rect& clip, const Color& color, int mode, double angle,
                              float centerX, float centerY) {
    auto* mem = dynamic_cast<MemoryImage*>(source);
    if (!renderer || !mem || !std::isfinite(angle) || !std::isfinite(x) || !std::isfinite(y))
        return;
    const Rect s = srcRect.Intersection(Rect(0, 0, mem->width, mem->height));
    if (s.IsEmpty() || s.w > kMaxTextureSize || s.h > kMaxTextureSize) return;
    const host::TextureId tex = TextureOf(mem);
    if (!tex) {
        display->Record3DRuntimeError("CreateTexture: the renderer refused a texture");
        return;
    }
    // Turning about the pivot is turning about the quad's own centre, moved along.
    const double px = double(x) + centerX, py = double(y) + centerY;
    const double dx = double(x) + s.w / 2.0 - px, dy = double(y) + s.h / 2.0 - py;
    const double cs = std::cos(angle), sn = std::sin(angle);
    const double cx = px + dx * cs - dy * sn, cy = py + dx * sn + dy * cs;
    host::Quad q;
    q.src_x = float(s.x);
    q.src_y = float(s.y);
    q.src_w = float(s.w);
    q.src_h = float(s.h);
    q.dst_x = float(cx - s.w / 2.0);
    q.dst_y = float(cy - s.h / 2.0);
    q.dst_w = float(s.w);
    q.dst_h = float(s.h);
    q.angle_deg = angle * 180.0 / 3.14159265358979323846;
    q.r = uint8_t(std::clamp(color.r, 0, 255));
    q.g = uint8_t(std::clamp(color.g, 0, 255));
    q.b = uint8_t(std::clamp(color.b, 0, 255));
    q.a = uint8_t(std::clamp(color.a, 0, 255));
    q.blend = BlendOf(mode);
    renderer->set_clip(clip.x, clip.y, std::max(clip.w, 1), std::max(clip.h, 1));
    renderer->draw(tex, q);
    renderer->set_clip(0, 0, 0, 0);
}

void D3DInterface::DrawLine(double x1, double y1, double x2, double y2, const Color& color, int) {
    if (!renderer) return;
    renderer->set_clip(0, 0, 0, 0);
    renderer->line(float(x1), float(y1), float(x2), float(y2), Argb(color));
}

void D3DInterface::Present() {
    if (renderer) renderer->present();
}

}  // namespace Vexa
