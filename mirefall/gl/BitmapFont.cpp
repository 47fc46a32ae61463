// Bitmap-font display lists: FreeType glyphs thresholded to one bit and stored as glBitmap.
#include "gl/BitmapFont.h"

#include <GL/gl.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "host/fonts.h"

namespace mirefall::gl {

bool UseFontBitmaps(const std::string& family, int width, int height, int first, int count,
                    unsigned listBase) {
    if (height <= 0 || count <= 0) return false;
    // A window-system font height is the cell height (ascent + descent): find the em size
    // that gives that cell, then narrow it when the average width would be exceeded.
    int em = height;
    std::unique_ptr<host::FontFace> face;
    for (; em > 4; --em) {
        face = host::FontFace::open_family(family, em);
        if (!face) return false;
        if (face->ascent() + face->descent() <= height) break;
    }
    if (!face) return false;
    if (width > 0) {
        while (em > 4 && face->text_width("x") > width + 1) {
            face = host::FontFace::open_family(family, --em);
            if (!face) return false;
        }
    }
    GLint old_align = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &old_align);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int i = 0; i < count; ++i) {
        const int code = first + i;
        const char32_t cp = (code >= 0 && code < 256) ? host::cp1251_to_unicode(uint8_t(code)) : 0;
        host::Glyph g;
        if (cp >= 32 && face->has_glyph(cp)) g = face->render(cp, true);
        const int w = std::max(g.width, 0), h = std::max(g.height, 0);
        const int row_bytes = (w + 7) / 8;
        // glBitmap rows run bottom to top, most significant bit leftmost.
        std::vector<GLubyte> bits(size_t(row_bytes) * size_t(h) + 1, 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (g.coverage[size_t(y) * size_t(w) + size_t(x)] >= 128)
                    bits[size_t(h - 1 - y) * size_t(row_bytes) + size_t(x / 8)] |=
                        GLubyte(0x80 >> (x % 8));
        glNewList(listBase + unsigned(i), GL_COMPILE);
        glBitmap(w, h, GLfloat(-g.left), GLfloat(h - g.top), GLfloat(g.advance), 0.0f, bits.data());
        glEndList();
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, old_align);
    return true;
}

}  // namespace mirefall::gl
