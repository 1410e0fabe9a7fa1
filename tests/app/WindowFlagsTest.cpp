// The window's flags: the game opens a window unless --headless says otherwise; sizes, fullscreen
// and the screenshot file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Flags.h"

namespace {

app::Parsed Parse(const std::vector<std::string>& args, app::Options& options, std::string& problem) {
  return app::ParseFlags(args, options, problem);
}

TEST(WindowFlagsTest, TheGameIsWindowedAt1280x720UnlessToldOtherwise) {
  app::Options options;
  std::string problem;
  ASSERT_EQ(Parse({}, options, problem), app::Parsed::Run);
  EXPECT_FALSE(options.headless);
  EXPECT_EQ(options.windowWidth, 1280);
  EXPECT_EQ(options.windowHeight, 720);
  EXPECT_FALSE(options.fullscreen);
  ASSERT_EQ(Parse({"--window", "800x600", "--fullscreen", "--screenshot", "shot.png"}, options, problem),
            app::Parsed::Run);
  EXPECT_EQ(options.windowWidth, 800);
  EXPECT_EQ(options.windowHeight, 600);
  EXPECT_TRUE(options.fullscreen);
  EXPECT_EQ(options.screenshot, "shot.png");
}

TEST(WindowFlagsTest, BadSizesAndAScreenshotWithoutAWindowAreRefused) {
  const std::vector<std::vector<std::string>> cases = {
      {"--window", "800"},        {"--window", "800x"},          {"--window", "x600"},
      {"--window", "800x600x2"},  {"--window", "100x600"},       {"--window", "800x99999"},
      {"--window", "-800x600"},   {"--window", "8e2x600"},       {"--window"},
      {"--screenshot", ""},       {"--headless", "--screenshot", "a.png"}};
  for (const auto& args : cases) {
    app::Options options;
    std::string problem;
    EXPECT_EQ(Parse(args, options, problem), app::Parsed::Bad) << args.back();
    EXPECT_FALSE(problem.empty());
  }
  app::Options options;
  std::string problem;
  Parse({"--window", "12x34"}, options, problem);
  EXPECT_NE(problem.find("--window"), std::string::npos);
  EXPECT_NE(problem.find("12x34"), std::string::npos);
}

}  // namespace
