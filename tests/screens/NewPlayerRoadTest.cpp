// The road a new player takes, through the screens only: the first start into the garage, Play,
// the level menu's first lesson, the academy's first level won by its route, the win screen's
// coins, back to the garage, a paint and a cheap car bought with the coins, and the next level
// started from the level menu with the new car. The saved file is read back with profile-tool.
#include <gtest/gtest.h>

#include <functional>

#include <cstdio>
#include <nlohmann/json.hpp>

#include "core/flow/GameController.h"
#include "core/profile/SaveFile.h"
#include "platform/app/Application.h"
#include "tests/screens/RouteDrive.h"
#include "tests/support/EngineFixture.h"

namespace {

using game_driver::Screen;

// What `profile-tool dump` prints for the saved profile of the test's data folder.
nlohmann::json DumpSavedProfile() {
  const std::string file = core::FileDataHelper::PathOf(platform::Application::Identifier());
  const std::string command = std::string(GAME_PROFILE_TOOL) + " dump '" + file + "'";
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    EXPECT_EQ(pclose(pipe), 0) << command;
  }
  return nlohmann::json::parse(out, nullptr, false);
}

class NewPlayerRoadTest : public testing_support::EngineTest {
 protected:
  // A new profile, saved before the first start. The language and age choices have no screens
  // yet, so the file has them made; one win pays too little for a car, so it holds 8000 coins.
  // (The driver's start answers the consent question: refused, so no ad ever comes.)
  static void SaveNewProfile() {
    core::PlayerModel fresh;
    fresh.chooseLang = true;
    fresh.chooseAge = true;
    fresh.currentGold = 8000;
    core::FileDataHelper::Save(platform::Application::Identifier(), fresh);
  }
  // Closes what the garage shows on arrival (the home offer or the wheel, then the daily reward)
  // the way a player does, until the garage's own buttons are free.
  void DismissHomePopups(game_driver::GameDriver& game) {
    game.Run(2);
    for (int i = 0; i < 6; ++i) {
      if (game.IsShown(Screen("Spam/BtnClose"))) {
        game.PressWhenReady(Screen("Spam/BtnClose"), 5);
      } else if (game.IsShown(Screen("Spin/Top/BtnClose"))) {
        game.PressWhenReady(Screen("Spin/Top/BtnClose"), 5);
      } else if (game.IsShown(Screen("Daily/GoldPopup2/Card/BtnClaim"))) {
        game.PressWhenReady(Screen("Daily/GoldPopup2/Card/BtnClaim"), 5);
      } else if (game.IsShown(Screen("Daily/BtnClose"))) {
        game.PressWhenReady(Screen("Daily/BtnClose"), 5);
      } else {
        break;
      }
      game.Run(2);
    }
  }
  bool Press(game_driver::GameDriver& game, const std::string& path, float seconds = 20) {
    const bool pressed = game.PressWhenReady(path, seconds);
    EXPECT_TRUE(pressed) << path << ": " << game.Why(path);
    return pressed;
  }
};

