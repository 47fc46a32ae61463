// The settings file: the text form and its round trip, damaged and unwritable files, and the
// values the application loads and saves.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "TestApp.h"
#include "app/Settings.h"
#include "host/files.h"

namespace vexa_test {
namespace {

SettingValue Dword(uint32_t v) {
    return {REG_DWORD, {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}};
}
SettingValue Text(const std::string& s) {
    return {REG_SZ, std::vector<uint8_t>(s.begin(), s.end())};
}

TEST(SettingsFile, EveryValueTypeSurvivesARoundTrip) {
    SettingKeys keys = {
        {"SOFTWARE\\Varkon 2.1",
         {{"MusicVolume", Dword(85)},
          {"PreferredX", Dword(0xFFFFFFFF)},
          {"DemoJumpTime", Text("1:30")},
          {"Quoted \"name\"", Text("back\\slash \"q\" \xC0\xFF")},
          {"Empty", Text("")},
          {"Lines", Text("a\nb")},  // not plain text: kept as hex(1)
          {"Blob", {REG_BINARY, {0x00, 0x11, 0xAB, 0xFF}}},
          {"NoBytes", {REG_BINARY, {}}},
          {"Multi", {7, {'a', 0, 'b', 0, 0}}}}},
        {"SOFTWARE\\Varkon 2.1\\Test3D", {{"Version", Dword(2)}}},
    };
    const std::string text = FormatSettingsText(keys);
    EXPECT_NE(text.find("[SOFTWARE\\Varkon 2.1]\n\"MusicVolume\"=dword:00000055\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\"Blob\"=hex:00,11,ab,ff\n"), std::string::npos);
    EXPECT_NE(text.find("\"Multi\"=hex(7):61,00,62,00,00\n"), std::string::npos);
    const SettingKeys back = ParseSettingsText(text);
    ASSERT_EQ(back.size(), keys.size());
    for (size_t k = 0; k < keys.size(); ++k) {
        EXPECT_EQ(back[k].path, keys[k].path);
        ASSERT_EQ(back[k].values.size(), keys[k].values.size());
        for (size_t v = 0; v < keys[k].values.size(); ++v) {
            EXPECT_EQ(back[k].values[v].name, keys[k].values[v].name);
            EXPECT_EQ(back[k].values[v].value, keys[k].values[v].value) << keys[k].values[v].name;
        }
    }
}

TEST(SettingsFile, DamagedLinesAreSkippedAndTheRestKept) {
    const std::string text =
        "garbage before any key\n"
        "[SOFTWARE\\A]\r\n"
        "\"Good\"=dword:00000007\r\n"
        "\"TooLong\"=dword:123456789\n"
        "\"BadHex\"=hex:0g,11\n"
        "\"Trailing\"=hex:01,\n"
        "\"Open=\"dword:1\n"
        "\"Unclosed\"=\"text\n"
        "\"BadEscape\"=\"a\\nb\"\n"
        "[broken\n"
        "\"Orphan\"=dword:00000001\n"
        "[SOFTWARE\\B]\n"
        "\"Text\"=\"fine\"\n"
        "\"Good\"=dword:2\n"
        "\"good\"=dword:3\n";  // the same name in another case replaces it
    const SettingKeys keys = ParseSettingsText(text);
    ASSERT_EQ(keys.size(), 2u);
    ASSERT_EQ(keys[0].values.size(), 1u);
    EXPECT_EQ(keys[0].values[0].value, Dword(7));
    ASSERT_EQ(keys[1].values.size(), 2u);
    EXPECT_EQ(keys[1].values[0].value, Text("fine"));
    EXPECT_EQ(keys[1].values[1].value, Dword(3));
}

TEST(SettingsFile, StoreFindsKeysWhateverTheirCaseAndCreatesMissingOnes) {
    const fs::path file = TestFolder() / "store" / "settings.reg";
    SettingsStore store(file);
    SettingValue v;
    EXPECT_FALSE(store.Read("SOFTWARE\\X", "Missing", v));
    ASSERT_TRUE(store.Write("SOFTWARE\\X\\Sub", "Val", Dword(5)));
    ASSERT_TRUE(store.Read("software\\x\\SUB", "vAL", v));
    EXPECT_EQ(v, Dword(5));
    EXPECT_FALSE(store.KeyExists("SOFTWARE\\X"));
    EXPECT_TRUE(store.Erase("SOFTWARE\\X\\Sub", "val"));
    EXPECT_FALSE(store.Read("SOFTWARE\\X\\Sub", "Val", v));
}

TEST(SettingsFile, UnwritableFolderFailsTheWriteQuietly) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    const fs::path dir = TestFolder() / "readonly";
    fs::create_directories(dir);
    SettingsStore store(dir / "settings.reg");
    ASSERT_TRUE(store.Write("SOFTWARE\\X", "A", Dword(1)));
    ::chmod(dir.c_str(), 0500);
    EXPECT_FALSE(store.Write("SOFTWARE\\X", "A", Dword(2)));
    ::chmod(dir.c_str(), 0700);
    SettingValue v;
    ASSERT_TRUE(store.Read("SOFTWARE\\X", "A", v));
    EXPECT_EQ(v, Dword(1));  // the old file is whole
}

TEST(SettingsFile, FolderThatCannotBeMadeFailsTheWrite) {
    SettingsStore store("/proc/vexa-settings-test/settings.reg");  // not even root makes it
    EXPECT_FALSE(store.Write("SOFTWARE\\X", "A", Dword(1)));
    SettingValue v;
    EXPECT_FALSE(store.Read("SOFTWARE\\X", "A", v));
}

TEST(SettingsFile, AFileInPlaceOfTheFolderFailsTheWrite) {
    const fs::path blocker = TestFolder() / "blocker";
    { std::ofstream(blocker) << "x"; }
    SettingsStore store(blocker / "settings.reg");
    EXPECT_FALSE(store.Write("SOFTWARE\\X", "A", Dword(1)));
}

std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void Spit(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

fs::path Aside(const fs::path& p) {
    return fs::path(p.string() + ".bad");
}

const std::string kSaved =
    "Windows Registry Editor Version 5.00\n\n[SOFTWARE\\Varkon 2.1]\n"
    "\"Level2\"=dword:00000001\n\"Level3\"=dword:00000001\n\"MusicVolume\"=dword:00000028\n";

TEST(SettingsFile, AFileOfMode000IsKeptAndTheNewOneGetsTheNormalMode) {
    // The owner cannot read it (root can: then its values are kept in place).
    const bool root = ::geteuid() == 0;
    const fs::path file = TestFolder() / "unreadable" / "settings.reg";
    Spit(file, kSaved);
    ::chmod(file.c_str(), 0);
    SettingsStore store(file);
    testing::internal::CaptureStderr();
    SettingValue v;
    EXPECT_EQ(store.Read("SOFTWARE\\Varkon 2.1", "Level2", v), root);
    ASSERT_TRUE(store.Write("SOFTWARE\\Varkon 2.1", "InProgress", Dword(1)));
    const std::string said = testing::internal::GetCapturedStderr();
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0600, 0600u);
    if (!root) {
        EXPECT_NE(said.find("Permission denied"), std::string::npos) << said;
        EXPECT_NE(said.find(Aside(file).string()), std::string::npos) << said;
        ::chmod(Aside(file).c_str(), 0600);
        EXPECT_EQ(Slurp(Aside(file)), kSaved);  // the player's values are all still there
    }
    EXPECT_TRUE(store.Write("SOFTWARE\\Varkon 2.1", "Level3", Dword(0)));
    SettingsStore again(file);
    ASSERT_TRUE(again.Read("SOFTWARE\\Varkon 2.1", "InProgress", v));
    EXPECT_EQ(v, Dword(1));
    EXPECT_EQ(again.Read("SOFTWARE\\Varkon 2.1", "Level2", v), root);
}

TEST(SettingsFile, AFolderOrAFifoInPlaceOfTheFileIsMovedAside) {
    for (const bool fifo : {false, true}) {
        const fs::path file = TestFolder() / (fifo ? "fifo" : "folder") / "settings.reg";
        fs::create_directories(file.parent_path());
        if (fifo)
            ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
        else
            fs::create_directories(file / "inside");
        SettingsStore store(file);
        testing::internal::CaptureStderr();
        EXPECT_TRUE(store.Write("SOFTWARE\\X", "A", Dword(1)));
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(fifo ? "not a regular file" : "folder"), std::string::npos) << said;
        EXPECT_TRUE(fs::is_regular_file(file));
        EXPECT_EQ(fifo ? fs::is_fifo(Aside(file)) : fs::is_directory(Aside(file) / "inside"), true);
    }
}

