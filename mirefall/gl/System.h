// System services the game used: message boxes, the program folder, files, clock text, random.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "gl/WindowsNames.h"

namespace mirefall::gl {

// Message box flags and answers (the window system's numbers).
constexpr unsigned MB_OK = 0x0, MB_YESNO = 0x4, MB_ICONQUESTION = 0x20;
constexpr int IDOK = 1, IDYES = 6, IDNO = 7;

// Text and caption in UTF-8. Headless: printed to stderr, answers No to a Yes/No question.
int MessageBox(const std::string& text, const std::string& caption, unsigned type);
// Test hook: sees every box instead of the screen and gives the answer.
using MessageBoxHook =
    std::function<int(const std::string& text, const std::string& caption, unsigned type)>;
void SetMessageBoxHook(MessageBoxHook hook);

// Folder of the running program with a trailing separator.
std::string ProgramFolder();
// Folder for files the program writes (the program folder, or the user's state folder when
// that is not writable), with a trailing separator.
std::string WritableFolder();
// Test hook: the folder names above are taken from here when not empty.
void SetProgramFolderForTest(const std::string& folder);

// The real file of a game-style name ("data\gfx\000.jpg", or a full path built on
// ProgramFolder), case-insensitive fallback. Relative names are taken from the program folder.
std::string ResolvePath(const std::string& name);
bool FileExists(const std::string& name);
// A regular file of at most maxBytes (each caller's limit fits its format); nullopt with the
// reason on stderr otherwise.
std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& name, uint64_t maxBytes);

// Current local date and time as the system's short date and long time formats.
std::string DateToStr();
std::string TimeToStr();

// The runtime's random generator, seeded from the clock (or QUINTET_SEED).
void Randomize();
void RandSeed(uint32_t seed);
int Random(int range);  // 0 .. range-1

}  // namespace mirefall::gl

namespace mirefall::gl {
// The game's texts live as UTF-8 in the source; the fonts draw Windows-1251 bytes.
std::string ToCp1251(const std::string& utf8);
}  // namespace mirefall::gl
