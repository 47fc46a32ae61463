// Bitmap fonts: the picture ("Font.bmp") and its metrics file ("Font.ofi"), and line drawing.
#include <cmath>
#include <cstdio>

#include "Bmp.h"
#include "EngineState.h"
#include "FontMetrics.h"
#include "host/files.h"

PFont Text_LoadFontFromFile(const std::string& picture, const std::string& metrics, int, int) {
    engine::State& s = engine::S();
    auto font = std::make_unique<TFont>();
    auto tex = std::make_unique<TTexture>();
    tex->ID = int32_t(s.textures.size()) + 1;
    std::string error = "cannot read the file";
    const host::fs::path pic_file = host::data_path(picture);
    engine::Picture pic;
    const auto bytes = host::read_file(pic_file);
    if (bytes && engine::ReadBmp(bytes->data(), bytes->size(), pic, &error)) {
        tex->Width = pic.width;
        tex->Height = pic.height;
        tex->Pixels = std::move(pic.argb);
    } else {
        std::fprintf(stderr, "zintar: font picture \"%s\": %s\n", pic_file.string().c_str(),
                     error.c_str());
    }
    font->Texture = tex.get();
    s.textures.push_back(std::move(tex));
    const host::fs::path ofi_file = host::data_path(metrics);
    const auto text = host::read_text(ofi_file);
    error = "cannot read the file";
    if (!text || !engine::ReadFontMetrics(*text, *font, &error)) {
        std::fprintf(stderr, "zintar: font metrics \"%s\": %s\n", ofi_file.string().c_str(),
                     error.c_str());
    }
    s.fonts.push_back(std::move(font));
    return s.fonts.back().get();
}

void Text_Draw(PFont font, float x, float y, const std::string& text, float scale, int, int alpha,
               int r, int g, int b) {
    if (!font || !font->Texture || font->Texture->Width <= 0) return;
    TTexture& tex = *font->Texture;
    auto clamp = [](int v) { return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v); };
    float pen = x;
    for (unsigned char c : text) {
        const TGlyph& gl = font->Glyphs[c];
        if (!gl.present) continue;
        if (gl.w > 0 && gl.h > 0 && gl.x + gl.w <= tex.Width && gl.y + gl.h <= tex.Height) {
            host::Quad q;
            q.src_x = float(gl.x);
            q.src_y = float(gl.y);
            q.src_w = float(gl.w);
            q.src_h = float(gl.h);
            q.dst_x = std::floor(pen + float(gl.xoff) * scale);
            q.dst_y = std::floor(y + float(gl.yoff) * scale);
            q.dst_w = float(gl.w) * scale;
            q.dst_h = float(gl.h) * scale;
            q.r = clamp(r);
            q.g = clamp(g);
            q.b = clamp(b);
            q.a = clamp(alpha);
            engine::DrawQuad(tex, q);
        }
        pen += float(gl.advance) * scale;
    }
}
