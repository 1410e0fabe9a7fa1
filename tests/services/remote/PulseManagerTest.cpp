#include <gtest/gtest.h>

#include <variant>

#include "platform/io/Files.h"
#include "platform/services/MainThreadDispatcher.h"
#include "platform/services/RemoteConfigSdk.h"
#include "services/remote/PulseManager.h"
#include "tests/services/ServicesFixture.h"

namespace {

using platform::remote::FailureReason;
using platform::remote::FetchStatus;
using platform::remote::RemoteConfigSdk;
using services::PulseManager;
using services::PulseStatus;

class PulseManagerTest : public services_test::ServicesTest {
 protected:
  PulseManager& Pulse() {
    Ads();
    return *PulseManager::Instance;
  }
  int successes = 0;
  void Init() {
    PulseManager::AnalyticStatus = PulseStatus::Initialing;
    Pulse().InitPulse([this] { ++successes; });
  }
};

TEST_F(PulseManagerTest, TheDefaultsAreTheStoredRecordInKeyOrderWithTheirTypes) {
  Remote().PoliceChase = 7;
  Init();
  Run(0.1f);
  const auto& defaults = RemoteConfigSdk::Defaults();
  ASSERT_EQ(defaults.size(), 20u);
  for (size_t i = 0; i < defaults.size(); ++i) EXPECT_EQ(defaults[i].first, PulseManager::RemoteKeys()[i]);
  using V = platform::remote::DefaultValue;
  EXPECT_TRUE(std::holds_alternative<bool>(defaults[0].second));                  // UsePrimoInter
  EXPECT_EQ(defaults[7].second, V(int32_t{3}));                                   // InterFromLevel
  EXPECT_EQ(defaults[11].second, V(30.0f));                                       // TimeLoadNativeAds
  EXPECT_EQ(defaults[14].second, V(0.75f));                                       // BannerSizeScale
  EXPECT_EQ(defaults[19].second, V(int32_t{7}));                                  // PoliceChase as stored
  EXPECT_EQ(PulseManager::AnalyticStatus, PulseStatus::Initialized);
}

TEST_F(PulseManagerTest, AFetchStoresTheTwentyValuesIntoTheSameRecordAndRunsTheContinuationOnce) {
  RemoteConfigSdk::ScriptValues({{"ShowInter", false},
                                 {"InterFromLevel", 99999999999LL},  // beyond 32 bits: held at the end
                                 {"TimeLoadInter", 4.9},             // whole seconds: cut
                                 {"TimeLoadNativeAds", 0},
                                 {"BannerSizeScale", "0.5"},
                                 {"Plaza", "8"},
                                 {"LogLevelDetail", 2}});            // not a remote key
  const core::RemoteConfig* record = &Remote();
  Init();
  Run(2);
  EXPECT_EQ(successes, 1);
  EXPECT_EQ(PulseManager::RemoteStatus, PulseStatus::Initialized);
  EXPECT_EQ(&Remote(), record);
  EXPECT_FALSE(Remote().ShowInter);
  EXPECT_EQ(Remote().InterFromLevel, 2147483647);
  EXPECT_EQ(Remote().TimeLoadInter, 4);
  EXPECT_EQ(Remote().TimeLoadNativeAds, 0);
  EXPECT_EQ(Ads().TimeLoadNative(), 30);  // 0 or less means 30
  EXPECT_FLOAT_EQ(Remote().BannerSizeScale, 0.5f);
  EXPECT_EQ(Remote().Plaza, 8);
  EXPECT_EQ(Remote().PoliceChase, 0);     // unset on the service: the default sent, the stored value
  EXPECT_EQ(Remote().LogLevelDetail, 10);
  EXPECT_FALSE(platform::files::Exists(dataDir() + "/com.velto.parking.driving.gd"));  // no save here
}

TEST_F(PulseManagerTest, FailedFetchesKeepTheStoredValuesAndSayWhy) {
  struct Case {
    FetchStatus status;
    FailureReason reason;
    PulseStatus remote;
    const char* line;
  };
  const Case cases[] = {
      {FetchStatus::Failure, FailureReason::Throttled, PulseStatus::UnkownError,
       "[Pulse Remote] Fetch throttled until 2026-12-27T20:00:00Z"},
      {FetchStatus::Failure, FailureReason::Error, PulseStatus::UnkownError, "[Pulse Remote] Fetch failed for unknown reason"},
      {FetchStatus::Pending, FailureReason::None, PulseStatus::Pending, "[Pulse Remote] Latest Fetch call still pending."},
  };
  for (const Case& c : cases) {
    log().Clear();
    successes = 0;
    RemoteConfigSdk::ScriptNextFetch(c.status, c.reason, platform::serial::DateTime::FromUnixSeconds(1798401600));
    Remote().InterFromLevel = 5;
    Init();
    Run(2);
    EXPECT_EQ(successes, 0);
    EXPECT_EQ(PulseManager::RemoteStatus, c.remote);
    EXPECT_TRUE(log().Contains(c.line)) << c.line;
    EXPECT_EQ(Remote().InterFromLevel, 5);
  }
}

TEST_F(PulseManagerTest, UnavailableDependenciesSilenceAnalyticsAndFetchNothing) {
  platform::analytics::AnalyticsSdk::SetDependencyStatus(platform::analytics::DependencyStatus::UnavailableMissing);
  Pulse().logDebug = true;
  Init();
  Run(2);
  EXPECT_EQ(PulseManager::AnalyticStatus, PulseStatus::UnkownError);
  EXPECT_EQ(RemoteConfigSdk::FetchCount(), 0);
  EXPECT_EQ(successes, 0);
  EXPECT_TRUE(log().Contains("[Pulse] Could not resolve all Pulse dependencies: UnavailableMissing"));
  services::PulseManager::Instance->ClickButton("Level_Complete", 3);
  EXPECT_TRUE(platform::analytics::AnalyticsSdk::Events().empty());
}

TEST_F(PulseManagerTest, TheWorkerThreadsCompletionTouchesTheProfileOnlyOnTheMainLoop) {
  RemoteConfigSdk::ScriptValues({{"InterFromLevel", 1}});
  RemoteConfigSdk::SetLatency(0);
  Init();
  engine().Frame();  // dependency check
  for (int i = 0; i < 5 && Remote().InterFromLevel == 3; ++i) {
    RemoteConfigSdk::JoinWorkers();  // the worker has finished and posted; nothing is written yet
    EXPECT_EQ(Remote().InterFromLevel, 3);
    engine().Frame();
  }
  for (int i = 0; i < 5; ++i) engine().Frame();
  EXPECT_EQ(Remote().InterFromLevel, 1);
}

TEST_F(PulseManagerTest, AFileSourceAndAMalformedOne) {
  const std::string good = dataDir() + "/remote.json";
  const std::string bad = dataDir() + "/broken.json";
  platform::files::CreateDirectories(dataDir());
  platform::files::WriteAtomic(good, R"({"InterStartFromLevel": 6, "UsePrimoBanner": "false"})");
  platform::files::WriteAtomic(bad, R"({"InterStartFromLevel": 6, "UsePrim)");
  RemoteConfigSdk::SetSource(bad);
  Init();
  Run(2);
  EXPECT_EQ(successes, 0);
  EXPECT_TRUE(log().Contains("[Remote] Fetch failed, the stored values stay: the answer is not complete JSON"));
  EXPECT_EQ(Remote().InterStartFromLevel, 3);
  RemoteConfigSdk::SetSource(good);
  Init();
  Run(2);
  EXPECT_EQ(successes, 1);
  EXPECT_EQ(Remote().InterStartFromLevel, 6);
  EXPECT_FALSE(Remote().UsePrimoBanner);
  RemoteConfigSdk::SetSource("");
}

TEST_F(PulseManagerTest, TheAttributionModuleStartsOncePerProcess) {
  Ads();
  auto* track = services::TrackHelper::started ? nullptr : platform::SceneObject::FindFirst<services::TrackHelper>();
  ASSERT_NE(track, nullptr);
  track->StartRoutine(track->DOCheckTrack());
  track->StartRoutine(track->DOCheckTrack());
  Run(0.5f);
  EXPECT_EQ(platform::analytics::AttributionSdk::AdRevenueStarts(), 1);
  EXPECT_EQ(log().Count("[TrackHelper]"), 1);
}

}  // namespace
