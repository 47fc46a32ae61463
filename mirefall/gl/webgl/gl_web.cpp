// The page's GL layer (see gl_web.h): built without the name mapping, so the GL names here
// are the browser emulation's own.
#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "uMipmaps.h"

namespace mirefall::webgl {
namespace {

struct Vtx {
    float x, y, z;  // first: the emulation takes the interleaved block from the position
    float u, v;
    float r, g, b, a;
    float nx, ny, nz;
};

// A bitmap as a white texture of alpha 0 or 1 (rows bottom to top, as glBitmap takes them).
struct Glyph {
    GLuint texture = 0;
    int width = 0, height = 0;
    float xorig = 0, yorig = 0, xmove = 0, ymove = 0;
};

enum class Op : uint8_t { Vertex, TexCoord, Color, Normal, Begin, End, Bitmap, Call };

struct Cmd {
    Op op;
    GLenum e = 0;
    float f[4] = {};
    uint32_t index = 0;  // glyph or closure
};

struct List {
    std::vector<Cmd> cmds;
    std::vector<std::function<void()>> calls;
    std::vector<std::shared_ptr<Glyph>> glyphs;
};

struct State {
    float color[4] = {1, 1, 1, 1};
    float tex[2] = {0, 0};
    float normal[3] = {0, 0, 1};
    bool in_begin = false;
    GLenum mode = 0;
    std::vector<Vtx> verts;
    std::vector<Vtx> scratch;
    bool arrays_on = false;
    bool normals_on = false;

    bool blend = false, texture2d = false, lighting = false;
    GLenum blend_src = GL_ONE, blend_dst = GL_ZERO;
    GLuint bound = 0;
    GLenum matrix_mode = GL_MODELVIEW;
    GLint unpack_alignment = 4;

    bool raster_valid = true;
    float raster[3] = {0, 0, 0};
    float raster_color[4] = {1, 1, 1, 1};