TEST(SettingsFile, ADamagedFileKeepsEveryValueThatParsesAndACopyOfItself) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> kept;  // names that must survive
    };
    const std::string nul = std::string("\"Level3\"=dword:000") + '\0' + '\0' + "01\n";
    const Case cases[] = {
        {"truncated", kSaved.substr(0, kSaved.size() - 20), {"Level2", "Level3"}},
        {"NUL-damaged", "[SOFTWARE\\Varkon 2.1]\n\"Level2\"=dword:00000001\n" + nul, {"Level2"}},
        {"garbage",
         "\x01\x02garbage\n" + kSaved + "\xFF\xFE\x00junk\n",
         {"Level2", "Level3", "MusicVolume"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = TestFolder() / ("damaged" + std::to_string(n++)) / "settings.reg";
        Spit(file, c.text);
        SettingsStore store(file);
        testing::internal::CaptureStderr();
        SettingValue v;
        for (const std::string& name : c.kept) {
            ASSERT_TRUE(store.Read("SOFTWARE\\Varkon 2.1", name, v)) << name;
            EXPECT_EQ(v, Dword(name == "MusicVolume" ? 40 : 1));
        }
        EXPECT_TRUE(fs::exists(file));  // nothing written yet: nothing moved
        ASSERT_TRUE(store.Write("SOFTWARE\\Varkon 2.1", "InProgress", Dword(1)));
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("cannot be understood"), std::string::npos) << said;
        EXPECT_EQ(Slurp(Aside(file)), c.text);
        SettingsStore again(file);
        for (const std::string& name : c.kept)
            EXPECT_TRUE(again.Read("SOFTWARE\\Varkon 2.1", name, v));
    }
}

