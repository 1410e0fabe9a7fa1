// Random sequences of ad-service outcomes against the real facade, the consent gate and the ad
// components that the screens use. After every sequence: no ad call before consent allowed ads,
// every continuation ran exactly once, the game runs at full speed with its sound whenever no
// full-screen ad is up, no payout came without a rewarded view watched to its reward, and every
// request ended within a bounded time.
#include <gtest/gtest.h>

#include <random>

#include "core/ui/PopupBase.h"
#include "core/ui/UIManager.h"
#include "platform/audio/Audio.h"
#include "platform/content/Content.h"
#include "platform/io/Files.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"
#include "services/ads/ButtonReward.h"
#include "services/ads/LoadingInter.h"
#include "services/ads/PrimoNativeUI.h"
#include "services/consent/CMP.h"
#include "tests/services/ServicesFixture.h"

namespace {

using platform::ads::AdOutcome;
using platform::ads::AdsScript;
using platform::ads::AdsSdk;
using platform::consent::ConsentMode;
using platform::consent::ConsentSdk;

constexpr int kRuns = 100;           // fresh starts (a consent answer each)
constexpr int kSequencesPerRun = 100;
constexpr float kBound = 60;         // seconds within which every request must have ended

AdOutcome Draw(std::mt19937& random) {
  std::uniform_int_distribution<int> pick(0, 99);
  AdOutcome o;
  const int load = pick(random);
  o.load = load < 60 ? AdOutcome::Load::Fill : load < 78 ? AdOutcome::Load::NoFill : load < 92 ? AdOutcome::Load::Failure
                                                                                                : AdOutcome::Load::Never;
  o.message = "scripted";
  o.latency = static_cast<float>(pick(random)) / 25.0f;  // up to 4 s: some beyond the load wait
  const int close = pick(random);
  o.close = close < 65 ? AdOutcome::Close::End : close < 85 ? AdOutcome::Close::Early : AdOutcome::Close::ShowFails;
  o.showTime = 0.5f + static_cast<float>(pick(random)) / 50.0f;
  o.reward = pick(random) < 80;
  o.rewardCount = pick(random) < 10 ? 2 : 1;
  o.paidMicros = pick(random) < 50 ? 1000 : 0;
  return o;
}

class SoakTest : public services_test::ServicesTest {};

TEST_F(SoakTest, TenThousandRandomSequencesKeepEveryPromise) {
  std::mt19937 random(20261227);
  std::uniform_int_distribution<int> pick(0, 99);
  int sequences = 0;
  int payouts = 0;
  int shows = 0;
  for (int run = 0; run < kRuns; ++run) {
    auto fresh = std::make_unique<platform::Engine>();
    platform::files::RemoveAll(dataDir());
    AdsScript::Reset();
    platform::Time::setFrameLength(0.05f);
    const int consent = pick(random);
    const ConsentMode mode = consent < 45 ? ConsentMode::Granted : consent < 65 ? ConsentMode::Denied : ConsentMode::Required;
    ConsentSdk::SetMode(mode);
    // The game controller (start-up not run), the services, a screen manager with the waiting screen.
    core::GameController* gc = &MakeGameController();
    gc->_player->chooseLang = gc->_player->chooseAge = pick(random) < 50;
    gc->remoteConfig->TimeLoadInter = 2;
    gc->remoteConfig->TimeFirstInter = 0;
    gc->remoteConfig->ShowInter = pick(random) < 90;
    services::AdsController& ads = MakeServices();
    platform::SceneObject* canvas = platform::SceneObject::Create("Canvas", nullptr, true);
    canvas->Attach<platform::ui::Canvas>();
    platform::SceneObject* waitingObject = platform::SceneObject::Create("uiLoadingAds", canvas, true);
    auto* waiting = waitingObject->Attach<core::PopupBase>();
    waitingObject->SetActive(false);
    platform::SceneObject* managerObject = platform::SceneObject::Create("UIManager", canvas, true);
    managerObject->SetActive(false);
    managerObject->Attach<core::UIManager>()->uiLoadingAds = waiting;
    managerObject->SetActive(true);
    platform::SceneObject* buttonObject = platform::SceneObject::Create("RewardButton", canvas, true);
    auto* button = buttonObject->Attach<platform::ui::Button>();
    auto* reward = buttonObject->Attach<services::ButtonReward>();
    reward->adType = core::ADTYPE::COMPLETE_X3;
    reward->OnRewardSuccess.AddListener([&] {
      // A payout only while a rewarded view is on screen and watched to its reward.
      const platform::ads::FullScreenAd* ad = AdsSdk::Showing();
      ASSERT_NE(ad, nullptr);
      EXPECT_EQ(ad->format(), platform::ads::AdFormat::Rewarded);
      EXPECT_TRUE(ad->rewardDue());
      ++payouts;
    });
    fresh->Frame();
    services::LoadingInter& inter = *services::LoadingInter::Instance;
    for (const char* unit : {"inter-open-1", "inter-default-1", "inter-default-2", "reward-default-1", "reward-default-2",
                             "mrec-open-1", "banner-small-1", "app-open-1", "native-inter-1"}) {
      for (int i = 0; i < 40; ++i) AdsScript::Push(unit, Draw(random));
    }
    // The start-up: consent, then the launch start of the ads.
    double allowedAt = -1;
    services::CMP::Instance->DOGatherConsent([&] {
      allowedAt = platform::Time::realTimeAsDouble();
      ads.InitSplashInter();
    });
    fresh->RunFor(1);
    if (ConsentSdk::FormShowing() && pick(random) < 85) ConsentSdk::AnswerForm(pick(random) < 70);
    fresh->RunFor(2);
    ads.set_gameLoaded(true);

    for (int s = 0; s < kSequencesPerRun; ++s, ++sequences) {
      SCOPED_TRACE("run " + std::to_string(run) + " sequence " + std::to_string(s));
      std::vector<int> continuations;
      const int actions = 1 + pick(random) % 3;
      for (int a = 0; a < actions; ++a) {
        const int what = pick(random);
        if (what < 35) {
          continuations.push_back(0);
          const size_t index = continuations.size() - 1;
          inter.ShowInter("Level_Complete", pick(random) < 80, [&continuations, index] { ++continuations[index]; });
        } else if (what < 65) {
          button->Click();
        } else if (what < 75) {
          continuations.push_back(0);
          const size_t index = continuations.size() - 1;
          ads.ShowInterSplash([&continuations, index] { ++continuations[index]; });
        } else if (what < 88) {
          AdsSdk::SetAppState(platform::ads::AppState::Background);
          AdsSdk::SetAppState(platform::ads::AppState::Foreground);
          if (pick(random) < 20) ads.set_hideApp(true);
        } else {
          ads.LoadMrec("Mrec_Start_Level");
          ads.ShowMrec("Mrec_Start_Level", true);
        }
        fresh->RunFor(static_cast<float>(pick(random)) / 50.0f);
      }
      // Play on until everything has ended; the player closes the native panel when it lets them.
      float waited = 0;
      auto settled = [&] {
        for (int c : continuations) {
          if (c == 0) return false;
        }
        return !reward->requestPending() && !reward->rewardLoading && !inter.pending() && !ads.isShowingAds &&
               !ads.isShowingAppOpen && AdsSdk::Showing() == nullptr;
      };
      while (!settled() && waited < kBound) {
        if (services::PrimoNativeUI* panel = inter.nativeInter.get(); panel != nullptr && panel->closeEnabled() &&
                                                                    panel->owner().ownActive()) {
          panel->OnNativeClose();
        }
        fresh->RunFor(0.25f);
        waited += 0.25f;
        const bool fullScreen = AdsSdk::Showing() != nullptr || ads.isShowingAds || ads.isShowingAppOpen;
        if (!fullScreen) {
          ASSERT_EQ(platform::Time::timeScale(), 1);
        }
      }
      ASSERT_TRUE(settled()) << "a request did not end within " << kBound << " s";
      for (int c : continuations) ASSERT_EQ(c, 1);
      fresh->RunFor(1.1f);  // the sound fades back in over a second
      ASSERT_EQ(platform::Time::timeScale(), 1);
      ASSERT_FLOAT_EQ(platform::AudioListener::volume(), 1);
      ASSERT_FALSE(waiting->owner().ownActive() && !waiting->hiding()) << "the waiting screen stayed up";
    }
    // No ad call before consent allowed ads, none at all when it never did.
    for (const auto& call : AdsSdk::Calls()) {
      if (call.what.rfind("setting.", 0) == 0) continue;
      ASSERT_GE(allowedAt, 0) << "an ad call without consent: " << call.what;
      ASSERT_GE(call.time, allowedAt);
      if (call.what == "show") ++shows;
    }
    if (!ConsentSdk::CanRequestAds()) {
      EXPECT_EQ(AdsSdk::AdRequestCount(), 0);
    }
    fresh->Quit();
  }
  EXPECT_EQ(sequences, kRuns * kSequencesPerRun);
  EXPECT_GT(payouts, 0);
  EXPECT_GT(shows, payouts);
}

}  // namespace
