// New game, souls that sink, spin and are gathered, and the camera, blocks and figure drawing.
#include "uGame.h"

#include <GL/glext.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "gl/GLWindow.h"
#include "host/window.h"
#include "uDraw.h"
#include "uLevel.h"
#include "uMain.h"
#include "uPlayer.h"
#include "uSound.h"
#include "uStatue.h"
#include "uTextures.h"

namespace mirefall {

GLuint TileTex[10] = {};
GLuint StatueTex = 0, SoulTex = 0, TitleTex = 0, TimeTex = 0;

namespace {

// The blocks never change during a game, so they are compiled into display lists, one per
// region of 5 x 5 columns (a batch of quads per tile texture each), and a region again when
// its cells, its neighbours' or the tile textures differ from what it was made of. Textures
// are loaded once per GL context, so loading them forgets the lists too (an old context may be
// gone). Only the regions the camera can see are drawn, the nearest first, so that the
// driver's depth test spares it the shading of what lies behind. A face against a block next
// to it (the same layer beside it, or the block above) can never be seen and is left out: on
// the software driver such faces cost as much fill as the tops. Drawn call by call, each box
// was its own draw of the driver's, which cost most of a frame; the batches put the same
// faces a rounding step apart at most, which moves a few edge pixels. Inside a batch the open
// faces of a kind that lie side by side in one plane go as one quad, the texture repeated
// once per block (the same texels): the driver's cost per triangle and along its edges (a
// block's every edge, shaded once from each side) is then paid per run of faces. Layers go
// bottom first, so faces that overlap (a layer stands 0.03 into the one below) still tie the
// way they did.
constexpr int kRegionSize = 5;
constexpr int kRegions = (kGridSize + kRegionSize - 1) / kRegionSize;

struct TRegion {
    GLuint list = 0;
    bool empty = true;
    double lo[3] = {}, hi[3] = {};  // the faces' bounds
};
struct TBlockLists {
    bool made = false;
    TRegion regions[kRegions][kRegions];
    uint8_t cells[kGridSize][kGridSize][kLayers] = {};
    GLuint tiles[10] = {};
};
TBlockLists BlockLists;
bool BlockListsOn = true;

void DrawBlocksImmediate() {
    for (int x = 0; x < kGridSize; ++x)
        for (int y = 0; y < kGridSize; ++y)
            for (int z = 0; z < kLayers; ++z) {
                const uint8_t t = Cells[x][y][z];
                if (t == 0) continue;
                glBindTexture(GL_TEXTURE_2D, TileTex[t - 1]);
                glPushMatrix();
                glTranslated(x, y, 0.37 * z);
                DrawBox(0.5, 0.5, 0.2);
                glPopMatrix();
            }
}

// The faces of a block no neighbour covers: its top unless a block stands on it, its +y and
// -x sides unless a block of the same layer is there.
unsigned OpenFaces(int x, int y, int z) {
    unsigned faces = 0;
    if (!IsSolid(x, y, z + 1)) faces |= kBoxTop;
    if (!IsSolid(x, y + 1, z)) faces |= kBoxFront;
    if (!IsSolid(x - 1, y, z)) faces |= kBoxSide;
    return faces;
}

// One batch of quads per tile texture, a region at a time: layer by layer from the bottom, the
// tops merged into rectangles, the fronts into runs along x, the sides into runs along y.
void DrawRegionBatched(int rx, int ry, TRegion& region) {
    const int x0 = rx * kRegionSize, x1 = std::min(x0 + kRegionSize, kGridSize);
    const int y0 = ry * kRegionSize, y1 = std::min(y0 + kRegionSize, kGridSize);
    const int nx = x1 - x0, ny = y1 - y0;
    region.empty = true;
    for (int t = 1; t <= 10; ++t) {
        bool begun = false;
        // The open faces of this texture's blocks, by layer and kind (top, front, side).
        unsigned open[kLayers][kRegionSize][kRegionSize] = {};
        for (int x = x0; x < x1; ++x)
            for (int y = y0; y < y1; ++y)
                for (int z = 0; z < kLayers; ++z) {
                    if (Cells[x][y][z] != t) continue;
                    const unsigned faces = OpenFaces(x, y, z);
                    if (!faces) continue;
                    if (!begun) {
                        glBindTexture(GL_TEXTURE_2D, TileTex[t - 1]);
                        glBegin(GL_QUADS);
                        begun = true;
                    }
                    open[z][x - x0][y - y0] = faces;
                    const double lo[3] = {x - 0.5, y - 0.5, 0.37 * z - 0.2};
                    const double hi[3] = {x + 0.5, y + 0.5, 0.37 * z + 0.2};
                    for (int i = 0; i < 3; ++i) {
                        region.lo[i] = region.empty ? lo[i] : std::min(region.lo[i], lo[i]);
                        region.hi[i] = region.empty ? hi[i] : std::max(region.hi[i], hi[i]);
                    }
                    region.empty = false;
                }
        for (int z = 0; z < kLayers; ++z) {
            auto& f = open[z];
            auto has = [&](int i, int j, unsigned kind) { return (f[i][j] & kind) != 0; };
            for (const unsigned kind : {kBoxTop, kBoxFront, kBoxSide})
                for (int i = 0; i < nx; ++i)
                    for (int j = 0; j < ny; ++j) {
                        if (!has(i, j, kind)) continue;
                        // Tops merge into rectangles, fronts along x, sides along y.
                        int h = 1, w = 1;
                        if (kind != kBoxFront)
                            while (j + h < ny && has(i, j + h, kind)) ++h;
                        if (kind != kBoxSide)
                            for (; i + w < nx; ++w) {
                                bool all = true;
                                for (int k = 0; k < h; ++k) all = all && has(i + w, j + k, kind);
                                if (!all) break;
                            }
                        for (int a = 0; a < w; ++a)
                            for (int k = 0; k < h; ++k) f[i + a][j + k] &= ~kind;
                        EmitBoxRun(x0 + i, y0 + j, 0.37 * z, 0.5, 0.5, 0.2, kind, w, h);
                    }
        }
        if (begun) glEnd();
    }
}

void ForgetBlockList() {
    BlockLists.made = false;
    for (auto& row : BlockLists.regions)
        for (TRegion& r : row) r = TRegion{};
}

void DeleteBlockList() {
    for (auto& row : BlockLists.regions)
        for (TRegion& r : row)
            if (r.list) glDeleteLists(r.list, 1);
    ForgetBlockList();
}

// Whether the cells a region's faces depend on (its own and one column beyond at -x and +y)
// differ from those it was compiled of.
bool RegionChanged(int rx, int ry) {
    const int x0 = std::max(rx * kRegionSize - 1, 0),
              x1 = std::min((rx + 1) * kRegionSize, kGridSize);
    const int y0 = ry * kRegionSize, y1 = std::min((ry + 1) * kRegionSize + 1, kGridSize);
    for (int x = x0; x < x1; ++x)
        if (std::memcmp(&BlockLists.cells[x][y0], &Cells[x][y0], size_t(y1 - y0) * kLayers) != 0)
            return true;
    return false;
}

// Compiles the regions that need it; false when the driver has no lists to give.
bool UpdateBlockLists() {
    const bool all =
        !BlockLists.made || std::memcmp(BlockLists.tiles, TileTex, sizeof TileTex) != 0;
    if (!all && std::memcmp(BlockLists.cells, Cells, sizeof Cells) == 0) return true;
    for (int rx = 0; rx < kRegions; ++rx)
        for (int ry = 0; ry < kRegions; ++ry) {
            if (!all && !RegionChanged(rx, ry)) continue;
            TRegion& region = BlockLists.regions[rx][ry];
            if (region.list == 0) region.list = glGenLists(1);
            if (region.list == 0) {
                DeleteBlockList();
                return false;
            }
            glNewList(region.list, GL_COMPILE);
            DrawRegionBatched(rx, ry, region);
            glEndList();
        }
    std::memcpy(BlockLists.cells, Cells, sizeof Cells);
    std::memcpy(BlockLists.tiles, TileTex, sizeof TileTex);
    BlockLists.made = true;
    return true;
}

// The six planes of the current projection and model view (a x + b y + c z + d >= 0 inside).
struct TFrustum {
    double plane[6][4];
    bool Outside(const double lo[3], const double hi[3]) const {
        for (const auto& p : plane) {
            // The box's corner farthest along the plane's normal.
            const double x = p[0] >= 0 ? hi[0] : lo[0], y = p[1] >= 0 ? hi[1] : lo[1],
                         z = p[2] >= 0 ? hi[2] : lo[2];
            if (p[0] * x + p[1] * y + p[2] * z + p[3] < 0) return true;
        }
        return false;
    }
};

TFrustum CurrentFrustum() {
    double proj[16], view[16], m[16];
    glGetDoublev(GL_PROJECTION_MATRIX, proj);
    glGetDoublev(GL_MODELVIEW_MATRIX, view);
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            double sum = 0;
            for (int k = 0; k < 4; ++k) sum += proj[k * 4 + r] * view[c * 4 + k];
            m[c * 4 + r] = sum;
        }
    TFrustum f{};
    for (int i = 0; i < 6; ++i) {
        const int row = i / 2;
        const double sign = (i % 2) ? -1.0 : 1.0;
        for (int c = 0; c < 4; ++c) f.plane[i][c] = m[c * 4 + 3] + sign * m[c * 4 + row];
    }
    return f;
}

// The regions in view, nearest to the eye first.
void DrawBlockRegions(double eyeX, double eyeY, double eyeZ) {
    const TFrustum frustum = CurrentFrustum();
    struct Visible {
        double distance;
        GLuint list;
    };
    Visible visible[kRegions * kRegions];
    int count = 0;
    for (auto& row : BlockLists.regions)
        for (const TRegion& r : row) {
            if (r.empty || frustum.Outside(r.lo, r.hi)) continue;
            const double dx = (r.lo[0] + r.hi[0]) / 2 - eyeX, dy = (r.lo[1] + r.hi[1]) / 2 - eyeY,
                         dz = (r.lo[2] + r.hi[2]) / 2 - eyeZ;
            visible[count++] = {dx * dx + dy * dy + dz * dz, r.list};
        }
    std::sort(visible, visible + count,
              [](const Visible& a, const Visible& b) { return a.distance < b.distance; });
    for (int i = 0; i < count; ++i) glCallList(visible[i].list);
}

// The stars as points, one batch (each its own draw cost the driver as much as the blocks).
void DrawStars() {
    glDisable(GL_TEXTURE_2D);
    glBegin(GL_POINTS);
    for (const TStar& s : Stars) {
        const auto b = GLubyte(uint8_t(s.brightness));
        glColor4ub(b, b, b, 255);
        glVertex2d(s.x, s.y);
    }
    glEnd();
    glEnable(GL_TEXTURE_2D);
}

void DrawBlocks(double eyeX, double eyeY, double eyeZ) {
    if (!BlockListsOn || !UpdateBlockLists()) return DrawBlocksImmediate();
    DrawBlockRegions(eyeX, eyeY, eyeZ);
}

// The textured 3D view and the overlay's pictures sample their textures unchanged (GL_REPLACE,
// or GL_MODULATE with white). The fixed-function path divides each fragment's texture
// coordinates by their q, which is 1 for every vertex here, and interpolates and multiplies
// the colour; on the software driver that is a good part of the per-pixel cost, and a fragment
// program that looks the texture up directly spares it. A driver without such programs keeps
// the fixed function. Made once per context, with the textures.

void* WindowProc(const char* name) {
    host::Window* w = gl::HostWindow();
    return w ? w->gl_proc(name) : nullptr;
}
TGLProcSource ProcSource = WindowProc;

struct TSceneProgram {
    bool tried = false;
    GLuint name = 0;
    PFNGLBINDPROGRAMARBPROC bind = nullptr;
    PFNGLDELETEPROGRAMSARBPROC del = nullptr;
};
TSceneProgram SceneProgram;

void MakeSceneProgram() {
    TSceneProgram& p = SceneProgram;
    p.tried = true;
    // The browser's GL layer has no such programs.
#ifndef __EMSCRIPTEN__
    static constexpr char kSceneProgram[] =
        "!!ARBfp1.0\nTEX result.color, fragment.texcoord[0], texture[0], 2D;\nEND\n";
    const auto* ext = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!ProcSource || !ext || !std::strstr(ext, "GL_ARB_fragment_program")) return;
    const auto gen = reinterpret_cast<PFNGLGENPROGRAMSARBPROC>(ProcSource("glGenProgramsARB"));
    const auto text = reinterpret_cast<PFNGLPROGRAMSTRINGARBPROC>(ProcSource("glProgramStringARB"));
    p.bind = reinterpret_cast<PFNGLBINDPROGRAMARBPROC>(ProcSource("glBindProgramARB"));
    p.del = reinterpret_cast<PFNGLDELETEPROGRAMSARBPROC>(ProcSource("glDeleteProgramsARB"));
    if (!gen || !text || !p.bind || !p.del) return;
    while (glGetError() != GL_NO_ERROR) {
    }
    gen(1, &p.name);
    p.bind(GL_FRAGMENT_PROGRAM_ARB, p.name);
    text(GL_FRAGMENT_PROGRAM_ARB, GL_PROGRAM_FORMAT_ASCII_ARB, GLsizei(sizeof kSceneProgram - 1),
         kSceneProgram);
    GLint errorAt = -1;
    glGetIntegerv(GL_PROGRAM_ERROR_POSITION_ARB, &errorAt);
    if (glGetError() != GL_NO_ERROR || errorAt != -1) {
        p.del(1, &p.name);
        p.name = 0;
    }
    p.bind(GL_FRAGMENT_PROGRAM_ARB, 0);
#endif
}

}  // namespace

