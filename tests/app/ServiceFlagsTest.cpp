#include <gtest/gtest.h>

#include "app/Flags.h"

namespace {

app::Parsed Parse(std::vector<std::string> args, app::Options& options) {
  std::string problem;
  return app::ParseFlags(args, options, problem);
}

TEST(ServiceFlagsTest, ConsentRemoteSourceAndAdScript) {
  app::Options o;
  EXPECT_EQ(Parse({"--consent", "denied", "--remote-config", "http://127.0.0.1:9/config", "--ads", "random"}, o),
            app::Parsed::Run);
  EXPECT_EQ(o.consent, "denied");
  EXPECT_EQ(o.remoteConfig, "http://127.0.0.1:9/config");
  EXPECT_EQ(o.ads, "random");
  app::Options defaults;
  EXPECT_EQ(Parse({}, defaults), app::Parsed::Run);
  EXPECT_EQ(defaults.consent, "required");
  for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
           {"--consent", "maybe"}, {"--consent"}, {"--remote-config", ""}, {"--ads"}}) {
    app::Options b;
    EXPECT_EQ(Parse(bad, b), app::Parsed::Bad) << bad[0];
  }
  EXPECT_NE(app::Usage().find("--consent ANSWER"), std::string::npos);
}

}  // namespace
