// The main program's procedures handed to the engine and its program-wide values.
#pragma once
#include <cstdint>

#include "engine/Engine.h"
#include "nlohmann/json_fwd.hpp"

extern int32_t StepsPerTick;
extern int32_t TickCount;
extern int32_t MouseX, MouseY;
extern PCamera2D Camera;
extern PFont GameFont;

constexpr const char* LevelFile = "Levels\\Level1.lev";

void GameInit();
void GameUpdate();
void GameDraw();
void GameExit();

// Steps per tick for a frame rate (the calibration of the first 199 ticks).
int32_t StepsForFPS(int fps);
// Centres the camera on the player, clamped to the level.
void FollowPlayer();
// The automation state: counters, mouse, camera, bullets, particles and every creature.
nlohmann::json GameState();
