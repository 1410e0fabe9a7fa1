// A new player's first start in the window, by mouse through the window's event queue: the
// instructor choice, the first lesson paused, restarted and won, then in the garage the daily
// reward, the lucky wheel spun with a rewarded video and the settings changed; the profile read
// back from the file holds every claim and choice. Frames of each screen are kept to look at.
#include <gtest/gtest.h>

#include "core/flow/GameController.h"
#include "core/profile/SaveFile.h"
#include "level/controller/LevelController.h"
#include "platform/app/Application.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "tests/screens/RouteDrive.h"
#include "tests/support/GameDriver.h"
#include "tests/support/UiDriver.h"
#include "tests/window/WindowFixture.h"

namespace {

using game_driver::Screen;

class FirstStartWindowTest : public window_test::WindowTest {
 protected:
  // Waits until the widget can be pressed, then clicks its middle with the mouse.
  bool Click(game_driver::GameDriver& game, const std::string& path, float seconds = 20) {
    const std::string full = Screen(path);
    if (!game.RunUntil([&] { return game.Why(full).empty(); }, seconds)) {
      ADD_FAILURE() << path << ": " << game.Why(full);
      return false;
    }
    game.Run(0.6f);  // slides and pop-ins end before the click
    platform::SceneObject* object = ui_driver::Find(full);
    const platform::Rect r = platform::ui::ScreenRect(*object->rectTransform());
    const int x = static_cast<int>(r.center().x), y = window().height() - static_cast<int>(r.center().y);
    // The display's own pointer goes there too, so its motion cannot move the click elsewhere.
    SDL_WarpMouseInWindow(window().handle(), x, y);
    RunFrames(1);
    PushMouseClick(x, y);
    return true;
  }
  void Look(const std::string& name) { Keep(Shot(), "first-start-" + name); }
};

TEST_F(FirstStartWindowTest, ByMouseFromTheInstructorToTheSettings) {
  core::PlayerModel fresh;
  fresh.chooseLang = true;  // the language and age screens come first; this profile has passed them
  fresh.chooseAge = true;
  core::FileDataHelper::Save(platform::Application::Identifier(), fresh);
  game_driver::GameDriver game(engine());
  ASSERT_TRUE(game.Start(platform::consent::ConsentMode::Granted));
  core::PlayerModel& player = *game.LiveProfile();

  ASSERT_TRUE(game.RunUntil([&] { return game.Why(Screen("SettingsInstructor/Cards/Instructor1")).empty(); }, 60));
  Look("instructor");
  ASSERT_TRUE(Click(game, "SettingsInstructor/Cards/Instructor1"));
  ASSERT_TRUE(Click(game, "SelectLevel/Tutorial/StartLesson"));
  ASSERT_TRUE(Click(game, "LoadingLevel/Card/BtnOk", 40));
  ASSERT_TRUE(game.RunUntil([] { return level::LevelController::Instance && level::LevelController::Instance->isStart; }, 30));
  game.Run(1);
  PushKey(SDL_SCANCODE_ESCAPE, true);
  RunFrames(1);
  PushKey(SDL_SCANCODE_ESCAPE, false);
  RunFrames(1);
  ASSERT_TRUE(game.RunUntil([&] { return game.Why(Screen("Pause/Content/BtnRestart")).empty(); }, 10));
  Look("pause");
  ASSERT_TRUE(Click(game, "Pause/Content/BtnRestart"));
  ASSERT_TRUE(Click(game, "LoadingLevel/Card/BtnOk", 40));
  ASSERT_TRUE(game.RunUntil([] { return level::LevelController::Instance && !level::LevelController::Instance->isStart; }, 10));
  ASSERT_TRUE(game.RunUntil([] { return level::LevelController::Instance && level::LevelController::Instance->isStart; }, 30));
  game.Run(1);
  Look("restarted");
  ASSERT_TRUE(screens_test::DriveRoute(game, "routes/Academy_01.json", true));
  ASSERT_TRUE(game.RunUntil([&] { return game.Why(Screen("Complete/Panel/Buttons/BtnHome")).empty(); }, 30));
  Look("win");
  ASSERT_TRUE(Click(game, "Complete/Panel/Buttons/BtnHome"));
  ASSERT_TRUE(game.RunUntil([&] { return game.IsShown(Screen("Garage/BottomUI/Play")); }, 40));

  // The arrival's offer (or the wheel), then the daily reward.
  for (int i = 0; i < 10 && !(player.dailyReward && !game.IsShown(Screen("Daily"))); ++i) {
    game.Run(1.5f);
    if (game.IsShown(Screen("Spam/BtnClose"))) {
      Look("offer");
      Click(game, "Spam/BtnClose", 5);
    } else if (game.IsShown(Screen("Spin/Top/BtnClose"))) {
      Click(game, "Spin/Top/BtnClose", 5);
    } else if (game.IsShown(Screen("Daily/GoldPopup2/Card/BtnClaim"))) {
      Look("daily");
      Click(game, "Daily/GoldPopup2/Card/BtnClaim", 5);
    } else if (!game.IsShown(Screen("Daily")) && !player.dailyReward) {
      Click(game, "Garage/RightUI/Daily", 5);
    }
  }
  ASSERT_TRUE(game.SavedProfile()->dailyReward);
  game.Run(1);
  Look("garage");

  ASSERT_TRUE(Click(game, "Garage/RightUI/Spin"));
  ASSERT_TRUE(Click(game, "Spin/BtnSpin"));
  ASSERT_TRUE(game.RunUntil([&] { return game.Why(Screen("Spin/RewardPanel/Card/BtnClaim")).empty(); }, 60));
  game.Run(0.6f);  // the prize card slides up
  Look("wheel-prize");
  ASSERT_TRUE(Click(game, "Spin/RewardPanel/Card/BtnClaim"));
  ASSERT_TRUE(Click(game, "Spin/Top/BtnClose"));

  ASSERT_TRUE(Click(game, "Garage/TopUI/Settings"));
  ASSERT_TRUE(Click(game, "Settings/Column/BtnSettingsControl"));
  ASSERT_TRUE(Click(game, "SettingsControl/Touch"));
  game.Run(0.5f);
  Look("settings-controls");
  ASSERT_TRUE(Click(game, "SettingsControl/BtnBack"));
  ASSERT_TRUE(Click(game, "Settings/Column/BtnSettingsMusicSFX"));
  ASSERT_TRUE(Click(game, "SettingsMusicSFX/Music"));
  ASSERT_TRUE(Click(game, "SettingsMusicSFX/BtnBack"));
  ASSERT_TRUE(Click(game, "Settings/Column/BtnSettingsLanguage"));
  ASSERT_TRUE(Click(game, "SettingsLanguage/Rows/Language4"));
  ASSERT_TRUE(Click(game, "SettingsLanguage/Rows/Language1"));
  game.Run(0.5f);
  Look("settings-language");
  ASSERT_TRUE(Click(game, "SettingsLanguage/BtnBack"));
  ASSERT_TRUE(Click(game, "Settings/BtnClose"));

  const auto saved = game.SavedProfile();
  ASSERT_NE(saved, nullptr);
  EXPECT_FALSE(saved->firstStart);
  EXPECT_EQ(saved->currentInstructor, 1);
  EXPECT_TRUE(saved->dailyReward);
  EXPECT_EQ(saved->driveType, core::DriveMobile::Button);
  EXPECT_NEAR(saved->music, 0.5f, 0.05f);
  EXPECT_EQ(saved->currentLang, "English");
  bool lesson = false;
  for (const auto& record : saved->levelData) lesson = lesson || (record && record->levelId == 1 && record->currentStar == 3);
  EXPECT_TRUE(lesson);
}

}  // namespace
