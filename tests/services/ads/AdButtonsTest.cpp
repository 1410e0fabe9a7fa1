#include <gtest/gtest.h>

#include "core/data/DataManager.h"
#include "core/ui/PopupBase.h"
#include "core/ui/UIManager.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"
#include "services/ads/ButtonInter.h"
#include "services/ads/ButtonReward.h"
#include "services/ads/LoadingInter.h"
#include "services/ads/PrimoNativeUI.h"
#include "tests/services/ServicesFixture.h"
#include "tests/support/AdCalls.h"

namespace {

using platform::ads::AdOutcome;
using platform::ads::AdsScript;
using platform::ads::AdsSdk;
using platform::SceneObject;
using services::ButtonReward;

class AdButtonsTest : public services_test::ServicesTest {
 protected:
  // A screen manager with only its ad waiting screen.
  core::PopupBase& WaitingScreen() {
    if (waiting_ == nullptr) {
      SceneObject* canvas = SceneObject::Create("Canvas", nullptr, true);
      canvas->Attach<platform::ui::Canvas>();
      SceneObject* screen = SceneObject::Create("uiLoadingAds", canvas, true);
      waiting_ = screen->Attach<core::PopupBase>();
      screen->SetActive(false);
      SceneObject* managerObject = SceneObject::Create("UIManager", canvas, true);
      managerObject->SetActive(false);
      auto* manager = managerObject->Attach<core::UIManager>();
      manager->uiLoadingAds = waiting_;
      managerObject->SetActive(true);
    }
    return *waiting_;
  }
  bool Waiting() { return WaitingScreen().owner().ownActive() && !WaitingScreen().hiding(); }

  struct RewardButton {
    ButtonReward* reward;
    platform::ui::Button* button;
    SceneObject* loading;
    SceneObject* content;
    int paid = 0;
  };
  std::unique_ptr<RewardButton> MakeRewardButton(const std::string& name, core::ADTYPE kind) {
    auto b = std::make_unique<RewardButton>();
    SceneObject* object = SceneObject::Create(name, nullptr, true);
    object->SetActive(false);
    b->button = object->Attach<platform::ui::Button>();
    b->reward = object->Attach<ButtonReward>();
    b->loading = SceneObject::Create("Loading", object, true);
    b->content = SceneObject::Create("Content", object, true);
    b->reward->Loading = b->loading;
    b->reward->Content = b->content;
    b->reward->adType = kind;
    RewardButton* raw = b.get();
    b->reward->OnRewardSuccess.AddListener([raw] { raw->paid += 1; });
    object->SetActive(true);
    return b;
  }

