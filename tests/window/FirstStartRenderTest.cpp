// The first start in a window, by mouse alone: a fresh data folder opens on the language screen,
// a language is clicked and confirmed, and the garage opens in it; the age screen of the next
// start is drawn in the stored language. The frames are kept under build/window-shots/.
#include <gtest/gtest.h>

#include "core/flow/GameController.h"
#include "core/profile/SaveFile.h"
#include "core/ui/UIManager.h"
#include "platform/app/Application.h"
#include "platform/content/Content.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/i18n/Localization.h"
#include "platform/services/ConsentSdk.h"
#include "platform/ui/Canvas.h"
#include "tests/support/GameDriver.h"
#include "tests/support/UiDriver.h"
#include "tests/window/ReferenceShots.h"
#include "tests/window/WindowFixture.h"

namespace {

using game_driver::Screen;

class FirstStartRenderTest : public window_test::WindowTest {
 protected:
  ~FirstStartRenderTest() override { platform::consent::ConsentSdk::SetMode(platform::consent::ConsentMode::Required); }
  // Starts the game from its splash, with consent refused beforehand (no ads), and runs until
  // the screen at `path` shows.
  bool StartUntilShown(const std::string& path) {
    platform::consent::ConsentSdk::SetMode(platform::consent::ConsentMode::Denied);
    platform::Time::setFrameLength(1.0f / 60);
    if (!platform::SceneManager::LoadScene(platform::content::ProjectSettings().scenes.front())) return false;
    return RunUntilShown(path, 60 * 30);
  }
  bool RunUntilShown(const std::string& path, int maxFrames) {
    for (int i = 0; i < maxFrames && !ui_driver::IsShown(path); ++i) RunFrames(1);
    RunFrames(30);  // the show's slide has settled
    return ui_driver::IsShown(path);
  }
  // A mouse click at the middle of the widget, in window pixels.
  void Click(const std::string& path) {
    platform::SceneObject* object = ui_driver::Find(path);
    ASSERT_NE(object, nullptr) << path;
    const platform::Rect r = platform::ui::ScreenRect(*object->rectTransform());
    PushMouseClick(static_cast<int>(r.x + r.width / 2), window().height() - static_cast<int>(r.y + r.height / 2));
  }
};

TEST_F(FirstStartRenderTest, AFreshDataFolderReachesTheGarageByMouseInTheLanguageClicked) {
  ASSERT_TRUE(StartUntilShown(Screen("Language/Panel/Rows/Language1")));
  auto shot = Shot();
  Keep(shot, "first-start-language-en");
  // The six rows with their flags: many colours where the list stands.
  EXPECT_GT(png_check::DistinctColors(shot, png_check::Middle(shot, 0.5f)), 12);

  Click(Screen("Language/Panel/Rows/Language5"));  // Français
  ASSERT_TRUE(RunUntilShown(Screen("Language/Panel/BtnDone"), 60 * 4));
  Keep(Shot(), "first-start-language-chosen");
  Click(Screen("Language/Panel/BtnDone"));
  ASSERT_TRUE(RunUntilShown(Screen("Garage/BottomUI/Play"), 60 * 5));
  EXPECT_EQ(ui_driver::TextOf(Screen("Garage/BottomUI/Play")), "JOUER");
  Keep(Shot(), "first-start-garage-fr");
  const auto saved = core::FileDataHelper::Load(platform::Application::Identifier());
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->currentLang, "French");
}

TEST_F(FirstStartRenderTest, TheAgeScreenOfTheNextStartIsDrawnInEnglishWithoutAStoredLanguage) {
  core::PlayerModel profile;
  profile.chooseLang = true;
  core::FileDataHelper::Save(platform::Application::Identifier(), profile);
  ASSERT_TRUE(StartUntilShown(Screen("Age/Panel/BtnNext")));
  EXPECT_EQ(ui_driver::TextOf(Screen("Age/Panel/Title")), "HOW OLD ARE YOU?");
  Keep(Shot(), "first-start-age-en");
}

