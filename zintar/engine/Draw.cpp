// Sprite drawing through the current camera: whole pictures and animation frames.
#include <cmath>

#include "EngineState.h"

namespace engine {

void DrawQuad(TTexture& tex, host::Quad q) {
    State& s = S();
    if (!s.renderer) return;
    if (s.camera && s.camera->On) {
        q.dst_x -= float(s.camera->X);
        q.dst_y -= float(s.camera->Y);
    }
    // Off-screen quads cost the renderer time for nothing (radius covers any rotation).
    const float cx = q.dst_x + q.dst_w / 2, cy = q.dst_y + q.dst_h / 2;
    const float r = std::sqrt(q.dst_w * q.dst_w + q.dst_h * q.dst_h) / 2;
    if (cx + r < 0 || cy + r < 0 || cx - r > float(s.screen_w) || cy - r > float(s.screen_h))
        return;
    if (!Upload(tex)) return;
    if (s.composer)
        s.composer->Sprite(tex, q);
    else
        s.renderer->draw(tex.Handle, q);
}

namespace {

host::Quad MakeQuad(float x, float y, float w, float h, int alpha, int angle, int mode) {
    host::Quad q;
    q.dst_x = x;
    q.dst_y = y;
    q.dst_w = w;
    q.dst_h = h;
    q.angle_deg = angle;
    q.flip_h = (mode & 2) != 0;  // 3: mirrored left-right
    q.flip_v = (mode & 4) != 0;  // 5: mirrored top-bottom
    q.a = uint8_t(alpha < 0 ? 0 : alpha > 255 ? 255 : alpha);
    return q;
}

}  // namespace
}  // namespace engine

PCamera2D Cam2D_Create() {
    engine::S().cameras.push_back(std::make_unique<TCamera2D>());
    return engine::S().cameras.back().get();
}

void Cam2D_Set(PCamera2D cam) {
    engine::S().camera = cam;
}

void SSprite_Draw(PTexture tex, float x, float y, float w, float h, int alpha, int angle,
                  int mode) {
    if (!tex || tex->Width <= 0 || alpha <= 0) return;
    engine::DrawQuad(*tex, engine::MakeQuad(x, y, w, h, alpha, angle, mode));
}

void ASprite_Draw(PTexture tex, float x, float y, float w, float h, int frame, int alpha, int angle,
                  int mode) {
    if (!tex || tex->Width <= 0 || alpha <= 0) return;
    const int fw = tex->FrameWidth > 0 ? tex->FrameWidth : tex->Width;
    const int fh = tex->FrameHeight > 0 ? tex->FrameHeight : tex->Height;
    const int across = tex->Width / fw, down = tex->Height / fh;
    if (frame < 1 || frame > across * down) return;  // frames are numbered from 1
    host::Quad q = engine::MakeQuad(x, y, w, h, alpha, angle, mode);
    q.src_x = float((frame - 1) % across * fw);
    q.src_y = float((frame - 1) / across * fh);
    q.src_w = float(fw);
    q.src_h = float(fh);
    engine::DrawQuad(*tex, q);
}
