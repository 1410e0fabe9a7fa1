// The first start's language and age screens, played through the real game headless: pointer
// presses on their rows and buttons, the virtual clock for their countdowns, the profile read back
// from the data folder.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/flow/GameController.h"
#include "core/profile/SaveFile.h"
#include "core/ui/UIManager.h"
#include "platform/app/Application.h"
#include "platform/core/Time.h"
#include "platform/i18n/Localization.h"
#include "platform/io/Files.h"
#include "screens/firststart/UIAge.h"
#include "screens/firststart/UISelectLanguage.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/GameDriver.h"
#include "tests/support/UiDriver.h"

namespace {

using game_driver::Screen;

const std::string kLanguageRow = Screen("Language/Panel/Rows/Language");  // + its 1-based id
const std::string kLanguageDone = Screen("Language/Panel/BtnDone");
const std::string kLanguageCountdown = Screen("Language/Panel/AutoClose");
const std::string kAgeValue = Screen("Age/Panel/Counter/Value");
const std::string kAgePre = Screen("Age/Panel/BtnPre");
const std::string kAgeNext = Screen("Age/Panel/BtnNext");
const std::string kAgeDone = Screen("Age/Panel/BtnDone");
const std::string kAgeCountdown = Screen("Age/Panel/AutoClose/Text");
const std::string kGaragePlay = Screen("Garage/BottomUI/Play");

class FirstStartScreensTest : public testing_support::EngineTest {
 protected:
  static void SaveProfile(const core::PlayerModel& profile) {
    core::FileDataHelper::Save(platform::Application::Identifier(), profile);
  }
  bool Press(const std::string& path, float seconds = 10) {
    const bool pressed = game.PressWhenReady(path, seconds);
    EXPECT_TRUE(pressed) << path << ": " << game.Why(path);
    return pressed;
  }
  // From now on the garage's openings are counted (each InitGame opens it once).
  void CountGarageShows() {
    core::UIManager::Instance->Garage->onShowStart.AddListener([openings = garageOpenings] { ++*openings; });
  }
  bool InGarage() { return game.IsShown(kGaragePlay); }
  // The garage's openings so far, once a show begun this frame has started its fade.
  int GarageOpenings() {
    game.Run(0.5f);
    return *garageOpenings;
  }
  // How often the analytics lines of the data folder name `event`.
  int AnalyticsCount(const std::string& event) const {
    const auto text = platform::files::ReadAll(dataDir() + "/analytics.jsonl");
    int n = 0;
    for (size_t at = text ? text->find(event) : std::string::npos; at != std::string::npos; at = text->find(event, at + 1)) ++n;
    return n;
  }
  screens::UIAge& Age() { return *dynamic_cast<screens::UIAge*>(core::UIManager::Instance->Age.get()); }

