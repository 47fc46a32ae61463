// The whole program run headless through its automation variables: play-through and screens.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "Sandbox.h"
#include "host/automation.h"

using namespace sprintal_test;

namespace {

struct RunResult {
    int exitCode = -1;
    std::string stderrText;
    nlohmann::json state;
};

// Starts the program of the run folder with the automation variables set (no shell involved).
RunResult RunProgram(const fs::path& runDir, const std::map<std::string, std::string>& vars) {
    const fs::path work =
        fs::temp_directory_path() / ("sprintal_run_" + std::to_string(::getpid()));
    fs::create_directories(work);
    const fs::path err = work / "stderr.txt", state = work / "state.json";
    fs::remove(state);
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("QUINTET_HEADLESS", "1", 1);
        setenv("QUINTET_FAST", "1", 1);
        setenv("QUINTET_STATE", state.c_str(), 1);
        for (const auto& [k, v] : vars) setenv(k.c_str(), v.c_str(), 1);
        const int fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, 2);
        const std::string exe = (runDir / "sprintal").string();
        execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    RunResult r;
    int status = 0;
    waitpid(pid, &status, 0);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream e(err);
    r.stderrText.assign(std::istreambuf_iterator<char>(e), {});
    std::ifstream s(state);
    if (s) r.state = nlohmann::json::parse(s, nullptr, false);
    return r;
}

// Compares a screenshot with its reference exactly (software drawing); QUINTET_UPDATE_REFS=1
// writes the reference instead.
void ExpectSameAsReference(const fs::path& shot, const std::string& refName) {
    const fs::path ref = SourceDir() / "sprintal/tests/ref" / refName;
    if (const char* u = std::getenv("QUINTET_UPDATE_REFS"); u && std::string(u) == "1")
        fs::copy_file(shot, ref, fs::copy_options::overwrite_existing);
    std::vector<uint32_t> a, b;
    int aw = 0, ah = 0, bw = 0, bh = 0;
    ASSERT_TRUE(host::read_png(shot.string(), a, aw, ah)) << shot;
    ASSERT_TRUE(host::read_png(ref.string(), b, bw, bh)) << ref;
    ASSERT_EQ(aw, bw);
    ASSERT_EQ(ah, bh);
    size_t differ = 0;
    for (size_t i = 0; i < a.size(); ++i) differ += (a[i] & 0xFFFFFF) != (b[i] & 0xFFFFFF);
    EXPECT_EQ(differ, 0u) << refName << " differs in " << differ << " pixels";
}

}  // namespace

TEST(SprintalScenario, ScriptedPlayThroughFromNewGameReachesTheSecondBo) {
    const fs::path script = SourceDir() / "sprintal/tests/playthrough.txt";
    RunResult r =
        RunProgram(RunDir(), {{"QUINTET_INPUT", script.string()}, {"QUINTET_TICKS", "2100"}});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    ASSERT_TRUE(r.state.is_object()) << r.stderrText;
    EXPECT_TRUE(r.state["ReachedGoal"].get<bool>()) << r.state.dump();
    EXPECT_TRUE(r.state["InGame"].get<bool>());
    EXPECT_EQ(r.state["CarrotsLeft"], 0);
    EXPECT_EQ(r.state["MushroomsLeft"], 0);
    EXPECT_EQ(r.state["Size"], 7);
}

TEST(SprintalScenario, MenuHelpAndPlayScreensMatchTheirReferences) {
    const fs::path work =
        fs::temp_directory_path() / ("sprintal_shots_" + std::to_string(::getpid()));
    fs::create_directories(work);
    const fs::path script = work / "screens.txt";
    std::ofstream(script) << "5 key down UP\n6 key up UP\n7 key down RETURN\n8 key up RETURN\n"
                             "11 key down ESCAPE\n12 key up ESCAPE\n13 key down DOWN\n"
                             "14 key up DOWN\n15 key down RETURN\n16 key up RETURN\n"
                             "17 key down RIGHT\n";
    const std::string shots = "3:" + (work / "menu.png").string() +
                              ",9:" + (work / "help.png").string() +
                              ",90:" + (work / "play.png").string();
    RunResult r = RunProgram(
        RunDir(),
        {{"QUINTET_INPUT", script.string()}, {"QUINTET_TICKS", "91"}, {"QUINTET_SHOT", shots}});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_TRUE(r.state["InGame"].get<bool>());
    EXPECT_GT(r.state["BoX"].get<int>(), 0);
    EXPECT_EQ(r.state["MenuChoice"], 0);
    ExpectSameAsReference(work / "menu.png", "menu.png");
    ExpectSameAsReference(work / "help.png", "help.png");
    ExpectSameAsReference(work / "play.png", "play.png");
    fs::remove_all(work);
}

TEST(SprintalScenario, TicksCountInTheMenuAndEscStartsPlay) {
    const fs::path work =
        fs::temp_directory_path() / ("sprintal_esc_" + std::to_string(::getpid()));
    fs::create_directories(work);
    const fs::path script = work / "esc.txt";
    std::ofstream(script) << "40 key down ESCAPE\n41 key up ESCAPE\n41 key down RIGHT\n";
    RunResult r =
        RunProgram(RunDir(), {{"QUINTET_INPUT", script.string()}, {"QUINTET_TICKS", "50"}});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_TRUE(r.state["InGame"].get<bool>());
    EXPECT_EQ(r.state["BoX"], 27);  // ticks 41..49 walk
    fs::remove_all(work);
}

TEST(SprintalScenario, MissingLevelFileStopsStartUpWithAnErrorNamingIt) {
    const fs::path copy =
        fs::temp_directory_path() / ("sprintal_copy_" + std::to_string(::getpid()));
    fs::remove_all(copy);
    fs::copy(RunDir(), copy, fs::copy_options::recursive);
    fs::remove(copy / "data/levels/level.txt");
    RunResult r = RunProgram(copy, {{"QUINTET_TICKS", "5"}});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.stderrText.find("data/levels/level.txt"), std::string::npos) << r.stderrText;
    fs::remove_all(copy);
}