    std::map<GLuint, List> lists;
    GLuint next_list = 1;
    GLuint list_base = 0;
    List* recording = nullptr;
    GLuint recording_id = 0;
    List pending;
    bool execute_too = false;
    int depth = 0;
};

State& S() {
    static State s;
    return s;
}

// Whether a call runs now (false: only recorded into the list being compiled).
bool Runs() {
    return !S().recording || S().execute_too;
}

template <class F>
void Deferred(F&& f) {
    State& s = S();
    if (s.recording) {
        s.recording->cmds.push_back({Op::Call, 0, {}, uint32_t(s.recording->calls.size())});
        s.recording->calls.emplace_back(f);
        if (!s.execute_too) return;
    }
    f();
}

void RecordHot(Op op, GLenum e, float a = 0, float b = 0, float c = 0, float d = 0) {
    S().recording->cmds.push_back({op, e, {a, b, c, d}, 0});
}

// --- primitives -------------------------------------------------------------------------

void EnableArrays(bool normals) {
    State& s = S();
    if (!s.arrays_on) {
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        s.arrays_on = true;
    }
    if (normals != s.normals_on) {
        if (normals)
            glEnableClientState(GL_NORMAL_ARRAY);
        else
            glDisableClientState(GL_NORMAL_ARRAY);
        s.normals_on = normals;
    }
}

void DrawVerts(GLenum mode, const Vtx* v, size_t n) {
    if (n == 0) return;
    EnableArrays(S().lighting);
    // One upload stays within the emulation's scratch buffer.
    size_t chunk = n;
    if (mode == GL_TRIANGLES || mode == GL_LINES || mode == GL_POINTS) chunk = 21000;
    for (size_t first = 0; first < n; first += chunk) {
        const Vtx* p = v + first;
        const size_t count = std::min(chunk, n - first);
        glVertexPointer(3, GL_FLOAT, sizeof(Vtx), &p->x);
        glTexCoordPointer(2, GL_FLOAT, sizeof(Vtx), &p->u);
        glColorPointer(4, GL_FLOAT, sizeof(Vtx), &p->r);
        if (S().normals_on) glNormalPointer(GL_FLOAT, sizeof(Vtx), &p->nx);
        glDrawArrays(mode, 0, GLsizei(count));
    }
}

void DoBegin(GLenum mode) {
    State& s = S();
    s.in_begin = true;
    s.mode = mode;
    s.verts.clear();
}

void DoEnd() {
    State& s = S();
    if (!s.in_begin) return;
    s.in_begin = false;
    const std::vector<Vtx>& v = s.verts;
    switch (s.mode) {
        case GL_QUADS: {
            s.scratch.clear();
            for (size_t i = 0; i + 3 < v.size(); i += 4) {
                const Vtx* q = &v[i];
                s.scratch.insert(s.scratch.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});
            }
            DrawVerts(GL_TRIANGLES, s.scratch.data(), s.scratch.size());
            break;
        }
        case GL_QUAD_STRIP:
            DrawVerts(GL_TRIANGLE_STRIP, v.data(), v.size() & ~size_t(1));
            break;
        case GL_POLYGON:
            DrawVerts(GL_TRIANGLE_FAN, v.data(), v.size());
            break;
        case GL_TRIANGLES:
            DrawVerts(GL_TRIANGLES, v.data(), v.size() - v.size() % 3);
            break;
        case GL_LINES:
            DrawVerts(GL_LINES, v.data(), v.size() & ~size_t(1));
            break;
        default:
            DrawVerts(s.mode, v.data(), v.size());
            break;
    }
}

void DoVertex(float x, float y, float z) {
    State& s = S();
    if (!s.in_begin) return;
    s.verts.push_back({x, y, z, s.tex[0], s.tex[1], s.color[0], s.color[1], s.color[2], s.color[3],
                       s.normal[0], s.normal[1], s.normal[2]});
}

void DoColor(float r, float g, float b, float a) {
    float* c = S().color;
    c[0] = r, c[1] = g, c[2] = b, c[3] = a;
}

void DoTexCoord(float u, float v) {
    S().tex[0] = u, S().tex[1] = v;
}

void DoNormal(float x, float y, float z) {
    float* n = S().normal;
    n[0] = x, n[1] = y, n[2] = z;
}

// --- bitmaps ----------------------------------------------------------------------------

std::shared_ptr<Glyph> MakeGlyph(GLsizei w, GLsizei h, float xo, float yo, float xm, float ym,
                                 const GLubyte* bits) {
    auto g = std::make_shared<Glyph>();
    g->width = w, g->height = h, g->xorig = xo, g->yorig = yo, g->xmove = xm, g->ymove = ym;
    if (w <= 0 || h <= 0 || !bits) return g;
    const int align = S().unpack_alignment > 0 ? S().unpack_alignment : 1;
    const size_t row = (size_t(w + 7) / 8 + size_t(align) - 1) / size_t(align) * size_t(align);
    // White with the bits as alpha: the emulation modulates an alpha-only texture's colour
    // as black.
    std::vector<uint8_t> texels(size_t(w) * size_t(h) * 2, 255);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            texels[(size_t(y) * size_t(w) + size_t(x)) * 2 + 1] =
                (bits[size_t(y) * row + size_t(x) / 8] >> (7 - x % 8)) & 1 ? 255 : 0;
    glGenTextures(1, &g->texture);
    glBindTexture(GL_TEXTURE_2D, g->texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE_ALPHA, w, h, 0, GL_LUMINANCE_ALPHA,
                 GL_UNSIGNED_BYTE, texels.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, S().unpack_alignment);
    glBindTexture(GL_TEXTURE_2D, S().bound);
    return g;
}

void DropGlyph(Glyph& g) {
    if (g.texture) glDeleteTextures(1, &g.texture);
    g.texture = 0;
}

// The bitmap's set bits in the raster colour at the raster position (its lower left corner
// on the pixel grid as the native library places it), then the position moves on.
void DoBitmap(const Glyph& g) {
    State& s = S();
    if (!s.raster_valid) return;
    if (g.texture) {
        GLint vp[4] = {0, 0, 1, 1};
        glGetIntegerv(GL_VIEWPORT, vp);
        const float x0 = std::floor(s.raster[0] - g.xorig + 1e-4f);
        const float y0 = std::floor(s.raster[1] - g.yorig + 1e-4f);
        const float x1 = x0 + float(g.width), y1 = y0 + float(g.height), z = -s.raster[2];
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        glOrtho(vp[0], vp[0] + vp[2], vp[1], vp[1] + vp[3], -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        if (!s.texture2d) glEnable(GL_TEXTURE_2D);
        if (!s.blend) glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glBindTexture(GL_TEXTURE_2D, g.texture);
        const float* c = s.raster_color;
        const Vtx q[6] = {
            {x0, y0, z, 0, 0, c[0], c[1], c[2], 1, 0, 0, 1},
            {x1, y0, z, 1, 0, c[0], c[1], c[2], 1, 0, 0, 1},
            {x1, y1, z, 1, 1, c[0], c[1], c[2], 1, 0, 0, 1},
            {x0, y0, z, 0, 0, c[0], c[1], c[2], 1, 0, 0, 1},
            {x1, y1, z, 1, 1, c[0], c[1], c[2], 1, 0, 0, 1},
            {x0, y1, z, 0, 1, c[0], c[1], c[2], 1, 0, 0, 1},
        };
        DrawVerts(GL_TRIANGLES, q, 6);
        glBindTexture(GL_TEXTURE_2D, s.bound);
        glBlendFunc(s.blend_src, s.blend_dst);
        if (!s.blend) glDisable(GL_BLEND);
        if (!s.texture2d) glDisable(GL_TEXTURE_2D);
        glPopMatrix();
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(s.matrix_mode);
    }
    s.raster[0] += g.xmove;
    s.raster[1] += g.ymove;
}

void DoRasterPos(float x, float y, float z) {
    State& s = S();
    float mv[16], pr[16];
    GLint vp[4] = {0, 0, 1, 1};
    glGetFloatv(GL_MODELVIEW_MATRIX, mv);
    glGetFloatv(GL_PROJECTION_MATRIX, pr);
    glGetIntegerv(GL_VIEWPORT, vp);
    const float obj[4] = {x, y, z, 1};
    float eye[4], clip[4];
    for (int r = 0; r < 4; ++r)
        eye[r] = mv[r] * obj[0] + mv[4 + r] * obj[1] + mv[8 + r] * obj[2] + mv[12 + r] * obj[3];
    for (int r = 0; r < 4; ++r)
        clip[r] = pr[r] * eye[0] + pr[4 + r] * eye[1] + pr[8 + r] * eye[2] + pr[12 + r] * eye[3];
    const float w = clip[3];
    s.raster_valid =
        w > 0 && std::fabs(clip[0]) <= w && std::fabs(clip[1]) <= w && std::fabs(clip[2]) <= w;
    if (w != 0) {
        s.raster[0] = float(vp[0]) + (clip[0] / w + 1) * float(vp[2]) / 2;
        s.raster[1] = float(vp[1]) + (clip[1] / w + 1) * float(vp[3]) / 2;
        s.raster[2] = clip[2] / w;
    }
    std::memcpy(s.raster_color, s.color, sizeof s.color);
}

// --- lists ------------------------------------------------------------------------------

void Execute(GLuint id) {
    State& s = S();
    auto it = s.lists.find(id);
    if (it == s.lists.end() || s.depth >= 64) return;
    ++s.depth;
    const List& list = it->second;
    for (const Cmd& c : list.cmds) {
        switch (c.op) {
            case Op::Vertex:
                DoVertex(c.f[0], c.f[1], c.f[2]);
                break;
            case Op::TexCoord:
                DoTexCoord(c.f[0], c.f[1]);
                break;
            case Op::Color:
                DoColor(c.f[0], c.f[1], c.f[2], c.f[3]);
                break;
            case Op::Normal:
                DoNormal(c.f[0], c.f[1], c.f[2]);
                break;
            case Op::Begin:
                DoBegin(c.e);
                break;
            case Op::End:
                DoEnd();
                break;
            case Op::Bitmap:
                DoBitmap(*list.glyphs[c.index]);
                break;
            case Op::Call:
                list.calls[c.index]();
                break;
        }
    }
    --s.depth;
}

void DropList(List& list) {
    for (auto& g : list.glyphs)
        if (g.use_count() == 1) DropGlyph(*g);
    list = List{};
}

}  // namespace

// --- immediate mode ---------------------------------------------------------------------

void Begin(GLenum mode) {
    if (S().recording) RecordHot(Op::Begin, mode);
    if (Runs()) DoBegin(mode);
}
void End() {
    if (S().recording) RecordHot(Op::End, 0);
    if (Runs()) DoEnd();
}
void Vertex3f(GLfloat x, GLfloat y, GLfloat z) {
    if (S().recording) RecordHot(Op::Vertex, 0, x, y, z);
    if (Runs()) DoVertex(x, y, z);
}
void Vertex3fv(const GLfloat* v) {
    Vertex3f(v[0], v[1], v[2]);
}
void Vertex3d(GLdouble x, GLdouble y, GLdouble z) {
    Vertex3f(GLfloat(x), GLfloat(y), GLfloat(z));
}
void Vertex2f(GLfloat x, GLfloat y) {
    Vertex3f(x, y, 0);
}
void Vertex2d(GLdouble x, GLdouble y) {
    Vertex3f(GLfloat(x), GLfloat(y), 0);
}
void Vertex2i(GLint x, GLint y) {
    Vertex3f(GLfloat(x), GLfloat(y), 0);
}
void TexCoord2f(GLfloat u, GLfloat v) {
    if (S().recording) RecordHot(Op::TexCoord, 0, u, v);
    if (Runs()) DoTexCoord(u, v);
}
void TexCoord2fv(const GLfloat* v) {
    TexCoord2f(v[0], v[1]);
}
void TexCoord2d(GLdouble u, GLdouble v) {
    TexCoord2f(GLfloat(u), GLfloat(v));
}
void Normal3f(GLfloat x, GLfloat y, GLfloat z) {
    if (S().recording) RecordHot(Op::Normal, 0, x, y, z);
    if (Runs()) DoNormal(x, y, z);
}
void Normal3fv(const GLfloat* v) {
    Normal3f(v[0], v[1], v[2]);
}

void Normal3d(GLdouble x, GLdouble y, GLdouble z) {
    Normal3f(GLfloat(x), GLfloat(y), GLfloat(z));
}

void GetDoublev(GLenum pname, GLdouble* out) {
    // The emulation keeps its matrices in floats and answers only the float query.
    GLfloat m[16] = {};
    glGetFloatv(pname, m);
    for (int i = 0; i < 16; ++i) out[i] = m[i];
}
void Color4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) {
    if (S().recording) RecordHot(Op::Color, 0, r, g, b, a);
    if (Runs()) DoColor(r, g, b, a);
}
void Color3f(GLfloat r, GLfloat g, GLfloat b) {
    Color4f(r, g, b, 1);
}
void Color3fv(const GLfloat* v) {
    Color4f(v[0], v[1], v[2], 1);
}
void Color4fv(const GLfloat* v) {
    Color4f(v[0], v[1], v[2], v[3]);
}
void Color3ub(GLubyte r, GLubyte g, GLubyte b) {
    Color4f(r / 255.0f, g / 255.0f, b / 255.0f, 1);
}
void Color4ub(GLubyte r, GLubyte g, GLubyte b, GLubyte a) {
    Color4f(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
}
void Color3d(GLdouble r, GLdouble g, GLdouble b) {
    Color4f(GLfloat(r), GLfloat(g), GLfloat(b), 1);
}
void Color4d(GLdouble r, GLdouble g, GLdouble b, GLdouble a) {
    Color4f(GLfloat(r), GLfloat(g), GLfloat(b), GLfloat(a));
}

// --- state ------------------------------------------------------------------------------

void Enable(GLenum cap) {
    Deferred([cap] {
        State& s = S();
        if (cap == GL_LINE_SMOOTH || cap == GL_POINT_SMOOTH || cap == GL_POLYGON_SMOOTH) return;
        if (cap == GL_BLEND) s.blend = true;
        if (cap == GL_TEXTURE_2D) s.texture2d = true;
        if (cap == GL_LIGHTING) s.lighting = true;
        glEnable(cap);
    });
}
void Disable(GLenum cap) {
    Deferred([cap] {
        State& s = S();
        if (cap == GL_LINE_SMOOTH || cap == GL_POINT_SMOOTH || cap == GL_POLYGON_SMOOTH) return;
        if (cap == GL_BLEND) s.blend = false;
        if (cap == GL_TEXTURE_2D) s.texture2d = false;
        if (cap == GL_LIGHTING) s.lighting = false;
        glDisable(cap);
    });
}
void BlendFunc(GLenum src, GLenum dst) {
    Deferred([src, dst] {
        S().blend_src = src, S().blend_dst = dst;
        glBlendFunc(src, dst);
    });
}
void BindTexture(GLenum target, GLuint texture) {
    Deferred([target, texture] {
        if (target == GL_TEXTURE_2D) S().bound = texture;
        glBindTexture(target, texture);
    });
}
void TexEnvi(GLenum target, GLenum pname, GLint value) {
    Deferred([=] { glTexEnvi(target, pname, value); });
}
void TexParameteri(GLenum target, GLenum pname, GLint value) {
    // WebGL has no border texels: plain clamping is the edge's.
    if ((pname == GL_TEXTURE_WRAP_S || pname == GL_TEXTURE_WRAP_T) && value == GL_CLAMP)
        value = GL_CLAMP_TO_EDGE;
    Deferred([=] { glTexParameteri(target, pname, value); });
}
void Hint(GLenum target, GLenum mode) {
    // WebGL knows only the mipmap hint; line smoothing and perspective correction are fixed.
    if (target != GL_GENERATE_MIPMAP_HINT) return;
    Deferred([=] { glHint(target, mode); });
}
void LineWidth(GLfloat width) {
    Deferred([width] { glLineWidth(width); });
}
void PointSize(GLfloat size) {
    Deferred([size] { glPointSize(size); });
}
void ShadeModel(GLenum) {
    // Smooth shading is WebGL's only kind.
}
void DepthFunc(GLenum func) {
    Deferred([func] { glDepthFunc(func); });
}
void PixelStorei(GLenum pname, GLint value) {
    if (pname == GL_UNPACK_ALIGNMENT) S().unpack_alignment = value;
    if (pname == GL_UNPACK_ALIGNMENT || pname == GL_PACK_ALIGNMENT) glPixelStorei(pname, value);
}
void GetIntegerv(GLenum pname, GLint* out) {
    switch (pname) {
        case GL_UNPACK_ALIGNMENT:
            *out = S().unpack_alignment;
            return;
        case GL_UNPACK_ROW_LENGTH:
        case GL_UNPACK_SKIP_ROWS:
        case GL_UNPACK_SKIP_PIXELS:
            *out = 0;
            return;
        case GL_MATRIX_MODE:
            *out = GLint(S().matrix_mode);
            return;
        case GL_TEXTURE_BINDING_2D:
            *out = GLint(S().bound);
            return;
        default:
            glGetIntegerv(pname, out);
    }
}
void GetBooleanv(GLenum pname, GLboolean* out) {
    if (pname == GL_UNPACK_SWAP_BYTES || pname == GL_UNPACK_LSB_FIRST) {
        *out = GL_FALSE;
        return;
    }
    glGetBooleanv(pname, out);
}

void TexImage2D(GLenum target, GLint level, GLint internal, GLsizei w, GLsizei h, GLint border,
                GLenum format, GLenum type, const void* pixels) {
    (void)internal;
    // WebGL 1 takes the format as the internal format and has no single-channel colour kinds:
    // red, green or blue alone become RGB with the other channels zero. The emulation
    // modulates an alpha-only texture's colour as black, where the desktop keeps the
    // fragment's colour: alpha becomes white with that alpha.
    std::vector<uint8_t> converted;
    const bool single = format == GL_RED || format == GL_GREEN || format == GL_BLUE;
    if ((single || format == GL_ALPHA) && type == GL_UNSIGNED_BYTE && pixels && w > 0 && h > 0) {
        const int align = S().unpack_alignment > 0 ? S().unpack_alignment : 1;
        const size_t row = (size_t(w) + size_t(align) - 1) / size_t(align) * size_t(align);
        const size_t comps = single ? 3 : 2;
        const size_t channel = format == GL_RED     ? 0
                               : format == GL_GREEN ? 1
                               : format == GL_BLUE  ? 2
                                                    : 1;
        converted.assign(size_t(w) * size_t(h) * comps, single ? 0 : 255);
        const auto* src = static_cast<const uint8_t*>(pixels);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                converted[(size_t(y) * size_t(w) + size_t(x)) * comps + channel] =
                    src[size_t(y) * row + size_t(x)];
        format = single ? GL_RGB : GL_LUMINANCE_ALPHA;
        pixels = converted.data();
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    }
    glTexImage2D(target, level, GLint(format), w, h, border, format, type, pixels);
    if (!converted.empty()) glPixelStorei(GL_UNPACK_ALIGNMENT, S().unpack_alignment);
    // WebGL 1 samples a side that is not a power of two only clamped.
    if (level == 0 && ((w & (w - 1)) != 0 || (h & (h - 1)) != 0)) {
        glTexParameteri(target, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(target, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
}

GLint Build2DMipmaps(GLenum target, GLint internal, GLsizei w, GLsizei h, GLenum format,
                     GLenum type, const void* pixels) {
    const int comps = mipmaps_detail::Components(format);
    if (target != GL_TEXTURE_2D || type != GL_UNSIGNED_BYTE || comps == 0 || w <= 0 || h <= 0 ||
        !pixels)
        return GLU_INVALID_ENUM;
    // Rows tightly packed as the chain wants them.
    const int align = S().unpack_alignment > 0 ? S().unpack_alignment : 1;
    const size_t row = size_t(w) * size_t(comps);
    const size_t stride = (row + size_t(align) - 1) / size_t(align) * size_t(align);
    std::vector<uint8_t> packed(row * size_t(h));
    for (int y = 0; y < h; ++y)
        std::memcpy(&packed[size_t(y) * row],
                    static_cast<const uint8_t*>(pixels) + size_t(y) * stride, row);
    std::vector<TMipLevel> chain = MipChain(w, h, comps, packed.data());
    const GLint saved = S().unpack_alignment;
    PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (chain.empty()) {
        TexImage2D(target, 0, internal, w, h, 0, format, type, packed.data());
    } else {
        for (size_t level = 0; level < chain.size(); ++level)
            TexImage2D(target, GLint(level), internal, chain[level].width, chain[level].height, 0,
                       format, type, chain[level].pixels.data());
    }
    PixelStorei(GL_UNPACK_ALIGNMENT, saved);
    return 0;
}

// --- matrices ---------------------------------------------------------------------------

void MatrixMode(GLenum mode) {
    Deferred([mode] {
        S().matrix_mode = mode;
        glMatrixMode(mode);
    });
}
void PushMatrix() {
    Deferred([] { glPushMatrix(); });
}
void PopMatrix() {
    Deferred([] { glPopMatrix(); });
}
void LoadIdentity() {
    Deferred([] { glLoadIdentity(); });
}
void Translated(GLdouble x, GLdouble y, GLdouble z) {
    Deferred([=] { glTranslated(x, y, z); });
}
void Translatef(GLfloat x, GLfloat y, GLfloat z) {
    Deferred([=] { glTranslatef(x, y, z); });
}
void Rotated(GLdouble angle, GLdouble x, GLdouble y, GLdouble z) {
    Deferred([=] { glRotated(angle, x, y, z); });
}
void Rotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) {
    Deferred([=] { glRotatef(angle, x, y, z); });
}
void Scaled(GLdouble x, GLdouble y, GLdouble z) {
    Deferred([=] { glScaled(x, y, z); });
}
void Scalef(GLfloat x, GLfloat y, GLfloat z) {
    Deferred([=] { glScalef(x, y, z); });
}
void Ortho(GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f) {
    Deferred([=] { glOrtho(l, r, b, t, n, f); });
}
// The emulation's own GLU pair replaces the matrix instead of multiplying it, and its look-at
// takes its arguments in the wrong order: both as the desktop GLU computes them.
void Perspective(GLdouble fovy, GLdouble aspect, GLdouble n, GLdouble f) {
    Deferred([=] {
        const double radians = fovy / 2 * M_PI / 180, dz = f - n, sine = std::sin(radians);
        if (dz == 0 || sine == 0 || aspect == 0) return;
        const double c = std::cos(radians) / sine;
        GLdouble m[16] = {};
        m[0] = c / aspect;
        m[5] = c;
        m[10] = -(f + n) / dz;
        m[11] = -1;
        m[14] = -2 * n * f / dz;
        glMultMatrixd(m);
    });
}
void LookAt(GLdouble ex, GLdouble ey, GLdouble ez, GLdouble cx, GLdouble cy, GLdouble cz,
            GLdouble ux, GLdouble uy, GLdouble uz) {
    Deferred([=] {
        double fw[3] = {cx - ex, cy - ey, cz - ez}, up[3] = {ux, uy, uz};
        auto normalize = [](double* v) {
            const double r = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
            if (r == 0) return;
            v[0] /= r, v[1] /= r, v[2] /= r;
        };
        auto cross = [](const double* a, const double* b, double* out) {
            out[0] = a[1] * b[2] - a[2] * b[1];
            out[1] = a[2] * b[0] - a[0] * b[2];
            out[2] = a[0] * b[1] - a[1] * b[0];
        };
        normalize(fw);
        double side[3], u[3];
        cross(fw, up, side);
        normalize(side);
        cross(side, fw, u);
        GLfloat m[16] = {};
        for (int i = 0; i < 3; ++i) {
            m[i * 4 + 0] = GLfloat(side[i]);
            m[i * 4 + 1] = GLfloat(u[i]);
            m[i * 4 + 2] = GLfloat(-fw[i]);
        }
        m[15] = 1;
        glMultMatrixf(m);
        glTranslated(-ex, -ey, -ez);
    });
}

// --- vertex arrays ----------------------------------------------------------------------

namespace {

struct ClientArray {
    bool on = false;
    GLint size = 4;
    GLenum type = GL_FLOAT;
    GLsizei stride = 0;
    const void* pointer = nullptr;
};
ClientArray g_vertex, g_tex, g_color, g_normal;

ClientArray* ArrayFor(GLenum array) {
    switch (array) {
        case GL_VERTEX_ARRAY:
            return &g_vertex;
        case GL_TEXTURE_COORD_ARRAY:
            return &g_tex;
        case GL_COLOR_ARRAY:
            return &g_color;
        case GL_NORMAL_ARRAY:
            return &g_normal;
        default:
            return nullptr;
    }
}

size_t TypeSize(GLenum type) {
    switch (type) {
        case GL_BYTE:
        case GL_UNSIGNED_BYTE:
            return 1;
        case GL_SHORT:
        case GL_UNSIGNED_SHORT:
            return 2;
        case GL_DOUBLE:
            return 8;
        default:
            return 4;
    }
}

// Element i's components as floats (colours of integer types scaled to 0..1, as GL does).
bool Fetch(const ClientArray& a, GLint i, float* out, bool normalized) {
    if (!a.on || !a.pointer) return false;
    const size_t step = a.stride ? size_t(a.stride) : TypeSize(a.type) * size_t(a.size);
    const auto* p = static_cast<const uint8_t*>(a.pointer) + step * size_t(i);
    for (GLint c = 0; c < a.size && c < 4; ++c) {
        const uint8_t* q = p + TypeSize(a.type) * size_t(c);
        float v = 0;
        switch (a.type) {
            case GL_UNSIGNED_BYTE:
                v = normalized ? *q / 255.0f : float(*q);
                break;
            case GL_BYTE:
                v = normalized ? *reinterpret_cast<const int8_t*>(q) / 127.0f
                               : float(*reinterpret_cast<const int8_t*>(q));
                break;
            case GL_SHORT: {
                int16_t x;
                std::memcpy(&x, q, 2);
                v = normalized ? x / 32767.0f : float(x);
                break;
            }
            case GL_INT: {
                int32_t x;
                std::memcpy(&x, q, 4);
                v = float(x);
                break;
            }
            case GL_DOUBLE: {
                double x;
                std::memcpy(&x, q, 8);
                v = float(x);
                break;
            }
            default:
                std::memcpy(&v, q, 4);
                break;
        }
        out[c] = v;
    }
    return true;
}

void SetPointer(ClientArray& a, GLint size, GLenum type, GLsizei stride, const void* pointer) {
    a.size = size, a.type = type, a.stride = stride, a.pointer = pointer;
}

}  // namespace

void EnableClientState(GLenum array) {
    if (ClientArray* a = ArrayFor(array)) a->on = true;
}
void DisableClientState(GLenum array) {
    if (ClientArray* a = ArrayFor(array)) a->on = false;
}
void VertexPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) {
    SetPointer(g_vertex, size, type, stride, pointer);
}
void TexCoordPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) {
    SetPointer(g_tex, size, type, stride, pointer);
}
void ColorPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) {
    SetPointer(g_color, size, type, stride, pointer);
}
void NormalPointer(GLenum type, GLsizei stride, const void* pointer) {
    SetPointer(g_normal, 3, type, stride, pointer);
}