void UseTextureProgram(bool on) {
    if (!SceneProgram.tried) MakeSceneProgram();
    if (!SceneProgram.name) return;
    if (on) {
        SceneProgram.bind(GL_FRAGMENT_PROGRAM_ARB, SceneProgram.name);
        glEnable(GL_FRAGMENT_PROGRAM_ARB);
    } else {
        glDisable(GL_FRAGMENT_PROGRAM_ARB);
    }
}

namespace {

void ForgetSceneProgram() {
    SceneProgram = TSceneProgram{};
}

void DeleteSceneProgram() {
    if (SceneProgram.name) SceneProgram.del(1, &SceneProgram.name);
    ForgetSceneProgram();
}

}  // namespace

void UseBlockLists(bool on) {
    BlockListsOn = on;
    if (!on) DeleteBlockList();
}

void SetGLProcSource(TGLProcSource source) {
    ForgetSceneProgram();
    ProcSource = source ? source : WindowProc;
}

namespace {

// The texture list in its loading order, each with the texture it fills.
std::vector<std::pair<std::string, GLuint*>> TextureList() {
    std::vector<std::pair<std::string, GLuint*>> list;
    for (int i = 0; i < 10; ++i)
        list.emplace_back("data\\gfx\\00" + std::to_string(i) + ".jpg", &TileTex[i]);
    list.emplace_back("data\\gfx\\Statua.jpg", &StatueTex);
    list.emplace_back("data\\gfx\\soul.jpg", &SoulTex);
    list.emplace_back("data\\gfx\\Titul.jpg", &TitleTex);
    list.emplace_back("data\\gfx\\time.tga", &TimeTex);
    for (int i = 0; i < 11; ++i)
        list.emplace_back("data\\gfx\\num" + std::to_string(i) + ".tga", &NumTex[i]);
    return list;
}

}  // namespace

