#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/data/DataManager.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "screens/loading/UILoading.h"
#include "screens/loading/UILoadingAds.h"
#include "screens/loading/UILoadingLevel.h"
#include "tests/screens/ScreenServices.h"
#include "tests/screens/ScreenScene.h"

namespace {

using platform::ads::AdOutcome;
using platform::ads::AdsScript;
using screens_test::StartedAds;

class LoadingCardTest : public screens_test::ScreenSceneTest {
 protected:
  void SetUp() override {
    platform::SceneManager::RegisterScene("TestLevelScene", [](platform::Scene&) {});
    BuildBase({"LoadingLevel"});
    card = core::UIManager::Instance->LoadingLevel.get()
               ? dynamic_cast<screens::UILoadingLevel*>(core::UIManager::Instance->LoadingLevel.get())
               : nullptr;
    ASSERT_NE(card, nullptr);
    core::DataManager::Instance->CurrentLevel()->scene = "TestLevelScene";
  }
  // Shows the card the way the game controller does and returns the game time its slide-in ended.
  float ShowCard(bool sameScene) {
    float shownAt = -1;
    core::UIManager::Instance->ShowLoadingLevel([this, sameScene, &shownAt] {
      shownAt = platform::Time::time();
      if (sameScene) {
        card->NotLoadScene();
      } else {
        card->LoadScene();
      }
    });
    RunUntil([&] { return shownAt >= 0; }, 2);
    return shownAt;
  }
  bool OkShown() const { return IsShown("LoadingLevel/Card/BtnOk"); }
  bool IsShown(const std::string& path) const {
    platform::SceneObject* o = At(path);
    return o != nullptr && o->effectiveActive();
  }
  screens::UILoadingLevel* card = nullptr;
  StartedAds ads;
};

TEST_F(LoadingCardTest, ANewSceneShowsOkOnceLoadedAndTheBarHasRaced) {
  ShowCard(false);
  EXPECT_FALSE(OkShown());
  EXPECT_TRUE(IsShown("LoadingLevel/Card/Loading"));
  ASSERT_TRUE(RunUntil([&] { return OkShown(); }, 3));
  EXPECT_TRUE(card->loaded);
  EXPECT_FALSE(IsShown("LoadingLevel/Card/Loading"));
  EXPECT_NE(platform::SceneManager::GetSceneByName("TestLevelScene"), nullptr);
  EXPECT_EQ(TextAt("LoadingLevel/Card/Loading/Percent"), "100%");
}

TEST_F(LoadingCardTest, TheSameSceneShowsOkAboutThreeSecondsAfterTheSlideIn) {
  const float shownAt = ShowCard(true);
  Run(3.0f);
  EXPECT_FALSE(OkShown());
  ASSERT_TRUE(RunUntil([&] { return OkShown(); }, 1));
  const float after = platform::Time::time() - shownAt;
  EXPECT_NEAR(after, 3.3f, 0.15f);
}

TEST_F(LoadingCardTest, ThePercentLabelIsTheWholePartOfTheFill) {
  ShowCard(true);
  Run(1.0f);
  // Refreshed every 0.04 s, so it may lag the bar by a step.
  const float fill = card->imgFill->fillAmount();
  const std::string shown = TextAt("LoadingLevel/Card/Loading/Percent");
  ASSERT_EQ(shown.back(), '%');
  // stoi stops at the percent sign. With a fill of 0.057 the whole part is 5, so the label may
  // read 5% or, one refresh behind, 4%.
  const int percent = std::stoi(shown);
  EXPECT_LE(percent, static_cast<int>(fill * 100));
  EXPECT_GE(percent, static_cast<int>(fill * 100) - 1);
  EXPECT_GT(fill, 0.04f);
  EXPECT_LT(fill, 0.08f);
}

TEST_F(LoadingCardTest, ShowsTheLevelsNamePictureAndDescription) {
  ShowCard(true);
  core::LevelModel* level = core::DataManager::Instance->CurrentLevel();
  EXPECT_EQ(TextAt("LoadingLevel/Card/Description"), level->description);
  EXPECT_EQ(TextAt("LoadingLevel/Card/Title"), "Parking Academy 1");  // the first lesson is no "next level"
  auto* thumb = Get<platform::ui::Image>("LoadingLevel/Card/Thumb");
  EXPECT_EQ(thumb->sprite, level->thumbnail);
  EXPECT_EQ(thumb->owner().rectTransform()->sizeOffset(), platform::Vector2(188, 188));
  EXPECT_EQ(thumb->transform().localScale(), platform::Vector3(2, 2, 2));
}

// The OK condition: bar full and level loaded, and the rectangle's view exists or ads are off; a
// view that never comes (rectangles switched off while the other ads run) does not keep the card
// closed for good. The cases share one facade, so the one whose view comes is last.
TEST_F(LoadingCardTest, OkWaitsForTheRectangleViewUnlessAdsAreOff) {
  struct Case {
    const char* name;
    bool rectangles;
    bool adsOn;
    float okWithin;  // seconds after the bar is full
  } cases[] = {{"no view comes", false, true, 3.1f}, {"ads off", true, false, 0.1f}, {"view", true, true, 0.1f}};
  ads.Start();
  core::RemoteConfig& remote = *core::GameController::Instance->remoteConfig;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    remote.UsePrimoMrec = c.rectangles;
    remote.ShowInter = c.adsOn;
    ShowCard(false);
    ASSERT_TRUE(RunUntil([&] { return card->loaded && card->imgFill->fillAmount() >= 1; }, 3));
    if (c.okWithin > 1) {
      Run(2.5f);
      EXPECT_FALSE(OkShown());
    }
    EXPECT_TRUE(RunUntil([&] { return OkShown(); }, c.okWithin));
    const bool shown = c.rectangles && c.adsOn;
    EXPECT_EQ(StartedAds::RectanglesOnScreen(), shown ? std::vector<std::string>{"mrec-start-level-1"}
                                                       : std::vector<std::string>{});
    card->Hide(false);
    Run(0.1f);
  }
}

