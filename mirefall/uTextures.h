// Textures from JPEG and TGA files; problems are shown in message boxes, never fatal.
#pragma once
#include <GL/gl.h>

#include <cstdint>
#include <string>
#include <vector>

#include "uImageFiles.h"
#include "uMipmaps.h"

namespace mirefall {

// A picture file read and decoded with its mipmap chain, ready to become a texture. Making one
// needs no GL context, so it may be done on another thread; the messages wait for the upload.
struct TPicture {
    enum class Kind : uint8_t { Jpg, Tga };
    Kind kind = Kind::Jpg;
    bool read = false;              // the file was there and within the size limit
    bool decoded = false;           // Jpg: the decoder took it
    TgaResult tga = TgaResult::Ok;  // Tga: what the header check said
    int width = 0, height = 0;
    GLenum format = GL_RGBA;
    std::vector<uint8_t> pixels;
    std::vector<TMipLevel> chain;  // MipChain of the pixels (empty: the GL utility library's)
};

TPicture PrepareJpgPicture(const std::string& path);
TPicture PrepareTgaPicture(const std::string& path);

// Logs the attempt, loads by the (case-sensitive) ending ".jpg" or ".tga"; always true.
// texture is written only by a successful load. A picture prepared ahead at start-up
// (uPreload.h) is taken instead of reading the file again.
bool LoadTexture(const std::string& path, GLuint& texture);
bool LoadJpgTexture(const std::string& path, GLuint& texture);
bool LoadTgaTexture(const std::string& path, GLuint& texture);
// Mipmapped texture of 8-bit GL_ALPHA, GL_RGB or GL_RGBA pixels (other formats stay empty);
// `chain` is MipChain of them when made beforehand.
GLuint MakeTexture(int width, int height, GLenum format, const void* pixels,
                   const std::vector<TMipLevel>* chain = nullptr);

}  // namespace mirefall
