#include <gtest/gtest.h>

#include "platform/io/Files.h"
#include "platform/services/ConsentSdk.h"
#include "services/consent/CMP.h"
#include "tests/services/ServicesFixture.h"

namespace {

using platform::consent::ConsentMode;
using platform::consent::ConsentSdk;
using services::CMP;

class CMPTest : public services_test::ServicesTest {
 protected:
  CMP& Gate() {
    Ads();
    return *CMP::Instance;
  }
  int continuations = 0;
  void Gather() {
    Gate().DOGatherConsent([this] { ++continuations; });
  }
  std::vector<std::string> ConsentEvents() {
    std::vector<std::string> out;
    for (const auto& e : Events()) {
      if (e.rfind("cmp_", 0) == 0) out.push_back(e);
    }
    return out;
  }
};

TEST_F(CMPTest, AFirstStartThatNeedsConsentShowsTheFormAndStartsTheAdsOnceAnswered) {
  ConsentSdk::SetMode(ConsentMode::Required);
  Gather();
  Run(1);
  EXPECT_TRUE(ConsentSdk::FormShowing());
  EXPECT_EQ(continuations, 0);
  ConsentSdk::AnswerForm(true);
  Run(1);
  EXPECT_EQ(continuations, 1);
  EXPECT_EQ(ConsentEvents(), (std::vector<std::string>{"cmp_loadshow", "cmp_loadshow_success", "cmp_status_Obtained"}));
  EXPECT_TRUE(log().Contains("CMP UNKNOWN --> UPDATE"));
  EXPECT_TRUE(log().Contains("CMP OBTAINED --> LOAD AND SHOW SUCCESS"));
}

TEST_F(CMPTest, ConsentPathsTable) {
  struct Case {
    const char* what;
    ConsentMode mode;
    bool regionRequires;
    const char* updateError;
    bool answer;
    int continuations;
    std::vector<std::string> events;
  };
  const std::vector<Case> cases = {
      {"returning, granted", ConsentMode::Granted, true, "", true, 1, {"cmp_status_Obtained", "cmp_update_success_Obtained"}},
      {"returning, denied", ConsentMode::Denied, true, "", true, 0, {"cmp_status_Obtained", "cmp_loadshow", "cmp_loadshow_success"}},
      {"not required", ConsentMode::Required, false, "", true, 1, {"cmp_status_NotRequired", "cmp_update_success_NotRequired"}},
      {"declined on the form", ConsentMode::Required, true, "", false, 0, {"cmp_loadshow", "cmp_loadshow_success", "cmp_status_Obtained"}},
      {"update error, earlier consent", ConsentMode::Granted, true, "network", true, 1, {"cmp_status_Obtained", "cmp_update_error_Obtained"}},
      {"update error, none before", ConsentMode::Required, true, "network", true, 0, {"cmp_update_error_Unknown", "cmp_status_Unknown"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::Engine fresh;  // each case its own start
    platform::files::RemoveAll(dataDir());
    ConsentSdk::SetMode(c.mode);
    ConsentSdk::SetRegionRequiresConsent(c.regionRequires);
    if (*c.updateError != '\0') ConsentSdk::ScriptUpdateError(c.updateError);
    auto* holder = platform::SceneObject::Create("CMP");
    auto* gate = holder->Attach<CMP>();
    int runs = 0;
    gate->DOGatherConsent([&] { ++runs; });
    fresh.RunFor(1);
    if (ConsentSdk::FormShowing()) ConsentSdk::AnswerForm(c.answer);
    fresh.RunFor(1);
    EXPECT_EQ(runs, c.continuations);
    std::vector<std::string> events;
    for (const auto& e : platform::analytics::AnalyticsSdk::EventNames()) events.push_back(e);
    EXPECT_EQ(events, c.events);
    fresh.Quit();
  }
}

TEST_F(CMPTest, ACallWhileCheckingIsRefusedAndTheFirstStillRunsOnce) {
  ConsentSdk::SetMode(ConsentMode::Required);
  Gather();
  int second = 0;
  Gate().DOGatherConsent([&] { ++second; });
  EXPECT_TRUE(log().Contains(platform::LogLevel::Error, "CMP REQUIRED CHECKING"));
  Run(1);
  ConsentSdk::AnswerForm(true);
  Run(1);
  EXPECT_EQ(continuations, 1);
  EXPECT_EQ(second, 0);
}

TEST_F(CMPTest, CompletionsFromAnotherThreadReachTheGateOnTheMainLoop) {
  ConsentSdk::SetMode(ConsentMode::Granted);
  Gate();
  ConsentSdk::SetCompleteOnWorker(true);
  Gather();
  Run(1);
  EXPECT_EQ(continuations, 1);
  EXPECT_FALSE(Gate().isChecking);
}

TEST_F(CMPTest, ResetAsksAgainAndDebugGeographyIsPassed) {
  ConsentSdk::SetMode(ConsentMode::Granted);
  Gate().debugGeography = platform::consent::DebugGeography::EEA;
  Gate().testDeviceIds = {"TEST-DEVICE"};
  Gather();
  Run(1);
  EXPECT_TRUE(ConsentSdk::LastParameters().hasDebugSettings);
  EXPECT_EQ(ConsentSdk::LastParameters().debug.testDeviceIds, std::vector<std::string>{"TEST-DEVICE"});
  Gate().ResetConsentInformation();
  EXPECT_EQ(platform::analytics::AnalyticsSdk::Count("cmp_reset"), 1);
  EXPECT_FALSE(ConsentSdk::CanRequestAds());
  ConsentSdk::SetMode(ConsentMode::Required);
  Gather();
  Run(1);
  EXPECT_TRUE(ConsentSdk::FormShowing());
}

TEST_F(CMPTest, ThePrivacyOptionsFormReopensTheChoice) {
  ConsentSdk::SetMode(ConsentMode::Granted);
  Gate();
  std::string result = "not called";
  Gate().ShowPrivacyOptionsForm(nullptr, [&](const std::string& error) { result = error; });
  EXPECT_TRUE(ConsentSdk::FormShowing());
  ConsentSdk::AnswerForm(false);
  Run(1);
  EXPECT_EQ(result, "");
  EXPECT_FALSE(ConsentSdk::CanRequestAds());
  EXPECT_TRUE(log().Contains("CMP Showing privacy options form - SUCCESS"));
}

}  // namespace
