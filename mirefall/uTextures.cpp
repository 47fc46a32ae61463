// Texture loading: file checks and their messages, then the GL texture with its mipmaps.
#include "uTextures.h"

#include "gl/System.h"
#include "uLog.h"
#include "uPreload.h"

namespace mirefall {

namespace {
// The largest picture file read: a 4096 x 4096 true-colour TGA with alpha (the game's own
// pictures are well under 1 MB).
constexpr uint64_t kPictureFileLimit = 64ull << 20;

// The chain MakeTexture builds, made ahead: the sides as it takes them.
void AddChain(TPicture& p) {
    const int w = GLint(uint16_t(p.width)), h = GLint(uint16_t(p.height));
    const int comps = p.format == GL_RGBA ? 4 : 3;
    if (w > 0 && h > 0) p.chain = MipChain(w, h, comps, p.pixels.data());
}

TPicture Prepared(const std::string& path, TPicture::Kind kind) {
    std::optional<TPicture> p = TakePreloadedPicture(path);
    if (p && p->kind == kind) return std::move(*p);
    return kind == TPicture::Kind::Jpg ? PrepareJpgPicture(path) : PrepareTgaPicture(path);
}

}  // namespace

TPicture PrepareJpgPicture(const std::string& path) {
    TPicture p;
    p.kind = TPicture::Kind::Jpg;
    const auto bytes = gl::ReadWholeFile(path, kPictureFileLimit);
    p.read = bool(bytes);
    p.decoded = bytes && DecodeJpeg(bytes->data(), bytes->size(), p.width, p.height, p.pixels);
    p.format = GL_RGBA;
    if (p.decoded) AddChain(p);
    return p;
}

TPicture PrepareTgaPicture(const std::string& path) {
    TPicture p;
    p.kind = TPicture::Kind::Tga;
    const auto bytes = gl::ReadWholeFile(path, kPictureFileLimit);
    p.read = bool(bytes);
    if (!bytes) return p;
    TgaImage img;
    p.tga = ReadTga(bytes->data(), bytes->size(), img);
    if (p.tga != TgaResult::Ok) return p;
    p.width = img.width;
    p.height = img.height;
    p.format = img.bytesPerPixel == 4 ? GL_RGBA : GL_RGB;
    p.pixels = std::move(img.pixels);
    AddChain(p);
    return p;
}

GLuint MakeTexture(int width, int height, GLenum format, const void* pixels,
                   const std::vector<TMipLevel>* chain) {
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
        // Drivers size a texture's storage by its filter when level 0 arrives: under a
        // mipmap filter they make room for the whole chain at once, where under GL_LINEAR
        // level 0 is moved again when level 1 comes (a few ms for the title picture).
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        BuildMipmaps(GLint(format), w, h, format, pixels, chain);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glPixelStorei(GL_UNPACK_ALIGNMENT, align);
    }
    return name;
}

bool LoadJpgTexture(const std::string& path, GLuint& texture) {
    const TPicture p = Prepared(path, TPicture::Kind::Jpg);
    if (!p.decoded) {
        gl::MessageBox("Couldn't load JPG - \"" + path + "\"", "BMP Unit", gl::MB_OK);
        return false;
    }
    texture = MakeTexture(p.width, p.height, GL_RGBA, p.pixels.data(), &p.chain);
    return true;
}

bool LoadTgaTexture(const std::string& path, GLuint& texture) {
    const TPicture p = Prepared(path, TPicture::Kind::Tga);
    if (!p.read) {
        gl::MessageBox("File not found  - " + path, "TGA Texture", gl::MB_OK);
        return false;
    }
    const std::string quoted = "\"" + path + "\"";
    switch (p.tga) {
        case TgaResult::Ok:
            texture = MakeTexture(p.width, p.height, p.format, p.pixels.data(), &p.chain);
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
