// Drawing primitives of the screens and the world, the bitmap fonts and the digit textures.
#pragma once
#include <GL/gl.h>

#include <cstdint>
#include <string>

namespace mirefall {

using TColor = uint32_t;  // r + 256 g + 65536 b
constexpr TColor MakeRGB(uint8_t r, uint8_t g, uint8_t b) {
    return TColor(r) | TColor(g) << 8 | TColor(b) << 16;
}

struct TVector3 {
    double x = 0, y = 0, z = 0;
};

// Digit textures num0..num9 and the colon (index 10), used by DrawDigits.
extern GLuint NumTex[11];

// On a machine without a GL device the driver rasterises on the CPU and by default hands every
// frame to a thread per core; the game asks it for one such thread (the frame still fits the
// frame timer at 1920 x 1080, and the hand-off to more costs more than they spare). Only when
// the user has not chosen; to be called before any GL context exists.
void ChooseSoftwareRasteriserThreads();

// 2D mode: an orthographic 1024 x 768 projection, y downward, depth test off.
void SetOrtho(bool on);
// 0 off; 1 alpha; 2 additive alpha; 3 multiply.
void SetBlendMode(int mode);
void DrawTexQuad(double x, double y, double width, double height, GLuint texture);
void DrawTexQuadPart(double x, double y, double width, double height, GLuint texture, double uStart,
                     double vStart, double uSize, double vSize);
// The same drawn with blending on: only where the texture's alpha is not zero (and the texels
// next to it that a linear filter blends in), as the rest leaves the picture as it is. The
// texture is read back once to find that; ForgetTextureBounds when textures are made anew.
void DrawBlendedTexQuadPart(double x, double y, double width, double height, GLuint texture,
                            double uStart, double vStart, double uSize, double vSize);
void ForgetTextureBounds();
void DrawRect(double x, double y, double width, double height, TColor color, uint8_t alpha);
void DrawPoint(double x, double y, TColor color, uint8_t alpha);
void DrawLine(const TVector3& start, const TVector3& end, float width, bool smooth);
// Cube [-1,1]^3 scaled: the box draws only its +z, +y and -x faces, the cube all six.
void DrawBox(double sx, double sy, double sz);
void DrawCube(double sx, double sy, double sz);
// The cube of half side `size` turned by `spin` degrees about z and moved to (x, y, z), as
// vertices of a batch (between glBegin(GL_QUADS) and glEnd).
void EmitCube(double x, double y, double z, double spin, double size);
// The box's faces moved to (x, y, z) as vertices of a batch (between glBegin(GL_QUADS) and
// glEnd), for drawing many boxes at once; `faces` picks some of them (kBoxTop, kBoxFront,
// kBoxSide), in the box's own order.
constexpr unsigned kBoxTop = 1, kBoxFront = 2, kBoxSide = 4, kBoxAll = 7;
void EmitBox(double x, double y, double z, double sx, double sy, double sz,
             unsigned faces = kBoxAll);

// One of the box's faces (kBoxTop, kBoxFront or kBoxSide) over wx x wy boxes side by side as
// one quad, the first box centred at (x, y, z), the texture repeated once per box: the same
// corners and texture coordinates as EmitBox gives the boxes at the ends (vertices of a batch).
void EmitBoxRun(double x, double y, double z, double sx, double sy, double sz, unsigned face,
                int wx, int wy);

// 256 bitmap display lists of a system font; returns the list base (0 on failure).
GLuint CreateBitmapFont(const std::string& face, int width, int height);
void DeleteBitmapFont(GLuint base);
// text is cp1251 bytes, drawn from the raster position (x, y) of the 2D mode.
void DrawText(GLuint base, const std::string& text, double x, double y, TColor color);
// Clock and score digits: the i-th character (from 1) as a 64 x 64 square at x + 40 i (drawn
// with blending on).
void DrawDigits(const std::string& text, double x, double y);
// x of the square DrawDigits puts the i-th character (from 1) at.
constexpr double DigitX(double x, int i) {
    return x + 40.0 * i;
}

}  // namespace mirefall
