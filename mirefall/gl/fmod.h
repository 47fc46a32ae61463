// The outside sound library's calls the game makes, over host/'s mixer and decoders.
#pragma once
#include <cstdint>
#include <string>

namespace mirefall::gl {

// Handles are small numbers, 0 meaning none; a handle the library no longer knows is ignored.
using FMUSIC_MODULE = uint32_t;
using FSOUND_STREAM = uint32_t;

constexpr unsigned FSOUND_LOOP_NORMAL = 0x2;
constexpr unsigned FSOUND_NORMAL = 0x130;  // 16-bit, signed, mono: 304
constexpr int FSOUND_FREE = -1;

bool FSOUND_Init(int mixrate, int maxsoftwarechannels, unsigned flags);
void FSOUND_Close();

// A tracker module (MOD, XM, ...), or 0 when the file is not one. Songs loop.
FMUSIC_MODULE FMUSIC_LoadSong(const std::string& path);
bool FMUSIC_PlaySong(FMUSIC_MODULE mod);
bool FMUSIC_StopSong(FMUSIC_MODULE mod);
bool FMUSIC_FreeSong(FMUSIC_MODULE mod);
bool FMUSIC_IsPlaying(FMUSIC_MODULE mod);

// A sampled file (WAV, MP3, Ogg, or a module) as a stream; loops when mode has LOOP_NORMAL.
FSOUND_STREAM FSOUND_Stream_OpenFile(const std::string& path, unsigned mode, int length);
// The channel it plays on, or -1.
int FSOUND_Stream_Play(int channel, FSOUND_STREAM stream);
bool FSOUND_Stream_Stop(FSOUND_STREAM stream);

// For tests: how many sounds are playing now.
int FSOUND_GetChannelsPlaying();

}  // namespace mirefall::gl
