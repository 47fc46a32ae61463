// Path mapping, case-insensitive lookup, user folders, atomic replacement and file times.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <random>

#include "files_internal.h"
#include "host/files.h"
#include "scratch.h"

namespace fs = std::filesystem;

namespace {

class TempDir : public ::testing::Test {
  protected:
    void SetUp() override { dir = scenario::temp_dir("hostfiles"); }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void touch(const fs::path& rel, const std::string& content = "x") {
        fs::create_directories((dir / rel).parent_path());
        std::ofstream(dir / rel, std::ios::binary) << content;
    }
    fs::path dir;
};

}  // namespace

TEST(Files, ToNativeMapsBackslashes) {
    EXPECT_EQ(host::to_native("data\\gfx\\000.jpg"), "data/gfx/000.jpg");
    EXPECT_EQ(host::to_native("data\\\\maps//1.map"), "data/maps/1.map");
    EXPECT_EQ(host::to_native("Levels\\Level1.lev"), "Levels/Level1.lev");
    EXPECT_EQ(host::to_native(""), "");
    EXPECT_EQ(host::to_native("/abs\\x"), "/abs/x");
}

using FilesDir = TempDir;

TEST_F(FilesDir, ResolveFallsBackToCaseInsensitiveMatch) {
    touch("Data/Maps/Level1.MAP", "map");
    touch("Images/hero.bmp");
    // Exact names are taken as they are.
    EXPECT_EQ(host::resolve(dir, "Images\\hero.bmp"), dir / "Images/hero.bmp");
    // Each component is matched ignoring case.
    EXPECT_EQ(host::resolve(dir, "data\\maps\\level1.map"), dir / "Data/Maps/Level1.MAP");
    EXPECT_EQ(host::resolve(dir, "DATA/MAPS/LEVEL1.MAP"), dir / "Data/Maps/Level1.MAP");
    EXPECT_EQ(host::resolve(dir, "data\\.\\maps\\level1.map"), dir / "Data/Maps/Level1.MAP");
    // Missing: the exact mapping, so an error message can name it.
    EXPECT_EQ(host::resolve(dir, "data\\maps\\nothere.map"), dir / "data/maps/nothere.map");
    EXPECT_EQ(host::read_text(host::resolve(dir, "DATA\\maps\\LEVEL1.map")).value_or(""), "map");
}

TEST_F(FilesDir, ResolvePicksOneOfSeveralCaseVariantsStably) {
    touch("a/File.txt", "upper");
    touch("a/file.TXT", "lower");
    fs::path first = host::resolve(dir, "A\\FILE.txt");
    EXPECT_EQ(first, dir / "a/File.txt");  // the byte-wise smallest name
    EXPECT_EQ(host::resolve(dir, "A\\FILE.txt"), first);
}

TEST_F(FilesDir, UserFoldersFollowXdg) {
    const char* old_home = std::getenv("HOME");
    const std::string saved_home = old_home ? old_home : "";
    setenv("XDG_CONFIG_HOME", (dir / "cfg").c_str(), 1);
    setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
    setenv("XDG_STATE_HOME", "relative/not/allowed", 1);
    setenv("HOME", (dir / "home").c_str(), 1);
    EXPECT_EQ(host::user_config_dir("varkon"), dir / "cfg/arcade-quintet/varkon");
    EXPECT_EQ(host::user_data_dir("krobo"), dir / "data/arcade-quintet/krobo");
    // A relative XDG value is ignored, as the base-directory rules say.
    EXPECT_EQ(host::user_state_dir("zintar"), dir / "home/.local/state/arcade-quintet/zintar");
    EXPECT_TRUE(fs::is_directory(dir / "cfg/arcade-quintet/varkon"));
    EXPECT_TRUE(host::dir_writable(host::user_config_dir("varkon")));
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_STATE_HOME");
    if (old_home)
        setenv("HOME", saved_home.c_str(), 1);
    else
        unsetenv("HOME");
}

