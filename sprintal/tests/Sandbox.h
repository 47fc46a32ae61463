// Test helpers: a data folder with the real pictures and a level of the test's own.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Unit1.h"
#include "scenario.h"

namespace sprintal_test {

namespace fs = std::filesystem;

// The test main puts the run folder and the source tree in the environment.
inline fs::path RunDir() {
    return fs::path(std::getenv("QUINTET_RUN_DIR"));
}

inline fs::path SourceDir() {
    return fs::path(std::getenv("QUINTET_SOURCE_DIR"));
}

// 40 rows of 80 'e' with the given rows (numbered from the top) replaced.
struct LevelText {
    std::vector<std::string> rows = std::vector<std::string>(40, std::string(80, 'e'));
    LevelText& Set(int column, int row, char ch) {
        rows[size_t(row)][size_t(column)] = ch;
        return *this;
    }
    LevelText& Fill(int c0, int c1, int r0, int r1, char ch) {
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) Set(c, r, ch);
        return *this;
    }
    std::string Text() const {
        std::string s;
        for (const std::string& r : rows) s += r + "\r\n";
        return s;
    }
};

// A temporary copy of the run folder's pictures with a level file written by the test.
class Sandbox {
  public:
    explicit Sandbox(const std::string& levelText) {
        dir_ = scenario::temp_dir("sprintal_test");
        fs::create_directories(dir_ / "data/levels");
        fs::copy(RunDir() / "data/images", dir_ / "data/images", fs::copy_options::recursive);
        WriteLevel(levelText);
    }
    ~Sandbox() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    void WriteLevel(const std::string& text) const {
        FILE* f = std::fopen((dir_ / "data/levels/level.txt").c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    const fs::path& Dir() const { return dir_; }

  private:
    fs::path dir_;
};

// A started form over a sandbox, with errors collected instead of shown.
struct Game {
    Sandbox box;
    sprintal::TForm1 form;
    std::vector<std::string> errors;

    explicit Game(const std::string& level) : box(level) {
        form.DataDir = box.Dir();
        form.OnError = [this](const std::string& e) { errors.push_back(e); };
        form.FormCreate();
    }
    void Key(forms::WORD k) { form.FormKeyDown(k, {}); }
    void KeyUp(forms::WORD k) { form.FormKeyUp(k, {}); }
    // Timer periods; the game tick runs only while the timer is on, as in the program.
    void Tick(int n = 1) {
        for (int i = 0; i < n; ++i)
            if (form.Timer1.Enabled) form.Timer1Timer();
    }
    // Starts a new game and lets Bo settle on the ground.
    void Start() {
        Key(forms::VK_RETURN);
        Tick(3);
    }
};

}  // namespace sprintal_test
