// The program around the world: window and GL set-up, the timers, keys and the four screens.
#pragma once
#include <GL/gl.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace mirefall {

constexpr int kKeyEnter = 13, kKeyEscape = 27, kKeySpace = 32, kKeyLeft = 37, kKeyUp = 38,
              kKeyRight = 39, kKeyDown = 40;
constexpr unsigned kFrameTimer = 9999, kClockTimer = 9998;

enum : uint8_t { ScreenMenu = 0, ScreenSettings = 1, ScreenCredits = 3, ScreenGame = 5 };

extern uint8_t Keys[256];
extern uint8_t Screen;
extern int32_t MenuIndex;
extern uint8_t SoundOn;
extern int32_t TimeLeft;
extern bool FullScreen;
extern GLuint TextFont, SmallFont;
extern std::string ProgramDir;
// Set once the game has asked to end (the quit message is posted).
extern bool QuitPosted;

extern const char* const MainMenuLines[5];
extern const char* const SettingsLines[2];
extern const char* const CreditLines[21];

// The GL state the game sets once its context is current: depth test, smooth shading, black
// clear colour and the normal blend mode.
void InitGLState();
bool CreateMainWindow(int width, int height);
void SetProjection(int width, int height);
void UpdateFrame();
void DrawFrame();
// Whether the frame after this tick is drawn: always when a screenshot is due of it; else never
// when only such frames count (fast automation nobody watches); the game screen every tick;
// the menu, settings and credits only when what they show changed or a paint was asked for.
bool FrameWanted(bool shotDue, bool onlyShotFrames);
// The window needs painting (shown again, exposed, resized).
void InvalidateFrame();
// A frame tick: the update, then the frame or, when none is wanted, what drawing the game
// screen would have done to the game.
void FrameTick();
// The clock as the game shows it: minutes, ":", seconds with a leading zero (3:00, 2:05, 0:09).
std::string ClockText(int32_t timeLeft);
// One second of the clock timer.
void ClockTick();
intptr_t MainWndProc(unsigned message, uintptr_t wParam, intptr_t lParam);
int RunMessageLoop();
void ShutDown();
// The values automation reports at exit.
nlohmann::json StateJson();

}  // namespace mirefall
