// The 2D engine's operations the game was written against, with their original names.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "host/renderer.h"

// Texture record: the game reads Width and Height (second and third fields).
struct TTexture {
    int32_t ID = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t FrameWidth = 0;  // 0: the whole picture is one frame
    int32_t FrameHeight = 0;
    std::vector<uint32_t> Pixels;  // straight 0xAARRGGBB, kept to upload to a new renderer
    host::TextureId Handle = 0;
    uint32_t HandleGeneration = 0;
    // Whether the picture (slot 0) or frame n (slot n) is fully opaque: -1 not yet known.
    std::vector<int8_t> Opaque;
};
using PTexture = TTexture*;

// Camera record: X and Y are the world position at the screen's top-left corner; On = 0 makes
// drawing use screen coordinates, 1 world coordinates.
struct TCamera2D {
    int32_t X = 0;
    int32_t Y = 0;
    uint8_t On = 1;
};
using PCamera2D = TCamera2D*;

struct TGlyph {
    int x = 0, y = 0, w = 0, h = 0;  // cell in the font picture
    int xoff = 0, yoff = 0;          // placement relative to the pen / line top
    int advance = 0;
    bool present = false;
};

struct TFont {
    PTexture Texture = nullptr;
    int LineHeight = 0;
    TGlyph Glyphs[256];
};
using PFont = TFont*;

using TProcedure = void (*)();

// Procedure kinds of OE_RegProcedure.
constexpr int PROC_DRAW = 0, PROC_INIT = 1, PROC_QUIT = 2;

void OE_SetScreenOptions(int width, int height, int bpp, int opt1, int opt2, int opt3);
void OE_RegProcedure(int kind, TProcedure proc);
void Timer_Create(TProcedure proc, int interval_ms, int flags);
void OE_Init();
void OE_Quit();
void OE_Disable(int what);
int OE_GetFPS();

bool Key_Down(int vk);
bool Mouse_Move();
int Mouse_X();
int Mouse_Y();
int Mouse_Down(int button);
// The window system's set-cursor-position, in screen (logical) pixels.
void Mouse_SetPos(int x, int y);

PTexture Tex_LoadFromFile(const std::string& path, int transparent, int flags);
void Tex_SetFramesSize(PTexture tex, int frame_w, int frame_h);

PCamera2D Cam2D_Create();
void Cam2D_Set(PCamera2D cam);

void SSprite_Draw(PTexture tex, float x, float y, float w, float h, int alpha, int angle, int mode);
void ASprite_Draw(PTexture tex, float x, float y, float w, float h, int frame, int alpha, int angle,
                  int mode);

PFont Text_LoadFontFromFile(const std::string& picture, const std::string& metrics, int opt1,
                            int opt2);
void Text_Draw(PFont font, float x, float y, const std::string& text, float scale, int opt,
               int alpha, int r, int g, int b);

double M_Cos(double angle_deg);
double M_Sin(double angle_deg);
double M_Distance(double x1, double y1, double x2, double y2);
int M_FindAngle(double x1, double y1, double x2, double y2);
std::string U_IntToStr(int value);