TEST_F(NewPlayerRoadTest, FirstStartToALessonWonThenAPaintAndACarBoughtAndTheNextLevelDrivenWithIt) {
  SaveNewProfile();
  game_driver::GameDriver game(engine());
  ASSERT_TRUE(game.Start());
  core::PlayerModel& player = *game.LiveProfile();
  EXPECT_TRUE(player.firstStart);

  // The garage asks for an instructor first; the choice opens the level menu on its first-play
  // lesson.
  const std::string garage = Screen("Garage/");
  ASSERT_TRUE(Press(game, Screen("SettingsInstructor/Cards/Instructor2")));
  EXPECT_FALSE(game.SavedProfile()->firstStart);
  EXPECT_EQ(game.SavedProfile()->currentInstructor, 2);
  ASSERT_TRUE(Press(game, Screen("SelectLevel/Tutorial/StartLesson")));
  EXPECT_FALSE(game.SavedProfile()->firstPlay);

  const std::string ok = Screen("LoadingLevel/Card/BtnOk");
  ASSERT_TRUE(Press(game, ok, 40));
  ASSERT_TRUE(screens_test::DriveRoute(game, "routes/Academy_01.json", true));
  const int beforeWin = player.currentGold;

  // The win screen shows the level's coins; Home leads back to the garage.
  ASSERT_TRUE(game.RunUntil([&] { return game.IsShown(Screen("Complete/Panel")); }, 20));
  ASSERT_TRUE(Press(game, Screen("Complete/Panel/Buttons/BtnHome")));
  ASSERT_TRUE(game.RunUntil([&] { return game.IsShown(garage + "BottomUI/Play"); }, 40));
  const int earned = player.currentGold - beforeWin;
  EXPECT_EQ(earned, 1000);  // three stars
  DismissHomePopups(game);
  EXPECT_EQ(game.SavedProfile()->currentGold, player.currentGold);
  EXPECT_EQ(game.TextOf(garage + "TopUI/Coins/Value").empty(), false);

  // A red paint for the first car, bought with the coins of the win.
  const int coins = player.currentGold;
  ASSERT_TRUE(Press(game, garage + "Upgrades/Paint"));
  ASSERT_TRUE(Press(game, garage + "Customs/Lists/Paints/Scroll/Content/Item2"));
  ASSERT_TRUE(Press(game, garage + "Customs/BuyItem"));
  EXPECT_EQ(player.currentGold, coins - 500);
  EXPECT_TRUE(player.HasColor(1, 2));
  ASSERT_TRUE(Press(game, garage + "LeftAnim/Back"));

  // The sedan, the cheapest car for coins.
  ASSERT_TRUE(Press(game, garage + "MidUI/NextCar"));
  ASSERT_TRUE(Press(game, garage + "BottomUI/BuyCar/BuyGold"));
  EXPECT_EQ(player.currentGold, coins - 500 - 8000);
  EXPECT_EQ(player.currentCar, 2);

  // The level menu's academy list, and its second level with the new car.
  ASSERT_TRUE(Press(game, garage + "BottomUI/Play"));
  game.Run(1.5f);  // a mode card takes no press while the row is still sliding in
  ASSERT_TRUE(Press(game, Screen("SelectLevel/ModeSelection/Viewport/ModeContent/ModeAcademy")));
  ASSERT_TRUE(Press(game, Screen("SelectLevel/LevelSelection/List/LevelContent/LevelCardB(Clone)")));
  EXPECT_EQ(player.currentLevel, 2);
  ASSERT_TRUE(Press(game, ok, 40));
  ASSERT_TRUE(game.RunUntil(
      [] {
        level::LevelController* lc = level::LevelController::Instance.get();
        return lc != nullptr && lc->isStart && lc->carController;
      },
      20));
  EXPECT_EQ(level::LevelController::Instance->carController->owner().name(), "Car_02(Clone)");

  // The saved file, as the maintainer's tool reads it.
  const nlohmann::json dump = DumpSavedProfile();
  ASSERT_FALSE(dump.is_discarded());
  SCOPED_TRACE(dump.dump(1).substr(0, 4000));
  EXPECT_EQ(dump["currentGold"], coins - 8500);
  EXPECT_EQ(dump["currentCar"], 2);
  EXPECT_EQ(dump["currentLevel"], 2);
  EXPECT_EQ(dump["firstPlay"], false);
  bool sedan = false, red = false, lesson = false;
  for (const auto& car : dump["listCar"]) sedan = sedan || car["carId"] == 2;
  for (const auto& paint : dump["listColor"]) red = red || (paint["carId"] == 1 && paint["itemId"] == 2);
  for (const auto& level : dump["levelData"]) lesson = lesson || (level["levelId"] == 1 && level["currentStar"] == 3);
  EXPECT_TRUE(sedan);
  EXPECT_TRUE(red);
  EXPECT_TRUE(lesson);
}

