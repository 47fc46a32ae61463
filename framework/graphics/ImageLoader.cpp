// LoadImageFromFile: reader choice by extension, the alpha companion, and file reading.
#include "graphics/ImageLoader.h"

#include <strings.h>

#include <cstdio>

#include "graphics/ImageReaders.h"
#include "resources/RegularFile.h"

namespace Vexa {

namespace Detail {

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out) {
    std::string native = path;
    for (char& ch : native)
        if (ch == '\\') ch = '/';
    return ReadRegularFile(native, kMaxImageFileBytes, out);
}

}  // namespace Detail

void SplitImagePath(const std::string& path, std::string& stem, std::string& extension) {
    const size_t dot = path.rfind('.');
    const size_t back = path.rfind('\\');
    const size_t slash = path.rfind('/');
    size_t sep = std::string::npos;
    if (back != std::string::npos && (slash == std::string::npos || back > slash))
        sep = back;
    else
        sep = slash;
    if (dot != std::string::npos && (sep == std::string::npos || dot > sep)) {
        extension = path.substr(dot);
        stem = path.substr(0, dot);
    } else {
        extension.clear();
        stem = path;
    }
}

namespace {

struct Reader {
    const char* extension;
    LoadedImagePtr (*read)(const std::string&);
};

constexpr Reader kReaders[] = {
    {".tga", ReadTGAImage},
    {".jpg", ReadJPEGImage},
    {".png", ReadPNGImage},
    {".gif", ReadGIFImage},
};

LoadedImagePtr ReadByExtension(const std::string& path) {
    std::string stem, extension;
    SplitImagePath(path, stem, extension);
    for (const Reader& reader : kReaders) {
        if (extension.empty()) {
            if (LoadedImagePtr image = reader.read(stem + reader.extension)) return image;
        } else if (strcasecmp(extension.c_str(), reader.extension) == 0) {
            // The path as written: its extension may be upper case on a case-sensitive disk.
            return reader.read(path);
        }
    }
    return nullptr;
}

}  // namespace

LoadedImagePtr LoadImageFromFile(const std::string& path, bool lookForAlpha) {
    LoadedImagePtr image = ReadByExtension(path);
    if (!lookForAlpha) return image;

    const size_t back = path.rfind('\\');
    const size_t slash = path.rfind('/');
    size_t sep = std::string::npos;
    if (back != std::string::npos && (slash == std::string::npos || back > slash))
        sep = back;
    else
        sep = slash;
    const std::string directory =
        sep == std::string::npos ? std::string() : path.substr(0, sep + 1);
    const std::string name = sep == std::string::npos ? path : path.substr(sep + 1);

    LoadedImagePtr companion = LoadImageFromFile(directory + "_" + name, false);
    if (!companion) companion = LoadImageFromFile(path + "_", false);
    if (!companion) return image;

    if (image) {
        if (image->width == companion->width && image->height == companion->height) {
            for (size_t i = 0; i < image->pixels.size(); ++i)
                image->pixels[i] = (image->pixels[i] & 0x00FFFFFFu) | (companion->pixels[i] << 24);
        }
        return image;
    }
    for (uint32_t& v : companion->pixels) v = (v << 24) | 0x00FFFFFFu;
    return companion;
}

}  // namespace Vexa
