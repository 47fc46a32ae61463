// Widgets and their manager: the re-entrant tick walk, dirty spreading, drawing, mouse capture,
// focus and keys.
#include <gtest/gtest.h>

#include "fakes/FakeApp.h"
#include "textfakes/RecordingWidget.h"
#include "widgets/WidgetManager.h"

namespace Vexa {
namespace {

using Vexa::Test::RecordingWidget;

class WidgetTest : public ::testing::Test {
  protected:
    Vexa::Test::FakeApp app;
    WidgetManager wm{&app};
    std::vector<std::string> log;

    void SetUp() override { wm.Resize(200, 100); }
    std::vector<std::string> Take() { return std::exchange(log, {}); }
    void CleanAll() {
        for (Widget* w : wm.Widgets()) w->dirty = false;
    }
    using Log = std::vector<std::string>;
};

TEST_F(WidgetTest, TickWalkSurvivesListChangesFromUpdate) {
    RecordingWidget a("A", &log), b("B", &log), c("C", &log), d("D", &log);
    for (Widget* w : {&a, &b, &c}) wm.AddWidget(w);
    // B removes itself and brings A to the top; C adds D.
    b.onUpdate = [&] {
        wm.RemoveWidget(&b);
        wm.BringToFront(&a);
    };
    c.onUpdate = [&] { wm.AddWidget(&d); };
    Take();
    wm.UpdateAll();
    EXPECT_EQ(Take(), (Log{"A:Update", "B:Update", "C:Update", "D:Update"}));
    EXPECT_FALSE(wm.HasWidget(&b));

    // A widget that brings itself to the front is not updated twice; the rest still are.
    b.onUpdate = nullptr;
    c.onUpdate = [&] { wm.BringToFront(&c); };
    wm.UpdateAll();
    EXPECT_EQ(Take(), (Log{"C:Update", "A:Update", "D:Update"}));
    EXPECT_EQ(c.updateCount, 2);
    EXPECT_EQ(c.lastTickStamp, wm.tickCounter);

    // The last widget removing itself ends the walk cleanly.
    c.onUpdate = [&] { wm.RemoveWidget(&c); };
    wm.UpdateAll();
    EXPECT_EQ(Take(), (Log{"A:Update", "D:Update", "C:Update"}));
}

TEST_F(WidgetTest, UpdateAllReportsDirtying) {
    RecordingWidget a("A", &log, 0, 0, 10, 10);
    wm.AddWidget(&a);
    EXPECT_FALSE(wm.UpdateAll());
    a.onUpdate = [&] {
        a.dirty = false;
        a.MarkDirty();
    };
    EXPECT_TRUE(wm.UpdateAll());
}

TEST_F(WidgetTest, DirtySpreadsToOverlapsAndStopsAtAnOpaqueCover) {
    RecordingWidget back("back", &log, 0, 0, 200, 100), cover("cover", &log, 10, 10, 50, 50),
        mid("mid", &log, 20, 20, 10, 10), top("top", &log, 25, 25, 50, 10),
        far("far", &log, 150, 0, 10, 10);
    for (Widget* w : {&back, &cover, &mid, &top, &far}) wm.AddWidget(w);
    CleanAll();
    mid.MarkDirty();  // spreads up only
    EXPECT_TRUE(top.dirty);
    EXPECT_FALSE(cover.dirty);
    EXPECT_FALSE(far.dirty);

    CleanAll();
    mid.SetVisible(false);  // redraws what was under it: the cover stops the walk before the back
    EXPECT_TRUE(cover.dirty);
    EXPECT_FALSE(back.dirty);
    EXPECT_TRUE(top.dirty);
    CleanAll();
    mid.SetVisible(true);
    EXPECT_TRUE(mid.dirty);
    EXPECT_TRUE(top.dirty);
    EXPECT_FALSE(cover.dirty);

    // A see-through cover lets the change reach the background.
    CleanAll();
    cover.seeThrough = true;
    mid.MarkDirtyAndBelow();
    EXPECT_TRUE(back.dirty);

    // Moving redraws the old and the new area.
    CleanAll();
    far.Resize(0, 90, 10, 10);
    EXPECT_TRUE(far.dirty);
    EXPECT_TRUE(back.dirty);
    CleanAll();
    top.redrawBeneath = true;
    top.MarkDirty();
    EXPECT_TRUE(cover.dirty);
}

TEST_F(WidgetTest, DrawScreenDrawsDirtyWidgetsClippedAndOverlaysLast) {
    MemoryImage screen;
    screen.Create(200, 100);
    screen.Clear();
    wm.SetImage(&screen);
    RecordingWidget back("back", &log, 0, 0, 200, 100), box("box", &log, 10, 10, 20, 20),
        over("over", &log, 15, 15, 5, 5);
    back.fill = Color(0, 0, 255);
    box.fill = Color(255, 0, 0);
    over.fill = Color(0, 255, 0);
    wm.AddWidget(&back);
    wm.AddWidget(&box);
    Take();
    EXPECT_TRUE(wm.DrawScreen());
    EXPECT_EQ(Take(), (Log{"back:Draw", "box:Draw"}));
    EXPECT_EQ(screen.GetPixels()[10 * 200 + 10], 0xFFFF0000u);
    EXPECT_EQ(screen.GetPixels()[30 * 200 + 30],
              0xFF0000FFu);  // the box was clipped to its rectangle
    EXPECT_FALSE(wm.DrawScreen());
    EXPECT_TRUE(Take().empty());

    // Overlays: everything below goes through the off-screen image, the overlay on top afterwards.
    over.SetOverlay(true);
    wm.AddWidget(&over);
    wm.AddWidget(&box);  // already listed: nothing changes
    EXPECT_TRUE(wm.DrawScreen());
    EXPECT_EQ(Take(), (Log{"back:Draw", "box:Draw", "over:Draw"}));
    EXPECT_EQ(screen.GetPixels()[16 * 200 + 16], 0xFF00FF00u);
    EXPECT_EQ(screen.GetPixels()[12 * 200 + 12], 0xFFFF0000u);
    // A change under the overlay redraws it and the overlay again, but not the untouched back.
    box.MarkDirty();
    EXPECT_TRUE(wm.DrawScreen());
    EXPECT_EQ(Take(), (Log{"box:Draw", "over:Draw"}));
}

TEST_F(WidgetTest, PressedWidgetCapturesTheMouse) {
    RecordingWidget a("A", &log, 0, 0, 50, 50), b("B", &log, 60, 0, 50, 50);
    wm.AddWidget(&a);
    wm.AddWidget(&b);
    wm.MouseMove(10, 10);
    wm.MouseDown(10, 10, CLICK_LEFT);
    EXPECT_EQ(Take(), (Log{"A:Enter", "A:Move(10,10)", "A:Down(10,10) b0 c1"}));
    EXPECT_EQ(wm.pressedWidget, &a);
    wm.MouseMove(30, 12);
    wm.MouseMove(70, 12);
    wm.MouseDown(70, 12, CLICK_RIGHT);  // a second button goes to the widget already pressed
    wm.MouseMove(75, 12);
    EXPECT_EQ(Take(), (Log{"A:Drag(30,12)", "A:Drag(70,12)", "A:Leave", "A:Down(70,12) b1 c1",
                           "A:Drag(75,12)"}));
    EXPECT_EQ(wm.GetHeldButtonCount(), 2);
    wm.MouseUp(75, 12, CLICK_LEFT);
    EXPECT_EQ(Take(), (Log{"A:Up(75,12) b0 c1"}));
    wm.MouseUp(75, 12, CLICK_RIGHT);
    EXPECT_EQ(Take(), (Log{"A:Up(75,12) b1 c1", "B:Enter", "B:Move(15,12)"}));
    EXPECT_EQ(wm.pressedWidget, nullptr);
    EXPECT_FALSE(a.isDown);

    // Dragging back onto the pressed widget makes it the hover widget again.
    wm.MouseDown(75, 12, CLICK_LEFT_DOUBLE);
    wm.MouseMove(20, 20);
    wm.MouseMove(80, 20);
    EXPECT_EQ(Take(), (Log{"B:Down(15,12) b0 c2", "B:Drag(-40,20)", "B:Leave", "B:Drag(20,20)",
                           "B:Enter"}));
    wm.ReleaseMouseButtons();
    EXPECT_EQ(Take(), (Log{"B:Up(20,20) b0 c1"}));
    wm.MouseExit(0, 0);
    EXPECT_EQ(Take(), (Log{"B:Leave"}));
}

TEST_F(WidgetTest, HitTestingWithInsetsDisabledWidgetsAndModalFloor) {
    RecordingWidget low("low", &log, 0, 0, 100, 100), high("high", &log, 0, 0, 50, 50);
    wm.AddWidget(&low);
    wm.AddWidget(&high);
    EXPECT_EQ(wm.GetWidgetAt(10, 10), &high);
    high.mouseInsetLeft = 20;
    EXPECT_EQ(wm.GetWidgetAt(10, 10), &low);
    high.mouseInsetLeft = 0;
    high.SetDisabled(true);
    EXPECT_EQ(wm.GetWidgetAt(10, 10), nullptr);  // a disabled widget blocks what lies beneath
    EXPECT_EQ(wm.GetWidgetAt(60, 60), &low);
    high.SetDisabled(false);

    low.focusable = true;
    wm.MouseDown(70, 70, CLICK_LEFT);
    wm.MouseUp(70, 70, CLICK_LEFT);
    EXPECT_EQ(wm.focusWidget, &low);
    Take();
    wm.SetModalFloor(&high);
    EXPECT_EQ(Take(), (Log{"low:Leave", "low:LostFocus"}));
    EXPECT_EQ(wm.GetWidgetAt(70, 70), nullptr);
    EXPECT_EQ(wm.GetWidgetAt(10, 10), &high);
}

TEST_F(WidgetTest, KeysFocusAndTheKeyTable) {
    RecordingWidget a("A", &log), b("B", &log);
    wm.AddWidget(&a);
    wm.AddWidget(&b);
    wm.SetFocus(&a);
    wm.KeyDown(37);
    wm.KeyDown(65);
    wm.KeyDown(255);
    wm.KeyDown(-1);
    EXPECT_TRUE(wm.keyDown[37]);
    EXPECT_TRUE(wm.keyDown[65]);
    EXPECT_FALSE(wm.IsKeyDown(255));
    EXPECT_EQ(Take(),
              (Log{"A:GotFocus", "A:KeyDown 37", "A:KeyDown 65", "A:KeyDown 255", "A:KeyDown -1"}));
    wm.LostFocus();
    EXPECT_EQ(Take(), (Log{"A:KeyUp 37", "A:KeyUp 65", "A:LostFocus"}));
    EXPECT_FALSE(wm.keyDown[37]);
    EXPECT_FALSE(wm.keyDown[65]);
    wm.SetFocus(&b);  // no GotFocus while the application is inactive
    EXPECT_EQ(Take(), (Log{"A:LostFocus"}));
    wm.GotFocus();
    EXPECT_EQ(Take(), (Log{"B:GotFocus"}));

    // Tab order, and Control+Tab handled apart.
    b.nextInTabOrder = &a;
    a.previousInTabOrder = &b;
    wm.KeyDown(KEYCODE_TAB);
    EXPECT_EQ(wm.focusWidget, &a);
    wm.KeyDown(KEYCODE_SHIFT);
    wm.KeyDown(KEYCODE_TAB);
    EXPECT_EQ(wm.focusWidget, &b);
    wm.KeyUp(KEYCODE_SHIFT);
    Take();
    wm.ctrlTabWidget = &a;
    wm.KeyDown(KEYCODE_CONTROL);
    wm.KeyChar('\t');
    wm.KeyUp(KEYCODE_TAB);
    wm.KeyChar('x');
    wm.MouseWheel(-2);
    EXPECT_EQ(Take(), (Log{"B:KeyDown 17", "A:KeyChar 9", "B:KeyChar 120", "B:Wheel -2"}));
    EXPECT_EQ(wm.lastInputTick, wm.tickCounter);
}

TEST_F(WidgetTest, RemovingAWidgetDropsItsStateAndPopupsCloseOnOutsidePress) {
    RecordingWidget a("A", &log, 0, 0, 50, 50), popup("P", &log, 100, 0, 20, 20);
    wm.AddWidget(&a);
    wm.AddWidget(&popup);
    wm.popupWidget = &popup;
    wm.SetFocus(&a);
    wm.MouseMove(10, 10);
    wm.MouseDown(10, 10, CLICK_LEFT);
    EXPECT_FALSE(wm.HasWidget(&popup));
    EXPECT_EQ(popup.manager, nullptr);
    Take();
    wm.RemoveWidget(&a);
    EXPECT_EQ(Take(), (Log{"A:Leave", "A:Up(10,10) b0 c1", "A:LostFocus"}));
    EXPECT_EQ(wm.pressedWidget, nullptr);
    EXPECT_EQ(wm.focusWidget, nullptr);
}

TEST_F(WidgetTest, HandCursorAndCursorWidget) {
    RecordingWidget a("A", &log, 0, 0, 50, 50);
    a.handCursorOnHover = true;
    wm.AddWidget(&a);
    wm.MouseMove(5, 5);
    wm.MouseMove(60, 5);
    EXPECT_EQ(app.cursorKinds, (std::vector<int>{CURSOR_HAND, CURSOR_POINTER}));

    MemoryImage arrow;
    arrow.Create(9, 6);
    wm.cursorWidget.image = &arrow;
    wm.SetCursorWidgetActive(true);
    RecordingWidget later("L", &log, 0, 0, 10, 10);
    wm.AddWidget(&later);
    EXPECT_EQ(wm.Widgets().back(), &wm.cursorWidget);
    wm.MouseMove(40, 30);
    EXPECT_EQ(wm.cursorWidget.x, 36);
    EXPECT_EQ(wm.cursorWidget.y, 27);
    EXPECT_EQ(wm.GetWidgetAt(40, 30), &a);  // the cursor never takes the mouse
    wm.SetCursorWidgetActive(false);
    EXPECT_FALSE(wm.HasWidget(&wm.cursorWidget));
}

TEST_F(WidgetTest, AWidgetDestroyedWhileListedLeavesTheList) {
    auto gone = std::make_unique<RecordingWidget>("G", &log, 0, 0, 10, 10);
    wm.AddWidget(gone.get());
    wm.SetFocus(gone.get());
    gone.reset();
    EXPECT_TRUE(wm.Widgets().empty());
    EXPECT_EQ(wm.focusWidget, nullptr);
    wm.UpdateAll();
    wm.KeyDown(13);
}

TEST(WidgetBasics, ColoursDigitsAndGeometry) {
    Widget w;
    EXPECT_EQ(w.GetColorAt(2), Color(0, 0, 0, 255));
    EXPECT_EQ(w.colors.size(), 3u);
    const int rgb[] = {1, 2, 3, 4, 5, 6};
    w.SetColorsRGB(rgb, 2);
    EXPECT_EQ(w.GetColorAt(1), Color(4, 5, 6, 255));
    EXPECT_EQ(w.CountDigits(0), 1);
    EXPECT_EQ(w.CountDigits(9), 1);
    EXPECT_EQ(w.CountDigits(10), 2);
    EXPECT_EQ(w.CountDigits(2147483647), 10);
    w.Resize(10, 10, 20, 20);
    Widget v;
    v.Resize(30, 10, 5, 5);
    EXPECT_FALSE(w.Intersects(&v));  // touching edges do not count
    EXPECT_TRUE(w.Contains(29, 29));
    EXPECT_FALSE(w.Contains(30, 10));
}

}  // namespace
}  // namespace Vexa