TEST(SettingsFile, UnicodeExportsAreReadAsTheirText) {
    std::string utf16 = "\xFF\xFE";
    for (char c : kSaved) {
        utf16 += c;
        utf16 += '\0';
    }
    const fs::path file = TestFolder() / "utf16" / "settings.reg";
    Spit(file, utf16);
    SettingsStore store(file);
    SettingValue v;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(store.Read("SOFTWARE\\Varkon 2.1", "MusicVolume", v));
    EXPECT_EQ(v, Dword(40));
    ASSERT_TRUE(store.Write("SOFTWARE\\Varkon 2.1", "Level2", Dword(0)));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("UTF-16"), std::string::npos);
    EXPECT_EQ(Slurp(Aside(file)), utf16);
    EXPECT_NE(Slurp(file).find("\"Level3\"=dword:00000001"), std::string::npos);
}

TEST(SettingsFile, ParsedOnceWrittenOncePerBatchAndAnotherWritersFileIsSeen) {
    const fs::path file = TestFolder() / "once" / "settings.reg";
    std::string big = "[SOFTWARE\\Big]\n";
    for (int i = 0; i < 20000; ++i) big += "\"Value" + std::to_string(i) + "\"=dword:00000001\n";
    Spit(file, big);
    SettingsStore store(file);
    SettingValue v;
    for (int i = 0; i < 50; ++i) ASSERT_TRUE(store.Read("software\\big", "value19999", v));
    EXPECT_EQ(store.ParseCount(), 1);
    store.BeginBatch();
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(store.Write("SOFTWARE\\Big", "New" + std::to_string(i), Dword(2)));
    EXPECT_EQ(store.WriteCount(), 0);
    ASSERT_TRUE(store.EndBatch());
    EXPECT_EQ(store.WriteCount(), 1);
    EXPECT_EQ(store.ParseCount(), 1);
    // A second store's write is seen by the first, whose own values go on top of it.
    SettingsStore other(file);
    ASSERT_TRUE(other.Write("SOFTWARE\\Big", "FromOther", Dword(3)));
    ASSERT_TRUE(store.Read("SOFTWARE\\Big", "FromOther", v));
    EXPECT_EQ(v, Dword(3));
    ASSERT_TRUE(store.Write("SOFTWARE\\Big", "New0", Dword(4)));
    SettingsStore third(file);
    ASSERT_TRUE(third.Read("SOFTWARE\\Big", "FromOther", v));
    ASSERT_TRUE(third.Read("SOFTWARE\\Big", "New9", v));
    ASSERT_TRUE(third.Read("SOFTWARE\\Big", "New0", v));
    EXPECT_EQ(v, Dword(4));
}

