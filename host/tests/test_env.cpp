// The one reader of the QUINTET_ variables: one truth table for every boolean, and every
// query (the window's, the mixer's, the boxes', the seed's) agreeing with it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "host/audio.h"
#include "host/env.h"
#include "host/random.h"

namespace {

constexpr const char* kVars[] = {"QUINTET_HEADLESS", "QUINTET_FAST",    "QUINTET_TICKS",
                                 "QUINTET_SEED",     "QUINTET_INPUT",   "QUINTET_SHOT",
                                 "QUINTET_STATE",    "QUINTET_PRESENT", "QUINTET_UPDATE_REFS"};

class Env : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* v : kVars) {
            if (const char* was = std::getenv(v)) saved_.emplace_back(v, was);
            unsetenv(v);
        }
    }
    void TearDown() override {
        for (const char* v : kVars) unsetenv(v);
        for (const auto& [k, v] : saved_) setenv(k.c_str(), v.c_str(), 1);
    }
    std::vector<std::pair<std::string, std::string>> saved_;
};

struct Spelling {
    const char* value;
    std::optional<bool> on;
};

constexpr Spelling kSpellings[] = {
    {"1", true},  {"true", true},   {"TRUE", true},   {"True", true}, {"yes", true}, {"YES", true},
    {"0", false}, {"false", false}, {"FALSE", false}, {"no", false},  {"No", false}, {"", false},
    {"2", {}},    {"on", {}},       {" 1", {}},       {"truee", {}},  {"y", {}},     {"-1", {}},
};

}  // namespace

TEST_F(Env, EveryBooleanFollowsTheOneTruthTable) {
    for (const Spelling& s : kSpellings) {
        SCOPED_TRACE(std::string("value \"") + s.value + "\"");
        EXPECT_EQ(host::parse_env_bool(s.value), s.on);
        for (const char* var : {"QUINTET_HEADLESS", "QUINTET_FAST"}) {
            SCOPED_TRACE(var);
            setenv(var, s.value, 1);
            host::AutomationConfig c;
            std::string error;
            const bool ok = host::AutomationConfig::from_env(c, &error);
            EXPECT_EQ(ok, s.on.has_value()) << error;
            const bool field = std::string(var) == "QUINTET_HEADLESS" ? c.headless : c.fast;
            if (s.on) {
                EXPECT_EQ(field, *s.on);
            } else {
                EXPECT_NE(error.find(var), std::string::npos) << error;
            }
            // The single queries agree; a refused value counts as on (no device, no box).
            const bool query =
                std::string(var) == "QUINTET_HEADLESS" ? host::headless_env() : host::fast_env();
            EXPECT_EQ(query, s.on.value_or(true));
            EXPECT_EQ(host::automated_env(), s.on.value_or(true));
            setenv("QUINTET_UPDATE_REFS", s.value, 1);
            EXPECT_EQ(host::update_refs_env(), s.on.value_or(false));
            unsetenv("QUINTET_UPDATE_REFS");
            if (ok) {
                EXPECT_EQ(c.automated(), host::automated_env());
            }
            unsetenv(var);
        }
    }
}

TEST_F(Env, UnsetMeansOffAndTicksOrInputMeanAScriptedRun) {
    EXPECT_FALSE(host::headless_env());
    EXPECT_FALSE(host::fast_env());
    EXPECT_FALSE(host::automated_env());
    EXPECT_FALSE(host::shots_env());
    EXPECT_EQ(host::present_env(), "");
    setenv("QUINTET_TICKS", "", 1);
    EXPECT_FALSE(host::automated_env());
    setenv("QUINTET_TICKS", "10", 1);
    EXPECT_TRUE(host::automated_env());
    unsetenv("QUINTET_TICKS");
    setenv("QUINTET_INPUT", "in.txt", 1);
    EXPECT_TRUE(host::automated_env());
    unsetenv("QUINTET_INPUT");
    setenv("QUINTET_SEED", "7", 1);  // a seed alone leaves the boxes to the player
    EXPECT_FALSE(host::automated_env());
    setenv("QUINTET_SHOT", "1:a.png", 1);
    EXPECT_TRUE(host::shots_env());
    EXPECT_FALSE(host::automated_env());
}

TEST_F(Env, TheSeedIsReadByTheSameRuleEverywhere) {
    for (const auto& [value, seed] :
         std::initializer_list<std::pair<const char*, std::optional<uint32_t>>>{
             {"0", 0u},
             {"4294967295", 4294967295u},
             {"4294967296", {}},
             {"-1", {}},
             {"+1", {}},
             {"12x", {}},
             {"", {}}}) {
        SCOPED_TRACE(value);
        setenv("QUINTET_SEED", value, 1);
        EXPECT_EQ(host::seed_env(), seed);
        host::AutomationConfig c;
        const bool ok = host::AutomationConfig::from_env(c, nullptr);
        EXPECT_EQ(ok, seed.has_value() || std::string(value).empty());
        if (ok) {
            EXPECT_EQ(c.seed, seed);
        }
        if (seed) {
            EXPECT_EQ(host::default_seed(), *seed);
        }
    }
}

// QUINTET_HEADLESS=true once opened the real sound device: the mixer read only "1".
TEST_F(Env, NoSpellingOfHeadlessOpensTheSoundDevice) {
    host::Mixer& m = host::Mixer::instance();
    for (const char* v : {"1", "true", "yes", "TRUE"}) {
        SCOPED_TRACE(v);
        setenv("QUINTET_HEADLESS", v, 1);
        EXPECT_FALSE(m.open(true));
        EXPECT_FALSE(m.has_device());
        m.close();
    }
}