std::vector<std::string> GameTexturePaths() {
    std::vector<std::string> paths;
    for (auto& [path, texture] : TextureList()) paths.push_back(path);
    return paths;
}

void LoadGameTextures() {
    ForgetTextureBounds();
    ForgetBlockList();
    ForgetSceneProgram();
    for (auto& [path, texture] : TextureList()) LoadTexture(path, *texture);
    NewGame();
}

void DeleteGameTextures() {
    DeleteBlockList();
    DeleteSceneProgram();
    auto del = [](GLuint& t) {
        if (t) glDeleteTextures(1, &t);
        t = 0;
    };
    for (GLuint& t : TileTex) del(t);
    for (GLuint& t : NumTex) del(t);
    del(StatueTex);
    del(SoulTex);
    del(TitleTex);
    del(TimeTex);
}

void NewGame() {
    FillStars();
    BuildLevel();
    for (TSoul& s : Souls) SpawnSoul(s);
    TimeLeft = 180;
    Player = std::make_unique<TtPlayer>(StartX, StartY);
}

void UpdateSouls(bool drawn) {
    // One batch for all of them: each its own draw cost the driver more than its pixels.
    if (drawn) {
        glBindTexture(GL_TEXTURE_2D, SoulTex);
        glBegin(GL_QUADS);
    }
    for (TSoul& s : Souls) {
        if (!s.Active) continue;
        if (s.Z > 0.37 * ColumnHeight(RoundEven(s.X), RoundEven(s.Y))) s.Z -= 0.01;
        if (s.Clockwise) {
            ++s.Spin;
            if (s.Spin > 360) s.Spin = 0;
        } else {
            --s.Spin;
            if (s.Spin < 0) s.Spin = 360;
        }
        if (drawn) EmitCube(s.X, s.Y, s.Z, s.Spin, 0.2);
        // Height does not count: a figure below or above the soul still takes it.
        if (Player && VecLength(Player->X - s.X, Player->Y - s.Y) <= 0.5) {
            s.Active = 0;
            Player->Score += 10;
            PlaySoundFile("Eath.wav");
            SpawnSoul(s);
        }
    }
    if (drawn) glEnd();
}

