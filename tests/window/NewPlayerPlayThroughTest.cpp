// A new player's road played in the window with synthetic input through the window's event queue
// (mouse clicks and keys, as SDL delivers a player's), nothing called on the screens: the garage,
// the first lesson won by keys, a car bought with the coins, the plaza's first level won by keys,
// and the garage again. The engine and the seat belt are short taps of R and B; the pedals and
// the wheel are the arrow keys, pressed and released as a driver's route asks; Space holds the
// handbrake.
//
// The data folder starts empty but for a profile whose language and age are chosen (the first
// start's screens are FirstPlayWindowTest's road), with the coins for the car and the remote threshold that
// opens the plaza after one level.
#include <gtest/gtest.h>

#include "core/flow/GameController.h"
#include "core/profile/SaveFile.h"
#include "level/controller/LevelController.h"
#include "platform/app/Application.h"
#include "tests/support/GameDriver.h"
#include "tests/support/UiDriver.h"
#include "tests/window/PlayThrough.h"

namespace {

using game_driver::Screen;

using NewPlayerPlayThroughTest = window_test::PlayThroughTest;

TEST_F(NewPlayerPlayThroughTest, GarageFirstLessonACarBoughtThePlazaAndBackByMouseAndKeys) {
  core::PlayerModel fresh;
  fresh.chooseLang = fresh.chooseAge = true;
  fresh.currentGold = 8000;
  fresh.remoteConfig = std::make_shared<core::RemoteConfig>();
  fresh.remoteConfig->Plaza = 1;
  core::FileDataHelper::Save(platform::Application::Identifier(), fresh);
  game_driver::GameDriver game(engine());
  ASSERT_TRUE(game.Start());
  core::PlayerModel& player = *game.LiveProfile();
  const std::string garage = Screen("Garage/");

  // The garage, PLAY, the first-play lesson, its loading card.
  ASSERT_TRUE(Click(garage + "BottomUI/Play"));
  ASSERT_TRUE(Click(Screen("SelectLevel/Tutorial/StartLesson")));
  ASSERT_TRUE(Click(Screen("LoadingLevel/Card/BtnOk"), 40));
  ASSERT_TRUE(DriveByKeys("routes/Academy_01.json")) << "academy 1 won";
  ASSERT_TRUE(Click(Screen("Complete/Panel/Buttons/BtnHome"), 30));
  ASSERT_TRUE(FramesUntil([&] { return game.IsShown(garage + "BottomUI/Play"); }, 30));
  EXPECT_EQ(player.currentGold, 8000 + 1000 + 10 + 20);  // three stars, the engine and the belt

  // The sedan for 8.000 coins.
  ASSERT_TRUE(Click(garage + "MidUI/NextCar"));
  ASSERT_TRUE(Click(garage + "BottomUI/BuyCar/BuyGold"));
  EXPECT_TRUE(player.HasCar(2));
  EXPECT_EQ(player.currentCar, 2);
  EXPECT_EQ(player.currentGold, 1030);

  // The plaza, open after one level, and its first level with the new car.
  ASSERT_TRUE(Click(garage + "BottomUI/Play"));
  Wait(1.5f);  // a mode card takes no press while the row slides in
  ASSERT_TRUE(Click(Screen("SelectLevel/ModeSelection/Viewport/ModeContent/ModePlaza")));
  ASSERT_TRUE(Click(Screen("SelectLevel/LevelSelection/List/LevelContent/PlazaCardA(Clone)")));
  ASSERT_TRUE(Click(Screen("LoadingLevel/Card/BtnOk"), 40));
  ASSERT_TRUE(DriveByKeys("routes/Plaza_01.json")) << "plaza 1 won";
  ASSERT_TRUE(Click(Screen("Complete/Panel/Buttons/BtnHome"), 30));
  ASSERT_TRUE(FramesUntil([&] { return game.IsShown(garage + "BottomUI/Play"); }, 30));
  Wait(1);  // the bars slide in
  Keep(Shot(), "play-through-garage");

  const auto saved = game.SavedProfile();
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->currentCar, 2);
  EXPECT_GE(saved->GetLevel(1, core::LEVEL_MODE::ACADEMY)->currentStar, 1);
  EXPECT_GE(saved->GetLevel(1, core::LEVEL_MODE::PLAZA)->currentStar, 1);
}

}  // namespace
