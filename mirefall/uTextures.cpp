// Texture loading: file checks and their messages, then the GL texture with its mipmaps.
#include "uTextures.h"

#include "gl/System.h"
#include "uImageFiles.h"
#include "uLog.h"
#include "uMipmaps.h"

namespace mirefall {

namespace {
// The largest picture file read: a 4096 x 4096 true-colour TGA with alpha (the game's own
// pictures are well under 1 MB).
constexpr uint64_t kPictureFileLimit = 64ull << 20;
}  // namespace

GLuint MakeTexture(int width, int height, GLenum format, const void* pixels) {
    const GLint w = GLint(uint16_t(width)), h = GLint(uint16_t(height));
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    if ((format == GL_ALPHA || format == GL_RGB || format == GL_RGBA) && w > 0 && h > 0) {
        GLint align = 4;
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &align);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        BuildMipmaps(GLint(format), w, h, format, pixels);
        glPixelStorei(GL_UNPACK_ALIGNMENT, align);
    }
    return name;
}

bool LoadJpgTexture(const std::string& path, GLuint& texture) {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    const auto bytes = gl::ReadWholeFile(path, kPictureFileLimit);
    if (!bytes || !DecodeJpeg(bytes->data(), bytes->size(), w, h, rgba)) {
        gl::MessageBox("Couldn't load JPG - \"" + path + "\"", "BMP Unit", gl::MB_OK);
        return false;
    }
    texture = MakeTexture(w, h, GL_RGBA, rgba.data());
    return true;
}

bool LoadTgaTexture(const std::string& path, GLuint& texture) {
    const auto bytes = gl::ReadWholeFile(path, kPictureFileLimit);
    if (!bytes) {
        gl::MessageBox("File not found  - " + path, "TGA Texture", gl::MB_OK);
        return false;
    }
    TgaImage img;
    const TgaResult r = ReadTga(bytes->data(), bytes->size(), img);
    const std::string quoted = "\"" + path + "\"";
    switch (r) {
        case TgaResult::Ok:
            texture = MakeTexture(img.width, img.height, img.bytesPerPixel == 4 ? GL_RGBA : GL_RGB,
                                  img.pixels.data());
            return true;
        case TgaResult::ShortFile:
            gl::MessageBox("Couldn't read file " + quoted + ".", "TGA File Error", gl::MB_OK);
            return false;
        case TgaResult::Compressed:
            gl::MessageBox("Couldn't load " + quoted + ". Compressed TGA files not supported.",
                           "TGA File Error", gl::MB_OK);
            break;
        case TgaResult::ColorMapped:
            gl::MessageBox("Couldn't load " + quoted + ". Colormapped TGA files not supported.",
                           "TGA File Error", gl::MB_OK);
            break;
        case TgaResult::NotTrueColor:
            gl::MessageBox("Couldn't load " + quoted + ". Only 24 bit TGA files supported.",
                           "TGA File Error", gl::MB_OK);
            break;
    }
    WriteLog("False", true, false);
    return false;
}

bool LoadTexture(const std::string& path, GLuint& texture) {
    WriteLog("Loading Texture " + path + ": ", false, true);
    const std::string ext = path.size() >= 4 ? path.substr(path.size() - 4) : std::string();
    if (ext == ".jpg")
        LoadJpgTexture(path, texture);
    else if (ext == ".tga")
        LoadTgaTexture(path, texture);
    WriteLog("OK", true, false);
    return true;
}

}  // namespace mirefall
