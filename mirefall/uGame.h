// The game world's textures, a new game, and the 3D picture of the game screen.
#pragma once
#include <GL/gl.h>

#include <string>
#include <vector>

namespace mirefall {

extern GLuint TileTex[10];
extern GLuint StatueTex, SoulTex, TitleTex, TimeTex;

// The picture files LoadGameTextures loads, in its order.
std::vector<std::string> GameTexturePaths();
// Ten tiles, statue, soul, title, clock icons, eleven digits; then NewGame.
void LoadGameTextures();
void DeleteGameTextures();
void NewGame();
// Moves, spins and takes the souls; draws them too unless `drawn` is false (a frame not shown).
void UpdateSouls(bool drawn = true);
void DrawScene();
// Blocks from a display list (on, the default) or call by call as first written (off: for
// comparing the two).
void UseBlockLists(bool on);
// On: fragments take the bound texture's colour as it is, the same as GL_REPLACE or
// GL_MODULATE with white, through a fragment program where the driver has them (cheaper on a
// software driver); off: the fixed function again.
void UseTextureProgram(bool on);
// Where the 3D picture takes the GL entry points beyond 1.1 from: the game's window unless set
// (a test or benchmark drawing on a context of its own); nullptr for the window again.
using TGLProcSource = void* (*)(const char* name);
void SetGLProcSource(TGLProcSource source);

}  // namespace mirefall