void ArrayElement(GLint i) {
    float v[4] = {0, 0, 0, 1};
    if (Fetch(g_color, i, v, true)) Color4f(v[0], v[1], v[2], g_color.size == 4 ? v[3] : 1);
    v[0] = v[1] = 0;
    if (Fetch(g_tex, i, v, false)) TexCoord2f(v[0], v[1]);
    v[0] = v[1] = 0, v[2] = 1;
    if (Fetch(g_normal, i, v, true)) Normal3f(v[0], v[1], v[2]);
    v[0] = v[1] = v[2] = 0;
    if (Fetch(g_vertex, i, v, false)) Vertex3f(v[0], v[1], g_vertex.size >= 3 ? v[2] : 0);
}

void DrawArrays(GLenum mode, GLint first, GLsizei count) {
    Begin(mode);
    for (GLsizei k = 0; k < count; ++k) ArrayElement(first + k);
    End();
}

void DrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    Begin(mode);
    for (GLsizei k = 0; k < count; ++k) {
        GLint i = 0;
        if (type == GL_UNSIGNED_BYTE)
            i = static_cast<const GLubyte*>(indices)[k];
        else if (type == GL_UNSIGNED_SHORT)
            i = static_cast<const GLushort*>(indices)[k];
        else
            i = GLint(static_cast<const GLuint*>(indices)[k]);
        ArrayElement(i);
    }
    End();
}

