// The game played through its screens with the ads on: the interstitial after a level behind the
// ad waiting screen, the win screen's multiplier paid once by a rewarded ad; and with consent
// refused, the same play-through without a single ad call.
#include <gtest/gtest.h>

#include "core/flow/GameController.h"
#include "level/controller/LevelController.h"
#include "platform/content/Content.h"
#include "platform/core/Time.h"
#include "platform/services/AdsSdk.h"
#include "platform/services/ConsentSdk.h"
#include "services/ads/AdsController.h"
#include "services/ads/LoadingInter.h"
#include "services/ads/PrimoNativeUI.h"
#include "services/remote/PulseManager.h"
#include "tests/services/ServicesFixture.h"
#include "tests/support/GameDriver.h"
#include "tools/level-runner/LevelRunner.h"

namespace {

using platform::ads::AdsSdk;
using platform::consent::ConsentMode;
using platform::consent::ConsentSdk;
using game_driver::Screen;

class EndToEndAdsTest : public services_test::ServicesTest {
 protected:
  // Starts the game, then level 1 of the academy, and wins it by its route.
  void WinAcademyOne(game_driver::GameDriver& game) {
    core::PlayerModel& player = *game.LiveProfile();
    player.currentMode = static_cast<int>(core::LEVEL_MODE::ACADEMY);
    player.currentLevel = 1;
    core::GameController::Instance->StartLevel(false);
    const std::string ok = Screen("LoadingLevel/Card/BtnOk");
    ASSERT_TRUE(game.PressWhenReady(ok, 40)) << game.Why(ok);
    tools::level_runner::Route route;
    std::string error;
    ASSERT_TRUE(tools::level_runner::LoadRoute(platform::ResourceStore::ContentRoot() + "/routes/Academy_01.json",
                                               route, error));
    tools::level_runner::Driver driver(route);
    ASSERT_TRUE(game.RunUntil(
        [] {
          level::LevelController* lc = level::LevelController::Instance.get();
          return lc != nullptr && lc->isStart && !lc->isFail && !lc->isComplete;
        },
        20));
    ASSERT_TRUE(game.RunUntil(
        [] { return level::LevelController::Instance && level::LevelController::Instance->isComplete; }, 120,
        [&] {
          level::LevelController* lc = level::LevelController::Instance.get();
          if (lc != nullptr && lc->isStart && !lc->isComplete && !lc->isFail) driver.Step(*lc);
        }));
  }
  static int Shows(platform::ads::AdFormat format) {
    int n = 0;
    for (const auto& c : AdsSdk::Calls()) n += c.what == "show" && c.format == format ? 1 : 0;
    return n;
  }
};

TEST_F(EndToEndAdsTest, WithAdsOnTheInterstitialWaitsBehindTheWaitingScreenAndTheMultiplierPaysOnce) {
  services::PulseManager::AnalyticStatus = services::PulseStatus::Initialing;
  game_driver::GameDriver game(engine());
  ASSERT_TRUE(game.Start(ConsentMode::Granted));
  EXPECT_EQ(Shows(platform::ads::AdFormat::Interstitial), 1);  // the opening interstitial
  // A player past the first levels, and interstitials loaded when they are asked for.
  game.LiveProfile()->completeCount = 3;
  services::PrimoInter& slot = services::AdsController::Instance->InterAds[1];
  slot.preload = false;
  if (slot.inter) slot.inter->Destroy();  // the start-up's preloaded ad goes: this one waits for its load
  slot.inter.reset();
  WinAcademyOne(game);

  // The interstitial after the level: the waiting screen while it loads, then the ad, then the
  // native panel, which the player closes; then the win screen.
  const std::string waiting = Screen("uiLoadingAds");
  ASSERT_TRUE(game.RunUntil([&] { return game.IsShown(waiting); }, 15));
  ASSERT_TRUE(game.RunUntil([] { return services::AdsController::Instance->isShowingAds; }, 10));
  EXPECT_NE(AdsSdk::Showing(), nullptr);
  EXPECT_EQ(platform::Time::timeScale(), 0);  // the game holds still behind the ad
  services::PrimoNativeUI* panel = services::LoadingInter::Instance->nativeInter.get();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(game.RunUntil([&] { return AdsSdk::Showing() == nullptr && panel->closeEnabled(); }, 20));
  EXPECT_EQ(platform::Time::timeScale(), 1);
  EXPECT_FALSE(game.IsShown(Screen("Complete")));  // the game goes on only when the panel closes
  panel->btnClose->Click();
  const std::string x3 = Screen("Complete/Panel/Buttons/BtnAds");
  ASSERT_TRUE(game.RunUntil([&] { return game.Why(x3).empty(); }, 20)) << game.Why(x3);

  // The multiplier: one rewarded view watched to its end pays once.
  const int before = game.LiveProfile()->currentGold;
  ASSERT_TRUE(game.Press(x3));
  game.Press(x3);
  ASSERT_TRUE(game.RunUntil([] { return AdsSdk::Showing() != nullptr; }, 10));
  ASSERT_TRUE(game.RunUntil([] { return AdsSdk::Showing() == nullptr; }, 20));
  game.Run(2);
  const int after = game.LiveProfile()->currentGold;
  EXPECT_GT(after, before);
  EXPECT_EQ(Shows(platform::ads::AdFormat::Rewarded), 1);
  game.Press(x3);
  game.Run(10);
  EXPECT_EQ(game.LiveProfile()->currentGold, after);
  EXPECT_EQ(game.SavedProfile()->currentGold, after);
}

TEST_F(EndToEndAdsTest, WithConsentRefusedTheGamePlaysThroughWithoutAnAdCall) {
  services::PulseManager::AnalyticStatus = services::PulseStatus::Initialing;
  game_driver::GameDriver game(engine());
  ASSERT_TRUE(game.Start(ConsentMode::Denied));
  game.LiveProfile()->completeCount = 3;  // interstitials would be due
  WinAcademyOne(game);
  const std::string next = Screen("Complete/Panel/Buttons/BtnNext");
  ASSERT_TRUE(game.PressWhenReady(next, 20)) << game.Why(next);
  ASSERT_TRUE(game.RunUntil([&] { return game.IsShown(Screen("LoadingLevel/Card/BtnOk")); }, 40));
  EXPECT_EQ(game.SavedProfile()->currentLevel, 2);
  EXPECT_TRUE(AdsSdk::Calls().empty());
  EXPECT_GT(platform::analytics::AnalyticsSdk::Count("cmp_status_Obtained"), 0);
}

}  // namespace