TEST_F(FirstStartRenderTest, TheAgeScreenOfTheNextStartIsDrawnInTheStoredLanguage) {
  core::PlayerModel profile;
  profile.chooseLang = true;
  profile.currentLang = "German";
  core::FileDataHelper::Save(platform::Application::Identifier(), profile);
  ASSERT_TRUE(StartUntilShown(Screen("Age/Panel/BtnNext")));
  EXPECT_EQ(ui_driver::TextOf(Screen("Age/Panel/Title")), "WIE ALT BIST DU?");
  Keep(Shot(), "first-start-age-de");
  Click(Screen("Age/Panel/BtnNext"));
  EXPECT_EQ(ui_driver::TextOf(Screen("Age/Panel/Counter/Value")), "19");
  ASSERT_TRUE(RunUntilShown(Screen("Age/Panel/BtnDone"), 60 * 4));
  Click(Screen("Age/Panel/BtnDone"));
  ASSERT_TRUE(RunUntilShown(Screen("Garage/BottomUI/Play"), 60 * 5));
  EXPECT_EQ(ui_driver::TextOf(Screen("Garage/BottomUI/Play")), "SPIELEN");
  Keep(Shot(), "first-start-garage-de");
}

// The whole first start as a player clicks it on a fresh data folder: the consent form answered
// (declined: no ad comes), a language chosen, the garage.
TEST_F(FirstStartRenderTest, AFirstStartWithTheConsentFormIsClickedThroughToTheGarage) {
  platform::consent::ConsentSdk::SetMode(platform::consent::ConsentMode::Required);
  platform::Time::setFrameLength(1.0f / 60);
  ASSERT_TRUE(platform::SceneManager::LoadScene(platform::content::ProjectSettings().scenes.front()));
  ASSERT_TRUE(RunUntilShown("ConsentForm(Clone)/Panel/Decline", 60 * 20));
  Click("ConsentForm(Clone)/Panel/Decline");
  ASSERT_TRUE(RunUntilShown(Screen("Language/Panel/Rows/Language3"), 60 * 30));
  Click(Screen("Language/Panel/Rows/Language3"));  // Português (Brasil)
  ASSERT_TRUE(RunUntilShown(Screen("Language/Panel/BtnDone"), 60 * 4));
  Click(Screen("Language/Panel/BtnDone"));
  ASSERT_TRUE(RunUntilShown(Screen("Garage/BottomUI/Play"), 60 * 5));
  EXPECT_EQ(ui_driver::TextOf(Screen("Garage/BottomUI/Play")), "JOGAR");
  Keep(Shot(), "first-start-garage-pt");
  // The instructor choice stands over the garage; its close leaves the garage's buttons to the mouse.
  ASSERT_TRUE(RunUntilShown(Screen("SettingsInstructor/BtnBack"), 60 * 5));
  Click(Screen("SettingsInstructor/BtnBack"));
  RunFrames(90);
  for (const char* button : {"BottomUI/Play", "RightUI/Daily", "RightUI/Spin", "RightUI/Shop", "TopUI/Settings"}) {
    EXPECT_EQ(ui_driver::WhyNotPressable(Screen(std::string("Garage/") + button)), "") << button;
  }
  Keep(Shot(), "first-start-garage-pt-buttons");
}

// A language stored by the settings while the first-start choice is still open (the screen closed
// by itself): the language screen speaks it, its rows still name each language in its own words.
TEST_F(FirstStartRenderTest, TheLanguageScreenSpeaksAStoredLanguage) {
  core::PlayerModel profile;
  profile.currentLang = "Spanish";
  core::FileDataHelper::Save(platform::Application::Identifier(), profile);
  ASSERT_TRUE(StartUntilShown(Screen("Language/Panel/Rows/Language1")));
  EXPECT_EQ(ui_driver::TextOf(Screen("Language/Panel/Title")), "ELIGE IDIOMA");
  EXPECT_EQ(ui_driver::TextOf(Screen("Language/Panel/Rows/Language1")), "English");
  EXPECT_EQ(ui_driver::TextOf(Screen("Language/Panel/AutoClose")).rfind("Se cierra solo en ", 0), 0u);
  const auto shot = Shot();
  Keep(shot, "first-start-language-es");
  EXPECT_TRUE(reference_shots::Matches(shot, "es", "language"));
}

}  // namespace