  core::PopupBase* waiting_ = nullptr;
};

TEST_F(AdButtonsTest, AReadyRewardedAdPaysOnlyTheButtonThatWasPressedOnce) {
  WaitingScreen();
  StartAds();
  auto pressed = MakeRewardButton("ClaimX3", core::ADTYPE::CLAIM_X3);
  auto other = MakeRewardButton("ClaimX3Too", core::ADTYPE::CLAIM_X3);
  pressed->button->Click();
  pressed->button->Click();  // a double press starts one view
  EXPECT_TRUE(Waiting());
  Run(5);
  EXPECT_EQ(pressed->paid, 1);
  EXPECT_EQ(other->paid, 0);
  EXPECT_FALSE(Waiting());
  EXPECT_FALSE(pressed->reward->requestPending());
  EXPECT_EQ(Calls("show").size(), 1u);
}

TEST_F(AdButtonsTest, ANotReadyAdIsLoadedBehindTheSpinnerAndShownWhenItArrives) {
  WaitingScreen();
  Ads().RewardAds[0].preload = false;
  StartAds();
  auto b = MakeRewardButton("Revive", core::ADTYPE::REVIVE);
  AdsScript::Push("reward-default-1", Fill(1.0f));
  b->button->Click();
  EXPECT_TRUE(b->loading->ownActive());
  EXPECT_FALSE(b->content->ownActive());
  Run(1.5f);
  EXPECT_FALSE(b->loading->ownActive());
  EXPECT_TRUE(b->content->ownActive());
  Run(5);
  EXPECT_EQ(b->paid, 1);
}

TEST_F(AdButtonsTest, ALoadThatDoesNotComeInTimePaysNothingAndFreesTheButton) {
  WaitingScreen();
  Ads().RewardAds[0].preload = false;
  StartAds();
  auto b = MakeRewardButton("SkipLevel", core::ADTYPE::SKIP_LEVEL);
  AdOutcome slow = Fill(8.0f);
  AdsScript::Push("reward-default-1", slow);
  b->button->Click();
  Run(6.5f);  // TimeLoadInter
  EXPECT_FALSE(Waiting());
  EXPECT_FALSE(b->reward->requestPending());
  EXPECT_FALSE(b->reward->rewardLoading);
  EXPECT_TRUE(b->content->ownActive());
  Run(5);  // the late load shows nothing
  EXPECT_EQ(b->paid, 0);
  EXPECT_TRUE(Calls("show").empty());
}

TEST_F(AdButtonsTest, AnAdClosedEarlyPaysNothingAndTakesTheWaitingScreenAway) {
  WaitingScreen();
  AdOutcome early = Fill();
  early.close = AdOutcome::Close::Early;
  AdsScript::Push("reward-default-1", early);
  StartAds();
  auto b = MakeRewardButton("FreeCoin", core::ADTYPE::FREE_COIN);
  int extra = 0;
  b->reward->ShowReward([&] { ++extra; });
  Run(5);
  EXPECT_EQ(b->paid, 0);
  EXPECT_EQ(extra, 0);
  EXPECT_FALSE(Waiting());
  // The extra action does not stay behind for a later plain press.
  b->button->Click();
  Run(5);
  EXPECT_EQ(b->paid, 1);
  EXPECT_EQ(extra, 0);
}

TEST_F(AdButtonsTest, WithoutTheFacadeAPressDoesNothing) {
  WaitingScreen();
  auto b = MakeRewardButton("Spin", core::ADTYPE::SPIN);
  b->button->Click();
  Run(7);
  EXPECT_EQ(b->paid, 0);
  EXPECT_FALSE(Waiting());
}

// ---- the interstitial waiting path ----

class LoadingInterTest : public AdButtonsTest {
 protected:
  services::LoadingInter& Inter() { return *services::LoadingInter::Instance; }
  services::PrimoNativeUI& Panel() { return *Inter().nativeInter; }
  void ClosePanel() {
    Run(6);  // count-down and delay
    ASSERT_TRUE(Panel().closeEnabled());
    Panel().OnNativeClose();
    Run(1);
  }
};

TEST_F(LoadingInterTest, NotAllowedOrPreloadingPathsEndAsTheFacadeSays) {
  StartAds();
  int done = 0;
  Inter().ShowInter("Level_Complete", false, [&] { ++done; });
  EXPECT_EQ(done, 1);
  Remote().TimeFirstInter = 0;
  Inter().ShowInter("Level_Complete", true, [&] { ++done; });  // preloading slot: the facade shows it
  EXPECT_EQ(done, 1);
  EXPECT_EQ(Calls("show").size(), 1u);
  Run(5);
  EXPECT_EQ(done, 2);
}

TEST_F(LoadingInterTest, TheWaitPathEndsOnTheNativePanelAndContinuesOnlyWhenItCloses) {
  WaitingScreen();
  Ads().InterAds[1].preload = false;
  Remote().TimeFirstInter = 0;
  StartAds();
  int done = 0;
  AdsScript::Push("inter-default-1", Fill(1.0f));
  Inter().ShowInter("Start_Level", true, [&] { ++done; });
  EXPECT_TRUE(Waiting());
  Run(2);  // loaded: the interstitial shows over the panel
  EXPECT_FALSE(Waiting());
  EXPECT_EQ(Calls("show").size(), 1u);
  EXPECT_TRUE(Panel().owner().ownActive());
  Run(4);
  EXPECT_EQ(done, 0);
  ClosePanel();
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(Inter().pending());
}

TEST_F(LoadingInterTest, ATimedOutLoadStillEndsOnThePanelAndTheLateAdServesTheNextRequest) {
  WaitingScreen();
  Ads().InterAds[1].preload = false;
  StartAds();
  int done = 0;
  AdsScript::Push("inter-default-1", Fill(8.0f));
  Inter().ShowInter("Level_Fail", true, [&] { ++done; });
  Run(6.5f);
  EXPECT_FALSE(Waiting());
  EXPECT_TRUE(Panel().owner().ownActive());
  EXPECT_TRUE(Calls("show").empty());
  ClosePanel();
  EXPECT_EQ(done, 1);
  Run(3);  // the late ad arrives: nothing happens for the old request
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(Ads().IsInterReady());
}

TEST_F(LoadingInterTest, TheWaitPathWithTheMasterSwitchOffContinuesAtOnce) {
  WaitingScreen();
  Ads().InterAds[1].preload = false;
  StartAds();
  Remote().ShowInter = false;
  int done = 0;
  Inter().ShowInter("Win_Replay", true, [&] { ++done; });
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(Waiting());
}

TEST_F(LoadingInterTest, ASecondRequestWhileOneWaitsContinuesAtOnceAndTheFirstStillOnce) {
  WaitingScreen();
  Ads().InterAds[1].preload = false;
  StartAds();
  int first = 0;
  int second = 0;
  AdsScript::Push("inter-default-1", Fill(1.0f));
  Inter().ShowInter("Start_Level", true, [&] { ++first; });
  Inter().ShowInter("Complete_Next", true, [&] { ++second; });
  EXPECT_EQ(second, 1);
  Run(6);
  ClosePanel();
  Panel().OnNativeClose();  // a second tap during the hide
  Run(1);
  EXPECT_EQ(first, 1);
}

// ---- the interstitial button ----

// The interstitial button on the base scene's waiting screen and facade: with the start-of-level
// gate closed it acts at once without an ad; with it open one press shows one interstitial named
// after the button's object, and the button acts once, after the ad.
TEST_F(AdButtonsTest, AnInterstitialButtonNamesItsPlacementAfterItsObjectAndActsOnceAfterIt) {
  StartAds();
  SceneObject* object = SceneObject::Create("Pause_replay", nullptr, true);
  auto* button = object->Attach<platform::ui::Button>();
  auto* inter = object->Attach<services::ButtonInter>();
  int acted = 0;
  inter->OnInterSuccess.AddListener([&] { ++acted; });
  button->Click();  // no catalogue: the completed-level gate is closed
  EXPECT_EQ(acted, 1);
  EXPECT_TRUE(Calls("show").empty());

  core::CarData cars;
  SceneObject* data = SceneObject::Create("DataManager");
  data->SetActive(false);
  auto* catalogue = data->Attach<core::DataManager>();
  catalogue->cars = &cars;
  data->SetActive(true);
  core::GameController* game = &Game();
  catalogue->LinkProfile({[game] { return game->_player; }, [game] { return game->remoteConfig; }});
  game->_player->completeCount = Remote().InterStartFromLevel;
  acted = 0;
  button->Click();
  button->Click();
  EXPECT_EQ(Calls("show").size(), 1u);
  EXPECT_EQ(acted, 0);
  Run(5);  // the ad's show time, then its close
  EXPECT_EQ(acted, 1);
  EXPECT_EQ(testing_support::EventPlacements("Ad_inters_show_Success"), std::vector<std::string>{"Pause_replay"});
}

}  // namespace
