// A new player's first starts, played from a fresh data folder through the screens alone, with the
// real services and their stand-ins: the consent form, the opening ad, the language screen and the
// garage in the language chosen; at the next start the age screen in that language, the
// instructor, the first lesson started, paused, restarted and won, the garage's offer and lucky
// wheel spun with a rewarded video, the daily reward, the settings (controls, volumes, the language
// back to English) and the next level driven with the controls chosen. The profile read back from
// the file holds every claim and choice, and a third start opens on the garage as it was left.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/flow/GameController.h"
#include "core/profile/SaveFile.h"
#include "core/ui/UIManager.h"
#include "platform/app/Application.h"
#include "platform/audio/Audio.h"
#include "platform/core/Time.h"
#include "platform/i18n/Localization.h"
#include "platform/input/Input.h"
#include "platform/services/AdsSdk.h"
#include "platform/services/AnalyticsSdk.h"
#include "platform/services/ConsentSdk.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Selectables.h"
#include "platform/util/Format.h"
#include "platform/util/Random.h"
#include "screens/rewards/UISpin.h"
#include "tests/screens/RouteDrive.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/UiDriver.h"

namespace {

using game_driver::Screen;
using platform::ads::AdFormat;
using platform::ads::AdsSdk;
using platform::consent::ConsentMode;

class FirstPlayTest : public testing_support::EngineTest {
 protected:
  bool Press(game_driver::GameDriver& game, const std::string& path, float seconds = 20) {
    const bool pressed = game.PressWhenReady(path, seconds);
    EXPECT_TRUE(pressed) << path << ": " << game.Why(path);
    return pressed;
  }
  static bool Shown(const std::string& path) { return ui_driver::IsShown(path); }
  // The English text the layout gives the label at `path`.
  static std::string Written(const std::string& path) {
    platform::SceneObject* object = ui_driver::Find(path);
    auto* text = object != nullptr ? object->FindInChildren<platform::ui::Text>(true) : nullptr;
    return text != nullptr ? text->text : "";
  }
  // The label shows its text as the current language's table has it, and not the English.
  static void ExpectTranslated(const std::string& path) {
    const std::string english = Written(path);
    ASSERT_FALSE(english.empty()) << path;
    EXPECT_EQ(ui_driver::TextOf(path), platform::i18n::Translate(english)) << path;
    EXPECT_NE(ui_driver::TextOf(path), english) << path << " is still in English";
  }
  // Paints, rims, tyres and cars owned.
  static size_t Owned(const core::PlayerModel& p) {
    return p.listColor.size() + p.listWheel.size() + p.listTire.size() + p.listCar.size();
  }
  static int Shows(AdFormat format) {
    int n = 0;
    for (const auto& call : AdsSdk::Calls()) n += call.what == "show" && call.format == format;
    return n;
  }
  static bool MediumRectangleShown(const std::string& unit) {
    for (const auto& banner : AdsSdk::VisibleBanners()) {
      if (banner->unit() == unit && banner->size() == platform::ads::BannerSize::MediumRectangle) return true;
    }
    return false;
  }
  // The screens on show, for failure messages.
  static std::string ShownScreens() {
    std::string names;
    platform::SceneObject* screens = ui_driver::Find("Canvas/UIManager/Screens");
    for (int i = 0; screens != nullptr && i < screens->childCount(); ++i) {
      if (screens->GetChild(i)->effectiveActive()) names += " " + screens->GetChild(i)->name();
    }
    return names;
  }
};

TEST_F(FirstPlayTest, AFreshDataFolderToTheFirstLessonWonWithEveryChoiceSaved) {
  const std::string garagePlay = Screen("Garage/BottomUI/Play");
  const std::string accept = "ConsentForm(Clone)/Panel/Accept";

  // ---- the first start ----
  platform::Random::InitState(20270104);  // the run's draws, as --seed gives them
  game_driver::GameDriver game(engine());
  // The start-up waits on the consent form, so the start does not wait for its hand-over.
  game.Start(ConsentMode::Required, 0);
  ASSERT_TRUE(game.RunUntil([&] { return Shown(accept); }, 20)) << ShownScreens();
  EXPECT_EQ(AdsSdk::AdRequestCount(), 0);  // no ad before the answer
  ASSERT_TRUE(Press(game, accept));

  // The opening interstitial, then the language screen.
  ASSERT_TRUE(game.RunUntil([] { return AdsSdk::Showing() != nullptr; }, 30)) << ShownScreens();
  EXPECT_EQ(AdsSdk::Showing()->format(), AdFormat::Interstitial);
  EXPECT_EQ(AdsSdk::Showing()->unit(), "inter-open-1");
  EXPECT_TRUE(game.RunUntil([] { return platform::Time::timeScale() == 0; }, 1)) << "the game holds still behind it";
  ASSERT_TRUE(game.RunUntil([] { return AdsSdk::Showing() == nullptr; }, 20));
  const std::string languageRow = Screen("Language/Panel/Rows/Language");
  ASSERT_TRUE(game.RunUntil([&] { return Shown(languageRow + "2"); }, 20)) << ShownScreens();
  EXPECT_FALSE(Shown(Screen("Garage")));
  const int spanish = platform::i18n::Find("Spanish", false);
  ASSERT_GE(spanish, 0);
  EXPECT_EQ(game.TextOf(languageRow + "2"), platform::i18n::Languages()[spanish].nativeName);
  ASSERT_TRUE(Press(game, languageRow + "2"));
  EXPECT_TRUE(MediumRectangleShown("mrec-open-1")) << "the opening rectangle ad stands beside the choice";
  ASSERT_TRUE(Press(game, Screen("Language/Panel/BtnDone"), 5));

  // The garage speaks Spanish; the instructor choice of a first visit comes over it.
  ASSERT_TRUE(game.RunUntil([&] { return Shown(garagePlay); }, 10)) << ShownScreens();
  EXPECT_EQ(platform::i18n::Current()->name, "Spanish");
  EXPECT_FALSE(MediumRectangleShown("mrec-open-1")) << "the rectangle ad leaves with the screen";
  for (const char* label : {"Garage/BottomUI/Play", "Garage/RightUI/Daily", "Garage/RightUI/Spin",
                            "Garage/TopUI/Settings", "Garage/Upgrades/Paint"}) {
    ExpectTranslated(Screen(label));
  }
  EXPECT_EQ(game.SavedProfile()->currentLang, "Spanish");
  EXPECT_FALSE(Shown(Screen("Age")));  // the age waits for the next start
  EXPECT_EQ(platform::analytics::AnalyticsSdk::Count("On_save_language"), 1);

  // The player closes the game here, with the instructor choice still open.
  engine().Quit();

  // ---- the next start: no consent form, the age screen in Spanish ----
  platform::Engine nextStart;
  game_driver::GameDriver again(nextStart);
  ASSERT_TRUE(again.Start(ConsentMode::Required));
  EXPECT_FALSE(platform::consent::ConsentSdk::FormShowing());
  EXPECT_TRUE(platform::consent::ConsentSdk::CanRequestAds());  // the stored answer
  EXPECT_EQ(Shows(AdFormat::Interstitial), 1);
  const std::string agePanel = Screen("Age/Panel/");
  ASSERT_TRUE(again.RunUntil([&] { return Shown(agePanel + "BtnNext"); }, 10)) << ShownScreens();
  EXPECT_EQ(platform::i18n::Current()->name, "Spanish");
  ExpectTranslated(agePanel + "Title");
  EXPECT_EQ(again.TextOf(agePanel + "Counter/Value"), "18");
  ASSERT_TRUE(Press(again, agePanel + "BtnNext"));
  ASSERT_TRUE(Press(again, agePanel + "BtnNext"));
  ASSERT_TRUE(Press(again, agePanel + "BtnPre"));
  EXPECT_EQ(again.TextOf(agePanel + "Counter/Value"), "19");
  ASSERT_TRUE(Press(again, agePanel + "BtnDone", 5));
  ASSERT_TRUE(again.RunUntil([&] { return Shown(garagePlay); }, 10)) << ShownScreens();
  EXPECT_TRUE(again.SavedProfile()->chooseAge);

  // ---- the instructor, whose choice opens the level menu on its first lesson ----
  ASSERT_TRUE(Press(again, Screen("SettingsInstructor/Cards/Instructor2")));
  ASSERT_TRUE(again.RunUntil([&] { return Shown(Screen("SelectLevel/Tutorial/StartLesson")); }, 10)) << ShownScreens();
  ExpectTranslated(Screen("SelectLevel/Tutorial/Message"));
  EXPECT_FALSE(again.SavedProfile()->firstStart);

  // ---- the first lesson: started, paused by Escape, restarted, won by its route ----
  ASSERT_TRUE(Press(again, Screen("SelectLevel/Tutorial/StartLesson")));
  ASSERT_TRUE(Press(again, Screen("LoadingLevel/Card/BtnOk"), 40));
  ASSERT_TRUE(again.RunUntil([] { return level::LevelController::Instance && level::LevelController::Instance->isStart; }, 30));
  again.Run(1);
  ExpectTranslated(Screen("Ingame/ControlGroup/FunctionLeft/StartStop/Label"));
  platform::Input::SetKey(platform::KeyCode::Escape, true);
  again.Run(0.1f);
  platform::Input::SetKey(platform::KeyCode::Escape, false);
  const std::string restart = Screen("Pause/Content/BtnRestart");
  ASSERT_TRUE(again.RunUntil([&] { return Shown(restart); }, 5)) << ShownScreens();
  ExpectTranslated(restart);
  EXPECT_TRUE(level::LevelController::Instance->isPause);
  ASSERT_TRUE(Press(again, restart));
  ASSERT_TRUE(Press(again, Screen("LoadingLevel/Card/BtnOk"), 40));
  // The restarted run is set up afresh (the paused one still counts as started until then).
  ASSERT_TRUE(again.RunUntil([] { return level::LevelController::Instance && !level::LevelController::Instance->isStart; }, 10));
  ASSERT_TRUE(screens_test::DriveRoute(again, "routes/Academy_01.json", true));
  const std::string home = Screen("Complete/Panel/Buttons/BtnHome");
  ASSERT_TRUE(again.RunUntil([&] { return Shown(home); }, 20));
  ExpectTranslated(Screen("Complete/Panel/Title"));
  const auto won = again.SavedProfile();
  ASSERT_TRUE(Press(again, home));
  ASSERT_TRUE(again.RunUntil([&] { return Shown(garagePlay); }, 40)) << ShownScreens();

  // ---- the garage's arrival: its drawn offer (most often the lucky wheel), the daily reward ----
  const std::string spin = Screen("Spin/BtnSpin");
  const std::string offerClose = Screen("Spam/BtnClose");
  ASSERT_TRUE(again.RunUntil([&] { return Shown(spin) || Shown(offerClose); }, 10)) << ShownScreens();
  std::shared_ptr<core::PlayerModel> spun, claimed;
  int wheelCoins = 0;
  // The wheel spun with a rewarded video; its prize is saved the moment it stops.
  const auto spinTheWheel = [&] {
    ASSERT_TRUE(again.RunUntil([&] { return Shown(spin); }, 10)) << ShownScreens();
    ExpectTranslated(spin);
    const auto before = again.SavedProfile();
    const int rewardedBefore = Shows(AdFormat::Rewarded);
    ASSERT_TRUE(Press(again, spin));
    ASSERT_TRUE(again.RunUntil([] { return AdsSdk::Showing() != nullptr; }, 10));
    EXPECT_EQ(AdsSdk::Showing()->format(), AdFormat::Rewarded);
    EXPECT_EQ(Shows(AdFormat::Rewarded), rewardedBefore + 1);
    const std::string claim = Screen("Spin/RewardPanel/Card/BtnClaim");
    ASSERT_TRUE(again.RunUntil([&] { return Shown(claim); }, 30)) << ShownScreens();
    const std::string prize = again.TextOf(Screen("Spin/RewardPanel/Card/Description"));
    ExpectTranslated(Screen("Spin/RewardPanel/Card/Description"));
    spun = again.SavedProfile();
    wheelCoins = spun->currentGold - before->currentGold;
    EXPECT_TRUE(wheelCoins > 0 || Owned(*spun) == Owned(*before) + 1) << prize;
    ASSERT_TRUE(Press(again, claim));
    ASSERT_TRUE(Press(again, Screen("Spin/Top/BtnClose")));
  };
  // Day 1's 500 coins, paid and saved with the claim's instant as the popup opens.
  const auto claimTheDaily = [&] {
    const std::string dailyClaim = Screen("Daily/GoldPopup2/Card/BtnClaim");
    ASSERT_TRUE(again.RunUntil([&] { return Shown(dailyClaim); }, 10)) << ShownScreens();
    ExpectTranslated(Screen("Daily/Title"));
    const int before = again.LiveProfile()->currentGold - 500;
    claimed = again.SavedProfile();  // before the player's press
    EXPECT_TRUE(claimed->dailyReward);
    EXPECT_EQ(claimed->currentGold, before + 500);
    EXPECT_NE(claimed->lastDailyClaim.ticks, 0);
    EXPECT_EQ(again.TextOf(Screen("Daily/GoldPopup2/Card/Value")), "+500");
    ExpectTranslated(Screen("Daily/GoldPopup2/Card/Description"));
    ASSERT_TRUE(Press(again, dailyClaim));
    ASSERT_TRUE(again.RunUntil([&] { return !Shown(Screen("Daily")); }, 10)) << ShownScreens();
  };
  if (Shown(spin)) {
    spinTheWheel();
    claimTheDaily();
  } else {
    ASSERT_TRUE(Press(again, offerClose));
    claimTheDaily();
    ASSERT_TRUE(Press(again, Screen("Garage/RightUI/Spin")));
    spinTheWheel();
  }
  ASSERT_TRUE(again.RunUntil([&] { return again.Why(garagePlay).empty(); }, 10)) << again.Why(garagePlay);
  ASSERT_NE(claimed, nullptr);
  ASSERT_NE(spun, nullptr);
  // The garage counts up to the new balance; no offer's rectangle ad is left over it.
  const std::string coins = platform::FormatNumber(won->currentGold + 500 + wheelCoins, "N0", platform::Culture::German);
  EXPECT_TRUE(again.RunUntil([&] { return again.TextOf(Screen("Garage/TopUI/Coins/Value")) == coins; }, 5))
      << again.TextOf(Screen("Garage/TopUI/Coins/Value")) << " for " << coins;
  for (const auto& banner : AdsSdk::VisibleBanners()) {
    EXPECT_NE(banner->size(), platform::ads::BannerSize::MediumRectangle) << banner->unit();
  }

  // ---- the settings: buttons and miles for the controls, the volumes, English again ----
  ASSERT_TRUE(Press(again, Screen("Garage/TopUI/Settings")));
  ExpectTranslated(Screen("Settings/Column/Title"));
  ASSERT_TRUE(Press(again, Screen("Settings/Column/BtnSettingsControl")));
  ASSERT_TRUE(Press(again, Screen("SettingsControl/Touch")));
  EXPECT_EQ(again.TextOf(Screen("SettingsControl/Touch/Label")), platform::i18n::Translate("Selected"));
  EXPECT_EQ(again.TextOf(Screen("SettingsControl/Steering/Label")), platform::i18n::Translate("Select"));
  EXPECT_NE(platform::i18n::Translate("Selected"), "Selected");
  ASSERT_TRUE(Press(again, Screen("SettingsControl/Mph")));
  EXPECT_EQ(again.SavedProfile()->driveType, core::DriveMobile::Button);
  ASSERT_TRUE(Press(again, Screen("SettingsControl/BtnBack")));
  ASSERT_TRUE(Press(again, Screen("Settings/Column/BtnSettingsMusicSFX")));
  ASSERT_TRUE(Press(again, Screen("SettingsMusicSFX/Music")));  // the middle of each slider
  ASSERT_TRUE(Press(again, Screen("SettingsMusicSFX/Sfx")));
  // The game plays at the new volume: the back button's click comes at half loudness.
  platform::RecordingAudioBackend& heard = *nextStart.System<platform::AudioSystem>().recorder();
  heard.Clear();
  ASSERT_TRUE(Press(again, Screen("SettingsMusicSFX/BtnBack")));
  bool clicked = false;
  for (const auto& sound : heard.plays()) {
    if (sound.clip != "audio/click") continue;
    clicked = true;
    EXPECT_NEAR(sound.volume, 0.5f, 0.05f);
  }
  EXPECT_TRUE(clicked);
  ASSERT_TRUE(Press(again, Screen("Settings/Column/BtnSettingsLanguage")));
  const std::string languageTitle = Screen("SettingsLanguage/Title");
  ExpectTranslated(languageTitle);
  ASSERT_TRUE(Press(again, Screen("SettingsLanguage/Rows/Language1")));
  EXPECT_EQ(platform::i18n::Current()->name, "English");
  EXPECT_TRUE(ui_driver::Find(Screen("SettingsLanguage/Rows/Language1"))->FindInChildren<platform::ui::Toggle>(true)->isOn());
  EXPECT_FALSE(ui_driver::Find(Screen("SettingsLanguage/Rows/Language2"))->FindInChildren<platform::ui::Toggle>(true)->isOn());
  EXPECT_EQ(again.TextOf(languageTitle), Written(languageTitle));  // the game speaks it at once
  ASSERT_TRUE(Press(again, Screen("SettingsLanguage/BtnBack")));
  ASSERT_TRUE(Press(again, Screen("Settings/BtnClose")));
  ASSERT_TRUE(again.RunUntil([&] { return again.Why(garagePlay).empty(); }, 10)) << again.Why(garagePlay);
  EXPECT_EQ(again.TextOf(garagePlay), Written(garagePlay));

  // ---- the next level, from the garage's PLAY, drives with the chosen controls ----
  ASSERT_TRUE(Press(again, garagePlay));
  again.Run(1.5f);  // a mode card takes no press while the row is still sliding in
  ASSERT_TRUE(Press(again, Screen("SelectLevel/ModeSelection/Viewport/ModeContent/ModeAcademy")));
  ASSERT_TRUE(Press(again, Screen("SelectLevel/LevelSelection/List/LevelContent/LevelCardB(Clone)")));
  ASSERT_TRUE(Press(again, Screen("LoadingLevel/Card/BtnOk"), 40));
  ASSERT_TRUE(again.RunUntil([] { return level::LevelController::Instance && level::LevelController::Instance->isStart; }, 30));
  const std::string controls = Screen("Ingame/ControlGroup/DrivingControls/");
  ASSERT_TRUE(again.RunUntil([&] { return Shown(controls + "ControlGroup/Button"); }, 5)) << "the buttons steer";
  EXPECT_FALSE(Shown(controls + "ControlGroup/Steering"));
  again.Run(0.5f);  // the dashboard's refresh
  EXPECT_EQ(again.TextOf(controls + "SpeedDisplay/SpeedUnit"), "MPH");
  EXPECT_EQ(again.TextOf(Screen("Ingame/ControlGroup/FunctionLeft/StartStop/Label")),
            Written(Screen("Ingame/ControlGroup/FunctionLeft/StartStop/Label")));

  // ---- every claim and choice, as the file holds it ----
  const auto saved = again.SavedProfile();
  ASSERT_NE(saved, nullptr);
  EXPECT_TRUE(saved->chooseLang);
  EXPECT_TRUE(saved->chooseAge);
  EXPECT_EQ(saved->currentLang, "English");
  EXPECT_FALSE(saved->firstStart);
  EXPECT_FALSE(saved->firstPlay);
  EXPECT_EQ(saved->currentInstructor, 2);
  EXPECT_TRUE(saved->dailyReward);
  EXPECT_EQ(saved->dayLogin, 1);
  EXPECT_EQ(saved->lastDailyClaim.ticks, claimed->lastDailyClaim.ticks);
  EXPECT_EQ(Owned(*saved), Owned(*spun));  // the wheel's prize
  EXPECT_EQ(saved->currentGold, won->currentGold + 500 + wheelCoins);
  EXPECT_EQ(saved->driveType, core::DriveMobile::Button);
  EXPECT_TRUE(saved->useMPH);
  EXPECT_NEAR(saved->music, 0.5f, 0.05f);
  EXPECT_NEAR(saved->sound, 0.5f, 0.05f);
  const auto lesson = saved->GetLevel(1, core::LEVEL_MODE::ACADEMY);
  ASSERT_NE(lesson, nullptr);
  EXPECT_EQ(lesson->currentStar, 3);
  EXPECT_EQ(saved->completeCount, 1);
  EXPECT_TRUE(saved->GetLevel(2, core::LEVEL_MODE::ACADEMY)->unlock);
  EXPECT_EQ(saved->currentLevel, 2);
  EXPECT_EQ(won->currentGold, 1030);  // the three stars' 1000, the engine and seat-belt buttons' 30

  // ---- a third start opens straight on the garage, in English, with today's reward taken ----
  nextStart.Quit();
  platform::Engine thirdStart;
  game_driver::GameDriver third(thirdStart);
  ASSERT_TRUE(third.Start(ConsentMode::Required));
  ASSERT_TRUE(third.RunUntil([&] { return Shown(garagePlay); }, 10)) << ShownScreens();
  EXPECT_FALSE(Shown(Screen("Language")) || Shown(Screen("Age")) || Shown(Screen("SettingsInstructor")));
  EXPECT_EQ(platform::i18n::Current()->name, "English");
  EXPECT_EQ(third.TextOf(garagePlay), Written(garagePlay));
  // The arrival's offer closed, the daily reward does not open again.
  ASSERT_TRUE(third.RunUntil([&] { return Shown(spin) || Shown(offerClose); }, 10)) << ShownScreens();
  ASSERT_TRUE(Press(third, Shown(spin) ? Screen("Spin/Top/BtnClose") : offerClose));
  ASSERT_TRUE(third.RunUntil([&] { return third.Why(garagePlay).empty(); }, 10)) << third.Why(garagePlay);
  EXPECT_FALSE(Shown(Screen("Daily")));
  EXPECT_EQ(third.LiveProfile()->currentGold, saved->currentGold);
}

}  // namespace

