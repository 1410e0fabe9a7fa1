#include <gtest/gtest.h>

#include <algorithm>

#include "platform/audio/Audio.h"
#include "platform/core/Time.h"
#include "services/ads/AdsController.h"
#include "tests/services/ServicesFixture.h"

namespace {

using platform::ads::AdOutcome;
using platform::ads::AdsScript;
using platform::ads::AdsSdk;
using platform::analytics::AnalyticsSdk;
using services::AdsController;
using services::InterName;

class AdsControllerTest : public services_test::ServicesTest {};

TEST_F(AdsControllerTest, NothingIsRequestedBeforeConsentAllowsAdsAndEveryRequestStillEnds) {
  platform::consent::ConsentSdk::SetMode(platform::consent::ConsentMode::Denied);
  AdsController& ads = Ads();
  ads.InitSplashInter();
  ads.InitPrimoAds();
  Run(2);
  int continuations = 0;
  ads.ShowInter("Level_Complete", [&] { ++continuations; });
  ads.ShowInterSplash([&] { ++continuations; });
  int ended = 0;
  bool paid = true;
  ads.ShowReward(core::ADTYPE::SKIP_LEVEL, [&] { paid = true; }, [&](bool p) {
    ++ended;
    paid = p;
  });
  ads.LoadMrec("Mrec_Start_Level");
  ads.ShowMrec("Mrec_Daily", true);
  ads.LoadPrimoInter(InterName::Inter_Default);
  ads.ShowSmallBanner();
  ads.set_gameLoaded(true);
  AdsSdk::SetAppState(platform::ads::AppState::Foreground);
  Run(2);
  EXPECT_EQ(continuations, 2);
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(paid);
  EXPECT_EQ(AdsSdk::AdRequestCount(), 0);
  EXPECT_TRUE(Calls("init").empty());
  EXPECT_TRUE(ads.CheckMrec("Mrec_Start_Level"));  // the loading card does not wait for it
  EXPECT_TRUE(ads.AdsOff());
}

TEST_F(AdsControllerTest, TheMasterSwitchOffRefusesEveryFormat) {
  Remote().ShowInter = false;
  StartAds();
  int continuations = 0;
  Ads().ShowInter("Start_Level", [&] { ++continuations; });
  bool ended = false;
  Ads().ShowReward(core::ADTYPE::REVIVE, {}, [&](bool) { ended = true; });
  Run(1);
  EXPECT_EQ(continuations, 1);
  EXPECT_TRUE(ended);
  EXPECT_EQ(AdsSdk::AdRequestCount(), 0);
}

TEST_F(AdsControllerTest, IntervalRule) {
  struct Case {
    float firstWait;     // seconds before the first request
    float timeFirst;     // TimeFirstInter
    float between;       // DurationBetweenAds
    float secondWait;    // seconds after the first judgement
    bool first, second;  // the two answers
  };
  const Case cases[] = {
      {0.5f, 1, 0, 0.5f, false, true},  // the refusal spends the first judgement
      {1.5f, 1, 0, 0.0f, true, false},  // no time at all since the last ad: equal refuses
      {1.5f, 1, 5, 4.0f, true, false},  // within the interval
      {1.5f, 1, 5, 5.5f, true, true},
  };
  Ads();
  for (const Case& c : cases) {
    Ads().lastAdTime = platform::Time::realTimeAsDouble();
    Ads().firstStart = true;
    Remote().TimeFirstInter = c.timeFirst;
    Remote().DurationBetweenAds = c.between;
    Run(c.firstWait);
    EXPECT_EQ(Ads().IsDuration(), c.first) << c.firstWait;
    if (c.first) Ads().lastAdTime = platform::Time::realTimeAsDouble();  // the ad's continuation ran
    if (c.secondWait > 0) Run(c.secondWait);
    EXPECT_EQ(Ads().IsDuration(), c.second) << c.secondWait;
  }
}

TEST_F(AdsControllerTest, InterstitialWaterfallTriesTheNextIdAndTrimsIds) {
  AdsScript::Push("inter-default-1", NoFill());
  AdsScript::Push("inter-default-2", Fill());
  int loaded = 0;
  int failed = 0;
  Ads().OnInterLoaded.Add([&] { ++loaded; });
  Ads().OnInterFailed.Add([&] { ++failed; });
  StartAds();
  EXPECT_EQ(Calls("load"), (std::vector<std::string>{"inter-default-1", "reward-default-1", "inter-default-2"}));
  std::vector<std::string> inter;
  for (const auto& e : Events()) {
    if (e.rfind("Ad_inters", 0) == 0) inter.push_back(e);
  }
  EXPECT_EQ(inter, (std::vector<std::string>{"Ad_inters_call", "Ad_inters_call_failed", "Ad_inters_call",
                                             "Ad_inters_call_available"}));
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(failed, 0);
  EXPECT_TRUE(Ads().IsInterReady());
}

TEST_F(AdsControllerTest, EveryIdFailingSettlesOnceAndAnEmptyListSettlesToo) {
  AdsScript::Push("inter-default-1", NoFill());
  AdsScript::Push("inter-default-2", NoFill());
  int failed = 0;
  Ads().OnInterFailed.Add([&] { ++failed; });
  StartAds();
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(AnalyticsSdk::Count("Ad_inters_call_failed"), 2);
  Ads().InterAds[1].inter_android.clear();
  Ads().LoadPrimoInter(InterName::Inter_Default);
  EXPECT_EQ(failed, 2);
  EXPECT_FALSE(Ads().InterAds[1].isLoading);
}

TEST_F(AdsControllerTest, AShownInterstitialPausesTheGameAndItsEndRestoresItWhateverTheOutcome) {
  Remote().TimeFirstInter = 0;
  StartAds();
  for (AdOutcome::Close close : {AdOutcome::Close::End, AdOutcome::Close::ShowFails, AdOutcome::Close::Early}) {
    AdOutcome outcome = Fill();
    outcome.close = close;
    outcome.showTime = 2;
    AdsScript::Push("*", outcome);
  }
  Ads().ShowInter("warm-up", {});  // the preloaded ad of the default script goes first
  Run(5);
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(Ads().IsInterReady()) << i;
    int continuations = 0;
    float scaleAtContinuation = -1;
    Ads().ShowInter("Level_Complete", [&] {
      ++continuations;
      scaleAtContinuation = platform::Time::timeScale();
    });
    Run(0.5f);
    if (i != 1) {
      EXPECT_EQ(platform::Time::timeScale(), 0) << i;
      EXPECT_TRUE(Ads().isShowingAds);
    }
    Run(3);
    EXPECT_EQ(continuations, 1) << i;
    EXPECT_EQ(scaleAtContinuation, 1) << i;  // restored before the game goes on
    EXPECT_EQ(platform::Time::timeScale(), 1);
    EXPECT_FLOAT_EQ(platform::AudioListener::volume(), 1);
    EXPECT_FALSE(Ads().isShowingAds);
    Run(1);  // the preloading slot loads again
  }
}

