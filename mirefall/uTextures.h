// Textures from JPEG and TGA files; problems are shown in message boxes, never fatal.
#pragma once
#include <GL/gl.h>

#include <string>

namespace mirefall {

// Logs the attempt, loads by the (case-sensitive) ending ".jpg" or ".tga"; always true.
// texture is written only by a successful load.
bool LoadTexture(const std::string& path, GLuint& texture);
bool LoadJpgTexture(const std::string& path, GLuint& texture);
bool LoadTgaTexture(const std::string& path, GLuint& texture);
// Mipmapped texture of 8-bit GL_ALPHA, GL_RGB or GL_RGBA pixels (other formats stay empty).
GLuint MakeTexture(int width, int height, GLenum format, const void* pixels);

}  // namespace mirefall
