// Start-up, the window procedure and timers, menu navigation and the drawing of each screen.
#include "uMain.h"

#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "gl/GLWindow.h"
#include "gl/System.h"
#include "uDraw.h"
#include "uGame.h"
#include "uLevel.h"
#include "uLog.h"
#include "uPlayer.h"
#include "uPreload.h"
#include "uSound.h"
#include "uStatue.h"

namespace mirefall {

uint8_t Keys[256] = {};
uint8_t Screen = ScreenMenu;
int32_t MenuIndex = 0;
uint8_t SoundOn = 1;
int32_t TimeLeft = 0;
bool FullScreen = false;
GLuint TextFont = 0, SmallFont = 0;
std::string ProgramDir;
bool QuitPosted = false;

const char* const MainMenuLines[5] = {"Запустить игру", "Настройки", "Рекорды", "Автор", "Выход"};
const char* const SettingsLines[2] = {"Звук/Музыка :", "<< Назад"};
const char* const CreditLines[21] = {
    "             Программинг:",
    "        Команда Arcade Quintet",
    "        Версия для Linux, 2026",
    "        arcade-quintet.example",
    "",
    "             Графика:",
    "       Художники Arcade Quintet",
    "",
    "          Звуковые эффекты:",
    "  Звуковая мастерская Arcade Quintet",
    "",
    "       Используемые инструменты:",
    "            C++20 и CMake",
    "          SDL2, OpenGL и GLU",
    "        FreeType и fontconfig",
    "         libjpeg и libopenmpt",
    "",
    "",
    "",
    "     Разработано зимой 2026 года",
    "   Конкурс ремейков Arcade Quintet",
};

namespace {

constexpr const char* kCaption = "Mirefall - OpenGL engine by Arcade Quintet";
constexpr TColor kWhite = MakeRGB(255, 255, 255);
constexpr TColor kRed = MakeRGB(255, 0, 0);
constexpr TColor kBlack = MakeRGB(0, 0, 0);
// Only the text font is ever drawn with.
const TFontRequest kTextFontFace{"Courier New", 10, 18};
const TFontRequest kSmallFontFace{"Arial", 6, 10};

// A consumer takes a key by clearing its flag; auto-repeat sets it again.
bool Take(int key) {
    if (!Keys[key]) return false;
    Keys[key] = 0;
    return true;
}

void Quit() {
    gl::PostQuitMessage(0);
    QuitPosted = true;
}

void Text(const char* utf8, double x, double y, TColor color) {
    DrawText(TextFont, gl::ToCp1251(utf8), x, y, color);
}

// The title picture and the translucent panel, framed by a thin line of old gold. Panels leave
// a margin of about 20 units round the texts they hold.
void DrawBackdrop(double x, double y, double w, double h) {
    SetOrtho(true);
    DrawTexQuad(0, 0, 1024, 768, TitleTex);
    DrawRect(x, y, w, h, kBlack, 100);
    constexpr TColor kFrame = MakeRGB(150, 128, 80);
    DrawRect(x, y, w, 1, kFrame, 170);
    DrawRect(x, y + h - 1, w, 1, kFrame, 170);
    DrawRect(x, y + 1, 1, h - 2, kFrame, 170);
    DrawRect(x + w - 1, y + 1, 1, h - 2, kFrame, 170);
}

void UpdateMainMenu() {
    if (Take(kKeyUp)) MenuIndex = MenuIndex > 0 ? MenuIndex - 1 : 4;
    if (Take(kKeyDown)) MenuIndex = MenuIndex < 4 ? MenuIndex + 1 : 0;
    if (!Take(kKeyEnter)) return;
    if (MenuIndex == 0) {
        Screen = ScreenGame;
        SetBlendMode(1);
        StopMusicFile();
        PlayMusicFile("Aryx.mod");
        if (TimeLeft == 0) NewGame();
    }
    if (MenuIndex == 1) {
        Screen = ScreenSettings;
        MenuIndex = 0;
    }
    if (MenuIndex == 3) {
        Screen = ScreenCredits;
        MenuIndex = 0;
    }
    if (MenuIndex == 4) Quit();
}

void UpdateSettings() {
    if (Take(kKeyUp)) MenuIndex = MenuIndex > 0 ? MenuIndex - 1 : 1;
    if (Take(kKeyDown)) MenuIndex = MenuIndex < 1 ? MenuIndex + 1 : 0;
    if (!Take(kKeyEnter)) return;
    if (MenuIndex == 0) SoundOn = uint8_t(1 - SoundOn);
    if (SoundOn == 0) {
        StopSoundFile();
        StopMusicFile();
    }
    if (MenuIndex == 1) {
        Screen = ScreenMenu;
        MenuIndex = 0;
    }
}

void DrawMainMenu() {
    DrawBackdrop(778, 464, 194, 142);
    for (int i = 0; i < 5; ++i)
        Text(MainMenuLines[i], 800, 500 + 20 * i, i == MenuIndex ? kRed : kWhite);
    SetOrtho(false);
}

void DrawSettings() {
    DrawBackdrop(728, 440, 226, 106);
    Text("[ Настройки ]", 760, 470, kWhite);
    for (int i = 0; i < 2; ++i)
        Text(SettingsLines[i], 750, 500 + 20 * i, i == MenuIndex ? kRed : kWhite);
    Text(SoundOn == 1 ? "Вкл" : "Выкл", 890, 500, MenuIndex == 0 ? kRed : kWhite);
    SetOrtho(false);
}

// The panel sits under the title's subtitle and holds its heading inside its top edge (text
// positions are baselines); centred on the screen, the lines centred on their headings.
constexpr double kCreditsX = 287, kCreditsY = 256, kCreditsW = 450, kCreditsH = 496,
                 kLinesX = kCreditsX + 40;

void DrawCredits() {
    DrawBackdrop(kCreditsX - 12, kCreditsY, kCreditsW + 24, kCreditsH);
    Text("[ Автор ]", kCreditsX + 8, kCreditsY + 26, kWhite);
    for (int i = 0; i < 21; ++i) Text(CreditLines[i], kLinesX, kCreditsY + 56 + 20 * i, kWhite);
    Text("Нажмите пробел для продолжения", kCreditsX + 90, kCreditsY + 484, kWhite);
    SetOrtho(false);
}

// What the menu, settings and credits show; once drawn, they are drawn again only when this
// changes or the window asks for a paint.
struct TShownScreen {
    uint8_t screen = 0xFF;
    int32_t menuIndex = -1;
    uint8_t soundOn = 0xFF;
    bool operator==(const TShownScreen&) const = default;
};
TShownScreen Shown;  // of the frame drawn last
// A paint is two frames: the GL driver takes a drawable's new size (a window just made full
// screen, resized or shown) only at the swap after it changed, so the first frame may go into
// the old size and would stay on the screen.
constexpr int kFramesPerPaint = 2;
int PaintFramesLeft = kFramesPerPaint;

TShownScreen Showing() {
    return {Screen, MenuIndex, SoundOn};
}

// The souls fall, spin and are taken inside their drawing, as the original had it. On a frame
// that is not drawn they still must, without their GL calls.
void MoveSoulsUndrawn() {
    UpdateSouls(false);
}

double TextFontScale = 1.0;  // of the TextFont made last

void ScaleTextFont(double scale) {
    // Bitmap glyphs keep their pixel size whatever the viewport, so the font is made anew at
    // the picture's scale; within a few percent the one there is kept.
    if (!TextFont || std::fabs(scale - TextFontScale) < 0.04) return;
    DeleteBitmapFont(TextFont);
    TextFont = CreateBitmapFont(kTextFontFace.family, int(std::lround(kTextFontFace.width * scale)),
                                int(std::lround(kTextFontFace.height * scale)));
    TextFontScale = scale;
}

void DrawGame() {
    DrawScene();
    SetOrtho(true);
    glEnable(GL_BLEND);
    // The pictures are drawn white: the texture alone.
    UseTextureProgram(true);
    DrawBlendedTexQuadPart(0, 0, 128, 64, TimeTex, 0, 0, 1, 0.5078125);
    DrawBlendedTexQuadPart(0, 703, 128, 64, TimeTex, 0, 0.5, 1, 0.5);
    DrawDigits(ClockText(TimeLeft), 130, 0);
    DrawDigits(std::to_string(Player ? Player->Score : 0), 130, 703);
    UseTextureProgram(false);
    glDisable(GL_BLEND);
    if (Player && Player->State == 2) {
        DrawRect(0, 200, 1024, 300, kBlack, 100);
        Text("Время закончилось: Пора считать души!!!", 250, 220, kWhite);
        Text("Нажмите клавишу ESC для выхода в главное меню", 240, 250, kWhite);
    }
    SetOrtho(false);
}

}  // namespace

std::string ClockText(int32_t timeLeft) {
    const int32_t minutes = timeLeft / 60, seconds = timeLeft % 60;
    return std::to_string(minutes) + ":" + (seconds < 10 ? "0" : "") + std::to_string(seconds);
}

void SetProjection(int width, int height) {
    // A minimised window reports a zero height; keep the aspect ratio defined.
    if (height <= 0) height = 1;
    if (width <= 0) width = 1;
    // The picture keeps the 4:3 of its 1024 x 768 screens, centred with black bars (the clear
    // covers the whole window) on displays of another shape.
    int vw = width, vh = height;
    if (int64_t(width) * 3 > int64_t(height) * 4)
        vw = int(int64_t(height) * 4 / 3);
    else
        vh = int(int64_t(width) * 3 / 4);
    vw = std::max(vw, 1);
    vh = std::max(vh, 1);
    glViewport((width - vw) / 2, (height - vh) / 2, vw, vh);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(30.0, double(vw) / double(vh), 0.1, 300.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    ScaleTextFont(double(vh) / 768.0);
}

void UpdateFrame() {
    if (Keys[kKeyEscape]) {
        switch (Screen) {
            case ScreenMenu:
                Quit();
                break;
            case ScreenSettings:
                Screen = ScreenMenu;
                Keys[kKeyEscape] = 0;
                break;
            case ScreenGame:
                Screen = ScreenMenu;
                SetBlendMode(1);
                Keys[kKeyEscape] = 0;
                StopMusicFile();
                PlayMusicFile("2.mod");
                break;
            default:
                break;
        }
    }
    switch (Screen) {
        case ScreenMenu:
            UpdateMainMenu();
            break;
        case ScreenSettings:
            UpdateSettings();
            break;
        case ScreenCredits:
            MenuIndex = 3;
            if (Keys[kKeySpace]) Screen = ScreenMenu;
            break;
        case ScreenGame:
            if (Player) Player->Update();
            break;
        default:
            break;
    }
}

// Clearing the depth buffer costs the software GL driver about as much as drawing the whole
// world, so the game screen clears it only now and then: frame by frame the depth range
// alternates between [0, 0.5] tested "less or equal" and [1, 0.5] tested "greater or equal",
// and each frame's depths pass over whatever the one before left (a cleared 0.5 passes both).
// Ties still go to the later face. Other screens, a resize and a paint clear it fully.
int DepthHalf = -1;  // the half the last game frame used; -1 when the buffer must be cleared

#ifdef __EMSCRIPTEN__
// WebGL refuses a depth range whose near end lies beyond its far one: the page clears each frame.
constexpr bool kAlternateDepthHalves = false;
#else
constexpr bool kAlternateDepthHalves = true;
#endif

void ClearFrame() {
    if (Screen != ScreenGame || !kAlternateDepthHalves) {
        DepthHalf = -1;
        glDepthRange(0, 1);
        glDepthFunc(GL_LEQUAL);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    // A paint's frames may go into a drawable made anew, its depths undefined.
    if (DepthHalf < 0 || PaintFramesLeft > 0) {
        glClearDepth(0.5);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glClearDepth(1.0);
        DepthHalf = 1;
    } else {
        glClear(GL_COLOR_BUFFER_BIT);
    }
    DepthHalf = 1 - DepthHalf;
    if (DepthHalf == 0) {
        glDepthRange(0, 0.5);
        glDepthFunc(GL_LEQUAL);
    } else {
        glDepthRange(1, 0.5);
        glDepthFunc(GL_GEQUAL);
    }
}

void DrawFrame() {
    ClearFrame();
    glLoadIdentity();
    switch (Screen) {
        case ScreenMenu:
            DrawMainMenu();
            break;
        case ScreenSettings:
            DrawSettings();
            break;
        case ScreenCredits:
            DrawCredits();
            break;
        case ScreenGame:
            DrawGame();
            break;
        default:
            break;
    }
    gl::SwapBuffers();
    Shown = Showing();
    if (PaintFramesLeft > 0) --PaintFramesLeft;
}

bool FrameWanted(bool shotDue, bool onlyShotFrames) {
    if (shotDue) return true;
    if (onlyShotFrames) return false;
    return Screen == ScreenGame || PaintFramesLeft > 0 || Showing() != Shown;
}

void InvalidateFrame() {
    PaintFramesLeft = kFramesPerPaint;
    DepthHalf = -1;
}

void FrameTick() {
    UpdateFrame();
    if (FrameWanted(gl::ShotDue(), gl::OnlyShotFrames()))
        DrawFrame();
    else if (Screen == ScreenGame)
        MoveSoulsUndrawn();
}

void ClockTick() {
    if (Screen != ScreenGame) return;
    --TimeLeft;
    if (TimeLeft < 0) TimeLeft = 0;
}

intptr_t MainWndProc(unsigned message, uintptr_t wParam, intptr_t lParam) {
    switch (message) {
        case gl::WM_CREATE:
            gl::SetTimer(kFrameTimer, 0);
            gl::SetTimer(kClockTimer, 1000);
            return 0;
        case gl::WM_SIZE:
            SetProjection(gl::LOWORD(lParam), gl::HIWORD(lParam));
            InvalidateFrame();
            return 0;
        case gl::WM_PAINT:
            InvalidateFrame();
            return 0;
        case gl::WM_CLOSE:
            Quit();
            return 0;
        case gl::WM_KEYDOWN:
            if (wParam < 256) Keys[wParam] = 1;
            return 0;
        case gl::WM_KEYUP:
            if (wParam < 256) Keys[wParam] = 0;
            return 0;
        case gl::WM_TIMER:
            if (wParam == kFrameTimer) {
                FrameTick();
            } else if (wParam == kClockTimer) {
                ClockTick();
            }
            return 0;
        default:
            return 0;
    }
}

void InitGLState() {
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glShadeModel(GL_SMOOTH);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glClearColor(0, 0, 0, 0);
    SetBlendMode(1);
}

bool CreateMainWindow(int width, int height) {
    // Loading the GL driver, reading, decoding and mipmapping the pictures and rendering the
    // fonts need no window: a worker does them while the window system starts and the window
    // and its context are made (most of the start-up). The driver comes first, as the
    // window's context waits for it.
    StartPreload(GameTexturePaths(), {kTextFontFace, kSmallFontFace}, true);
    gl::StartVideo();
    FullScreen = gl::MessageBox("Click Yes to go to full screen (Recommended)", "Options",
                                gl::MB_YESNO | gl::MB_ICONQUESTION) != gl::IDNO;
    gl::WindowDesc desc;
    desc.caption = kCaption;
    desc.width = width;
    desc.height = height;
    desc.fullscreen = FullScreen;
    desc.depth_bits = 24;
    WaitForGLDriver();
    if (!gl::CreateGLWindow(desc, MainWndProc)) {
        EndPreload();
        gl::DestroyGLWindow();
        return false;
    }

    InitGLState();

    OpenLog();
    gl::Randomize();
    ProgramDir = gl::ProgramFolder();
    LoadGameTextures();
    InitSound();
    StatueList = BuildStatueList();
    TextFont = CreateBitmapFont(kTextFontFace.family, kTextFontFace.width, kTextFontFace.height);
    SmallFont =
        CreateBitmapFont(kSmallFontFace.family, kSmallFontFace.width, kSmallFontFace.height);
    EndPreload();
    PlayMusicFile("2.mod");
    SetProjection(1024, 768);
    // The software GL driver generates code for every new mix of state at its first use; the
    // menu drawn once now, unseen while the first frame tick is still due, spares the first
    // frame that (about 20 ms, where drawn again it takes 2). Runs that draw only their
    // screenshot frames skip it.
    if (!gl::OnlyShotFrames() && Screen == ScreenMenu) {
        // Inside a one-pixel scissor: the code is made when the state is first drawn with,
        // and the driver's threads are not kept filling a picture nobody sees.
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, 1, 1);
        ClearFrame();
        glLoadIdentity();
        DrawMainMenu();
        glFinish();
        glDisable(GL_SCISSOR_TEST);
    }
    return true;
}

int RunMessageLoop() {
    gl::MSG msg;
    for (;;) {
        if (!gl::PeekMessage(msg)) continue;
        if (msg.message == gl::WM_QUIT) return int(msg.wParam);
        gl::DispatchMessage(msg);
    }
}

void ShutDown() {
    EndPreload();
    if (FullScreen) gl::ShowCursor(true);
    DeleteGameTextures();
    if (StatueList) glDeleteLists(StatueList, 1);
    DeleteBitmapFont(TextFont);
    DeleteBitmapFont(SmallFont);
    CloseLog();
    gl::DestroyGLWindow();
}

nlohmann::json StateJson() {
    int active = 0;
    for (const TSoul& s : Souls) active += s.Active;
    nlohmann::json j;
    j["Ticks"] = gl::FrameTicks();
    j["Screen"] = Screen;
    j["MenuIndex"] = MenuIndex;
    j["SoundOn"] = SoundOn;
    j["TimeLeft"] = TimeLeft;
    j["FallTimer"] = FallTimer;
    j["CameraX"] = CameraX;
    j["CameraY"] = CameraY;
    j["SoulsActive"] = active;
    j["Clock"] = ClockText(TimeLeft);
    if (Player) {
        j["Player"] = {{"X", Player->X},         {"Y", Player->Y},
                       {"Z", Player->Z},         {"VX", Player->VX},
                       {"VY", Player->VY},       {"VZ", Player->VZ},
                       {"Angle", Player->Angle}, {"State", Player->State},
                       {"Score", Player->Score}, {"JumpReady", Player->JumpReady}};
    }
    return j;
}

}  // namespace mirefall