void DrawScene() {
    SetOrtho(true);
    DrawStars();
    SetOrtho(false);

    // Everything textured here is lit white: the texture alone gives the same pixels, and the
    // software driver then has no colour to interpolate and multiply for every pixel.
    glColor3f(1, 1, 1);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    UseTextureProgram(true);
    const double c = 8 * std::cos(-0.785), s = 8 * std::sin(-0.785);
    gluLookAt(CameraX - c, CameraY - s, 8, CameraX + c, CameraY + s, 0, 0, 0, 1);

    glEnable(GL_TEXTURE_2D);
    DrawBlocks(CameraX - c, CameraY - s, 8);

    // The souls and the figure are closed: their far sides are never seen.
    glEnable(GL_CULL_FACE);
    UpdateSouls();

    if (Player) {
        glEnable(GL_BLEND);
        glColor4f(1, 1, 1, 1);
        glBindTexture(GL_TEXTURE_2D, StatueTex);
        glPushMatrix();
        glTranslated(Player->X, Player->Y, Player->Z + 0.5);
        glRotated(Player->Angle + 90, 0, 0, 1);
        glScaled(2, 2, 2);
        glCallList(StatueList);
        glPopMatrix();
        glDisable(GL_BLEND);
    }
    glDisable(GL_CULL_FACE);
    UseTextureProgram(false);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    if (Player) {
        glDisable(GL_TEXTURE_2D);
        glColor3f(1, 1, 1);
        DrawLine({Player->X, Player->Y, Player->Z}, {Player->X, Player->Y, Player->Z + 8.5}, 1,
                 true);
    }
}

}  // namespace mirefall
