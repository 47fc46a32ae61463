// Immediate-mode primitives: 2D mode, blending, textured quads, rectangles, boxes and text.
#include "uDraw.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "gl/BitmapFont.h"
#include "uPreload.h"

namespace mirefall {

GLuint NumTex[11] = {};

namespace {

struct Corner {
    float u, v, x, y, z;
};
struct Face {
    float nx, ny, nz;
    Corner c[4];
};

// Faces in the order +z, -z, +y, -y, +x, -x with the original's texture corners.
constexpr Face kFaces[6] = {
    {0, 0, 1, {{0, 0, -1, -1, 1}, {1, 0, 1, -1, 1}, {1, 1, 1, 1, 1}, {0, 1, -1, 1, 1}}},
    {0, 0, -1, {{1, 0, -1, -1, -1}, {1, 1, -1, 1, -1}, {0, 1, 1, 1, -1}, {0, 0, 1, -1, -1}}},
    {0, 1, 0, {{0, 1, -1, 1, -1}, {0, 0, -1, 1, 1}, {1, 0, 1, 1, 1}, {1, 1, 1, 1, -1}}},
    {0, -1, 0, {{1, 1, -1, -1, -1}, {0, 1, 1, -1, -1}, {0, 0, 1, -1, 1}, {1, 0, -1, -1, 1}}},
    {1, 0, 0, {{1, 0, 1, -1, -1}, {1, 1, 1, 1, -1}, {0, 1, 1, 1, 1}, {0, 0, 1, -1, 1}}},
    {-1, 0, 0, {{0, 0, -1, -1, -1}, {1, 0, -1, -1, 1}, {1, 1, -1, 1, 1}, {0, 1, -1, 1, -1}}},
};

void DrawFaces(double sx, double sy, double sz, const int* faces, int count) {
    glPushMatrix();
    glScaled(sx, sy, sz);
    glBegin(GL_QUADS);
    for (int i = 0; i < count; ++i) {
        const Face& f = kFaces[faces[i]];
        glNormal3f(f.nx, f.ny, f.nz);
        for (const Corner& c : f.c) {
            glTexCoord2f(c.u, c.v);
            glVertex3f(c.x, c.y, c.z);
        }
    }
    glEnd();
    glPopMatrix();
}

// Where a texture's alpha is not zero, in texels: [x0, x1) x [y0, y1), the whole texture on an
// axis the pictures touches an edge of (a repeating texture's edges blend into each other).
struct TAlphaBounds {
    GLuint texture = 0;
    int width = 0, height = 0, x0 = 0, x1 = 0, y0 = 0, y1 = 0;
};
std::vector<TAlphaBounds> AlphaBounds;

const TAlphaBounds& BoundsOf(GLuint texture) {
    for (const TAlphaBounds& b : AlphaBounds)
        if (b.texture == texture) return b;
    TAlphaBounds b;
    b.texture = texture;
    // The browser's GL can neither tell a texture's size nor read it back: no size there, so
    // the quad is drawn whole.
#ifndef __EMSCRIPTEN__
    GLint w = 0, h = 0;
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    b.width = w;
    b.height = h;
    b.x1 = w;
    b.y1 = h;
    if (w > 0 && h > 0 && w <= 4096 && h <= 4096) {
        std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
        GLint align = 4;
        glGetIntegerv(GL_PACK_ALIGNMENT, &align);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        glPixelStorei(GL_PACK_ALIGNMENT, align);
        int x0 = w, x1 = -1, y0 = h, y1 = -1;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (px[(size_t(y) * size_t(w) + size_t(x)) * 4 + 3]) {
                    x0 = std::min(x0, x), x1 = std::max(x1, x);
                    y0 = std::min(y0, y), y1 = std::max(y1, y);
                }
        // A texel's neighbour on each side still reaches the pixels a linear filter blends.
        if (x1 < 0) {
            b.x1 = b.y1 = 0;
        } else {
            if (x0 > 0 && x1 < w - 1) b.x0 = x0 - 1, b.x1 = std::min(x1 + 2, w);
            if (y0 > 0 && y1 < h - 1) b.y0 = y0 - 1, b.y1 = std::min(y1 + 2, h);
        }
    }
#endif
    AlphaBounds.push_back(b);
    return AlphaBounds.back();
}

void SetColor(TColor color, uint8_t alpha) {
    glColor4ub(GLubyte(color & 0xFF), GLubyte(color >> 8 & 0xFF), GLubyte(color >> 16 & 0xFF),
               alpha);
}

}  // namespace

void ChooseSoftwareRasteriserThreads() {
#ifndef _WIN32
    setenv("LP_NUM_THREADS", "1", 0);
#else
    if (!std::getenv("LP_NUM_THREADS")) _putenv_s("LP_NUM_THREADS", "1");
#endif
}

void SetOrtho(bool on) {
    if (on) {
        glDisable(GL_DEPTH_TEST);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        glOrtho(0, 1024, 768, 0, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
    } else {
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glEnable(GL_DEPTH_TEST);
    }
}

void SetBlendMode(int mode) {
    if (mode == 0) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    switch (mode) {
        case 1:
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case 2:
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            break;
        case 3:
            glBlendFunc(GL_ZERO, GL_SRC_COLOR);
            break;
        default:
            break;
    }
}

void DrawTexQuadPart(double x, double y, double width, double height, GLuint texture, double uStart,
                     double vStart, double uSize, double vSize) {
    glColor3f(1, 1, 1);
    glEnable(GL_TEXTURE_2D);
    glPushMatrix();
    glTranslated(x, y, 0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBegin(GL_QUADS);
    glTexCoord2d(uStart, vStart);
    glVertex2d(0, 0);
    glTexCoord2d(uStart + uSize, vStart);
    glVertex2d(width, 0);
    glTexCoord2d(uStart + uSize, vStart + vSize);
    glVertex2d(width, height);
    glTexCoord2d(uStart, vStart + vSize);
    glVertex2d(0, height);
    glEnd();
    glPopMatrix();
    glDisable(GL_TEXTURE_2D);
}

void DrawBlendedTexQuadPart(double x, double y, double width, double height, GLuint texture,
                            double uStart, double vStart, double uSize, double vSize) {
    const TAlphaBounds& b = BoundsOf(texture);
    if (b.width <= 0 || b.height <= 0 || uSize <= 0 || vSize <= 0)
        return DrawTexQuadPart(x, y, width, height, texture, uStart, vStart, uSize, vSize);
    // The part's texel range cut to the bounds; the quad cut in the same proportion.
    const double u0 = std::max(uStart, double(b.x0) / b.width),
                 u1 = std::min(uStart + uSize, double(b.x1) / b.width),
                 v0 = std::max(vStart, double(b.y0) / b.height),
                 v1 = std::min(vStart + vSize, double(b.y1) / b.height);
    if (u1 <= u0 || v1 <= v0) return;
    DrawTexQuadPart(x + width * (u0 - uStart) / uSize, y + height * (v0 - vStart) / vSize,
                    width * (u1 - u0) / uSize, height * (v1 - v0) / vSize, texture, u0, v0, u1 - u0,
                    v1 - v0);
}

void ForgetTextureBounds() {
    AlphaBounds.clear();
}

void DrawTexQuad(double x, double y, double width, double height, GLuint texture) {
    DrawTexQuadPart(x, y, width, height, texture, 0, 0, 1, 1);
}

void DrawRect(double x, double y, double width, double height, TColor color, uint8_t alpha) {
    if (alpha != 255) glEnable(GL_BLEND);
    SetColor(color, alpha);
    glBegin(GL_QUADS);
    glVertex2d(x, y);
    glVertex2d(x + width, y);
    glVertex2d(x + width, y + height);
    glVertex2d(x, y + height);
    glEnd();
    if (alpha != 255) glDisable(GL_BLEND);
}

void DrawPoint(double x, double y, TColor color, uint8_t alpha) {
    glDisable(GL_TEXTURE_2D);
    if (alpha != 255) glEnable(GL_BLEND);
    SetColor(color, alpha);
    glBegin(GL_POINTS);
    glVertex2d(x, y);
    glEnd();
    if (alpha != 255) glDisable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
}

void DrawLine(const TVector3& start, const TVector3& end, float width, bool smooth) {
    if (smooth) {
        glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
        glEnable(GL_LINE_SMOOTH);
    }
    glLineWidth(width);
    glBegin(GL_LINES);
    glVertex3d(start.x, start.y, start.z);
    glVertex3d(end.x, end.y, end.z);
    glEnd();
    if (smooth) glDisable(GL_LINE_SMOOTH);
}

void DrawBox(double sx, double sy, double sz) {
    static constexpr int kBoxFaces[3] = {0, 2, 5};
    DrawFaces(sx, sy, sz, kBoxFaces, 3);
}

void EmitBox(double x, double y, double z, double sx, double sy, double sz, unsigned faces) {
    static constexpr int kBoxFaces[3] = {0, 2, 5};
    const float fx = float(x), fy = float(y), fz = float(z), ssx = float(sx), ssy = float(sy),
                ssz = float(sz);
    for (int k = 0; k < 3; ++k) {
        if (!(faces >> k & 1)) continue;
        const Face& f = kFaces[kBoxFaces[k]];
        glNormal3f(f.nx, f.ny, f.nz);
        for (const Corner& c : f.c) {
            glTexCoord2f(c.u, c.v);
            glVertex3f(fx + ssx * c.x, fy + ssy * c.y, fz + ssz * c.z);
        }
    }
}

void EmitBoxRun(double x, double y, double z, double sx, double sy, double sz, unsigned face,
                int wx, int wy) {
    static constexpr int kBoxFaces[3] = {0, 2, 5};
    const int k = face == kBoxTop ? 0 : face == kBoxFront ? 1 : 2;
    const Face& f = kFaces[kBoxFaces[k]];
    const float fz = float(z), ssx = float(sx), ssy = float(sy), ssz = float(sz);
    glNormal3f(f.nx, f.ny, f.nz);
    for (const Corner& c : f.c) {
        // A corner on the far side belongs to the last box of the run; the texture coordinate
        // along the run (u with x, v with y) counts the boxes before it.
        const int ox = c.x > 0 ? wx - 1 : 0, oy = c.y > 0 ? wy - 1 : 0;
        glTexCoord2f(c.u + float(ox), c.v + float(oy));
        glVertex3f(float(x + ox) + ssx * c.x, float(y + oy) + ssy * c.y, fz + ssz * c.z);
    }
}

void DrawCube(double sx, double sy, double sz) {
    static constexpr int kCubeFaces[6] = {0, 1, 2, 3, 4, 5};
    DrawFaces(sx, sy, sz, kCubeFaces, 6);
}

void EmitCube(double x, double y, double z, double spin, double size) {
    // As glRotated turns: a unit axis, the angle in degrees.
    const double a = spin * 3.14159265358979323846 / 180.0, c = std::cos(a), s = std::sin(a);
    for (const Face& f : kFaces) {
        glNormal3d(c * f.nx - s * f.ny, s * f.nx + c * f.ny, f.nz);
        for (const Corner& k : f.c) {
            const double px = size * k.x, py = size * k.y;
            glTexCoord2f(k.u, k.v);
            glVertex3d(x + c * px - s * py, y + s * px + c * py, z + size * k.z);
        }
    }
}

GLuint CreateBitmapFont(const std::string& face, int width, int height) {
    const GLuint base = glGenLists(256);
    if (base == 0) return 0;
    // The characters may have been rendered ahead at start-up; compiling stays here.
    if (const auto ready = TakePreloadedFont(face, width, height)) {
        if (ready->bits) gl::CompileFontBits(*ready->bits, base);
    } else {
        gl::UseFontBitmaps(face, width, height, 0, 256, base);
    }
    return base;
}

void DeleteBitmapFont(GLuint base) {
    if (base) glDeleteLists(base, 256);
}

void DrawText(GLuint base, const std::string& text, double x, double y, TColor color) {
    glPushMatrix();
    // The colour bytes go in as float components: any non-zero one is full intensity.
    glColor3f((color & 0xFF) ? 1.0f : 0.0f, (color >> 8 & 0xFF) ? 1.0f : 0.0f,
              (color >> 16 & 0xFF) ? 1.0f : 0.0f);
    glRasterPos2d(x, y);
    glListBase(base);
    glCallLists(GLsizei(text.size()), GL_UNSIGNED_BYTE, text.data());
    glPopMatrix();
}

void DrawDigits(const std::string& text, double x, double y) {
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        int index = -1;
        if (c == ':') index = 10;
        if (c >= '0' && c <= '9') index = c - '0';
        if (index >= 0)
            DrawBlendedTexQuadPart(DigitX(x, int(i) + 1), y, 64, 64, NumTex[index], 0, 0, 1, 1);
    }
}

}  // namespace mirefall
