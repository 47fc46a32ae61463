// Texture loading and upload: TGA pictures from files, animation frame sizes.
#include <cstdio>

#include "EngineState.h"
#include "Tga.h"
#include "host/files.h"

namespace engine {

bool Upload(TTexture& tex) {
    State& s = S();
    if (!s.renderer || tex.Pixels.empty()) return false;
    if (tex.Handle == 0 || tex.HandleGeneration != s.generation) {
        tex.Handle = s.renderer->create_texture(tex.Width, tex.Height, tex.Pixels.data());
        tex.HandleGeneration = s.generation;
    }
    return tex.Handle != 0;
}

}  // namespace engine

PTexture Tex_LoadFromFile(const std::string& path, int, int) {
    engine::State& s = engine::S();
    auto tex = std::make_unique<TTexture>();
    tex->ID = int32_t(s.textures.size()) + 1;
    const host::fs::path file = host::data_path(path);
    std::string error = "cannot read the file";
    engine::Picture pic;
    // 4096 x 4096 at 32 bits plus header, ID and colour map: the most the TGA reader takes.
    constexpr uint64_t kPictureFileLimit = (64ull << 20) + (1u << 18);
    const auto bytes = host::read_file(file, &error, kPictureFileLimit);
    if (bytes && engine::ReadTga(bytes->data(), bytes->size(), pic, &error)) {
        tex->Width = pic.width;
        tex->Height = pic.height;
        tex->Pixels = std::move(pic.argb);
    } else {
        // The game does not check: it gets an empty picture that draws nothing.
        std::fprintf(stderr, "zintar: picture \"%s\": %s\n", file.string().c_str(), error.c_str());
    }
    s.textures.push_back(std::move(tex));
    return s.textures.back().get();
}

void Tex_SetFramesSize(PTexture tex, int frame_w, int frame_h) {
    if (!tex || frame_w <= 0 || frame_h <= 0) return;
    tex->FrameWidth = frame_w;
    tex->FrameHeight = frame_h;
}
