// A new player's first start played through the screens with the real ads stand-ins: the opening
// ad, the garage's instructor choice that opens the first lesson, the lesson started, paused,
// restarted and won, then in the garage the daily reward, the lucky wheel spun with a rewarded
// video and the settings changed; the profile read back from the file holds every claim and choice. (The language and age screens come before the
// garage; a profile that has passed them starts here.)
#include <gtest/gtest.h>

#include "core/flow/GameController.h"
#include "core/profile/SaveFile.h"
#include "platform/app/Application.h"
#include "tests/screens/RouteDrive.h"
#include "tests/support/EngineFixture.h"

namespace {

using game_driver::Screen;

class FirstStartTest : public testing_support::EngineTest {
 protected:
  bool Press(game_driver::GameDriver& game, const std::string& path, float seconds = 20) {
    const bool pressed = game.PressWhenReady(Screen(path), seconds);
    EXPECT_TRUE(pressed) << path << ": " << game.Why(Screen(path));
    return pressed;
  }
  bool Shown(game_driver::GameDriver& game, const std::string& path) { return game.IsShown(Screen(path)); }
  // Whatever the garage shows on arrival (the home offer or the wheel) is closed, and the daily
  // reward that follows is claimed, the way a player does.
  void ClaimTheDailyReward(game_driver::GameDriver& game) {
    core::PlayerModel& player = *game.LiveProfile();
    for (int i = 0; i < 10 && !(player.dailyReward && !Shown(game, "Daily")); ++i) {
      game.Run(1.5f);
      if (Shown(game, "Spam/BtnClose")) {
        game.PressWhenReady(Screen("Spam/BtnClose"), 5);
      } else if (Shown(game, "Spin/Top/BtnClose")) {
        game.PressWhenReady(Screen("Spin/Top/BtnClose"), 5);
      } else if (Shown(game, "Daily/GoldPopup2/Card/BtnClaim")) {
        game.PressWhenReady(Screen("Daily/GoldPopup2/Card/BtnClaim"), 5);
      } else if (!Shown(game, "Daily") && !player.dailyReward) {
        game.PressWhenReady(Screen("Garage/RightUI/Daily"), 5);
      }
    }
  }
};

TEST_F(FirstStartTest, InstructorALessonPausedRestartedAndWonThenTheDailyRewardTheWheelAndTheSettings) {
  core::PlayerModel fresh;
  fresh.chooseLang = true;
  fresh.chooseAge = true;
  core::FileDataHelper::Save(platform::Application::Identifier(), fresh);
  game_driver::GameDriver game(engine());
  ASSERT_TRUE(game.Start(platform::consent::ConsentMode::Granted));
  core::PlayerModel& player = *game.LiveProfile();

  // The first garage visit asks for the instructor, whose choice opens the level menu.
  ASSERT_TRUE(Press(game, "SettingsInstructor/Cards/Instructor2", 60));
  EXPECT_FALSE(game.SavedProfile()->firstStart);

  // The first lesson: started, paused, restarted and won.
  ASSERT_TRUE(Press(game, "SelectLevel/Tutorial/StartLesson"));
  ASSERT_TRUE(Press(game, "LoadingLevel/Card/BtnOk", 40));
  ASSERT_TRUE(game.RunUntil(
      [] {
        level::LevelController* lc = level::LevelController::Instance.get();
        return lc != nullptr && lc->isStart;
      },
      30));
  game.Run(1);
  ASSERT_TRUE(Press(game, "Ingame/TopGroup/TopRightArea/Pause"));
  ASSERT_TRUE(Press(game, "Pause/Content/BtnRestart"));
  ASSERT_TRUE(Press(game, "LoadingLevel/Card/BtnOk", 40));
  // The restarted run is set up afresh (the paused one still counts as started until then).
  ASSERT_TRUE(game.RunUntil(
      [] {
        level::LevelController* lc = level::LevelController::Instance.get();
        return lc != nullptr && !lc->isStart;
      },
      10));
  ASSERT_TRUE(screens_test::DriveRoute(game, "routes/Academy_01.json", true));
  ASSERT_TRUE(game.RunUntil([&] { return Shown(game, "Complete/Panel"); }, 20));
  ASSERT_TRUE(Press(game, "Complete/Panel/Buttons/BtnHome"));
  ASSERT_TRUE(game.RunUntil([&] { return Shown(game, "Garage/BottomUI/Play"); }, 40));

  // Back in the garage: day 1's 500 coins.
  const int afterWin = player.currentGold;
  ClaimTheDailyReward(game);
  ASSERT_TRUE(player.dailyReward);
  EXPECT_TRUE(game.SavedProfile()->dailyReward);
  const int afterDaily = player.currentGold;
  EXPECT_EQ(afterDaily, afterWin + 500);
  EXPECT_GE(afterWin, 1000);  // the win's three stars

  // The lucky wheel, spun with a rewarded video; its prize is saved when the wheel stops.
  game.Run(1);
  const auto beforeSpin = game.SavedProfile();
  ASSERT_TRUE(Press(game, "Garage/RightUI/Spin"));
  ASSERT_TRUE(Press(game, "Spin/BtnSpin"));
  ASSERT_TRUE(game.PressWhenReady(Screen("Spin/RewardPanel/Card/BtnClaim"), 60)) << game.Why(Screen("Spin/BtnSpin"));
  const std::string prize = game.TextOf(Screen("Spin/RewardPanel/Card/Description"));
  EXPECT_NE(prize, "");
  const auto afterSpin = game.SavedProfile();
  auto owned = [](const core::PlayerModel& p) {
    return p.listTire.size() + p.listWheel.size() + p.listColor.size() + p.listCar.size();
  };
  const bool paid = afterSpin->currentGold > afterDaily || owned(*afterSpin) > owned(*beforeSpin);
  EXPECT_TRUE(paid) << prize;
  ASSERT_TRUE(Press(game, "Spin/Top/BtnClose"));

  // Settings: buttons for steering, the volumes, a language and back to English.
  ASSERT_TRUE(Press(game, "Garage/TopUI/Settings"));
  ASSERT_TRUE(Press(game, "Settings/Column/BtnSettingsControl"));
  ASSERT_TRUE(Press(game, "SettingsControl/Touch"));
  ASSERT_TRUE(Press(game, "SettingsControl/BtnBack"));
  ASSERT_TRUE(Press(game, "Settings/Column/BtnSettingsMusicSFX"));
  ASSERT_TRUE(Press(game, "SettingsMusicSFX/Music"));
  ASSERT_TRUE(Press(game, "SettingsMusicSFX/Sfx"));
  ASSERT_TRUE(Press(game, "SettingsMusicSFX/BtnBack"));
  ASSERT_TRUE(Press(game, "Settings/Column/BtnSettingsLanguage"));
  ASSERT_TRUE(Press(game, "SettingsLanguage/Rows/Language3"));
  EXPECT_EQ(game.SavedProfile()->currentLang, "Portuguese (Brazil)");
  EXPECT_EQ(game.TextOf(Screen("SettingsLanguage/Title")), "IDIOMA");  // the game speaks it at once
  ASSERT_TRUE(Press(game, "SettingsLanguage/Rows/Language1"));
  EXPECT_EQ(game.TextOf(Screen("SettingsLanguage/Title")), "LANGUAGE");
  ASSERT_TRUE(Press(game, "SettingsLanguage/BtnBack"));
  ASSERT_TRUE(Press(game, "Settings/BtnClose"));

  // Every claim and choice, as the file holds it.
  const auto saved = game.SavedProfile();
  ASSERT_NE(saved, nullptr);
  EXPECT_FALSE(saved->firstStart);
  EXPECT_EQ(saved->currentInstructor, 2);
  EXPECT_TRUE(saved->dailyReward);
  EXPECT_EQ(saved->dayLogin, 1);
  EXPECT_NE(saved->lastDailyClaim.ticks, 0);
  EXPECT_EQ(saved->driveType, core::DriveMobile::Button);
  EXPECT_NEAR(saved->music, 0.5f, 0.05f);
  EXPECT_NEAR(saved->sound, 0.5f, 0.05f);
  EXPECT_EQ(saved->currentLang, "English");
  bool lesson = false;
  for (const auto& record : saved->levelData) lesson = lesson || (record && record->levelId == 1 && record->currentStar == 3);
  EXPECT_TRUE(lesson);
}

}  // namespace