TEST_F(LoadingCardTest, OkActsOncePerShowAndTakesTheRectangleAway) {
  ads.Start();
  ShowCard(false);
  ASSERT_TRUE(RunUntil([&] { return OkShown(); }, 3));
  ASSERT_EQ(StartedAds::RectanglesOnScreen(), std::vector<std::string>{"mrec-start-level-1"});
  Press("LoadingLevel/Card/BtnOk");
  EXPECT_FALSE(OkShown());
  card->OnOk();  // a second press that slipped through
  EXPECT_TRUE(RunUntil([&] { return !card->owner().ownActive(); }, 1));
  EXPECT_TRUE(StartedAds::RectanglesOnScreen().empty());
}

TEST_F(LoadingCardTest, AMissionStartedFromTheCardIsNotStartedAgainByTheNextEntry) {
  core::GameController::Instance->loadOpenWorld = true;
  core::UIManager::Instance->ShowLoadingLevel([this] { card->LoadMissonOpenWorld(); });
  ASSERT_TRUE(RunUntil([&] { return OkShown(); }, 5));
  EXPECT_TRUE(card->missionOpenWorld);
  Press("LoadingLevel/Card/BtnOk");
  EXPECT_FALSE(card->missionOpenWorld);
  Run(0.5f);
  core::UIManager::Instance->ShowLoadingLevel([this] { card->NotLoadScene(); });
  ASSERT_TRUE(RunUntil([&] { return OkShown(); }, 5));
  EXPECT_FALSE(card->missionOpenWorld);
}

TEST_F(LoadingCardTest, AFailedLoadReturnsToTheGarageOnceTheBarIsFull) {
  core::DataManager::Instance->CurrentLevel()->scene = "NoSuchScene";
  core::GameController::Instance->isRunning = true;
  ShowCard(false);
  Run(15);
  EXPECT_TRUE(card->loadFailed());
  EXPECT_TRUE(core::GameController::Instance->isRunning);  // the bar is still creeping
  ASSERT_TRUE(RunUntil([] { return !core::GameController::Instance->isRunning; }, 7));
  EXPECT_FALSE(OkShown());
  EXPECT_TRUE(log().Contains("Could not load NoSuchScene"));
}

