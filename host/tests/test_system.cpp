// Message boxes without a screen, the single-instance lock and its notice, URL checks.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "host/system.h"
#include "scratch.h"

TEST(MessageBox, HeadlessPrintsAndReturnsTheDefault) {
    setenv("QUINTET_HEADLESS", "1", 1);
    testing::internal::CaptureStderr();
    host::MsgResult r =
        host::message_box("Fullscreen", "Switch to full screen?", host::MsgButtons::YesNo,
                          host::MsgIcon::Question, host::MsgResult::No);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(r, host::MsgResult::No);
    EXPECT_EQ(err, "Fullscreen: Switch to full screen?\n");
    EXPECT_TRUE(host::headless_env());
    unsetenv("QUINTET_HEADLESS");
    EXPECT_FALSE(host::headless_env());
    // The test video driver has no screen either: still no blocking box.
    testing::internal::CaptureStderr();
    EXPECT_EQ(host::message_box("FATAL ERROR", "x", host::MsgButtons::Ok, host::MsgIcon::Error,
                                host::MsgResult::Ok),
              host::MsgResult::Ok);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "FATAL ERROR: x\n");
}

namespace {

class Runtime : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = scenario::temp_dir("hostrt");
        setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    }
    void TearDown() override {
        unsetenv("XDG_RUNTIME_DIR");
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
};

}  // namespace

using SingleInstance = Runtime;

TEST_F(SingleInstance, SecondAcquireFailsAndNotifiesTheFirst) {
    auto first = host::SingleInstance::acquire("varkon");
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->poll_notice());
    EXPECT_EQ(host::SingleInstance::acquire("varkon"), nullptr);
    EXPECT_TRUE(first->poll_notice());
    EXPECT_FALSE(first->poll_notice());  // once per notice
    // Other names are independent.
    auto other = host::SingleInstance::acquire("krobo");
    EXPECT_NE(other, nullptr);
    // Once the first ends, the name is free again.
    first.reset();
    auto again = host::SingleInstance::acquire("varkon");
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->poll_notice());
}

TEST_F(SingleInstance, ALockHeldByAnotherProcessIsSeen) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        auto mine = host::SingleInstance::acquire("zintar");
        if (!mine) _exit(1);
        for (int i = 0; i < 500; ++i) {  // up to 5 s
            if (mine->poll_notice()) _exit(42);
            usleep(10000);
        }
        _exit(2);
    }
    std::unique_ptr<host::SingleInstance> got;
    for (int i = 0; i < 200; ++i) {  // wait for the child to hold the lock
        if (std::filesystem::exists(dir / "arcade-quintet/zintar.sock")) break;
        usleep(10000);
    }
    got = host::SingleInstance::acquire("zintar");
    EXPECT_EQ(got, nullptr);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 42);  // the running copy got the notice
}

TEST_F(SingleInstance, LaunchesNeverWaitOnAFirstCopyThatDoesNotAccept) {
    auto first = host::SingleInstance::acquire("mirefall");
    ASSERT_NE(first, nullptr);
    alarm(30);  // a blocking notice would hang here for ever
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 14; ++i) EXPECT_EQ(host::SingleInstance::acquire("mirefall"), nullptr) << i;
    alarm(0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_TRUE(first->poll_notice());  // the first ones got through
}

TEST_F(SingleInstance, ARuntimePathTooLongForASocketNameStillCarriesTheNotice) {
    const std::filesystem::path deep = dir / std::string(60, 'd') / std::string(60, 'e');
    std::filesystem::create_directories(deep);
    setenv("XDG_RUNTIME_DIR", deep.c_str(), 1);
    ASSERT_GT((deep / "arcade-quintet/sprintal.sock").string().size(), 107u);
    auto first = host::SingleInstance::acquire("sprintal");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(host::SingleInstance::acquire("sprintal"), nullptr);
    EXPECT_TRUE(first->poll_notice());
    first.reset();
    EXPECT_NE(host::SingleInstance::acquire("sprintal"), nullptr);  // free again
}

TEST(OpenUrl, OnlyWebAndMailAddresses) {
    setenv("QUINTET_HEADLESS", "1", 1);  // do not start a browser from a test
    testing::internal::CaptureStderr();
    EXPECT_TRUE(host::open_url("https://example.org/a?b=c;d"));
    EXPECT_TRUE(host::open_url("HTTP://example.org"));
    EXPECT_TRUE(host::open_url("mailto:someone@example.org"));
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(host::open_url("file:///etc/passwd"));
    EXPECT_FALSE(host::open_url("javascript:alert(1)"));
    EXPECT_FALSE(host::open_url("--help"));
    EXPECT_FALSE(host::open_url("http://"));
    EXPECT_FALSE(host::open_url("http://x\n rm -rf"));
    EXPECT_FALSE(host::open_url(""));
    unsetenv("QUINTET_HEADLESS");
}