TEST_F(AdsControllerTest, NotReadyInterstitialRunsTheContinuationAtOnceAndRestartsTheInterval) {
  Ads().InterAds[1].preload = false;
  StartAds();
  Remote().TimeFirstInter = 0;
  Run(0.1f);
  const double before = Ads().lastAdTime;
  int continuations = 0;
  Ads().ShowInter("Start_Level", [&] { ++continuations; });
  EXPECT_EQ(continuations, 1);
  EXPECT_GT(Ads().lastAdTime, before);
  EXPECT_EQ(AnalyticsSdk::Count("Ad_inters_show_unavailable"), 1);
  EXPECT_EQ(AnalyticsSdk::Count("Ad_inters_show_Active"), 1);
  EXPECT_EQ(Calls("load"), std::vector<std::string>{"reward-default-1"});  // no reload without preload
}

TEST_F(AdsControllerTest, RewardedPayoutTable) {
  struct Case {
    AdOutcome::Close close;
    bool reward;
    int rewardCount;
    int expectedPaid;
  };
  const Case cases[] = {
      {AdOutcome::Close::End, true, 1, 1},
      {AdOutcome::Close::End, true, 2, 1},  // the service reports it twice: paid once
      {AdOutcome::Close::End, false, 1, 0},
      {AdOutcome::Close::Early, true, 1, 0},
      {AdOutcome::Close::ShowFails, true, 1, 0},
  };
  for (const Case& c : cases) {
    AdOutcome o = Fill();
    o.close = c.close;
    o.reward = c.reward;
    o.rewardCount = c.rewardCount;
    AdsScript::Push("reward-default-1", o);
  }
  StartAds();
  for (const Case& c : cases) {
    ASSERT_TRUE(Ads().IsRewardReady());
    int paid = 0;
    int ended = 0;
    int completes = 0;
    auto token = Ads().OnRewardComplete.Add([&](core::ADTYPE kind) {
      EXPECT_EQ(kind, core::ADTYPE::CLAIM_X3);
      ++completes;
    });
    Ads().ShowReward(core::ADTYPE::CLAIM_X3, [&] { ++paid; }, [&](bool p) {
      ++ended;
      EXPECT_EQ(p, c.expectedPaid == 1);
    });
    Run(5);
    Ads().OnRewardComplete.Remove(token);
    EXPECT_EQ(paid, c.expectedPaid);
    EXPECT_EQ(completes, c.expectedPaid);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(platform::Time::timeScale(), 1);
    Run(1);
  }
}