TEST_F(LoadingCardTest, AReshowForgetsTheWaitOfTheShowBefore) {
  ShowCard(true);
  Run(2.0f);
  card->Hide(false);
  core::DataManager::Instance->CurrentLevel()->scene = "";  // nothing will load this time
  ShowCard(false);
  Run(1.5f);  // the old 3 s wait would have ended here
  EXPECT_FALSE(card->loaded);
}

// The start-up loading screen of the base scene with its services: the game controller's start-up
// gathers consent (granted) and starts the ads service with the opening ads.
class StartUpLoadingTest : public screens_test::ScreenSceneTest {
 protected:
  void SetUp() override {
    ads.Facade();
    BuildBase({"Loading"});
    loading = dynamic_cast<screens::UILoading*>(core::UIManager::Instance->Loading.get());
    ASSERT_NE(loading, nullptr);
  }
  bool OpeningAdsSettled() { return ads.Facade().adCount() > 1; }
  screens::UILoading* loading = nullptr;
  StartedAds ads;
};

TEST_F(StartUpLoadingTest, SettledAdsFillTheBarFastButTheHandOverWaitsForTheScene) {
  platform::SceneManager::InjectSlowActivation("2_GarageScene", 600);  // ten seconds late
  ASSERT_TRUE(RunUntil([&] { return OpeningAdsSettled(); }, 6));
  Run(0.65f);
  EXPECT_GE(loading->imgFill->value(), 1.0f);
  EXPECT_TRUE(loading->timerLoad);
  EXPECT_TRUE(StartedAds::Calls("show").empty());
  ASSERT_TRUE(RunUntil([&] { return !loading->timerLoad; }, 10));
  EXPECT_EQ(StartedAds::Calls("show"), std::vector<std::string>{"inter-open-1"});  // the opening interstitial
  EXPECT_FALSE(loading->imgFill->transform().parent()->owner().ownActive());
}

TEST_F(StartUpLoadingTest, WithoutSettledAdsTheBarTakesThirtySeconds) {
  AdOutcome never;
  never.load = AdOutcome::Load::Never;
  AdsScript::SetDefault(never);  // the opening ads never come
  Run(29.5f);
  EXPECT_FALSE(OpeningAdsSettled());
  EXPECT_TRUE(loading->timerLoad);
  EXPECT_LT(loading->imgFill->value(), 1.0f);
  EXPECT_GT(loading->imgFill->value(), 0.97f);
  ASSERT_TRUE(RunUntil([&] { return !loading->timerLoad; }, 1));
}

TEST_F(StartUpLoadingTest, TipsTurnEveryOneAndAHalfSeconds) {
  const auto& tips = loading->lstTip;
  ASSERT_GE(tips.size(), 3u);
  // The checks fall at 1.45, 1.55 and 3.05 s, close around the changes at 1.5 and 3.0 s. tips
  // refers to the screen's own list, so it is not read again after the clear.
  Run(1.45f);
  EXPECT_EQ(loading->txtTip->text, tips[0]);
  Run(0.1f);
  EXPECT_EQ(loading->txtTip->text, tips[1]);
  Run(1.5f);
  EXPECT_EQ(loading->txtTip->text, tips[2]);
  loading->lstTip.clear();  // no tips: nothing to turn
  Run(2);
}

