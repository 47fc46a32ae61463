// Unit1: start-up, keys, the 20 ms game tick, level loading and the drawing of TForm1.
#include "Unit1.h"

#include <cstdlib>
#include <system_error>

#include "host/files.h"

namespace sprintal {

using forms::clBlack;
using forms::clRed;
using forms::clSilver;
using forms::clWhite;
using forms::Rect;
using forms::RGB;
using forms::TBrushStyle;

namespace {

constexpr forms::TColor clOrange = RGB(255, 128, 64);
constexpr const char* kMenuFont = "Arial Black";
constexpr const char* kPanelFont = "Tahoma";
constexpr const char* kMenuItems[3] = {"Новая игра", "Продолжить", "Управление"};
constexpr WORD kKeyF = 'F';

struct TextLine {
    int X, Y;
    const char* Text;
};
constexpr TextLine kPanelLines[] = {
    {50, 5, "Помоги кролику Бо найти свое второе Я."},
    {50, 22, "Морковка делает кролика больше, а мухомор меньше."},
    {50, 39, "Чем больше кролик, тем выше он прыгает."},
    {50, 56, "Шкала слева показывает размер кролика от 1 до 10."},
};
constexpr TextLine kControlLines[] = {
    {20, 140, "Esc - выход в меню"},
    {20, 180, "Enter - подтверждение меню"},
    {20, 220, "Ctrl - показать / спрятать панель"},
    {170, 260, "стрелки - вперед, назад"},
    {170, 300, "пробел - прыжок"},
    {170, 340, "F - во весь экран"},
    {170, 380, "Alt+F4 - суперигра :)"},
};

void SetMenuFont(forms::TCanvas& c) {
    c.Font.Name = kMenuFont;
    c.Font.Size = 20;
    c.Font.Color = clSilver;
    c.Brush.Style = TBrushStyle::bsClear;
}

}  // namespace

TForm1::TForm1() {
    Caption = "Скроллер 20-й конкурс www.arcade-contest.example";
    SetClientSize(640, 480);
    ImageList1.Width = 32, ImageList1.Height = 47;
    ImageList2.Width = 25, ImageList2.Height = 25;
    Timer1.Interval = 20;
    Timer1.Enabled = false;
    Timer1.OnTimer = [this] { Timer1Timer(); };
    Timers.push_back(&Timer1);
    OnCreate = [this] { FormCreate(); };
    OnKeyDown = [this](WORD& k, TShiftState s) { FormKeyDown(k, s); };
    OnKeyUp = [this](WORD& k, TShiftState s) { FormKeyUp(k, s); };
    OnPaint = [this] { FormPaint(); };
    OnAutomationState = [this] { return AutomationState(); };
    DataDir = host::program_dir();
    OnError = [this](const std::string& text) { forms::ShowErrorBox("Scroller", text, Window()); };
}

TCell& TForm1::Cell(int column, int row) {
    if (column < -1 || column > LevelColumns || row < -1 || row > LevelRows) {
        outside_ = TCell{column * CellSize, row * CellSize, ckWall};
        return outside_;
    }
    return cells_[column + 1][row + 1];
}

const TCell& TForm1::CellAt(int x, int y) {
    return Cell(x / CellSize, y / CellSize);
}

void TForm1::fail(const std::string& text) {
    if (OnError) OnError(text);
}

// ---- start-up ----

bool TForm1::loadPictures() {
    auto load = [this](forms::TImageList& list, const std::string& folder, int count) {
        list.Clear();
        for (int n = 1; n <= count; ++n) {
            const std::string name = folder + std::to_string(n) + ".bmp";
            TBitmap bmp;
            std::string error;
            if (!bmp.LoadFromFile(host::resolve(DataDir, name), &error)) {
                fail(error);
                return false;
            }
            if (bmp.Width() != list.Width || bmp.Height() != list.Height) {
                fail("Invalid image size: \"" + host::resolve(DataDir, name).string() + "\" is " +
                     std::to_string(bmp.Width()) + " x " + std::to_string(bmp.Height()) + ", " +
                     std::to_string(list.Width) + " x " + std::to_string(list.Height) +
                     " expected.");
                return false;
            }
            list.AddMasked(bmp, clWhite);
        }
        return true;
    };
    return load(ImageList1, "data/images/bo/", 6) && load(ImageList2, "data/images/food/", 4);
}

void TForm1::FormCreate() {
    StartupFailed = false;
    BoWidth = 32, BoHeight = 47, Size = 5, JumpPower = 10, VerticalSpeed = -10;
    for (int c = 0; c < LevelColumns; ++c)
        for (int r = 0; r < LevelRows; ++r) {
            Cell(c, r).X = c * CellSize;
            Cell(c, r).Y = r * CellSize;
        }
    if (!loadPictures()) {
        StartupFailed = true;
        forms::Application().Terminate();
        return;
    }
    ScaleRabbit();

    LevelImage.SetSize(LevelColumns * CellSize, LevelRows * CellSize);
    LevelImage.Canvas.Brush.Color = clBlack;
    LevelImage.Canvas.FillRect(Rect(0, 0, LevelImage.Width(), LevelImage.Height()));
    ViewImage.SetSize(640, 480);
    FrameImage.SetSize(640, 480);

    PanelImage.SetSize(620, 80);
    auto& pc = PanelImage.Canvas;
    pc.Brush.Color = clBlack;
    pc.Pen.Color = clOrange;
    pc.Rectangle(0, 0, 620, 80);
    pc.Font.Name = kPanelFont;
    pc.Font.Size = 10;
    pc.Font.Color = clOrange;
    pc.Brush.Style = TBrushStyle::bsClear;
    for (const TextLine& l : kPanelLines) pc.TextOut(l.X, l.Y, l.Text);
    pc.Brush.Style = TBrushStyle::bsSolid;

    TitleImage.SetSize(640, 480);
    auto& tc = TitleImage.Canvas;
    tc.Brush.Color = clBlack;
    tc.FillRect(Rect(0, 0, 640, 480));
    ImageList1.Draw(tc, 0, 433, 0);
    tc.CopyRect(Rect(0, 280, 200, 480), tc, Rect(0, 430, 50, 480));
    // The name is a drawn picture; the font line stays for a run folder without it.
    TBitmap name;
    if (name.LoadFromFile(host::resolve(DataDir, "data/images/title.bmp"), nullptr)) {
        name.Transparent = true;
        name.TransparentColor = clWhite;
        tc.Draw((640 - name.Width()) / 2, 8, name);
    } else {
        tc.Font.Name = kMenuFont;
        tc.Font.Size = 56;
        tc.Font.Color = clSilver;
        tc.Brush.Style = TBrushStyle::bsClear;
        tc.TextOut(150, 18, "Scroller");
    }
    tc.Pen.Color = clBlack;
    for (int y = 0; y < 480; y += 3) {
        tc.MoveTo(0, y);
        tc.LineTo(640, y);
    }

    MenuImage.SetSize(640, 480);
    SetMenuFont(MenuImage.Canvas);
    DrawMenu();
    if (!LoadLevel()) {
        StartupFailed = true;
        forms::Application().Terminate();
        return;
    }
    DrawSizeGauge();
    BoX = 0, BoY = 1000;
}

// ---- level ----

void TForm1::drawCellPicture(int index, int x, int y) {
    ImageList2.Draw(LevelImage.Canvas, x, y, index);
}

bool TForm1::LoadLevel() {
    const std::filesystem::path file = host::resolve(DataDir, LevelFileName);
    // The level is 40 lines of 80 cells (3.3 KB); anything over 1 MB is not a level.
    constexpr uint64_t kLevelFileLimit = 1u << 20;
    std::string why;
    const auto text = host::read_text(file, &why, kLevelFileLimit);
    if (!text) {
        // Asking can fail as well (a link loop): then the reader's reason is the one to give.
        std::error_code ec;
        if (!std::filesystem::exists(file, ec) && !ec)
            fail("Cannot open file \"" + file.string() + "\". File not found.");
        else
            fail("Cannot open file \"" + file.string() + "\". " + why + ".");
        return false;
    }
    std::vector<std::string> rows;
    int lines = 0;
    if (!ReadLevelRows(*text, rows, &lines)) {
        fail("Read beyond end of file \"" + file.string() + "\": it has " + std::to_string(lines) +
             " lines, " + std::to_string(LevelRows) + " are needed.");
        return false;
    }
    Goals.clear();
    for (int r = 0; r < LevelRows; ++r) {
        const std::string& line = rows[size_t(r)];
        for (int c = 0; c < int(line.size()); ++c) {
            const char ch = line[size_t(c)];
            const int kind = CellKindOf(ch);
            if (kind < 0) continue;  // changes nothing, draws nothing
            TCell& cell = Cell(c, r);
            cell.Kind = uint8_t(kind);
            switch (ch) {
                case 'w':
                    drawCellPicture(2, cell.X, cell.Y);
                    break;
                case 'e':
                    drawCellPicture(3, cell.X, cell.Y);
                    break;
                case 'b':
                    drawCellPicture(3, cell.X, cell.Y);
                    Goals.push_back(TGoal{cell.X, cell.Y});
                    break;
                case 'c':
                    drawCellPicture(3, cell.X, cell.Y), drawCellPicture(1, cell.X, cell.Y);
                    break;
                case 'g':
                    drawCellPicture(3, cell.X, cell.Y), drawCellPicture(0, cell.X, cell.Y);
                    break;
            }
        }
    }
    // The second Bo overlaps the cells to its right and below: drawn last so they keep it whole.
    for (const TGoal& g : Goals) ImageList1.Draw(LevelImage.Canvas, g.X, g.Y, 0);

    Carrots.clear();
    Mushrooms.clear();
    for (int r = 0; r < LevelRows; ++r)
        for (int c = 0; c < LevelColumns; ++c) {
            const TCell& cell = Cell(c, r);
            if (cell.Kind == ckMushroom) Mushrooms.push_back(TFood{cell.X, cell.Y, true});
            if (cell.Kind == ckCarrot) Carrots.push_back(TFood{cell.X, cell.Y, true});
        }
    for (int c = -1; c <= LevelColumns; ++c) {
        Cell(c, -1) = TCell{c * CellSize, -CellSize, ckWall};
        Cell(c, LevelRows) = TCell{c * CellSize, LevelRows * CellSize, ckWall};
    }
    for (int r = -1; r <= LevelRows; ++r) {
        Cell(-1, r) = TCell{-CellSize, r * CellSize, ckWall};
        Cell(LevelColumns, r) = TCell{LevelColumns * CellSize, r * CellSize, ckWall};
    }
    return true;
}

// ---- pictures and panels ----

void TForm1::ScaleRabbit() {
    ImageList3.Clear();
    ImageList3.Width = BoWidth;
    ImageList3.Height = BoHeight;
    for (int i = 0; i < 6; ++i) {
        TBitmap plain;
        plain.SetSize(32, 47);
        plain.Canvas.Brush.Color = clWhite;
        plain.Canvas.FillRect(Rect(0, 0, 32, 47));
        ImageList1.Draw(plain.Canvas, 0, 0, i);
        TBitmap scaled;
        scaled.SetSize(BoWidth, BoHeight);
        scaled.Canvas.StretchDraw(Rect(0, 0, BoWidth, BoHeight), plain);
        ImageList3.AddMasked(scaled, clWhite);
    }
}

void TForm1::DrawSizeGauge() {
    auto& c = PanelImage.Canvas;
    c.Brush.Style = TBrushStyle::bsSolid;
    c.Brush.Color = clBlack;
    c.Pen.Color = clSilver;
    c.Rectangle(10, 4, 35, 76);
    for (int i = 0; i < Size; ++i) {
        c.Brush.Color = RGB((i + 1) * 24, (i + 1) * 12, (i + 1) * 6);
        c.FillRect(Rect(12, 69 - 7 * i, 33, 74 - 7 * i));
    }
}

void TForm1::NewGame() {
    // Read first: a level that cannot be read stops here, as the original's error did, and
    // leaves the paused game whole (the original had already shrunk Bo back to size 5).
    if (!LoadLevel()) return;
    BoWidth = 32, BoHeight = 47, Size = 5, JumpPower = 10, VerticalSpeed = -10;
    ScaleRabbit();
    DrawSizeGauge();
    BoX = 0, BoY = 1000;
    InGame = true;
    Timer1.Enabled = true;
}

void TForm1::DrawMenu() {
    auto& c = MenuImage.Canvas;
    c.Draw(0, 0, TitleImage);
    c.Pen.Color = clRed;
    const int b = 183 + 50 * MenuChoice;
    for (int i = 0; i <= 14; ++i) {
        c.MoveTo(181 + i, b + i + 1);
        c.LineTo(181 + i, b + 29 - i);
    }
    SetMenuFont(c);
    for (int i = 0; i < 3; ++i) c.TextOut(220, 180 + 50 * i, kMenuItems[i]);
}

void TForm1::DrawControls() {
    auto& c = MenuImage.Canvas;
    c.Draw(0, 0, TitleImage);
    SetMenuFont(c);
    for (const TextLine& l : kControlLines) c.TextOut(l.X, l.Y, l.Text);
}

void TForm1::showImage(const TBitmap& image) {
    if (FullScreen)
        Canvas().StretchDraw(Rect(0, 0, ClientWidth(), ClientHeight()), image);
    else
        Canvas().Draw(0, 0, image);
}

void TForm1::Present() {
    if (InGame) return;
    showImage(MenuImage);
}

void TForm1::FormPaint() {
    if (!StartupFailed) Present();
}

// ---- keys ----

void TForm1::toggleTimer() {
    Timer1.Enabled = !Timer1.Enabled;
    InGame = !InGame;
}

void TForm1::toggleFullScreen() {
    FullScreen = !FullScreen;
    if (FullScreen) {
        SetBorderStyle(forms::TBorderStyle::bsNone);
        SetWindowState(forms::TWindowState::wsMaximized);
    } else {
        SetWindowState(forms::TWindowState::wsNormal);
        SetBorderStyle(forms::TBorderStyle::bsSizeable);
        SetOuterSize(648, 514);
        CenterOnDesktop();
    }
    FormPaint();  // the window is shown anew
}

void TForm1::FormKeyDown(WORD& Key, TShiftState) {
    if (StartupFailed) return;
    const bool inMenu = !InGame && !ShowingControls;
    switch (Key) {
        case forms::VK_RETURN:
            if (!inMenu) break;
            if (MenuChoice == 0) {
                NewGame();
            } else if (MenuChoice == 1) {
                toggleTimer();
            } else {
                ShowingControls = true;
                DrawControls();
                Present();
            }
            break;
        case forms::VK_CONTROL:
            if (InGame) PanelHidden = !PanelHidden;
            break;
        case forms::VK_ESCAPE:
            if (InGame || !ShowingControls) toggleTimer();
            if (!Timer1.Enabled) {
                ShowingControls = false;
                DrawMenu();
                Canvas().StretchDraw(Rect(0, 0, ClientWidth(), ClientHeight()), MenuImage);
            }
            break;
        case forms::VK_SPACE:
            if (InGame) Airborne = true;
            break;
        case forms::VK_LEFT:
            if (!Airborne) WalkLeft = true;
            break;
        case forms::VK_RIGHT:
            if (!Airborne) WalkRight = true;
            break;
        case forms::VK_UP:
            if (!inMenu) break;
            MenuChoice = MenuChoice == 0 ? 2 : MenuChoice - 1;
            DrawMenu();
            Present();
            break;
        case forms::VK_DOWN:
            if (!inMenu) break;
            MenuChoice = MenuChoice == 2 ? 0 : MenuChoice + 1;
            DrawMenu();
            Present();
            break;
        case kKeyF:
            toggleFullScreen();
            break;
        default:
            break;
    }
}

void TForm1::FormKeyUp(WORD& Key, TShiftState) {
    if (Key == forms::VK_LEFT) WalkLeft = false;
    if (Key == forms::VK_RIGHT) WalkRight = false;
}

// ---- the game tick ----

bool TForm1::wallInColumns(int y) {
    const int row = y / CellSize;
    auto wall = [&](int x) { return Cell(x / CellSize, row).Kind == ckWall; };
    return wall(BoX) || wall(BoX + 25) || (BoWidth >= 25 && wall(BoX + BoWidth));
}

void TForm1::toStanding() {
    if (Frame > 3)
        Frame = 1;
    else if (Frame == 2 || Frame == 3)
        Frame = 0;
}

void TForm1::walkAnimation(int base) {
    WalkTicks = (WalkTicks + 1) % 20;
    Frame = WalkTicks / 10 + base;
}

void TForm1::eat(std::vector<TFood>& list, int grow) {
    for (TFood& f : list) {
        if (!f.Active || std::abs(f.X - (BoX + 4)) >= 10 || std::abs(f.Y + 36 - BoY) >= 18)
            continue;
        if (grow > 0 ? Size >= 10 : Size <= 1) continue;
        BoWidth += 3 * grow;
        BoHeight += 5 * grow;
        ScaleRabbit();
        Size += grow;
        JumpPower = 2 * Size;
        VerticalSpeed = -JumpPower;
        DrawSizeGauge();
        f.Active = false;
        drawCellPicture(3, f.X, f.Y);
    }
}

void TForm1::updateCamera() {
    if (BoX <= 320)
        CameraX = 0, ScreenX = BoX;
    else if (BoX < 1680)
        CameraX = BoX - 320, ScreenX = 320;
    else
        CameraX = 1360, ScreenX = BoX - 1360;
    if (BoY >= 760)
        CameraY = 520, ScreenY = BoY - 520;
    else if (BoY > 240)
        CameraY = BoY - 240, ScreenY = 240;
    else
        CameraY = 0, ScreenY = BoY;
}

void TForm1::Timer1Timer() {
    // 1. Jump step.
    if (Airborne) {
        toStanding();
        VerticalSpeed += 1;
        const int v = VerticalSpeed;
        if (v < 0) {
            if (wallInColumns(BoY + v - BoHeight)) {
                Airborne = false;
                VerticalSpeed = -JumpPower;
            } else {
                BoY += v;
            }
        } else if (wallInColumns(BoY + v)) {
            Airborne = false;
            VerticalSpeed = -JumpPower;
            BoY = CellAt(BoX, BoY + v).Y;
        } else {
            BoY += v;
        }
    }
    // 2, 3. Walking.
    auto sideBlocked = [&](int x) {
        const int c = x / CellSize;
        auto wall = [&](int y) { return Cell(c, y / CellSize).Kind == ckWall; };
        return wall(BoY - 24) || wall(BoY - BoHeight) || (BoHeight >= 50 && wall(BoY - 48));
    };
    if (WalkLeft && BoX > 2 && !sideBlocked(BoX - 3)) {
        BoX -= 3;
        walkAnimation(2);
    }
    if (WalkRight && BoX <= 1999 - BoWidth && !sideBlocked(BoX + BoWidth + 3)) {
        BoX += 3;
        walkAnimation(4);
    }
    // 4. Falling, a steady 5 pixels per tick.
    if (!Airborne) {
        if (!wallInColumns(BoY + 5)) {
            BoY += 5;
            toStanding();
        } else {
            BoY = CellAt(BoX, BoY + 5).Y;
        }
    }
    // 5, 6. Carrots and mushrooms.
    eat(Carrots, +1);
    eat(Mushrooms, -1);
    // 7. Camera.
    updateCamera();
    // 8. Compose.
    ViewImage.Canvas.CopyRect(Rect(0, 0, 640, 480), LevelImage.Canvas,
                              Rect(CameraX, CameraY, CameraX + 640, CameraY + 480));
    FrameImage.Canvas.Draw(0, 0, ViewImage);
    if (!PanelHidden) FrameImage.Canvas.Draw(10, 10, PanelImage);
    ImageList3.Draw(FrameImage.Canvas, ScreenX, ScreenY - BoHeight, Frame);
    // 9. Show.
    showImage(FrameImage);
}

// ---- automation ----

bool TForm1::ReachedGoal() const {
    for (const TGoal& g : Goals)
        if (BoX < g.X + 32 && g.X < BoX + BoWidth && BoY - BoHeight < g.Y + 47 && g.Y < BoY)
            return true;
    return false;
}

int TForm1::ActiveCount(const std::vector<TFood>& list) const {
    int n = 0;
    for (const TFood& f : list) n += f.Active ? 1 : 0;
    return n;
}

nlohmann::json TForm1::AutomationState() const {
    return nlohmann::json{
        {"BoX", BoX},
        {"BoY", BoY},
        {"BoWidth", BoWidth},
        {"BoHeight", BoHeight},
        {"Size", Size},
        {"JumpPower", JumpPower},
        {"VerticalSpeed", VerticalSpeed},
        {"Airborne", Airborne},
        {"WalkLeft", WalkLeft},
        {"WalkRight", WalkRight},
        {"Frame", Frame},
        {"WalkTicks", WalkTicks},
        {"CameraX", CameraX},
        {"CameraY", CameraY},
        {"InGame", InGame},
        {"TimerEnabled", Timer1.Enabled},
        {"MenuChoice", MenuChoice},
        {"ShowingControls", ShowingControls},
        {"PanelHidden", PanelHidden},
        {"FullScreen", FullScreen},
        {"CarrotsLeft", ActiveCount(Carrots)},
        {"MushroomsLeft", ActiveCount(Mushrooms)},
        {"ReachedGoal", ReachedGoal()},
        {"StartupFailed", StartupFailed},
    };
}

}  // namespace sprintal