// A driving test counts a score, not stars: its first run shows the score counter from the start,
// as every later run does.
TEST_F(NewPlayerRoadTest, TheFirstDrivingTestShowsItsScore) {
  SaveNewProfile();
  game_driver::GameDriver game(engine());
  ASSERT_TRUE(game.Start());
  core::PlayerModel& player = *game.LiveProfile();
  player.firstPlay = false;
  player.currentMode = static_cast<int>(core::LEVEL_MODE::EXAMINATION_US);
  player.currentLevel = 1;
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run == 0 ? "first entry" : "replay");
    core::GameController::Instance->StartLevel(false);
    ASSERT_TRUE(Press(game, Screen("LoadingLevel/Card/BtnOk"), 40));
    ASSERT_TRUE(game.RunUntil(
        [] { return level::LevelController::Instance && level::LevelController::Instance->isStart; }, 30));
    game.Run(0.5f);
    EXPECT_TRUE(game.IsShown(Screen("Ingame/TopGroup/TopLeft/Score")));
    EXPECT_FALSE(game.IsShown(Screen("Ingame/TopGroup/TopLeft/Stars")));
    EXPECT_EQ(game.TextOf(Screen("Ingame/TopGroup/TopLeft/Score/Value")), "100");
  }
}

// Next after the third win (the open world opens) leads to the garage, which announces the new
// mode; Next after the fifth, with the rate prompt due, opens the prompt, which leads home.
class NextAfterAWinTest : public NewPlayerRoadTest {
 protected:
  // Wins academy level 3 with `wins` wins before it, presses Next, then runs `then`.
  void WinTheThirdLevelAndPressNext(int wins, const std::function<void(game_driver::GameDriver&)>& then) {
    core::PlayerModel shaped;
    shaped.chooseLang = shaped.chooseAge = true;
    shaped.firstStart = shaped.firstPlay = false;
    shaped.completeCount = wins;
    shaped.showedTutorialPlaza = shaped.showedTutorialExam = true;
    shaped.showedTutorialOpenWorld = wins >= 5;
    for (int id = 1; id <= 3; ++id) {
      auto record = std::make_shared<core::PlayerLevel>(id);
      record->Mode = core::LEVEL_MODE::ACADEMY;
      record->unlock = true;
      record->currentStar = id < 3 ? 3 : 0;
      shaped.levelData.push_back(record);
    }
    shaped.currentMode = static_cast<int>(core::LEVEL_MODE::ACADEMY);
    shaped.currentLevel = 3;
    core::FileDataHelper::Save(platform::Application::Identifier(), shaped);
    game_driver::GameDriver game(engine());
    ASSERT_TRUE(game.Start());
    core::GameController::Instance->StartLevel(false);
    ASSERT_TRUE(Press(game, Screen("LoadingLevel/Card/BtnOk"), 40));
    ASSERT_TRUE(screens_test::DriveRoute(game, "routes/Academy_03.json", true));
    ASSERT_TRUE(Press(game, Screen("Complete/Panel/Buttons/BtnNext"), 30));
    then(game);
  }
};

TEST_F(NextAfterAWinTest, TheThirdWinOpeningTheOpenWorld) {
  WinTheThirdLevelAndPressNext(2, [&](game_driver::GameDriver& game) {
    // The garage's notice of the open world leads into the level menu's tutorial for it.
    ASSERT_TRUE(Press(game, Screen("ExamTutorial/Panel/BtnGo"), 40));
    EXPECT_TRUE(game.RunUntil([&] { return game.IsShown(Screen("SelectLevel/OpenWorldTut")); }, 10));
    EXPECT_TRUE(game.SavedProfile()->showedTutorialOpenWorld);
  });
}

TEST_F(NextAfterAWinTest, TheFifthWinWithTheRatePromptDue) {
  WinTheThirdLevelAndPressNext(5, [&](game_driver::GameDriver& game) {
    const int coins = game.LiveProfile()->currentGold;
    ASSERT_TRUE(Press(game, Screen("Rate/Panel/BtnRate"), 20));
    EXPECT_TRUE(game.RunUntil([&] { return game.IsShown(Screen("Garage/BottomUI/Play")); }, 40)) << "home to the garage";
    EXPECT_EQ(game.SavedProfile()->currentGold, coins + 1000);
    EXPECT_TRUE(game.SavedProfile()->showRate);
  });
}

}  // namespace