TEST_F(StartUpLoadingTest, TheAppOpenOverlayEndsWhenTheAdIsReadyOrAfterItsWait) {
  ASSERT_TRUE(RunUntil([&] { return !loading->timerLoad; }, 10));
  ASSERT_TRUE(StartedAds::Watch());  // the opening interstitial
  loading->Hide(false);
  services::AdsController& facade = ads.Facade();
  facade.set_gameLoaded(true);
  // The ad becomes ready half a second into the overlay: shown, and the overlay goes.
  AdOutcome slow;
  slow.latency = 0.5f;
  AdsScript::Push("app-open-1", slow);
  facade.set_loadOpenAd(true);
  facade.LoadAdOpen(true);
  loading->Show(false);
  Run(0.4f);
  EXPECT_EQ(StartedAds::Calls("show"), std::vector<std::string>{"inter-open-1"}) << "not before it is ready";
  Run(0.2f);
  EXPECT_EQ(StartedAds::Calls("show").back(), "app-open-1");
  EXPECT_FALSE(facade.loadOpenAd());
  Run(0.5f);
  EXPECT_FALSE(loading->owner().ownActive());
  ASSERT_TRUE(StartedAds::Watch());
  Run(0.5f);  // the closed ad's own end of the overlay has run
  // The ad never comes: the overlay goes after TimeLoadOpenAds, and a cancel from the first
  // overlay cannot end this one early.
  AdOutcome never;
  never.load = AdOutcome::Load::Never;
  AdsScript::Push("app-open-1", never);
  facade.set_loadOpenAd(true);
  facade.LoadAdOpen(true);
  core::GameController::Instance->remoteConfig->TimeLoadOpenAds = 2;
  loading->Show(false);
  Run(1.5f);
  EXPECT_TRUE(loading->owner().ownActive());
  Run(1.0f);
  EXPECT_FALSE(facade.loadOpenAd());
  Run(0.5f);
  EXPECT_FALSE(loading->owner().ownActive());
}

class StartUpWithoutAdsTest : public screens_test::ScreenSceneTest {};

TEST_F(StartUpWithoutAdsTest, HandsOverAsSoonAsTheSceneIsLoaded) {
  BuildBase({"Loading"});
  auto* loading = dynamic_cast<screens::UILoading*>(core::UIManager::Instance->Loading.get());
  ASSERT_NE(loading, nullptr);
  EXPECT_TRUE(RunUntil([&] { return !loading->timerLoad; }, 1.5f));
}

class AdsWaitTest : public screens_test::ScreenSceneTest {};

TEST_F(AdsWaitTest, CountsDownWholeSecondsAndNeverBelowZero) {
  BuildBase({"uiLoadingAds"});
  core::GameController::Instance->remoteConfig->TimeLoadInter = 4;
  auto* wait = dynamic_cast<screens::UILoadingAds*>(core::UIManager::Instance->uiLoadingAds.get());
  ASSERT_NE(wait, nullptr);
  wait->Show(false);
  Run(1.5f);
  EXPECT_EQ(wait->txtTime->text, "2");
  EXPECT_NEAR(wait->imgFill->fillAmount(), 0.625f, 0.01f);
  Run(5);
  EXPECT_EQ(wait->txtTime->text, "0");
  EXPECT_EQ(wait->currentTime, 0);
  EXPECT_EQ(wait->imgFill->fillAmount(), 0);
}

}  // namespace

namespace {

// A stored wait from an older save (or any other source) that no countdown can show.
TEST_F(AdsWaitTest, AWaitBeyondReasonNeverShowsANegativeOrWrappedNumber) {
  BuildBase({"uiLoadingAds"});
  auto* wait = dynamic_cast<screens::UILoadingAds*>(core::UIManager::Instance->uiLoadingAds.get());
  ASSERT_NE(wait, nullptr);
  for (const float stored : {1e30f, -5.0f, std::numeric_limits<float>::infinity(), std::nanf("")}) {
    SCOPED_TRACE(stored);
    core::GameController::Instance->remoteConfig->TimeLoadInter = stored;
    wait->Show(false);
    Run(0.5f);
    const int shown = std::stoi(wait->txtTime->text);
    EXPECT_GE(shown, 0);
    EXPECT_LE(shown, 86400);
    wait->Hide(false);
    Run(0.5f);
  }
}

}  // namespace