TEST_F(AdsControllerTest, ASecondRewardedRequestWhileOneIsUnderWayEndsUnpaid) {
  StartAds();
  int paidFirst = 0;
  int paidSecond = 0;
  bool secondEnded = false;
  Ads().ShowReward(core::ADTYPE::SPIN, [&] { ++paidFirst; }, {});
  Ads().ShowReward(core::ADTYPE::SPIN, [&] { ++paidSecond; }, [&](bool paid) { secondEnded = !paid; });
  Run(5);
  EXPECT_EQ(paidFirst, 1);
  EXPECT_EQ(paidSecond, 0);
  EXPECT_TRUE(secondEnded);
}

TEST_F(AdsControllerTest, NotReadyRewardedEndsUnpaidAndListsTheModeFirst) {
  Ads().RewardAds[0].preload = false;
  StartAds();
  bool ended = false;
  Ads().ShowReward(core::ADTYPE::TIME_UP, {}, [&](bool paid) { ended = !paid; });
  EXPECT_TRUE(ended);
  const auto& events = AnalyticsSdk::Events();
  const auto it = std::find_if(events.begin(), events.end(), [](const auto& e) { return e.name == "Ad_reward_show_unavailable"; });
  ASSERT_NE(it, events.end());
  ASSERT_EQ(it->params.size(), 4u);
  EXPECT_EQ(std::get<std::string>(it->params[1].value), "TIME_UP");
  EXPECT_EQ(it->params[2].name, "mode_id");
  EXPECT_EQ(it->params[3].name, "level_id");
}

TEST_F(AdsControllerTest, LaunchStartCountsTheOpeningAds) {
  struct Case {
    bool returning, useMrecOpen;
    int settled;
  };
  const Case cases[] = {{true, true, 2}, {false, true, 2}, {false, false, 1}};
  for (const Case& c : cases) {
    testing_support::TempDir scope;
    Game()._player->chooseLang = c.returning;
    Game()._player->chooseAge = c.returning;
    Game()._player->firstStart = !c.returning;
    Ads().useMrecOpen = c.useMrecOpen;
    Ads().adCount_ = 0;
    Ads().loadAllAds = false;
    AdsScript::Push("inter-open-1", Fill(1.0f));
    Ads().InitSplashInter();
    Run(0.5f);
    EXPECT_EQ(Ads().adCount(), c.settled - 1);
    Run(2);
    EXPECT_EQ(Ads().adCount(), c.settled);
    EXPECT_EQ(Game()._player->firstStart, !c.returning);  // the first-start screens clear it, not the ads
    EXPECT_TRUE(Ads().loadAllAds);
  }
}

TEST_F(AdsControllerTest, ShowInterSplashNeedsTheInterstitialSwitchToo) {
  Remote().UsePrimoInter = false;
  StartAds();
  int done = 0;
  Ads().ShowInterSplash([&] { ++done; });
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(Calls("show").empty());
}

TEST_F(AdsControllerTest, PaidEventsReportRevenueOncePerPaidAd) {
  AdOutcome o = Fill();
  o.paidMicros = 2500;
  AdsScript::SetDefault(o);
  Remote().TimeFirstInter = 0;
  Ads().useSmallBanner_ = false;  // banners pay when they load; this counts the interstitial's only
  StartAds();
  Ads().ShowInter("Level_Fail", {});
  Run(5);
  int revenue = 0;
  for (const auto& e : AnalyticsSdk::Events()) {
    if (e.sink == "attribution" && e.name == "ad_revenue") {
      ++revenue;
      EXPECT_DOUBLE_EQ(std::get<double>(e.params[2].value), 0.0025);
    }
  }
  EXPECT_EQ(revenue, 1);
  EXPECT_EQ(AnalyticsSdk::Count("ad_impression"), 1);
}

}  // namespace