TEST_F(FilesDir, AtomicReplaceWritesAndKeepsMode) {
    fs::path p = dir / "settings.reg";
    std::string err;
    ASSERT_TRUE(host::atomic_replace(p, std::string_view("one"), &err)) << err;
    chmod(p.c_str(), 0600);
    ASSERT_TRUE(host::atomic_replace(p, std::string_view("two"), &err)) << err;
    EXPECT_EQ(host::read_text(p).value_or(""), "two");
    struct stat st {};
    ASSERT_EQ(stat(p.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // No temporary file stays behind.
    int n = 0;
    for (auto& e : fs::directory_iterator(dir)) (void)e, ++n;
    EXPECT_EQ(n, 1);
    EXPECT_FALSE(host::atomic_replace(dir / "no/such/dir/file", std::string_view("x"), &err));
    EXPECT_FALSE(err.empty());
}

TEST_F(FilesDir, AtomicReplaceSurvivesACrashAtEveryStage) {
    fs::path p = dir / "save.dat";
    const std::string old_content(100000, 'o');
    const std::string new_content(150000, 'n');
    for (int crash_stage = 1; crash_stage <= 3; ++crash_stage) {
        SCOPED_TRACE(crash_stage);
        ASSERT_TRUE(host::atomic_replace(p, old_content));
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            static int at;
            at = crash_stage;
            host::detail::atomic_replace_hook = [](int s) {
                if (s == at) _exit(77);  // dies without cleaning up, like a power cut
            };
            host::atomic_replace(p, new_content);
            _exit(0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 77);
        std::string now = host::read_text(p).value_or("");
        // Before the rename the old file is whole; after it, the new one.
        EXPECT_EQ(now, crash_stage < 3 ? old_content : new_content);
    }
}

TEST_F(FilesDir, AtomicReplaceKilledAtRandomTimesIsNeverTorn) {
    fs::path p = dir / "state.json";
    const std::string a(400000, 'a');
    const std::string b(400000, 'b');
    ASSERT_TRUE(host::atomic_replace(p, a));
    std::mt19937 rng(1234);
    for (int i = 0; i < 20; ++i) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            for (;;) {
                host::atomic_replace(p, b);
                host::atomic_replace(p, a);
            }
        }
        usleep(1000 + rng() % 20000);
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        std::string now = host::read_text(p).value_or("");
        ASSERT_TRUE(now == a || now == b) << "torn file of " << now.size() << " bytes";
    }
}

TEST_F(FilesDir, ReadsOnlyRegularFilesWithinTheirLimit) {
    touch("ok.txt", "hello");
    touch("empty.txt", "");
    touch("big.bin", std::string(2000, 'b'));
    fs::create_directories(dir / "folder");
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir / "zero");
    fs::create_symlink(dir / "ok.txt", dir / "link.txt");
    struct Case {
        const char* name;
        const char* reason;  // part of the error; nullptr when the read succeeds
        size_t size;
    };
    const Case cases[] = {
        {"ok.txt", nullptr, 5},
        {"link.txt", nullptr, 5},  // links to files are fine
        {"empty.txt", nullptr, 0},
        {"big.bin", "too large", 0},
        {"folder", "is a folder", 0},
        {"fifo", "not a regular file", 0},
        {"zero", "not a regular file", 0},
        {"missing", "cannot open", 0},
    };
    alarm(20);  // a read that blocks (a FIFO with no writer, /dev/zero) ends the test
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string err;
        auto bytes = host::read_file(dir / c.name, &err, 1000);
        auto text = host::read_text(dir / c.name, nullptr, 1000);
        EXPECT_EQ(bytes.has_value(), c.reason == nullptr);
        EXPECT_EQ(text.has_value(), c.reason == nullptr);
        if (c.reason) {
            EXPECT_NE(err.find(c.reason), std::string::npos) << err;
            EXPECT_NE(err.find((dir / c.name).string()), std::string::npos) << err;
        } else {
            EXPECT_EQ(bytes->size(), c.size);
            EXPECT_EQ(text->size(), c.size);
        }
    }
    alarm(0);
    EXPECT_EQ(host::read_file(dir / "big.bin", nullptr, 2000)->size(),
              2000u);  // the limit is inclusive
}

TEST_F(FilesDir, AtomicReplaceRemovesOnlyStaleTemporariesOfDeadWriters) {
    pid_t dead = fork();  // a writer that was killed: its pid runs no more
    if (dead == 0) _exit(0);
    waitpid(dead, nullptr, 0);
    const std::string d = std::to_string(dead), live = std::to_string(getppid());
    const std::string stale = ".state.json.tmp" + d + ".3",
                      running = ".state.json.tmp" + live + ".0",
                      other = ".other.json.tmp" + d + ".1", odd = ".state.json.tmp" + d + ".x",
                      fresh = ".state.json.tmp" + d + ".9";
    for (const auto& n : {stale, running, other, odd}) touch(n, std::string(1000, 't'));
    struct timespec old_times[2] = {{1000000000, 0}, {1000000000, 0}};
    for (const auto& n : {stale, running, other, odd})
        ASSERT_EQ(utimensat(AT_FDCWD, (dir / n).c_str(), old_times, 0), 0);
    ASSERT_TRUE(host::atomic_replace(dir / "state.json", std::string_view("{}")));
    touch(fresh);  // made after this process's first write: may belong to a writer still at it
    ASSERT_TRUE(host::atomic_replace(dir / "state.json", std::string_view("{}")));
    EXPECT_FALSE(fs::exists(dir / stale));
    EXPECT_TRUE(fs::exists(dir / running));  // its writer still runs
    EXPECT_TRUE(fs::exists(dir / other));    // another file's
    EXPECT_TRUE(fs::exists(dir / odd));      // not the pattern
    EXPECT_TRUE(fs::exists(dir / fresh));
}

