// The command line: splitting into switches, each switch, numbered demo files, invalid switches.
#include <gtest/gtest.h>

#include "TestApp.h"

namespace vexa_test {
namespace {

class SwitchApp : public TestApp {
  public:
    void HandleSwitch(const std::string& name, const std::string& value) override {
        switches.push_back(name + "|" + value);
    }
    std::vector<std::string> switches;
};

TEST(CommandLine, ParametersSplitAsTheOriginalDid) {
    struct Case {
        const char* line;
        std::vector<std::string> want;
    } cases[] = {
        {"game.exe", {}},
        {"game.exe -play", {"-play|"}},
        {"game.exe -record -demofile=x.dmo", {"-record|", "-demofile|x.dmo"}},
        {"\"C:\\My Games\\game.exe\" -play", {"-play|"}},
        {"\"C:\\My Games\\game.exe -play", {}},  // no closing quote: no parameters
        {"game.exe -demofile=\"my demo.dmo\"", {"-demofile|my demo.dmo"}},
        {"game.exe \"-demofile=my demo.dmo\"", {"-demofile|my demo.dmo"}},
        {"game.exe -play  -record", {"-play|", "|", "-record|"}},  // two spaces: empty one
        {"game.exe -demofile=\"a b\" -play",
         {"-demofile|a b", "|", "-play|"}},  // space after quote
        {"game.exe -a=b=c", {"-a|bc"}},      // '=' is never kept
        {"game.exe -x=\"q=r\"", {"-x|qr"}},
    };
    for (const Case& c : cases) {
        SwitchApp app;
        app.commandLineOverride = c.line;
        app.VexaAppBase::ParseCommandLine();
        EXPECT_EQ(app.switches, c.want) << c.line;
        EXPECT_TRUE(app.commandLineParsed);
    }
}

TEST(CommandLine, SwitchesSetTheDemoAndScreenSaverState) {
    TestApp app;
    app.HandleSwitch("-record", "");
    EXPECT_TRUE(app.recordingDemo);
    app.HandleSwitch("-play", "");
    EXPECT_TRUE(app.playingDemo);
    EXPECT_FALSE(app.recordingDemo);
    app.HandleSwitch("-demofile", "run.dmo");
    EXPECT_EQ(app.demoFileName, "run.dmo");
    EXPECT_TRUE(app.playingDemo);
    app.HandleSwitch("-screensaver", "");
    EXPECT_TRUE(app.screenSaverMode);
}

TEST(CommandLine, AnUnknownSwitchIsFatal) {
    for (const char* name : {"-Play", "-fullscreen", ""}) {
        TestApp app;
        try {
            app.HandleSwitch(name, "");
            FAIL() << name;
        } catch (const Exited& e) {
            EXPECT_EQ(e.code, 1);  // a failed start, as the other games end
        }
        ASSERT_EQ(app.fatalErrors.size(), 1u);
        EXPECT_EQ(app.fatalErrors[0], std::string("Invalid Command Line Param: ") + name);
    }
}

class NumberedDemos : public testing::Test {
  protected:
    void SetUp() override {
        dir =
            TestFolder() /
            ("demos_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::create_directories(dir);
        old = fs::current_path();
        fs::current_path(dir);
    }
    void TearDown() override { fs::current_path(old); }
    void Touch(const std::string& name) { std::ofstream(dir / name) << "x"; }
    fs::path dir, old;
};

TEST_F(NumberedDemos, RecNumDeletesTheOldestWhenFull) {
    for (const char* n :
         {"stem1.dmo", "stem2.dmo", "stem3.dmo", "stemX.dmo", "stem2.dmo.bak", "other4.dmo"})
        Touch(n);
    TestApp app;
    app.demoFileStem = "stem";
    app.HandleSwitch("-recnum", "3");
    EXPECT_EQ(app.demoFileName, "stem4.dmo");
    EXPECT_TRUE(app.recordingDemo);
    EXPECT_FALSE(fs::exists(dir / "stem1.dmo"));
    EXPECT_TRUE(fs::exists(dir / "stem2.dmo"));
    EXPECT_EQ(FindNumberedDemos(".", "stem"), (std::vector<int>{2, 3}));
}

TEST_F(NumberedDemos, RecNumZeroKeepsFive) {
    Touch("stem7.dmo");
    TestApp app;
    app.demoFileStem = "stem";
    app.HandleSwitch("-recnum", "0");
    EXPECT_EQ(app.demoFileName, "stem8.dmo");
    EXPECT_TRUE(fs::exists(dir / "stem7.dmo"));
    TestApp empty;
    empty.demoFileStem = "none";
    empty.HandleSwitch("-recnum", "");
    EXPECT_EQ(empty.demoFileName, "none1.dmo");
}

TEST_F(NumberedDemos, PlayNumCountsBackFromTheNewest) {
    for (const char* n : {"stem2.dmo", "stem5.dmo"}) Touch(n);
    TestApp app;
    app.demoFileStem = "stem";
    app.HandleSwitch("-playnum", "1");
    EXPECT_EQ(app.demoFileName, "stem5.dmo");
    EXPECT_TRUE(app.playingDemo);
    app.HandleSwitch("-playnum", "3");
    EXPECT_EQ(app.demoFileName, "stem3.dmo");
    TestApp none;
    none.demoFileStem = "nothing";
    none.HandleSwitch("-playnum", "2");
    EXPECT_EQ(none.demoFileName, "nothing-1.dmo");
}

TEST_F(NumberedDemos, NumbersAtTheEndsOfTheIntRangeAreHeldOrRefused) {
    // Ten digits past the int range name no demo: never read as a wrapped number.
    for (const char* n : {"stem9999999999.dmo", "stem-2147483649.dmo", "stem7.dmo"}) Touch(n);
    EXPECT_EQ(FindNumberedDemos(".", "stem"), (std::vector<int>{7}));
    struct Case {
        const char* value;
        const char* file;
    } plays[] = {{"-2147483648", "stem7.dmo"},
                 {"2147483647", "stem-2147483639.dmo"},
                 {"99999999999999999999", "stem-2147483639.dmo"},
                 {"-99999999999999999999", "stem7.dmo"}};
    for (const Case& c : plays) {
        TestApp app;
        app.demoFileStem = "stem";
        app.HandleSwitch("-playnum", c.value);
        EXPECT_EQ(app.demoFileName, c.file) << c.value;
    }
    for (const char* value : {"99999999999999999999", "-2147483648"}) {
        TestApp app;
        app.demoFileStem = "stem";
        app.HandleSwitch("-recnum", value);
        EXPECT_EQ(app.demoFileName, "stem8.dmo") << value;
        app.recordingDemo = false;  // no demo written at its end
    }
    // After the highest number there is none: refused, nothing removed.
    Touch("stem2147483647.dmo");
    TestApp full;
    full.demoFileStem = "stem";
    try {
        full.HandleSwitch("-recnum", "1");
        FAIL();
    } catch (const Exited& e) {
        EXPECT_EQ(e.code, 1);
    }
    ASSERT_EQ(full.fatalErrors.size(), 1u);
    EXPECT_NE(full.fatalErrors[0].find("stem2147483647.dmo"), std::string::npos);
    EXPECT_TRUE(fs::exists(dir / "stem7.dmo"));
    EXPECT_FALSE(full.recordingDemo);
}

TEST_F(NumberedDemos, AnUnlistableFolderHasNone) {
    EXPECT_TRUE(FindNumberedDemos((dir / "missing").string(), "stem").empty());
    Touch("plain");
    EXPECT_TRUE(FindNumberedDemos((dir / "plain").string(), "stem").empty());
}

}  // namespace
}  // namespace vexa_test
