// The SDL-free base beyond files and variables: JPEG from and to bytes, and where a game
// named by its library writes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>

#include "host/files.h"
#include "host/install_paths.h"
#include "host/jpeg.h"
#include "host/png.h"
#include "host/process.h"
#include "host/wall_time.h"
#include "scratch.h"

namespace fs = std::filesystem;

namespace {

std::vector<uint32_t> gradient(int w, int h) {
    std::vector<uint32_t> px(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px[size_t(y) * size_t(w) + size_t(x)] =
                0xFF000000u | uint32_t(x * 255 / w) << 16 | uint32_t(y * 255 / h) << 8 | 0x40u;
    return px;
}

}  // namespace

TEST(Jpeg, EncodesTheSameBytesAndDecodesCloseToThePixels) {
    const int w = 37, h = 21;
    const auto px = gradient(w, h);
    std::vector<uint8_t> a, b;
    ASSERT_TRUE(host::encode_jpeg(px.data(), w, h, w, 95, a));
    ASSERT_TRUE(host::encode_jpeg(px.data(), w, h, w, 95, b));
    EXPECT_EQ(a, b);
    std::vector<uint32_t> back;
    int bw = 0, bh = 0;
    ASSERT_TRUE(host::decode_jpeg(a.data(), a.size(), back, bw, bh));
    ASSERT_EQ(bw, w);
    ASSERT_EQ(bh, h);
    int worst = 0;
    for (size_t i = 0; i < px.size(); ++i) {
        EXPECT_EQ(back[i] >> 24, 0xFFu);
        for (int s : {0, 8, 16})
            worst =
                std::max(worst, std::abs(int((px[i] >> s) & 0xFF) - int((back[i] >> s) & 0xFF)));
    }
    EXPECT_LE(worst, 24);
}

TEST(Jpeg, RefusesBadInputWithAReason) {
    const auto px = gradient(64, 8);
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_FALSE(host::encode_jpeg(px.data(), 0, 8, 64, 90, bytes, &error));
    EXPECT_FALSE(host::encode_jpeg(px.data(), 64, 8, 64, 0, bytes, &error));
    EXPECT_NE(error.find("quality"), std::string::npos);
    ASSERT_TRUE(host::encode_jpeg(px.data(), 64, 8, 64, 90, bytes));
    std::vector<uint32_t> out;
    int w = 0, h = 0;
    // Wider than the caller takes: refused from the header alone.
    EXPECT_FALSE(host::decode_jpeg(bytes.data(), bytes.size(), out, w, h, &error, 32));
    EXPECT_NE(error.find("32"), std::string::npos) << error;
    // Cut off, damaged or empty: a reason, no crash.
    EXPECT_FALSE(host::decode_jpeg(bytes.data(), 20, out, w, h, &error));
    EXPECT_FALSE(error.empty());
    std::vector<uint8_t> junk(100, 0x5A);
    EXPECT_FALSE(host::decode_jpeg(junk.data(), junk.size(), out, w, h, &error));
    EXPECT_FALSE(host::decode_jpeg(nullptr, 0, out, w, h, &error));
    // A PNG is not a JPEG, and the reverse.
    std::vector<uint8_t> png;
    ASSERT_TRUE(host::encode_png(px.data(), 64, 8, 64, png));
    EXPECT_FALSE(host::decode_jpeg(png.data(), png.size(), out, w, h, &error));
    EXPECT_FALSE(host::decode_png(bytes.data(), bytes.size(), out, w, h, &error));
}

TEST(InstallPaths, TheNameGivenIsTheGamesAndWritesFollowTheRule) {
    host::set_program_game_name("zintar");
    EXPECT_EQ(host::program_game_name(), "zintar");
    host::set_program_game_name("");
    EXPECT_EQ(host::program_game_name(), "host_tests");
    // The test program's folder is writable and holds no installed data: a run folder.
    const fs::path exe_dir = host::program_file_dir();
    EXPECT_EQ(host::game_write_dir(host::WriteKind::Config, "varkon"), exe_dir);
    // Installed beside <prefix>/share/quintet/<game>: the user folder, never the data.
    const fs::path share = exe_dir.parent_path() / "share" / "quintet" / "quintet-test-game";
    std::error_code ec;
    fs::create_directories(share, ec);
    const char* was = std::getenv("XDG_CONFIG_HOME");
    const std::string saved = was ? was : "";
    const fs::path cfg = scenario::temp_dir("quintet-base");
    setenv("XDG_CONFIG_HOME", cfg.c_str(), 1);
    EXPECT_EQ(host::game_write_dir(host::WriteKind::Config, "quintet-test-game"),
              cfg / "arcade-quintet" / "quintet-test-game");
    // A relative value is ignored, as the XDG rule says.
    setenv("XDG_CONFIG_HOME", "relcfg", 1);
    EXPECT_NE(host::game_write_dir(host::WriteKind::Config, "quintet-test-game")
                  .string()
                  .find(".config/arcade-quintet/quintet-test-game"),
              std::string::npos);
    if (was)
        setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
    fs::remove_all(cfg, ec);
    fs::remove(share, ec);
    fs::remove(share.parent_path(), ec);
    fs::remove(share.parent_path().parent_path(), ec);
}

TEST(WallTime, LocalTimeIsTheSystemsAndFormats) {
    const std::time_t t = 86400 * 365;
    std::tm want{};
    localtime_r(&t, &want);
    const std::tm got = host::local_time(t);
    EXPECT_EQ(got.tm_year, want.tm_year);
    EXPECT_EQ(got.tm_yday, want.tm_yday);
    EXPECT_EQ(got.tm_hour, want.tm_hour);
    EXPECT_EQ(host::local_time_text("%Y").size(), 4u);
    EXPECT_EQ(host::local_time_text(""), "");
}

TEST(Process, RunsAProgramWithoutAShellOrTheAutomationVariables) {
    EXPECT_TRUE(host::runnable("/bin/sh"));
    EXPECT_FALSE(host::runnable("/"));
    const fs::path plain = scenario::temp_dir("quintet-plain") / "plain";
    std::FILE* f = std::fopen(plain.c_str(), "w");
    ASSERT_TRUE(f);
    std::fclose(f);
    fs::permissions(plain, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_FALSE(host::runnable(plain));  // a file, but not one to run
    fs::remove(plain);
    std::string error;
    EXPECT_EQ(host::run_and_wait("/bin/sh", {"-c", "exit 3"}, &error), 3) << error;
    // Arguments arrive as they are: no shell splits or expands them.
    EXPECT_EQ(host::run_and_wait(
                  "/bin/sh", {"-c", "test \"$1\" = 'a b \"c\" $HOME;'", "_", "a b \"c\" $HOME;"}),
              0);
    setenv("QUINTET_FAST", "1", 1);
    setenv("QUINTET_PROCESS_TEST_KEEP", "x", 1);
    setenv("PROCESS_TEST_KEEP", "kept", 1);
    EXPECT_EQ(host::run_and_wait("/bin/sh", {"-c",
                                             "test -z \"${QUINTET_FAST+x}\" && "
                                             "test -z \"${QUINTET_PROCESS_TEST_KEEP+x}\" && "
                                             "test \"$PROCESS_TEST_KEEP\" = kept"}),
              0);
    unsetenv("QUINTET_FAST");
    unsetenv("QUINTET_PROCESS_TEST_KEEP");
    unsetenv("PROCESS_TEST_KEEP");
    EXPECT_EQ(host::run_and_wait("/bin/sh", {"-c", "kill -TERM $$"}), 128 + SIGTERM);
    EXPECT_EQ(host::run_and_wait("/nonexistent/game", {}, &error), -1);
    EXPECT_NE(error.find("/nonexistent/game"), std::string::npos) << error;
}

TEST(Process, StartsInTheFolderAskedAndPassesEndRequestsOn) {
    host::RunOptions in_root;
    in_root.working_dir = "/";
    EXPECT_EQ(host::run_and_wait("/bin/sh", {"-c", "test \"$(pwd)\" = /"}, in_root), 0);
    // Without the option an end request is not this call's: the program only ran.
    bool asked = true;
    EXPECT_EQ(host::run_and_wait("/bin/sh", {"-c", "exit 0"}, host::RunOptions{}, nullptr, &asked),
              0);
    EXPECT_FALSE(asked);
    // A SIGTERM to this process while it waits ends the program and is reported, not taken.
    host::RunOptions relay;
    relay.pass_end_requests = true;
    std::string error;
    EXPECT_EQ(host::run_and_wait("/bin/sh", {"-c", "kill -TERM $PPID; exec sleep 30"}, relay,
                                 &error, &asked),
              128 + SIGTERM)
        << error;
    EXPECT_TRUE(asked);
    EXPECT_EQ(host::run_and_wait("/bin/sh", {"-c", "kill -INT $PPID; exec sleep 30"}, relay, &error,
                                 &asked),
              128 + SIGTERM);
    EXPECT_TRUE(asked);
    EXPECT_EQ(host::run_and_wait("/nonexistent/game", {}, relay, &error, &asked), -1);
    EXPECT_FALSE(asked);
}
