// host_base on Windows (run under Wine: the cross build has no ctest): whole-file reads,
// replacement, the folders of the system and the Program Files rule.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <fstream>

#include "host/env.h"
#include "host/files.h"
#include "host/install_paths.h"
#include "host/process.h"
#include "host/system.h"
#include "host/wall_time.h"

namespace fs = std::filesystem;

namespace {

class WinFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("quintet-win-" + std::to_string(GetCurrentProcessId()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path dir;
};

std::string slurp(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

}  // namespace

TEST_F(WinFiles, ReadsOnlyRegularFilesWithinTheirLimit) {
    std::ofstream(dir / "a.txt", std::ios::binary) << "hello";
    std::string error;
    EXPECT_EQ(host::read_text(dir / "a.txt", &error).value_or("?"), "hello") << error;
    EXPECT_FALSE(host::read_text(dir / "a.txt", &error, 4));
    EXPECT_NE(error.find("too large"), std::string::npos) << error;
    EXPECT_FALSE(host::read_file(dir, &error));
    EXPECT_NE(error.find("is a folder"), std::string::npos) << error;
    EXPECT_FALSE(host::read_file("NUL", &error));
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    EXPECT_FALSE(host::read_file(dir / "missing", &error));
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
}

TEST_F(WinFiles, AtomicReplaceWritesAndRefusesWhatIsNoFile) {
    const fs::path p = dir / "state.json";
    std::string error;
    ASSERT_TRUE(host::atomic_replace(p, "one", &error)) << error;
    ASSERT_TRUE(host::atomic_replace(p, "two", &error)) << error;
    EXPECT_EQ(slurp(p), "two");
    // A read-only old file is replaced too.
    SetFileAttributesW(p.wstring().c_str(), FILE_ATTRIBUTE_READONLY);
    ASSERT_TRUE(host::atomic_replace(p, "three", &error)) << error;
    EXPECT_EQ(slurp(p), "three");
    fs::create_directories(dir / "sub");
    EXPECT_FALSE(host::atomic_replace(dir / "sub", "x", &error));
    EXPECT_NE(error.find("is a folder"), std::string::npos) << error;
    EXPECT_FALSE(host::atomic_replace("NUL", "x", &error));
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    // No temporary is left behind.
    int entries = 0;
    for (const auto& e : fs::directory_iterator(dir)) entries += e.path().filename() != "sub";
    EXPECT_EQ(entries, 1);
    const auto t = host::mtime(p);
    ASSERT_TRUE(t);
    EXPECT_NEAR(*t, double(std::time(nullptr)), 120.0);
}

TEST_F(WinFiles, OpenForWritingEmptiesAFileAndRefusesAFolder) {
    std::ofstream(dir / "log.txt", std::ios::binary) << "old contents";
    std::string error;
    std::FILE* f = host::open_truncated_nofollow(dir / "log.txt", &error);
    ASSERT_TRUE(f) << error;
    std::fputs("new", f);
    std::fclose(f);
    EXPECT_EQ(slurp(dir / "log.txt"), "new");
    EXPECT_FALSE(host::open_truncated_nofollow(dir, &error));
    EXPECT_NE(error.find("is a folder"), std::string::npos) << error;
}

TEST_F(WinFiles, UserFoldersAreTheSystemsAndProgramFilesIsNotWritable) {
    _wputenv_s(L"APPDATA", (dir / "roaming").wstring().c_str());
    _wputenv_s(L"LOCALAPPDATA", (dir / "local").wstring().c_str());
    EXPECT_EQ(host::user_config_dir("zintar"), dir / "roaming" / "arcade-quintet" / "zintar");
    EXPECT_EQ(host::user_data_dir("zintar"), dir / "roaming" / "arcade-quintet" / "zintar");
    EXPECT_EQ(host::user_state_dir("zintar"), dir / "local" / "arcade-quintet" / "zintar");
    EXPECT_TRUE(fs::is_directory(dir / "local" / "arcade-quintet" / "zintar"));
    EXPECT_FALSE(host::user_runtime_dir("zintar").empty());
    EXPECT_TRUE(host::dir_writable(dir));
    // A folder under Program Files never is, whatever the system would let through.
    fs::create_directories(dir / "pf" / "Quintet");
    _wputenv_s(L"ProgramFiles", (dir / "pf").wstring().c_str());
    EXPECT_FALSE(host::dir_writable(dir / "pf" / "Quintet"));
    EXPECT_FALSE(host::dir_writable(dir / "PF" / "quintet"));  // no matter the case
    EXPECT_TRUE(host::dir_writable(dir));
    _wputenv_s(L"ProgramFiles", L"C:\\Program Files");
}

TEST(WinBase, ProgramNameAndTheVariables) {
    EXPECT_EQ(host::program_game_name(), "host_base_win_tests");
    EXPECT_TRUE(fs::is_directory(host::program_file_dir()));
    _putenv_s("QUINTET_HEADLESS", "Yes");
    EXPECT_TRUE(host::headless_env());
    _putenv_s("QUINTET_HEADLESS", "0");
    EXPECT_FALSE(host::headless_env());
    EXPECT_EQ(host::local_time_text("%Y").size(), 4u);
}

TEST(WinSystem, OneCopyPerNameAndTheSecondNotifiesTheFirst) {
    const std::string name = "win-test-" + std::to_string(GetCurrentProcessId());
    auto first = host::SingleInstance::acquire(name);
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->poll_notice());
    EXPECT_FALSE(host::SingleInstance::acquire(name));
    EXPECT_TRUE(first->poll_notice());
    EXPECT_FALSE(first->poll_notice());  // once per notice
    first.reset();
    EXPECT_TRUE(host::SingleInstance::acquire(name));  // free again
    // Only web and mail addresses; headless they are printed, not opened.
    _putenv_s("QUINTET_HEADLESS", "1");
    EXPECT_TRUE(host::open_url("https://example.org/"));
    EXPECT_FALSE(host::open_url("file:///C:/Windows/notepad.exe"));
    EXPECT_FALSE(host::open_url("calc.exe"));
    _putenv_s("QUINTET_HEADLESS", "0");
}

TEST(WinProcess, RunsAProgramWithoutTheAutomationVariables) {
    wchar_t sys[MAX_PATH];
    GetSystemDirectoryW(sys, MAX_PATH);
    const fs::path cmd = fs::path(sys) / "cmd.exe";
    ASSERT_TRUE(host::runnable(cmd));
    std::string error;
    EXPECT_EQ(host::run_and_wait(cmd, {"/c", "exit 3"}, &error), 3) << error;
    _putenv_s("QUINTET_FAST", "1");
    _putenv_s("PROCESS_TEST_KEEP", "kept");
    EXPECT_EQ(host::run_and_wait(cmd, {"/c", "if defined QUINTET_FAST (exit 5) else (exit 0)"}), 0);
    EXPECT_EQ(
        host::run_and_wait(cmd, {"/c", "if defined PROCESS_TEST_KEEP (exit 0) else (exit 6)"}), 0);
    _putenv_s("QUINTET_FAST", "");
    EXPECT_EQ(host::run_and_wait("C:\\nonexistent\\game.exe", {}, &error), -1);
    EXPECT_NE(error.find("game.exe"), std::string::npos) << error;
}

TEST(WinProcess, StartsInTheFolderAsked) {
    wchar_t sys[MAX_PATH];
    GetSystemDirectoryW(sys, MAX_PATH);
    const fs::path cmd = fs::path(sys) / "cmd.exe";
    host::RunOptions options;
    options.working_dir = fs::path(sys);
    options.pass_end_requests = true;  // nothing to pass on here: only waited for
    bool asked = true;
    EXPECT_EQ(host::run_and_wait(cmd, {"/c", "if exist cmd.exe (exit 0) else (exit 7)"}, options,
                                 nullptr, &asked),
              0);
    EXPECT_FALSE(asked);
}
