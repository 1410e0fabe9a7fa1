#include "app/Flags.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

app::Parsed Parse(std::vector<std::string> args, app::Options& options, std::string& problem) {
  return app::ParseFlags(args, options, problem);
}

TEST(FlagsTest, EveryValueOutsideWhatTheGameHoldsIsRefused) {
  const std::vector<std::vector<std::string>> cases = {
      {"--seconds", "1e308"},  // finite as a double, infinite as the engine's float
      {"--seconds", "1000001"},
      {"--seconds", "inf"},
      {"--seconds", "nan"},
      {"--seconds", "-1"},
      {"--seconds", "0x10"},
      {"--seconds", "3s"},
      {"--seconds", ""},
      {"--seconds"},
      {"--scene", ""},
      {"--data-dir", ""},
      {"--seed", "4294967296"},
      {"--seed", "-1"},
      {"--seed", "1.5"},
      {"--seed", "1e3"},
      {"--seed", "99999999999999999999999"},
      {"--memory-mb", "1048577"},
      {"--memory-mb", "1.5"},
      {"--memory-mb", "-5"},
      {"--now", ""},
      {"--now", "2026-02-30"},
      {"--log-level", ""},
      {"--log-level", "loud"},
      {"--no-such-flag"},
      {"-h"},
  };
  for (const auto& args : cases) {
    app::Options options;
    std::string problem;
    std::string joined;
    for (const auto& a : args) joined += "'" + a + "' ";
    EXPECT_EQ(Parse(args, options, problem), app::Parsed::Bad) << joined;
    EXPECT_FALSE(problem.empty()) << joined;
  }
}

TEST(FlagsTest, TheLimitsThemselvesAndOrdinaryValuesAreTaken) {
  app::Options options;
  std::string problem;
  ASSERT_EQ(Parse({"--seconds", "1e6", "--seed", "4294967295", "--memory-mb", "1048576", "--scene", "0_SplashScene",
                   "--data-dir", "/tmp/x", "--now", "2026-01-02T03:04Z", "--log-level", "warning", "--offline",
                   "--headless"},
                  options, problem),
            app::Parsed::Run)
      << problem;
  EXPECT_EQ(options.seconds, 1e6);
  EXPECT_TRUE(options.seeded);
  EXPECT_EQ(options.seed, 4294967295u);
  EXPECT_EQ(options.memoryMb, 1048576);
  EXPECT_EQ(options.scene, "0_SplashScene");
  EXPECT_EQ(options.dataDir, "/tmp/x");
  EXPECT_TRUE(options.nowSet);
  EXPECT_TRUE(options.logLevelSet);
  EXPECT_EQ(options.logLevel, platform::LogLevel::Warning);
  EXPECT_TRUE(options.offline);

  app::Options zero;
  ASSERT_EQ(Parse({"--seconds", "0", "--seed", "0", "--memory-mb", "0"}, zero, problem), app::Parsed::Run) << problem;
  EXPECT_EQ(zero.seconds, 0);
  EXPECT_EQ(zero.memoryMb, 0);
}

TEST(FlagsTest, TheProblemNamesTheFlagTheRangeAndTheValue) {
  app::Options options;
  std::string problem;
  ASSERT_EQ(Parse({"--seconds", "1e308"}, options, problem), app::Parsed::Bad);
  EXPECT_EQ(problem, "--seconds needs a number from 0 to 1000000 (got '1e308')");
  ASSERT_EQ(Parse({"--scene", ""}, options, problem), app::Parsed::Bad);
  EXPECT_EQ(problem, "--scene needs a non-empty NAME (got '')");
  ASSERT_EQ(Parse({"--seed"}, options, problem), app::Parsed::Bad);
  EXPECT_EQ(problem, "--seed needs a value: --seed N");
}

TEST(FlagsTest, HelpWinsAndTheUsageListsEveryFlagOnce) {
  app::Options options;
  std::string problem;
  EXPECT_EQ(Parse({"--seconds", "1", "--help"}, options, problem), app::Parsed::Help);
  const std::string usage = app::Usage();
  for (const app::Flag& flag : app::Flags()) {
    const size_t at = usage.find("  " + flag.name + " ");
    ASSERT_NE(at, std::string::npos) << flag.name;
    EXPECT_EQ(usage.find("  " + flag.name + " ", at + 1), std::string::npos) << flag.name;
  }
  EXPECT_NE(usage.find("exit codes"), std::string::npos);
}

}  // namespace