TEST_F(FilesDir, RuntimeFolderIsAlwaysPrivate) {
    // Every shared candidate is a link to a folder others can write: none of them is used.
    fs::create_directories(dir / "open");
    chmod((dir / "open").c_str(), 0777);
    fs::create_directories(dir / "xdg");
    fs::create_directory_symlink(dir / "open", dir / "xdg/arcade-quintet");
    fs::create_directories(dir / "tmp");
    fs::create_directory_symlink(dir / "open",
                                 dir / "tmp" / ("arcade-quintet-" + std::to_string(getuid())));
    fs::create_directories(dir / "cache/arcade-quintet");
    fs::create_directory_symlink(dir / "open", dir / "cache/arcade-quintet/run");
    setenv("XDG_RUNTIME_DIR", (dir / "xdg").c_str(), 1);
    setenv("XDG_CACHE_HOME", (dir / "cache").c_str(), 1);
    setenv("TMPDIR", (dir / "tmp").c_str(), 1);
    const fs::path rt = host::user_runtime_dir("krobo");
    unsetenv("XDG_RUNTIME_DIR");
    unsetenv("XDG_CACHE_HOME");
    unsetenv("TMPDIR");
    ASSERT_FALSE(rt.empty());
    EXPECT_TRUE(fs::is_empty(dir / "open"));
    EXPECT_EQ(rt.filename(), "krobo");
    // A folder of this process alone instead.
    EXPECT_EQ(rt.parent_path().parent_path(), dir / "tmp");
    struct stat st {};
    ASSERT_EQ(lstat(rt.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 077, 0u);
    ASSERT_EQ(lstat(rt.parent_path().c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 077, 0u);
}

TEST_F(FilesDir, ModificationTime) {
    EXPECT_FALSE(host::mtime(dir / "missing").has_value());
    touch("f");
    struct timespec times[2] = {{1000000000, 500000000}, {1000000000, 500000000}};
    ASSERT_EQ(utimensat(AT_FDCWD, (dir / "f").c_str(), times, 0), 0);
    EXPECT_NEAR(host::mtime(dir / "f").value_or(0), 1000000000.5, 1e-6);
}

TEST(Files, ProgramDirHoldsTheTestProgram) {
    fs::path d = host::program_dir();
    EXPECT_TRUE(fs::exists(d / "host_tests"));
    EXPECT_EQ(host::data_path("host_tests"), d / "host_tests");
    EXPECT_EQ(host::data_path("HOST_TESTS"), d / "host_tests");
}

TEST_F(FilesDir, RuntimeFolderIsPrivate) {
    setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    fs::path rt = host::user_runtime_dir("varkon");
    EXPECT_EQ(rt, dir / "arcade-quintet/varkon");
    struct stat st {};
    ASSERT_EQ(stat(rt.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // A symlink planted where the folder should be is not followed.
    fs::remove_all(dir / "arcade-quintet");
    fs::create_directories(dir / "elsewhere");
    fs::create_directory_symlink(dir / "elsewhere", dir / "arcade-quintet");
    fs::path other = host::user_runtime_dir("varkon");
    EXPECT_NE(other.string().rfind((dir / "arcade-quintet").string(), 0), 0u);
    EXPECT_FALSE(fs::exists(dir / "elsewhere/varkon"));
    unsetenv("XDG_RUNTIME_DIR");
}

TEST_F(FilesDir, OpenForWritingTakesOnlyARegularFileWithoutBlocking) {
    touch("old.txt", "old contents");
    fs::create_directories(dir / "folder");
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);  // nobody reads it
    ASSERT_EQ(mkfifo((dir / "read_fifo").c_str(), 0600), 0);
    const int reader = open((dir / "read_fifo").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    struct Case {
        const char* name;
        const char* reason;  // nullptr when it opens
    };
    const Case cases[] = {
        {"old.txt", nullptr},
        {"new.txt", nullptr},
        {"folder", "is a folder"},
        {"fifo", "not a regular file"},
        {"read_fifo", "not a regular file"},
    };
    alarm(20);  // an open that waits for a reader ends the test
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string err;
        std::FILE* f = host::open_truncated_nofollow(dir / c.name, &err);
        EXPECT_EQ(f != nullptr, c.reason == nullptr) << err;
        if (f) {
            std::fputs("new", f);
            std::fclose(f);
            EXPECT_EQ(host::read_text(dir / c.name).value_or(""), "new");
        } else {
            EXPECT_NE(err.find(c.reason), std::string::npos) << err;
            EXPECT_NE(err.find((dir / c.name).string()), std::string::npos) << err;
        }
    }
    // A device is refused and left as it is.
    std::string err;
    EXPECT_EQ(host::open_truncated_nofollow("/dev/null", &err), nullptr);
    EXPECT_NE(err.find("not a regular file"), std::string::npos) << err;
    alarm(0);
    close(reader);
    struct stat st {};
    ASSERT_EQ(lstat((dir / "fifo").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(FilesDir, AtomicReplaceReplacesOnlyAFileOrNothing) {
    touch("target.txt", "target");
    fs::create_directories(dir / "folder");
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    fs::create_symlink(dir / "fifo", dir / "to_fifo");
    fs::create_symlink(dir / "target.txt", dir / "to_file");
    fs::create_symlink(dir / "nowhere", dir / "dangling");
    // A device node of our own where one can be made (as root), else the FIFO stands for it.
    const bool device = mknod((dir / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    struct Case {
        const char* name;
        const char* reason;  // nullptr when it is replaced
    };
    const Case cases[] = {
        {"fifo", "not a regular file"},
        {"to_fifo", "not a regular file"},
        {"folder", "is a folder"},
        {"null", "not a regular file"},
        {"to_file", nullptr},
        {"dangling", nullptr},
        {"absent", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (std::string(c.name) == "null" && !device) continue;
        struct stat before {};
        const bool existed = lstat((dir / c.name).c_str(), &before) == 0;
        std::string err;
        const bool ok = host::atomic_replace(dir / c.name, std::string_view("new"), &err);
        EXPECT_EQ(ok, c.reason == nullptr) << err;
        struct stat after {};
        ASSERT_EQ(lstat((dir / c.name).c_str(), &after), 0);
        if (ok) {
            EXPECT_TRUE(S_ISREG(after.st_mode));  // a link itself is replaced, not its target
            EXPECT_EQ(host::read_text(dir / c.name).value_or(""), "new");
        } else {
            EXPECT_NE(err.find(c.reason), std::string::npos) << err;
            EXPECT_NE(err.find((dir / c.name).string()), std::string::npos) << err;
            ASSERT_TRUE(existed);
            EXPECT_EQ(after.st_mode, before.st_mode);  // left as it was
            EXPECT_EQ(after.st_rdev, before.st_rdev);
        }
    }
    EXPECT_EQ(host::read_text(dir / "target.txt").value_or(""), "target");
    // No temporary is left beside the refused ones.
    for (auto& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

TEST_F(FilesDir, AtomicReplaceKeepsTheFileReadableByItsOwner) {
    touch("settings.reg", "old");
    ASSERT_EQ(chmod((dir / "settings.reg").c_str(), 0), 0);
    ASSERT_TRUE(host::atomic_replace(dir / "settings.reg", std::string_view("new")));
    struct stat st {};
    ASSERT_EQ(stat((dir / "settings.reg").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(FilesDir, UserFoldersSurviveABadTmpdir) {
    // TMPDIR naming a missing folder or a file: /tmp is taken instead of failing.
    touch("file");
    unsetenv("XDG_RUNTIME_DIR");
    setenv("XDG_CACHE_HOME", (dir / "cache").c_str(), 1);
    for (const fs::path& tmpdir : {dir / "missing", dir / "file"}) {
        SCOPED_TRACE(tmpdir);
        setenv("TMPDIR", tmpdir.c_str(), 1);
        fs::path rt;
        EXPECT_NO_THROW(rt = host::user_runtime_dir("varkon"));
        EXPECT_FALSE(rt.empty());
        EXPECT_EQ(rt.filename(), "varkon");
    }
    unsetenv("TMPDIR");
    unsetenv("XDG_CACHE_HOME");
}
