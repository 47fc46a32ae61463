// Reading the level file: line ends, short lines, short files, and start-up failures.
#include "LevelFile.h"
#include "Sandbox.h"

using namespace sprintal_test;

TEST(SprintalLevelFile, CharactersAndTheirKinds) {
    struct Case {
        char ch;
        int kind;
    };
    for (const Case c : {Case{'w', 0}, Case{'e', 1}, Case{'b', 1}, Case{'g', 2}, Case{'c', 3},
                         Case{'W', -1}, Case{' ', -1}, Case{'\t', -1}, Case{'x', -1}})
        EXPECT_EQ(sprintal::CellKindOf(c.ch), c.kind) << c.ch;
}

TEST(SprintalLevelFile, LinesAreCutTo80AndOnlyTheFirst40Count) {
    std::string text;
    for (int i = 0; i < 45; ++i)
        text += std::string(i == 3 ? 100 : 80, 'e') + (i % 2 ? "\r\n" : "\n");
    std::vector<std::string> rows;
    int lines = 0;
    ASSERT_TRUE(sprintal::ReadLevelRows(text, rows, &lines));
    EXPECT_EQ(lines, 40);
    ASSERT_EQ(rows.size(), 40u);
    EXPECT_EQ(rows[3].size(), 80u);
    // A last line without its line end still counts; a lone CR ends a line too.
    std::string tight;
    for (int i = 0; i < 39; ++i) tight += "ee\r";
    tight += "ww";
    ASSERT_TRUE(sprintal::ReadLevelRows(tight, rows, &lines));
    EXPECT_EQ(rows[39], "ww");
    EXPECT_EQ(rows[0], "ee");
}

TEST(SprintalLevelFile, FewerThan40LinesIsAnError) {
    std::vector<std::string> rows;
    int lines = -1;
    EXPECT_FALSE(sprintal::ReadLevelRows("", rows, &lines));
    EXPECT_EQ(lines, 0);
    std::string text;
    for (int i = 0; i < 39; ++i) text += std::string(80, 'e') + "\n";
    EXPECT_FALSE(sprintal::ReadLevelRows(text, rows, &lines));
    EXPECT_EQ(lines, 39);
    // Empty lines are lines.
    EXPECT_TRUE(sprintal::ReadLevelRows(std::string(40, '\n'), rows, &lines));
}

TEST(SprintalLoadLevel, ShortLinesLeaveTheRestOfTheRowAsItWas) {
    // Row 39 is 10 characters long: its other cells keep the kind they had, wall at start.
    LevelText level;
    level.rows[39] = "eeeeeccggb";
    level.rows[20] = "";
    Game g(level.Text());
    ASSERT_TRUE(g.errors.empty());
    EXPECT_EQ(g.form.Cell(5, 39).Kind, sprintal::ckCarrot);
    EXPECT_EQ(g.form.Cell(7, 39).Kind, sprintal::ckMushroom);
    EXPECT_EQ(g.form.Cell(9, 39).Kind, sprintal::ckEmpty);
    EXPECT_EQ(g.form.Cell(10, 39).Kind, sprintal::ckWall);
    EXPECT_EQ(g.form.Cell(0, 20).Kind, sprintal::ckWall);
    EXPECT_EQ(g.form.Cell(0, 19).Kind, sprintal::ckEmpty);
    EXPECT_EQ(g.form.Carrots.size(), 2u);
    EXPECT_EQ(g.form.Mushrooms.size(), 2u);
    ASSERT_EQ(g.form.Goals.size(), 1u);
    EXPECT_EQ(g.form.Goals[0].X, 225);
    // Border ring: walls with their positions.
    EXPECT_EQ(g.form.Cell(-1, 5).Kind, sprintal::ckWall);
    EXPECT_EQ(g.form.Cell(-1, 5).X, -25);
    EXPECT_EQ(g.form.Cell(80, 40).X, 2000);
    EXPECT_EQ(g.form.Cell(80, 40).Y, 1000);
    EXPECT_EQ(g.form.Cell(3, 7).X, 75);
    EXPECT_EQ(g.form.Cell(3, 7).Y, 175);

    // A new game re-reads the file; with a filled-in row the cells change, with a short one
    // the earlier kinds stay.
    level.rows[39] = std::string(80, 'e');
    level.rows[38] = "w";
    g.box.WriteLevel(level.Text());
    g.Start();
    EXPECT_EQ(g.form.Cell(10, 39).Kind, sprintal::ckEmpty);
    EXPECT_EQ(g.form.Cell(0, 38).Kind, sprintal::ckWall);
    EXPECT_EQ(g.form.Cell(1, 38).Kind, sprintal::ckEmpty);
    EXPECT_TRUE(g.form.Carrots.empty());
}

