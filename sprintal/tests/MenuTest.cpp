// The menu, the help screen, pausing and the panel and full-screen switches.
#include "Sandbox.h"

using namespace sprintal_test;
using forms::VK_CONTROL;
using forms::VK_DOWN;
using forms::VK_ESCAPE;
using forms::VK_RETURN;
using forms::VK_UP;

TEST(SprintalMenu, ArrowKeysWrapAroundTheThreeEntries) {
    Game g(LevelText().Text());
    ASSERT_TRUE(g.errors.empty());
    EXPECT_EQ(g.form.MenuChoice, 0);
    g.Key(VK_UP);
    EXPECT_EQ(g.form.MenuChoice, 2);
    g.Key(VK_DOWN);
    EXPECT_EQ(g.form.MenuChoice, 0);
    g.Key(VK_DOWN);
    g.Key(VK_DOWN);
    EXPECT_EQ(g.form.MenuChoice, 2);
    g.Key(VK_DOWN);
    EXPECT_EQ(g.form.MenuChoice, 0);
    // The red arrow moves with the choice: its tip column at x 181 spans y b+1..b+28.
    auto red = [&](int y) { return g.form.MenuImage.Canvas.GetPixel(181, y) == forms::clRed; };
    EXPECT_TRUE(red(184) && red(211) && !red(183) && !red(212));
    g.Key(VK_DOWN);
    EXPECT_FALSE(red(200));
    EXPECT_TRUE(red(234) && red(261));
}

TEST(SprintalMenu, HelpScreenOpensOnEnterAndEscReturnsWithoutStartingPlay) {
    Game g(LevelText().Text());
    g.Key(VK_UP);  // "Управление"
    g.Key(VK_RETURN);
    EXPECT_TRUE(g.form.ShowingControls);
    EXPECT_FALSE(g.form.InGame);
    g.Key(VK_UP);  // the menu keys do nothing on the help screen
    g.Key(VK_RETURN);
    EXPECT_EQ(g.form.MenuChoice, 2);
    EXPECT_TRUE(g.form.ShowingControls);
    g.Key(VK_ESCAPE);
    EXPECT_FALSE(g.form.ShowingControls);
    EXPECT_FALSE(g.form.InGame);
    EXPECT_FALSE(g.form.Timer1.Enabled);
}

TEST(SprintalMenu, EscAndContinueToggleBetweenPlayAndPause) {
    Game g(LevelText().Text());
    // Esc in the menu starts play from the start-up position.
    g.Key(VK_ESCAPE);
    EXPECT_TRUE(g.form.InGame);
    EXPECT_TRUE(g.form.Timer1.Enabled);
    g.Key(forms::VK_RIGHT);
    g.Tick(10);
    const int x = g.form.BoX;
    EXPECT_EQ(x, 30);
    g.Key(VK_ESCAPE);  // pause: the menu is shown, Bo stays
    EXPECT_FALSE(g.form.InGame);
    EXPECT_FALSE(g.form.Timer1.Enabled);
    g.Tick(10);
    EXPECT_EQ(g.form.BoX, x);
    g.Key(VK_DOWN);  // "Продолжить"
    g.Key(VK_RETURN);
    EXPECT_TRUE(g.form.InGame);
    g.Tick(10);
    EXPECT_EQ(g.form.BoX, x + 30);
    g.Key(VK_RETURN);  // Enter during play does nothing
    EXPECT_TRUE(g.form.InGame);
    EXPECT_EQ(g.form.BoX, x + 30);
}

TEST(SprintalMenu, CtrlHidesThePanelOnlyInPlayAndFSwitchesFullScreenAnyTime) {
    Game g(LevelText().Text());
    g.Key(VK_CONTROL);
    EXPECT_FALSE(g.form.PanelHidden);
    g.Key('F');
    EXPECT_TRUE(g.form.FullScreen);
    g.Key('F');
    EXPECT_FALSE(g.form.FullScreen);
    g.Start();
    g.Tick();
    // The panel's orange frame sits at (10, 10) of the frame.
    EXPECT_EQ(g.form.FrameImage.Canvas.GetPixel(10, 10), forms::RGB(255, 128, 64));
    g.Key(VK_CONTROL);
    EXPECT_TRUE(g.form.PanelHidden);
    g.Tick();
    EXPECT_NE(g.form.FrameImage.Canvas.GetPixel(10, 10), forms::RGB(255, 128, 64));
}

TEST(SprintalPanel, SizeGaugeShowsOneBarPerSizeStep) {
    Game g(LevelText().Set(4, 39, 'c').Text());
    g.Start();
    auto bar = [&](int i) { return g.form.PanelImage.Canvas.GetPixel(20, 71 - 7 * i); };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(bar(i), forms::RGB((i + 1) * 24, (i + 1) * 12, (i + 1) * 6));
    EXPECT_EQ(bar(5), forms::clBlack);
    EXPECT_EQ(g.form.PanelImage.Canvas.GetPixel(10, 4), forms::clSilver);
    g.Key(forms::VK_RIGHT);
    g.Tick(40);
    EXPECT_EQ(bar(5), forms::RGB(144, 72, 36));
}

TEST(SprintalMenu, FullScreenStretchesTheMenuOverTheWholeClientArea) {
    Game g(LevelText().Text());
    g.form.SetClientSize(1280, 960);  // a maximised form's client area on the desktop
    auto shown = [&](int x, int y) { return g.form.Canvas().GetPixel(x, y); };
    g.form.FullScreen = true;
    g.form.Present();
    EXPECT_EQ(shown(362, 368), forms::clRed);  // the arrow's (181, 184), doubled
    EXPECT_EQ(shown(1279, 959), g.form.MenuImage.Canvas.GetPixel(639, 479));
    g.form.FullScreen = false;
    g.form.Canvas().Brush.Color = forms::clBlack;
    g.form.Canvas().FillRect(forms::Rect(0, 0, 1280, 960));
    g.form.Present();  // 1:1 at the top-left
    EXPECT_EQ(shown(181, 184), forms::clRed);
    EXPECT_EQ(shown(362, 368), forms::clBlack);
}
