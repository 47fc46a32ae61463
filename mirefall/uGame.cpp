// New game, souls that sink, spin and are gathered, and the camera, blocks and figure drawing.
#include "uGame.h"

#include <GL/glu.h>

#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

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

// The blocks never change during a game, so they are compiled once into a display list of
// one batch of quads per tile texture, and again when the grid or the tile textures differ
// from what it was made of. Textures are loaded once per GL context, so loading them forgets
// the list too (an old context may be gone). Drawn call by call, each box was its own draw
// of the driver's, which cost most of a frame; the batches put the same faces a rounding
// step apart at most, which moves a few edge pixels.
struct TBlockList {
    GLuint list = 0;
    uint8_t cells[kGridSize][kGridSize][kLayers] = {};
    GLuint tiles[10] = {};
};
TBlockList BlockList;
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

// One batch of quads per tile texture, the blocks of each in the grid's order.
void DrawBlocksBatched() {
    for (int t = 1; t <= 10; ++t) {
        glBindTexture(GL_TEXTURE_2D, TileTex[t - 1]);
        glBegin(GL_QUADS);
        for (int x = 0; x < kGridSize; ++x)
            for (int y = 0; y < kGridSize; ++y)
                for (int z = 0; z < kLayers; ++z)
                    if (Cells[x][y][z] == t) EmitBox(x, y, 0.37 * z, 0.5, 0.5, 0.2);
        glEnd();
    }
}

void ForgetBlockList() {
    BlockList.list = 0;
}

void DeleteBlockList() {
    if (BlockList.list) glDeleteLists(BlockList.list, 1);
    ForgetBlockList();
}

void DrawBlocks() {
    if (!BlockListsOn) return DrawBlocksImmediate();
    if (BlockList.list == 0 || std::memcmp(BlockList.cells, Cells, sizeof Cells) != 0 ||
        std::memcmp(BlockList.tiles, TileTex, sizeof TileTex) != 0) {
        DeleteBlockList();
        BlockList.list = glGenLists(1);
        if (BlockList.list == 0) return DrawBlocksImmediate();
        std::memcpy(BlockList.cells, Cells, sizeof Cells);
        std::memcpy(BlockList.tiles, TileTex, sizeof TileTex);
        glNewList(BlockList.list, GL_COMPILE);
        DrawBlocksBatched();
        glEndList();
    }
    glCallList(BlockList.list);
}

}  // namespace

void UseBlockLists(bool on) {
    BlockListsOn = on;
    if (!on) DeleteBlockList();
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
    ForgetBlockList();
    for (auto& [path, texture] : TextureList()) LoadTexture(path, *texture);
    NewGame();
}

void DeleteGameTextures() {
    DeleteBlockList();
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
    if (drawn) glBindTexture(GL_TEXTURE_2D, SoulTex);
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
        if (drawn) {
            glPushMatrix();
            glTranslated(s.X, s.Y, s.Z);
            glRotated(s.Spin, 0, 0, 1);
            DrawCube(0.2, 0.2, 0.2);
            glPopMatrix();
        }
        // Height does not count: a figure below or above the soul still takes it.
        if (Player && VecLength(Player->X - s.X, Player->Y - s.Y) <= 0.5) {
            s.Active = 0;
            Player->Score += 10;
            PlaySoundFile("Eath.wav");
            SpawnSoul(s);
        }
    }
}

void DrawScene() {
    SetOrtho(true);
    for (const TStar& s : Stars)
        DrawPoint(s.x, s.y,
                  MakeRGB(uint8_t(s.brightness), uint8_t(s.brightness), uint8_t(s.brightness)),
                  255);
    SetOrtho(false);

    glColor3f(1, 1, 1);
    const double c = 8 * std::cos(-0.785), s = 8 * std::sin(-0.785);
    gluLookAt(CameraX - c, CameraY - s, 8, CameraX + c, CameraY + s, 0, 0, 0, 1);

    glEnable(GL_TEXTURE_2D);
    DrawBlocks();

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
        glDisable(GL_TEXTURE_2D);

        glColor3f(1, 1, 1);
        DrawLine({Player->X, Player->Y, Player->Z}, {Player->X, Player->Y, Player->Z + 8.5}, 1,
                 true);
    }
}

}  // namespace mirefall
