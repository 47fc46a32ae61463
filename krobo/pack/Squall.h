// The sound library's calls the game's sound wrapper uses, over host's mixer: samples from
// WAV files kept in memory or streamed, 2-D play with volume, pan and priority, 3-D play
// attenuated by distance from the listener, and the listener's factors.
#pragma once
#include <cstdint>

// Error codes (negative results).
constexpr int SQUALL_ERROR_NO_SOUND = -1;
constexpr int SQUALL_ERROR_UNINITIALIZED = -2;
constexpr int SQUALL_ERROR_INVALID_PARAM = -3;
constexpr int SQUALL_ERROR_FILE_NOT_FOUND = -4;
constexpr int SQUALL_ERROR_SAMPLE_BAD = -5;
constexpr int SQUALL_ERROR_NO_FREE_CHANNEL = -6;

int SQUALL_Init(const void* settings);
void SQUALL_Free();
int SQUALL_Sample_LoadFile(const char* fileName, int memFlag, const void* defaults);
int SQUALL_Sample_Unload(int sampleId);
int SQUALL_Sample_PlayEx(int sampleId, int loop, int group, int start, int priority, int volume,
                         int frequency, int pan);
int SQUALL_Sample_Play3DEx(int sampleId, int loop, int group, int start, const float* position,
                           const float* velocity, int priority, int volume, int frequency,
                           float minDist, float maxDist);
int SQUALL_Listener_SetRolloffFactor(float f);
int SQUALL_Listener_SetDistanceFactor(float f);
int SQUALL_Listener_SetDopplerFactor(float f);
int SQUALL_Listener_GetRolloffFactor(float* f);
int SQUALL_Listener_GetDistanceFactor(float* f);
int SQUALL_Listener_GetDopplerFactor(float* f);

// Test hooks: make the next SQUALL_Init fail (no device), and count channels started.
void SQUALL_TestFailInit(bool fail);
int SQUALL_TestChannelsStarted();