TEST(SprintalLoadLevel, MissingOrShortFilesStopStartUpNamingTheFile) {
    {
        std::string text;
        for (int i = 0; i < 12; ++i) text += std::string(80, 'e') + "\r\n";
        Game g(text);
        ASSERT_EQ(g.errors.size(), 1u);
        EXPECT_NE(g.errors[0].find("level.txt"), std::string::npos) << g.errors[0];
        EXPECT_NE(g.errors[0].find("12 lines"), std::string::npos) << g.errors[0];
        EXPECT_TRUE(g.form.StartupFailed);
        forms::WORD enter = forms::VK_RETURN;
        g.form.FormKeyDown(enter, {});  // no play after a failed start
        EXPECT_FALSE(g.form.InGame);
    }
    {
        Sandbox box(LevelText().Text());
        std::filesystem::remove(box.Dir() / "data/levels/level.txt");
        sprintal::TForm1 form;
        std::vector<std::string> errors;
        form.DataDir = box.Dir();
        form.OnError = [&](const std::string& e) { errors.push_back(e); };
        form.FormCreate();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("data/levels/level.txt"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("File not found."), std::string::npos) << errors[0];
        EXPECT_TRUE(form.StartupFailed);
    }
    {
        // A link to itself: asking whether it exists fails too, and must not throw.
        Sandbox box(LevelText().Text());
        const auto level = box.Dir() / "data/levels/level.txt";
        std::filesystem::remove(level);
        std::filesystem::create_symlink(level, level);
        sprintal::TForm1 form;
        std::vector<std::string> errors;
        form.DataDir = box.Dir();
        form.OnError = [&](const std::string& e) { errors.push_back(e); };
        form.FormCreate();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("data/levels/level.txt"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("symbolic links"), std::string::npos) << errors[0];
        EXPECT_TRUE(form.StartupFailed);
    }
}

TEST(SprintalLoadLevel, MissingOrBrokenPicturesStopStartUpNamingTheFile) {
    struct Case {
        const char* file;
        const char* content;  // nullptr: removed; "/": a folder in its place
        const char* expect;
        const char* reason;
    };
    for (const Case c : {Case{"data/images/bo/4.bmp", nullptr, "bo/4.bmp", "File not found."},
                         Case{"data/images/food/2.bmp", "BM not really", "food/2.bmp", "not valid"},
                         Case{"data/images/bo/2.bmp", "/", "bo/2.bmp", "is a folder"}}) {
        Sandbox box(LevelText().Text());
        std::filesystem::remove(box.Dir() / c.file);
        if (c.content && std::string(c.content) == "/") {
            std::filesystem::create_directory(box.Dir() / c.file);
        } else if (c.content) {
            FILE* f = std::fopen((box.Dir() / c.file).c_str(), "wb");
            std::fputs(c.content, f);
            std::fclose(f);
        }
        sprintal::TForm1 form;
        std::vector<std::string> errors;
        form.DataDir = box.Dir();
        form.OnError = [&](const std::string& e) { errors.push_back(e); };
        form.FormCreate();
        ASSERT_EQ(errors.size(), 1u) << c.file;
        EXPECT_NE(errors[0].find(c.expect), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
        EXPECT_TRUE(form.StartupFailed);
    }
}

TEST(SprintalLoadLevel, AFailedReloadKeepsThePausedGameWhole) {
    Game g(LevelText().Set(4, 39, 'c').Text());
    g.Start();
    g.Key(forms::VK_RIGHT);
    g.Tick(40);
    g.KeyUp(forms::VK_RIGHT);
    ASSERT_EQ(g.form.Size, 6);
    const int x = g.form.BoX;
    g.Key(forms::VK_ESCAPE);  // pause
    g.box.WriteLevel("eeee\n");
    g.Key(forms::VK_RETURN);  // "Новая игра" on a level too short to read
    ASSERT_EQ(g.errors.size(), 1u);
    EXPECT_FALSE(g.form.InGame);
    EXPECT_FALSE(g.form.Timer1.Enabled);
    EXPECT_EQ(g.form.Size, 6);
    EXPECT_EQ(g.form.BoX, x);
    EXPECT_EQ(g.form.Carrots.size(), 1u);
    EXPECT_EQ(g.form.ActiveCount(g.form.Carrots), 0);
    EXPECT_EQ(g.form.Cell(4, 39).Kind, sprintal::ckCarrot);
    g.Key(forms::VK_DOWN);  // "Продолжить" still resumes it
    g.Key(forms::VK_RETURN);
    EXPECT_TRUE(g.form.InGame);
}