TEST(AppSettings, LoadAndSaveTheFrameworkValues) {
    TestApp app;
    SettingsStore store(SettingsStore::DefaultFile(app.settingsFolder));
    const std::string key = "SOFTWARE\\" + app.registryKeyName;
    store.Write(key, "MusicVolume", Dword(40));
    store.Write(key, "SfxVolume", Dword(60));
    store.Write(key, "ScreenMode", Dword(1));
    store.Write(key, "PreferredX", Dword(120));
    store.Write(key, "PreferredY", Dword(80));
    store.Write(key, "WaitForVSync", Dword(1));
    store.Write(key, "InProgress", Dword(1));
    store.Write(key, "Muted", Text("1"));  // another type: ignored
    app.LoadSettings();
    EXPECT_TRUE(app.settingsLoaded);
    EXPECT_DOUBLE_EQ(app.musicVolume, 0.40);
    EXPECT_DOUBLE_EQ(app.sfxVolume, 0.60);
    EXPECT_FALSE(app.windowedRequested);
    EXPECT_EQ(app.preferredX, 120);
    EXPECT_EQ(app.preferredY, 80);
    EXPECT_TRUE(app.waitForVSync);
    EXPECT_FALSE(app.lastRunEndedCleanly);
    EXPECT_EQ(app.muteCount, 0);
    SettingValue v;
    ASSERT_TRUE(store.Read(key, "InProgress", v));
    EXPECT_EQ(v, Dword(1));

    // One mute of the user's and one automatic: only the user's is saved.
    app.Mute(false);
    app.Mute(true);
    app.SaveSettings();
    ASSERT_TRUE(store.Read(key, "Muted", v));
    EXPECT_EQ(v, Dword(1));
    app.Unmute(false);
    app.SaveSettings();
    ASSERT_TRUE(store.Read(key, "Muted", v));
    EXPECT_EQ(v, Dword(0));
    ASSERT_TRUE(store.Read(key, "InProgress", v));
    EXPECT_EQ(v, Dword(0));
    ASSERT_TRUE(store.Read(key, "MusicVolume", v));
    EXPECT_EQ(v, Dword(40));
    // The nine values of a save are one write of the file.
    const int writes = app.settings->WriteCount();
    app.SaveSettings();
    EXPECT_EQ(app.settings->WriteCount(), writes + 1);
}

TEST(AppSettings, EmptyKeyNameReadsAndWritesNothing) {
    TestApp app;
    app.settingsFolder = "empty-key";
    app.registryKeyName.clear();
    EXPECT_FALSE(app.WriteSettingBool("Level2", true));
    bool b = false;
    EXPECT_FALSE(app.ReadSettingBool("Level2", b));
    app.SaveSettings();
    EXPECT_FALSE(fs::exists(SettingsStore::DefaultFile(app.settingsFolder)));
    // The "RegistryKey" property names the key at LoadSettings.
    app.stringProperties["RegistryKey"] = "From Property";
    app.LoadSettings();
    EXPECT_EQ(app.registryKeyName, "From Property");
}

