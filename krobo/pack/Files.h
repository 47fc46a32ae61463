// Files as the game names them: "\"-separated paths relative to the current folder (found
// case-insensitively), the program folder, folder listings and atomic replacement.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace pack {

// The program's data folder: beside it, or the installed share folder.
std::string ProgramDir();
void SetCurrentDir(const std::string& nativeDir);
// A Windows-style relative or absolute name as a native path (existing spelling preferred).
std::string NativePath(const std::string& windowsPath);
bool FileExists(const std::string& windowsPath);  // a regular file
// Anything at all under that name: a folder, FIFO or broken link as well.
bool PathPresent(const std::string& windowsPath);
// Names (not paths) of the regular files in a folder matching "*<ext>" (case-insensitive),
// sorted by name.
std::vector<std::string> ListFiles(const std::string& windowsFolder, const std::string& ext);
// Only a regular file is read (a folder, FIFO or device is refused without blocking).
bool ReadWholeFile(const std::string& windowsPath, std::vector<uint8_t>& out,
                   std::string* error = nullptr);
// Readers see the old file or the new one, never a torn one.
bool AtomicWrite(const std::string& windowsPath, const std::vector<uint8_t>& data,
                 std::string* error);

}  // namespace pack
