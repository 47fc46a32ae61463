// The scenario harness itself: environment, exit kinds, the time-out and the reference rule.
#include <gtest/gtest.h>

#include <cstdlib>

#include "host/automation.h"
#include "host/files.h"
#include "scenario.h"

namespace {

scenario::RunOptions shell(const std::string& command) {
    scenario::RunOptions o;
    o.game = "sh";
    o.run_dir = "/bin";
    o.args = {"-c", command};
    o.timeout_ms = 10000;
    return o;
}

TEST(ScenarioRun, SetsOnlyTheAutomationVariablesAskedFor) {
    setenv("QUINTET_SEED", "99", 1);  // from the caller: must not leak into the run
    auto o = shell(
        "echo \"[$QUINTET_SEED][$QUINTET_TICKS][$QUINTET_HEADLESS][$EXTRA]\"; "
        "echo '{\"n\": 4}' > \"$QUINTET_STATE\"; cat \"$QUINTET_INPUT\" >&2; pwd; exit 3");
    o.ticks = 12;
    o.script = "0 close\n";
    o.env = {{"EXTRA", "x"}};
    o.cwd = "/";
    const auto r = scenario::run_game(o);
    unsetenv("QUINTET_SEED");
    EXPECT_EQ(r.exit_code, 3);
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.stdout_text, "[][12][1][x]\n/\n");
    EXPECT_EQ(r.stderr_text, "0 close\n");
    EXPECT_EQ(r.state["n"], 4);
}

TEST(ScenarioRun, ReportsSignalsAndKillsWhatHangs) {
    const auto crashed = scenario::run_game(shell("kill -SEGV $$"));
    EXPECT_EQ(crashed.signal, 11);
    EXPECT_EQ(crashed.exit_code, -1);
    EXPECT_FALSE(crashed.timed_out);
    EXPECT_TRUE(crashed.state.is_null());
    auto o = shell("exec sleep 30");
    o.timeout_ms = 200;
    const auto hung = scenario::run_game(o);
    EXPECT_TRUE(hung.timed_out);
    EXPECT_EQ(hung.exit_code, -1);
    EXPECT_NE(hung.describe().find("timed out"), std::string::npos);
}

TEST(ScenarioReference, OneToleranceRuleForEveryGame) {
    const auto dir = scenario::temp_dir("ref");
    const int w = 20, h = 10;  // 200 pixels: 2 may be far off
    std::vector<uint32_t> ref(w * h, 0xFF808080u);
    ASSERT_TRUE(host::write_png((dir / "ref.png").string(), ref.data(), w, h, w));
    struct Case {
        const char* what;
        int far_pixels;  // set to white
        int near_step;   // added to every other pixel's channels
        bool match;
    };
    const Case cases[] = {
        {"identical", 0, 0, true},
        {"two far pixels", 2, 0, true},
        {"three far pixels", 3, 0, false},
        {"small shift everywhere", 0, 2, true},
        {"shift of three everywhere", 0, 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint32_t> shot(ref);
        for (auto& p : shot) p += static_cast<uint32_t>(c.near_step * 0x010101);
        for (int i = 0; i < c.far_pixels; ++i) shot[static_cast<size_t>(i) * 7] = 0xFFFFFFFFu;
        ASSERT_TRUE(host::write_png((dir / "shot.png").string(), shot.data(), w, h, w));
        EXPECT_EQ(static_cast<bool>(scenario::matches_reference(dir / "shot.png", dir / "ref.png")),
                  c.match);
    }
    std::vector<uint32_t> small(4, 0xFF808080u);
    ASSERT_TRUE(host::write_png((dir / "small.png").string(), small.data(), 2, 2, 2));
    EXPECT_FALSE(scenario::matches_reference(dir / "small.png", dir / "ref.png"));
    EXPECT_FALSE(scenario::matches_reference(dir / "shot.png", dir / "missing.png"));
    setenv("QUINTET_UPDATE_REFS", "1", 1);
    EXPECT_TRUE(scenario::matches_reference(dir / "small.png", dir / "new" / "ref.png"));
    unsetenv("QUINTET_UPDATE_REFS");
    EXPECT_TRUE(scenario::matches_reference(dir / "small.png", dir / "new" / "ref.png"));
}

TEST(ScenarioFolder, SpoilsFilesEachWay) {
    const auto src = scenario::temp_dir("src");
    {
        scenario::RunFolder seed(src);
        seed.write("data/a.bin", std::string(300, 'a'));
        std::filesystem::copy(seed.path() / "data", src / "data",
                              std::filesystem::copy_options::recursive);
    }
    for (auto kind : scenario::kAllBadFiles) {
        SCOPED_TRACE(scenario::bad_file_name(kind));
        scenario::RunFolder f(src);
        f.spoil("data/a.bin", kind);
        std::string err;
        auto bytes = host::read_file(f / "data/a.bin", &err, 1000);
        switch (kind) {
            case scenario::BadFile::Empty:
                EXPECT_EQ(bytes->size(), 0u);
                break;
            case scenario::BadFile::Truncated:
                EXPECT_EQ(bytes->size(), 100u);
                break;
            case scenario::BadFile::Garbage:
                EXPECT_EQ(bytes->size(), 300u);
                break;
            default:
                EXPECT_FALSE(bytes) << "a " << scenario::bad_file_name(kind) << " was read";
        }
    }
}

}  // namespace
