// A new player's first start in the window, by mouse clicks and keys through the window's event
// queue, from an empty data folder: the consent form, the opening ad, the language screen (the
// language under test), the instructor choice, the first lesson started, paused, restarted and won
// by keys, then in the garage the home offer and the daily reward, the lucky wheel spun with a
// rewarded video, the shop, the rate prompt and the settings changed (controls, volumes, every
// page looked at, the language back to English). The profile read back from the file holds every
// claim and choice; the next start asks for the age. Each screen's frame is compared with its reference frame in that language
// (tests/window/reference/<code>/), so the road runs once in English and once in Spanish.
#include <gtest/gtest.h>

#include "core/flow/GameController.h"
#include "core/ui/UIManager.h"
#include "core/profile/SaveFile.h"
#include "level/controller/LevelController.h"
#include "platform/content/Content.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/services/AdsSdk.h"
#include "platform/services/ConsentSdk.h"
#include "platform/util/Random.h"
#include "screens/garage/UIGarage.h"
#include "tests/support/GameDriver.h"
#include "tests/support/UiDriver.h"
#include "tests/window/PlayThrough.h"

namespace {

using game_driver::Screen;

struct Road {
  const char* code;     // the language's table code, the folder of its reference frames
  const char* row;      // its row on the language screen
  const char* name;     // as the profile stores it
  const char* play;     // the garage's PLAY in it
};
void PrintTo(const Road& road, std::ostream* out) { *out << road.name; }

class FirstPlayWindowTest : public window_test::PlayThroughTest, public testing::WithParamInterface<Road> {
 protected:
  FirstPlayWindowTest() { platform::ads::AdsSdk::SetPlayerCloses(true); }  // as in the game's window
  // Waits for the widget to show, lets its slide settle and compares the frame with its reference.
  void LookAt(const std::string& path, const std::string& name, float seconds = 20, const char* language = nullptr) {
    EXPECT_TRUE(FramesUntil([&] { return ui_driver::WhyNotPressable(path).empty(); }, seconds))
        << name << ": " << ui_driver::WhyNotPressable(path);
    Wait(0.8f);
    Look(language != nullptr ? language : GetParam().code, name);
  }
  // Waits until the popup over the garage has gone and the garage's bars stand still (a press
  // while a popup hides or the bars slide is not taken).
  bool BackInGarage() {
    auto* garage = dynamic_cast<screens::UIGarage*>(core::UIManager::Instance->Garage.get());
    const bool back = FramesUntil(
        [&] {
          for (const char* popup : {"Spin", "Shop", "Rate", "Settings", "Daily", "Spam"}) {
            if (ui_driver::IsShown(Screen(popup))) return false;
          }
          return !garage->animate;
        },
        10);
    Wait(0.5f);
    return back && !garage->animate;
  }
  // Closes the full-screen ad on screen with its close button, once it offers one.
  bool CloseTheAd() {
    if (!FramesUntil([] { return platform::ads::AdsSdk::Showing() != nullptr; }, 20)) return false;
    return Click("AdOverlay(Clone)/Close", 40) &&
           FramesUntil([] { return platform::ads::AdsSdk::Showing() == nullptr; }, 5);
  }
};

TEST_P(FirstPlayWindowTest, ANewPlayersFirstStartByMouseAndKeys) {
  const Road road = GetParam();
  game_driver::GameDriver game(engine());
  platform::consent::ConsentSdk::SetMode(platform::consent::ConsentMode::Required);
  platform::Time::setFrameLength(1.0f / 60);
  platform::Random::InitState(24);  // the same home offer and wheel prize at every run
  ASSERT_TRUE(platform::SceneManager::LoadScene(platform::content::ProjectSettings().scenes.front()));

  // The consent form, answered yes: ads come.
  // The screens before the choice speak English whatever is chosen: one reference frame serves.
  LookAt("ConsentForm(Clone)/Panel/Accept", "consent", 30, "en");
  ASSERT_TRUE(Click("ConsentForm(Clone)/Panel/Accept"));
  ASSERT_TRUE(CloseTheAd()) << "the opening ad";

  // The language screen, first in English, then the choice.
  const std::string language = Screen("Language/Panel/");
  LookAt(language + "Rows/Language1", "language", 30, "en");
  ASSERT_TRUE(Click(language + "Rows/" + road.row));
  LookAt(language + "BtnDone", "language-chosen", 5);
  ASSERT_TRUE(Click(language + "BtnDone"));
  ASSERT_TRUE(FramesUntil([&] { return game.SavedProfile() && game.SavedProfile()->chooseLang; }, 5));
  EXPECT_EQ(game.SavedProfile()->currentLang, road.name);
  core::PlayerModel& player = *game.LiveProfile();

  // The instructor, the first lesson's card and its loading card.
  LookAt(Screen("SettingsInstructor/Cards/Instructor1"), "instructor", 30);
  ASSERT_TRUE(Click(Screen("SettingsInstructor/Cards/Instructor1")));
  LookAt(Screen("SelectLevel/Tutorial/StartLesson"), "first-lesson");
  ASSERT_TRUE(Click(Screen("SelectLevel/Tutorial/StartLesson")));
  LookAt(Screen("LoadingLevel/Card/BtnOk"), "loading-card", 40);
  ASSERT_TRUE(Click(Screen("LoadingLevel/Card/BtnOk")));

  // In play, paused with Escape, restarted from the pause menu, and won by keys.
  ASSERT_TRUE(FramesUntil([] { return level::LevelController::Instance && level::LevelController::Instance->isStart; }, 30));
  Wait(1);
  Look(road.code, "hud");
  Tap(SDL_SCANCODE_ESCAPE);
  LookAt(Screen("Pause/Content/BtnRestart"), "pause", 10);
  ASSERT_TRUE(Click(Screen("Pause/Content/BtnRestart")));
  ASSERT_TRUE(Click(Screen("LoadingLevel/Card/BtnOk"), 40));
  ASSERT_TRUE(FramesUntil([] { return level::LevelController::Instance && !level::LevelController::Instance->isStart; }, 10));

  ASSERT_TRUE(DriveByKeys("routes/Academy_01.json")) << "academy 1 won";
  LookAt(Screen("Complete/Panel/Buttons/BtnHome"), "win", 30);
  ASSERT_TRUE(Click(Screen("Complete/Panel/Buttons/BtnHome")));
  ASSERT_TRUE(FramesUntil([&] { return game.IsShown(Screen("Garage/BottomUI/Play")); }, 40));
  EXPECT_EQ(game.TextOf(Screen("Garage/BottomUI/Play")), road.play);

  // The arrival's offer (or the wheel), then the daily reward, claimed.
  for (int i = 0; i < 10 && !(player.dailyReward && !game.IsShown(Screen("Daily"))); ++i) {
    Wait(1.5f);
    if (game.IsShown(Screen("Spam/BtnClose"))) {
      Look(road.code, "home-offer");
      Click(Screen("Spam/BtnClose"), 5);
    } else if (game.IsShown(Screen("Spin/Top/BtnClose"))) {
      Click(Screen("Spin/Top/BtnClose"), 5);
    } else if (game.IsShown(Screen("Daily/GoldPopup2/Card/BtnClaim"))) {
      Look(road.code, "daily");
      Click(Screen("Daily/GoldPopup2/Card/BtnClaim"), 5);
    } else if (!game.IsShown(Screen("Daily")) && !player.dailyReward) {
      Click(Screen("Garage/RightUI/Daily"), 5);
    }
  }
  ASSERT_TRUE(game.SavedProfile()->dailyReward);
  ASSERT_TRUE(BackInGarage());
  LookAt(Screen("Garage/BottomUI/Play"), "garage");

  // The wheel, spun with a rewarded video.
  ASSERT_TRUE(Click(Screen("Garage/RightUI/Spin")));
  LookAt(Screen("Spin/BtnSpin"), "wheel");
  ASSERT_TRUE(Click(Screen("Spin/BtnSpin")));
  ASSERT_TRUE(CloseTheAd()) << "the wheel's video";
  LookAt(Screen("Spin/RewardPanel/Card/BtnClaim"), "wheel-prize", 30);
  ASSERT_TRUE(Click(Screen("Spin/RewardPanel/Card/BtnClaim")));
  ASSERT_TRUE(Click(Screen("Spin/Top/BtnClose")));
  ASSERT_TRUE(BackInGarage());

  // The shop and the rate prompt, looked at and closed.
  ASSERT_TRUE(Click(Screen("Garage/RightUI/Shop")));
  LookAt(Screen("Shop/BtnBack"), "shop");
  ASSERT_TRUE(Click(Screen("Shop/BtnBack")));
  ASSERT_TRUE(BackInGarage());
  ASSERT_TRUE(Click(Screen("Garage/RightUI/Rate")));
  LookAt(Screen("Rate/Panel/BtnClose"), "rate");
  ASSERT_TRUE(Click(Screen("Rate/Panel/BtnClose")));
  ASSERT_TRUE(BackInGarage());

  // The level menu's mode cards, and back.
  ASSERT_TRUE(Click(Screen("Garage/BottomUI/Play")));
  Wait(1.5f);  // the cards slide in
  LookAt(Screen("SelectLevel/ModeSelection/Viewport/ModeContent/ModeAcademy"), "level-menu");
  ASSERT_TRUE(Click(Screen("SelectLevel/TopUI/Back")));
  ASSERT_TRUE(FramesUntil([&] { return game.IsShown(Screen("Garage/BottomUI/Play")); }, 10));
  Wait(1.5f);  // a new garage visit may draw another home offer
  for (const char* close : {"Spam/BtnClose", "Spin/Top/BtnClose"}) {
    if (game.IsShown(Screen(close))) {
      EXPECT_TRUE(Click(Screen(close)));
    }
  }
  ASSERT_TRUE(BackInGarage());

  // The settings: every page, the buttons for controls, the music down, English again.
  ASSERT_TRUE(Click(Screen("Garage/TopUI/Settings")));
  LookAt(Screen("Settings/BtnClose"), "settings");
  ASSERT_TRUE(Click(Screen("Settings/Column/BtnSettingsControl")));
  ASSERT_TRUE(Click(Screen("SettingsControl/Touch")));
  LookAt(Screen("SettingsControl/BtnBack"), "settings-controls");
  ASSERT_TRUE(Click(Screen("SettingsControl/BtnBack")));
  ASSERT_TRUE(Click(Screen("Settings/Column/BtnSettingsMusicSFX")));
  ASSERT_TRUE(Click(Screen("SettingsMusicSFX/Music")));
  LookAt(Screen("SettingsMusicSFX/BtnBack"), "settings-sound");
  ASSERT_TRUE(Click(Screen("SettingsMusicSFX/BtnBack")));
  for (const char* page : {"Instructor", "Quality", "Tutorial"}) {
    ASSERT_TRUE(Click(Screen(std::string("Settings/Column/BtnSettings") + page)));
    std::string name = std::string("settings-") + page;
    name[9] = static_cast<char>(std::tolower(name[9]));
    LookAt(Screen(std::string("Settings") + page + "/BtnBack"), name);
    ASSERT_TRUE(Click(Screen(std::string("Settings") + page + "/BtnBack")));
  }
  ASSERT_TRUE(Click(Screen("Settings/Column/BtnSettingsLanguage")));
  LookAt(Screen("SettingsLanguage/BtnBack"), "settings-language");
  ASSERT_TRUE(Click(Screen("SettingsLanguage/Rows/Language2")));
  ASSERT_TRUE(Click(Screen("SettingsLanguage/Rows/Language1")));
  ASSERT_TRUE(Click(Screen("SettingsLanguage/BtnBack")));
  ASSERT_TRUE(Click(Screen("Settings/BtnClose")));
  ASSERT_TRUE(FramesUntil([&] { return game.IsShown(Screen("Garage/BottomUI/Play")); }, 10));
  EXPECT_EQ(game.TextOf(Screen("Garage/BottomUI/Play")), "PLAY");

  const auto saved = game.SavedProfile();
  ASSERT_NE(saved, nullptr);
  EXPECT_TRUE(saved->chooseLang);
  EXPECT_FALSE(saved->firstStart);
  EXPECT_EQ(saved->currentInstructor, 1);
  EXPECT_TRUE(saved->dailyReward);
  EXPECT_EQ(saved->dayLogin, 1);
  // The lesson's three stars with the engine and the belt, the first day's 500, the wheel's 500.
  EXPECT_EQ(saved->currentGold, 1000 + 10 + 20 + 500 + 500);
  EXPECT_EQ(saved->driveType, core::DriveMobile::Button);
  EXPECT_NEAR(saved->music, 0.5f, 0.05f);
  EXPECT_EQ(saved->currentLang, "English");
  bool lesson = false;
  for (const auto& record : saved->levelData) lesson = lesson || (record && record->levelId == 1 && record->currentStar == 3);
  EXPECT_TRUE(lesson);

  // The next start, on the same data folder: the stored consent brings the opening ad, then the
  // age screen in English (the language the settings left), one year up, DONE, the garage.
  engine().Quit();
  platform::Engine nextStart;
  platform::ads::AdsSdk::SetPlayerCloses(true);  // the stand-in ads are the new engine's
  game_driver::GameDriver again(nextStart);
  RunOn(nextStart);
  platform::Time::setFrameLength(1.0f / 60);
  ASSERT_TRUE(platform::SceneManager::LoadScene(platform::content::ProjectSettings().scenes.front()));
  ASSERT_TRUE(CloseTheAd()) << "the next start's opening ad";
  const std::string age = Screen("Age/Panel/");
  LookAt(age + "BtnNext", "age-next-start", 20, "en");
  ASSERT_TRUE(Click(age + "BtnNext"));
  EXPECT_EQ(again.TextOf(age + "Counter/Value"), "19");
  ASSERT_TRUE(Click(age + "BtnDone", 5));
  ASSERT_TRUE(FramesUntil([&] { return again.IsShown(Screen("Garage/BottomUI/Play")); }, 20));
  EXPECT_TRUE(again.SavedProfile()->chooseAge);
  EXPECT_EQ(again.SavedProfile()->currentGold, saved->currentGold);
}

INSTANTIATE_TEST_SUITE_P(Languages, FirstPlayWindowTest,
                         testing::Values(Road{"en", "Language1", "English", "PLAY"},
                                         Road{"es", "Language2", "Spanish", "JUGAR"}),
                         [](const testing::TestParamInfo<Road>& info) { return std::string(info.param.code); });

}  // namespace