TEST(AppSettings, SubKeysAndTypedAccessors) {
    TestApp app;
    ASSERT_TRUE(app.WriteSettingInt("Test3D\\Version", 2));
    ASSERT_TRUE(app.WriteSettingString("Test3D\\Warning", "Low video memory."));
    ASSERT_TRUE(app.WriteSettingBool("Level2", true));
    int32_t version = 0;
    std::string warning;
    bool level2 = false;
    EXPECT_TRUE(app.ReadSettingInt("Test3D\\Version", version));
    EXPECT_EQ(version, 2);
    EXPECT_TRUE(app.ReadSettingString("Test3D\\Warning", warning));
    EXPECT_EQ(warning, "Low video memory.");
    EXPECT_TRUE(app.ReadSettingBool("Level2", level2));
    EXPECT_TRUE(level2);
    EXPECT_FALSE(app.ReadSettingBool("Test3D\\Warning", level2));  // not a 32-bit value
    SettingsStore store(SettingsStore::DefaultFile(app.settingsFolder));
    EXPECT_TRUE(store.KeyExists("SOFTWARE\\" + app.registryKeyName + "\\Test3D"));
    app.EraseSetting("Level2");
    EXPECT_FALSE(app.ReadSettingBool("Level2", level2));
}

TEST(AppSettings, AFileAtTheOldPlaceIsCarriedOverOnceAndLeftAsItIs) {
    TestApp app;
    app.settingsFolder = "carried";
    const fs::path old = TestFolder() / "config" / "carried" / "settings.reg";
    const fs::path now = TestFolder() / "config" / "arcade-quintet" / "carried" / "settings.reg";
    EXPECT_EQ(SettingsStore::OldDefaultFile(app.settingsFolder), old);
    EXPECT_EQ(SettingsStore::DefaultFile(app.settingsFolder), now);
    fs::create_directories(old.parent_path());
    const std::string text = "Windows Registry Editor Version 5.00\n\n[SOFTWARE\\" +
                             app.registryKeyName +
                             "]\n\"MusicVolume\"=dword:00000028\n\"Level2\"=dword:00000001\n";
    std::ofstream(old, std::ios::binary) << text;

    app.LoadSettings();
    EXPECT_DOUBLE_EQ(app.musicVolume, 0.40);
    bool level2 = false;
    EXPECT_TRUE(app.ReadSettingBool("Level2", level2));
    EXPECT_TRUE(level2);
    app.musicVolume = 0.5;
    app.SaveSettings();
    EXPECT_EQ(Slurp(old), text);
    EXPECT_NE(Slurp(now).find("\"MusicVolume\"=dword:00000032"), std::string::npos) << Slurp(now);

    // Once the new file exists the old one is not read again.
    TestApp second;
    second.settingsFolder = "carried";
    second.registryKeyName = app.registryKeyName;
    second.LoadSettings();
    EXPECT_DOUBLE_EQ(second.musicVolume, 0.5);
    EXPECT_FALSE(SettingsStore::CarryOver(old, now));
}

TEST(AppSettings, ARelativeConfigFolderIsIgnored) {
    const fs::path home = TestFolder() / "home", run = TestFolder() / "run";
    fs::create_directories(run);
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", "relcfg", 1);
    std::error_code ec;
    const fs::path before = fs::current_path();
    fs::current_path(run);
    {
        TestApp app;
        app.settingsFolder = "relative";
        ASSERT_TRUE(app.WriteSettingBool("Level2", true));
    }
    fs::current_path(before);
    EXPECT_FALSE(fs::exists(run / "relcfg", ec));
    EXPECT_TRUE(fs::exists(home / ".config" / "arcade-quintet" / "relative" / "settings.reg", ec));
}

// A volume saved and read again is the same volume, however its hundreds came out in floating
// point: a cut instead of a rounding lost a step at every launch.
TEST(AppSettings, VolumesSurviveSavingAndLoadingUnchanged) {
    TestApp app;
    SettingsStore store(SettingsStore::DefaultFile(app.settingsFolder));
    const std::string key = "SOFTWARE\\" + app.registryKeyName;
    for (const double volume : {0.85, 0.8500000238418579, 0.84999999, 0.29, 0.57, 0.7, 1.0, 0.0}) {
        app.musicVolume = volume;
        app.sfxVolume = 0.15 + 0.7;
        app.SaveSettings();
        app.LoadSettings();
        app.SaveSettings();
        SettingValue v;
        ASSERT_TRUE(store.Read(key, "MusicVolume", v));
        EXPECT_EQ(v, Dword(int32_t(std::lround(volume * 100)))) << volume;
        ASSERT_TRUE(store.Read(key, "SfxVolume", v));
        EXPECT_EQ(v, Dword(85));
    }
}

}  // namespace
}  // namespace vexa_test