  game_driver::GameDriver game{engine()};
  std::shared_ptr<int> garageOpenings = std::make_shared<int>(0);
};

TEST_F(FirstStartScreensTest, AFreshStartPicksALanguageAndAnAgeByTouchAndReachesTheGarageInThatLanguage) {
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(game.IsShown(Screen("Language")));
  EXPECT_FALSE(game.IsShown(kLanguageDone));
  CountGarageShows();

  // The rows show each language in its own words; the Done button comes 3 s after the choice.
  EXPECT_EQ(game.TextOf(kLanguageRow + "2"), "Español");
  ASSERT_TRUE(Press(kLanguageRow + "2"));
  EXPECT_FALSE(game.IsShown(kLanguageCountdown));
  game.Run(2.9f);
  EXPECT_FALSE(game.IsShown(kLanguageDone));
  ASSERT_TRUE(Press(kLanguageDone, 1));

  // The garage opens (the age screen waits for the next start) in Spanish.
  ASSERT_TRUE(game.RunUntil([&] { return InGarage(); }, 5));
  EXPECT_FALSE(game.IsShown(Screen("Age")));
  EXPECT_EQ(game.TextOf(kGaragePlay), "JUGAR");
  EXPECT_EQ(GarageOpenings(), 1);
  const auto saved = game.SavedProfile();
  ASSERT_NE(saved, nullptr);
  EXPECT_TRUE(saved->chooseLang);
  EXPECT_EQ(saved->currentLang, "Spanish");
  EXPECT_FALSE(saved->chooseAge);
  EXPECT_EQ(AnalyticsCount("On_select_language"), 1);
  EXPECT_EQ(AnalyticsCount("On_save_language"), 1);
  EXPECT_EQ(AnalyticsCount("On_wait_over_time"), 0);
}

TEST_F(FirstStartScreensTest, TheStoredLanguageIsAppliedAtStartAndTheAgeScreenFollowsInIt) {
  core::PlayerModel profile;
  profile.chooseLang = true;
  profile.currentLang = "Portuguese (Brazil)";
  SaveProfile(profile);
  ASSERT_TRUE(game.Start());
  EXPECT_EQ(platform::i18n::Current()->name, "Portuguese (Brazil)");
  ASSERT_TRUE(game.IsShown(Screen("Age")));
  EXPECT_EQ(game.TextOf(Screen("Age/Panel/Title")), "QUANTOS ANOS VOCÊ TEM?");
  CountGarageShows();

  ASSERT_TRUE(Press(kAgeNext));
  EXPECT_EQ(game.TextOf(kAgeValue), "19");
  ASSERT_TRUE(Press(kAgeDone, 4));
  ASSERT_TRUE(game.RunUntil([&] { return InGarage(); }, 5));
  EXPECT_EQ(game.TextOf(kGaragePlay), "JOGAR");
  EXPECT_EQ(GarageOpenings(), 1);
  const auto saved = game.SavedProfile();
  EXPECT_TRUE(saved->chooseAge);
  EXPECT_EQ(saved->currentLang, "Portuguese (Brazil)");
}

TEST_F(FirstStartScreensTest, AStoredLanguageTheGameDoesNotOfferLeavesEnglish) {
  core::PlayerModel profile;
  profile.chooseLang = true;
  profile.chooseAge = true;
  profile.currentLang = "Klingon";
  SaveProfile(profile);
  ASSERT_TRUE(game.Start());
  EXPECT_EQ(platform::i18n::CurrentIndex(), 0);
  EXPECT_TRUE(log().Contains("the stored language 'Klingon' is not offered"));
  ASSERT_TRUE(game.RunUntil([&] { return InGarage(); }, 5));
  EXPECT_EQ(game.TextOf(kGaragePlay), "PLAY");
}

TEST_F(FirstStartScreensTest, TheLanguageCountdownClosesOnceWithoutSavingAndNeverShowsANegativeNumber) {
  ASSERT_TRUE(game.Start());
  auto& screen = *dynamic_cast<screens::UISelectLanguage*>(core::UIManager::Instance->Language.get());
  CountGarageShows();
  std::vector<std::string> labels;
  const bool closed = game.RunUntil([&] { return InGarage(); }, 14, [&] {
    if (screen.owner().ownActive()) labels.push_back(game.TextOf(kLanguageCountdown));
  });
  ASSERT_TRUE(closed);
  ASSERT_GE(labels.size(), 2u);
  // One frame ahead of the age screen's: 9 once the first frame's time is counted.
  EXPECT_EQ(labels[1], "Auto close after 9s and show in next time.");
  for (const std::string& label : labels) EXPECT_EQ(label.find('-'), std::string::npos) << label;
  EXPECT_EQ(labels.back(), "Auto close after 0s and show in next time.");
  EXPECT_GT(screen.currentTime(), 10);
  EXPECT_EQ(GarageOpenings(), 1);
  const auto saved = game.SavedProfile();
  EXPECT_FALSE(saved != nullptr && saved->chooseLang);
  EXPECT_EQ(AnalyticsCount("On_wait_over_time"), 1);
}

TEST_F(FirstStartScreensTest, TheCountdownsFollowTheGameClockAndStopWhileTheGameIsPaused) {
  ASSERT_TRUE(game.Start());
  platform::Time::setTimeScale(0);  // a full-screen ad holds the game
  game.Run(20);
  EXPECT_TRUE(game.IsShown(Screen("Language")));
  platform::Time::setTimeScale(1);
  EXPECT_TRUE(game.RunUntil([&] { return InGarage(); }, 12));
}

TEST_F(FirstStartScreensTest, TheAgeCounterStepsOneBeyondEachEndOfItsRangeAndNoFurther) {
  core::PlayerModel profile;
  profile.chooseLang = true;
  SaveProfile(profile);
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(game.IsShown(Screen("Age")));
  EXPECT_EQ(game.TextOf(kAgeValue), "18");
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(Press(kAgePre));
  EXPECT_EQ(game.TextOf(kAgeValue), "<13");
  EXPECT_FALSE(Age().btnPre->interactable);
  EXPECT_FALSE(game.Press(kAgePre));
  ASSERT_TRUE(Press(kAgeNext));
  EXPECT_EQ(game.TextOf(kAgeValue), "13");
  EXPECT_TRUE(Age().btnPre->interactable);
  for (int i = 0; i < 23; ++i) ASSERT_TRUE(Press(kAgeNext));
  EXPECT_EQ(game.TextOf(kAgeValue), ">35");
  EXPECT_FALSE(Age().btnNext->interactable);
  EXPECT_EQ(Age().currentAge(), 36);
}

// A touch at 5 s stops the age countdown for good, or with ForceAutoClose restarts it from the
// full time: closed 10 s after the touch, not before.
class AgeCountdownTest : public FirstStartScreensTest, public ::testing::WithParamInterface<bool> {};

TEST_P(AgeCountdownTest, ATouchStopsOrRestartsTheCountdown) {
  const bool force = GetParam();
  core::PlayerModel profile;
  profile.chooseLang = true;
  SaveProfile(profile);
  ASSERT_TRUE(game.Start());
  Age().ForceAutoClose = force;
  game.Run(5);
  EXPECT_EQ(game.TextOf(kAgeCountdown).find("Auto close and show later in 4s") == 0 ||
                game.TextOf(kAgeCountdown).find("Auto close and show later in 5s") == 0,
            true)
      << game.TextOf(kAgeCountdown);
  ASSERT_TRUE(Press(kAgeNext, 2));
  game.Run(0.5f);
  EXPECT_EQ(game.IsShown(kAgeCountdown), force);
  if (force) {
    EXPECT_EQ(game.TextOf(kAgeCountdown), "Auto close and show later in 9s");
  }
  game.Run(9);  // 9.5 s after the touch
  EXPECT_TRUE(game.IsShown(Screen("Age")));
  game.Run(1.5f);
  EXPECT_EQ(!game.IsShown(Screen("Age")), force);
}

INSTANTIATE_TEST_SUITE_P(ForceAutoClose, AgeCountdownTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Restarts" : "Stops"; });

TEST_F(FirstStartScreensTest, DoneDuringTheHideAndTheCountdownRunningOutOpenTheGarageOnce) {
  core::PlayerModel profile;
  profile.chooseLang = true;
  SaveProfile(profile);
  ASSERT_TRUE(game.Start());
  Age().ForceAutoClose = true;
  CountGarageShows();
  ASSERT_TRUE(Press(kAgeNext));
  game.Run(9.8f);  // the Done button is there; the restarted countdown is about to run out
  ASSERT_TRUE(Press(kAgeDone, 1));
  game.Run(1);
  EXPECT_TRUE(InGarage());
  EXPECT_EQ(GarageOpenings(), 1);
  EXPECT_TRUE(game.SavedProfile()->chooseAge);
}

}  // namespace
