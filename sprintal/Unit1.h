// Unit1: the scroller's one form, TForm1, with the rabbit Bo's level, rules, menu and drawing.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "LevelFile.h"
#include "forms/ExtCtrls.h"
#include "forms/Forms.h"
#include "forms/Graphics.h"
#include "forms/ImgList.h"

namespace sprintal {

using forms::TBitmap;
using forms::TShiftState;
using forms::WORD;

struct TCell {
    int32_t X = 0, Y = 0;
    uint8_t Kind = ckWall;
};

struct TFood {
    int32_t X = 0, Y = 0;
    bool Active = true;
};

// Where a second Bo ("b") was drawn into the level.
struct TGoal {
    int32_t X = 0, Y = 0;
};

constexpr const char* LevelFileName = "data/levels/level.txt";

class TForm1 : public forms::TForm {
  public:
    TForm1();

    forms::TImageList ImageList1;  // Bo's pictures as loaded
    forms::TImageList ImageList2;  // cell pictures
    forms::TImageList ImageList3;  // Bo's pictures at the current size
    forms::TTimer Timer1;

    // Events.
    void FormCreate();
    void FormKeyDown(WORD& Key, TShiftState Shift);
    void FormKeyUp(WORD& Key, TShiftState Shift);
    void FormPaint();
    void Timer1Timer();

    // Operations.
    bool LoadLevel();
    void ScaleRabbit();
    void DrawSizeGauge();
    void NewGame();
    void DrawMenu();
    void DrawControls();
    void Present();

    // Cell grid of column -1..80 and row -1..40.
    TCell& Cell(int column, int row);
    // The cell holding a level pixel (x div 25, y div 25); outside the grid reads as wall.
    const TCell& CellAt(int x, int y);
    std::vector<TFood> Carrots, Mushrooms;
    std::vector<TGoal> Goals;

    // Bo.
    int32_t BoX = 0, BoY = 1000, BoWidth = 32, BoHeight = 47, Size = 5, JumpPower = 10,
            VerticalSpeed = -10;
    bool Airborne = false, WalkLeft = false, WalkRight = false;
    int32_t Frame = 0, WalkTicks = 0;
    int32_t CameraX = 0, CameraY = 0, ScreenX = 0, ScreenY = 0;

    // Program state.
    int MenuChoice = 0;
    bool InGame = false, ShowingControls = false, FullScreen = false, PanelHidden = false;

    TBitmap LevelImage, ViewImage, FrameImage, PanelImage, TitleImage, MenuImage;

    // Folder the data files are found in (the program's own by default).
    std::filesystem::path DataDir;
    // Shows a start-up or loading failure; the platform's error box by default.
    std::function<void(const std::string& text)> OnError;
    bool StartupFailed = false;

    bool ReachedGoal() const;
    int ActiveCount(const std::vector<TFood>& list) const;
    nlohmann::json AutomationState() const;

  private:
    TCell cells_[LevelColumns + 2][LevelRows + 2];
    TCell outside_;
    bool loadPictures();
    void fail(const std::string& text);
    void drawCellPicture(int index, int x, int y);
    bool wallInColumns(int y);
    void toStanding();
    void walkAnimation(int base);
    void eat(std::vector<TFood>& list, int grow);
    void updateCamera();
    void showImage(const TBitmap& image);
    void toggleTimer();
    void toggleFullScreen();
};

}  // namespace sprintal