// The wheel's coins reach the garage's counter when the wheel closes, also when no daily reward
// follows (the programme is over) to count the garage's coins up.
TEST_F(FirstPlayTest, TheWheelsCoinsShowOnTheGarageCounterWhenTheWheelCloses) {
  core::PlayerModel returning;
  returning.chooseLang = returning.chooseAge = true;
  returning.firstStart = returning.firstPlay = false;
  returning.dayLogin = 8;
  returning.currentGold = 700;
  core::FileDataHelper::Save(platform::Application::Identifier(), returning);
  game_driver::GameDriver game(engine());
  ASSERT_TRUE(game.Start(ConsentMode::Granted));

  // Whatever the garage offers on arrival, the player ends at its wheel.
  const std::string spin = Screen("Spin/BtnSpin");
  const std::string offerClose = Screen("Spam/BtnClose");
  ASSERT_TRUE(game.RunUntil([&] { return Shown(spin) || Shown(offerClose); }, 20)) << ShownScreens();
  if (!Shown(spin)) {
    ASSERT_TRUE(Press(game, offerClose));
    ASSERT_TRUE(Press(game, Screen("Garage/RightUI/Spin")));
  }
  auto& wheel = *dynamic_cast<screens::UISpin*>(core::UIManager::Instance->Spin.get());
  wheel.drawFloat = [](float, float) { return 50.0f; };  // the 1000-coin sector
  ASSERT_TRUE(Press(game, spin));
  ASSERT_TRUE(Press(game, Screen("Spin/RewardPanel/Card/BtnClaim"), 30));
  ASSERT_EQ(game.SavedProfile()->currentGold, 1700);
  ASSERT_TRUE(Press(game, Screen("Spin/Top/BtnClose")));

  const std::string counter = Screen("Garage/TopUI/Coins/Value");
  EXPECT_TRUE(game.RunUntil([&] { return game.TextOf(counter) == "1.700"; }, 5)) << game.TextOf(counter);
  EXPECT_FALSE(Shown(Screen("Daily")));
}