// --- display lists ----------------------------------------------------------------------

GLuint GenLists(GLsizei range) {
    State& s = S();
    if (range <= 0) return 0;
    const GLuint first = s.next_list;
    s.next_list += GLuint(range);
    for (GLsizei i = 0; i < range; ++i) s.lists[first + GLuint(i)];
    return first;
}

void DeleteLists(GLuint list, GLsizei range) {
    State& s = S();
    for (GLsizei i = 0; i < range; ++i) {
        auto it = s.lists.find(list + GLuint(i));
        if (it == s.lists.end()) continue;
        DropList(it->second);
        s.lists.erase(it);
    }
}

GLboolean IsList(GLuint list) {
    return S().lists.count(list) ? GL_TRUE : GL_FALSE;
}

void NewList(GLuint list, GLenum mode) {
    State& s = S();
    if (s.recording || list == 0) return;
    s.pending = List{};
    s.recording = &s.pending;
    s.recording_id = list;
    s.execute_too = mode == GL_COMPILE_AND_EXECUTE;
}

void EndList() {
    State& s = S();
    if (!s.recording) return;
    auto& slot = s.lists[s.recording_id];
    DropList(slot);
    slot = std::move(s.pending);
    s.pending = List{};
    s.recording = nullptr;
    s.execute_too = false;
    if (s.recording_id >= s.next_list) s.next_list = s.recording_id + 1;
}

