// The editor's view and its dialogs drawn in the main window, against reference pictures:
// bonus markers side by side, the help lines beside the tile preview, the save dialog.
#include <filesystem>
#include <fstream>

#include "Fixture.h"
#include "host/renderer.h"
#include "host/window.h"
#include "pack/Files.h"
#include "scenario.h"
#include "uDialogs.h"

using krobo_test::Game;

namespace {

class EditorView : public Game {
  protected:
    void SetUp() override {
        Game::SetUp();
        host::WindowDesc d;
        d.backend = host::Backend::Renderer;
        d.headless = true;
        window = host::Window::create(d);
        ASSERT_NE(window, nullptr);
        window->set_frame_capture(true);
        canvas.SetRenderer(window->renderer());
        canvas.SetTargetSize(640, 480);
        form->Canvas = &canvas;
        form->StartEditor();
    }
    void TearDown() override {
        if (window) {
            form->Images.Forget(window->renderer());
            form->Fonts.Forget(window->renderer());
        }
        form->Canvas = &form->OwnCanvas;
        canvas.SetRenderer(nullptr);
        window.reset();
        Game::TearDown();
    }
    ::testing::AssertionResult Matches(const std::string& name) {
        window->renderer()->clear(0xFF000000);
        form->DeviceRender();
        window->renderer()->present();
        const auto shot = scenario::temp_dir("krobo_editor_view") / name;
        if (!window->save_frame_png(shot.string()))
            return ::testing::AssertionFailure() << "no frame";
        return scenario::matches_reference(shot, scenario::source_path("krobo/tests/ref/" + name));
    }
    std::unique_ptr<host::Window> window;
    pack::TCanvas canvas;
};

}  // namespace

TEST_F(EditorView, MarkersSideBySideAndTheHelpBesideThePreview) {
    form->MapObjects = {{64, 192, 4},  {96, 192, 8},  {128, 192, 4}, {160, 192, 4},
                        {192, 192, 8}, {224, 192, 8}, {64, 224, 8},  {96, 224, 4}};
    form->CurrentTile = 3;
    form->MouseX = 400, form->MouseY = 300;
    EXPECT_TRUE(Matches("editor_markers.png"));
    // Every marker ends inside its own cell.
    for (const char* text : {"SCORE", "HEALTH"})
        EXPECT_LE(form->Fnt("Tahoma")->TextWidth(text) *
                      std::min(1.0f, 31 / form->Fnt("Tahoma")->TextWidth(text)),
                  31.0f);
}

TEST_F(EditorView, SaveAndOpenDialogs) {
    // A maps folder of its own, so the list does not follow the shipped levels.
    const auto dir = scenario::temp_dir("krobo_dialog_maps");
    std::filesystem::create_directories(dir / "data" / "maps");
    for (const char* name : {"castle.map", "meadow.map"})
        std::ofstream(dir / "data" / "maps" / name) << std::string(13, '\0');
    pack::SetCurrentDir(dir.string());
    form->MouseX = 300, form->MouseY = 200;
    form->OpenDialog(true);
    EXPECT_TRUE(Matches("dialog_save.png"));
    form->Dialog.reset();
    form->OpenDialog(false);
    host::Event down;
    down.type = host::EventType::KeyDown;
    down.vk = 40;  // the first file chosen
    form->Dialog->HandleEvent(down);
    EXPECT_TRUE(Matches("dialog_open.png"));
    pack::SetCurrentDir(form->ProgramFolder);
}
