// The settings form drawn by its own widgets, closed and with the object list open, against
// reference pictures.
#include <filesystem>

#include "Fixture.h"
#include "host/automation.h"
#include "host/renderer.h"
#include "host/window.h"
#include "scenario.h"

using krobo_test::Game;

namespace {

class FormView : public Game {
  protected:
    void SetUp() override {
        Game::SetUp();
        host::WindowDesc d;
        d.logical_w = TfrmEditor::ClientWidth;
        d.logical_h = TfrmEditor::ClientHeight;
        d.backend = host::Backend::Renderer;
        d.headless = true;
        window = host::Window::create(d);
        ASSERT_NE(window, nullptr);
        canvas.SetRenderer(window->renderer());
        form->StartEditor();
    }
    void TearDown() override {
        form->Fonts.Forget(window ? window->renderer() : nullptr);
        canvas.SetRenderer(nullptr);
        window.reset();
        Game::TearDown();
    }
    ::testing::AssertionResult Matches(const std::string& name) {
        window->set_frame_capture(true);
        window->renderer()->clear(0xFF000000);
        form->frmEditor->Draw(canvas);
        window->renderer()->present();
        const auto shot = scenario::temp_dir("krobo_form") / name;
        if (!window->save_frame_png(shot.string()))
            return ::testing::AssertionFailure() << "no frame";
        return scenario::matches_reference(shot, scenario::source_path("krobo/tests/ref/" + name));
    }
    std::unique_ptr<host::Window> window;
    pack::TCanvas canvas;
};

}  // namespace

TEST_F(FormView, ClosedAndOpenLists) {
    form->frmEditor->Edit1 = "25";
    EXPECT_TRUE(Matches("settings.png"));
    host::Event e;
    e.type = host::EventType::MouseDown;
    e.button = host::MouseButton::Left;
    e.x = 100;
    e.y = 120;  // the time-of-day list
    form->frmEditor->HandleEvent(e);
    EXPECT_TRUE(Matches("settings_time.png"));
}