void CallList(GLuint list) {
    Deferred([list] { Execute(list); });
}

void CallLists(GLsizei n, GLenum type, const void* lists) {
    std::vector<GLuint> ids(size_t(n > 0 ? n : 0));
    for (size_t i = 0; i < ids.size(); ++i) {
        switch (type) {
            case GL_UNSIGNED_BYTE:
                ids[i] = static_cast<const GLubyte*>(lists)[i];
                break;
            case GL_BYTE:
                ids[i] = GLuint(static_cast<const GLbyte*>(lists)[i]);
                break;
            case GL_UNSIGNED_SHORT:
                ids[i] = static_cast<const GLushort*>(lists)[i];
                break;
            case GL_SHORT:
                ids[i] = GLuint(static_cast<const GLshort*>(lists)[i]);
                break;
            case GL_UNSIGNED_INT:
            case GL_INT:
                ids[i] = static_cast<const GLuint*>(lists)[i];
                break;
            default:
                return;
        }
    }
    Deferred([ids = std::move(ids)] {
        for (GLuint id : ids) Execute(S().list_base + id);
    });
}

void ListBase(GLuint base) {
    Deferred([base] { S().list_base = base; });
}

void RasterPos3f(GLfloat x, GLfloat y, GLfloat z) {
    Deferred([=] { DoRasterPos(x, y, z); });
}
void RasterPos2d(GLdouble x, GLdouble y) {
    RasterPos3f(GLfloat(x), GLfloat(y), 0);
}
void RasterPos2f(GLfloat x, GLfloat y) {
    RasterPos3f(x, y, 0);
}
void RasterPos2i(GLint x, GLint y) {
    RasterPos3f(GLfloat(x), GLfloat(y), 0);
}

void Bitmap(GLsizei w, GLsizei h, GLfloat xorig, GLfloat yorig, GLfloat xmove, GLfloat ymove,
            const GLubyte* bits) {
    State& s = S();
    auto glyph = MakeGlyph(w, h, xorig, yorig, xmove, ymove, bits);
    if (s.recording) {
        s.recording->cmds.push_back({Op::Bitmap, 0, {}, uint32_t(s.recording->glyphs.size())});
        s.recording->glyphs.push_back(glyph);
    }
    if (Runs()) {
        DoBitmap(*glyph);
        if (!s.recording) DropGlyph(*glyph);
    }
}

}  // namespace mirefall::webgl
