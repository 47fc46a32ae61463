// Shared test set-up: a fresh game world with a fixed seed and a scratch program folder.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "gl/System.h"
#include "uGame.h"
#include "uLevel.h"
#include "uMain.h"
#include "uPlayer.h"

namespace mirefall::test {

// Temporary folder removed at the end of the test.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }

  private:
    std::filesystem::path path_;
};

// Resets every module-level value the game keeps and starts a new game with seed 1.
void ResetGame();
// Runs n frame ticks of the player's update (what the game screen does per tick).
void Ticks(int n);
// The generated run folder (from the test main's environment).
std::filesystem::path RunDirPath();
// mirefall/tests/ref/<name>, for scenario::matches_reference.
std::filesystem::path Ref(const std::string& name);
// Reads a whole file as bytes.
std::string ReadFileText(const std::filesystem::path& p);
// Writes a file of these bytes, making its folders.
void WriteFileBytes(const std::filesystem::path& p, const std::vector<uint8_t>& bytes);

class GameTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetGame(); }
};

}  // namespace mirefall::test
