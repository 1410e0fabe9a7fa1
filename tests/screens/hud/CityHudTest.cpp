// The real in-game HUD in city levels played through the game: the stop sign's ten coins reach
// the HUD's coin counter, a blinker zone makes the blinker button flash its hint, and a light
// turning green while the car waits at it says "You can go now".
#include <gtest/gtest.h>

#include "core/flow/GameController.h"
#include "core/profile/SaveFile.h"
#include "core/ui/UIManager.h"
#include "level/rules/RuleTriggers.h"
#include "platform/app/Application.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Animator.h"
#include "screens/hud/UIIngame.h"
#include "tests/screens/RouteDrive.h"
#include "tests/support/EngineFixture.h"

namespace {

using game_driver::Screen;

class CityHudTest : public testing_support::EngineTest {
 protected:
  CityHudTest() {
    core::PlayerModel fresh;
    fresh.chooseLang = true;
    fresh.chooseAge = true;
    core::FileDataHelper::Save(platform::Application::Identifier(), fresh);
  }
  static screens::UIIngame* Hud() { return dynamic_cast<screens::UIIngame*>(core::UIManager::Instance->Ingame.get()); }
  // Starts the city level and presses the loading card's OK.
  static bool Start(game_driver::GameDriver& game, int level) {
    core::PlayerModel& player = *game.LiveProfile();
    player.currentMode = static_cast<int>(core::LEVEL_MODE::CITY);
    player.currentLevel = level;
    core::GameController::Instance->StartLevel(false);
    return game.PressWhenReady(Screen("LoadingLevel/Card/BtnOk"), 40);
  }
  static bool Saying(const platform::Handle<platform::ui::Text>& label, const std::string& text) {
    const platform::ui::Text* t = label.get();
    return t != nullptr && t->owner().effectiveActive() && t->text == text;
  }
};

TEST_F(CityHudTest, TheStopSignsCoinsReachTheHudsCounter) {
  game_driver::GameDriver game(engine());
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(Start(game, 2));
  ASSERT_TRUE(screens_test::DriveRoute(game, "routes/City_02.json", true));
  game.Run(2);  // the count-up ends
  screens::TopRight* counter = Hud()->topRight.get();
  ASSERT_NE(counter, nullptr);
  // What the counter shows is what the player owns, the stop sign's ten coins included.
  EXPECT_EQ(counter->currentCoin, game.LiveProfile()->currentGold);
  EXPECT_GE(counter->currentCoin, 10);
}

TEST_F(CityHudTest, ABlinkerZoneFlashesTheBlinkerButtonsHint) {
  game_driver::GameDriver game(engine());
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(Start(game, 2));
  ASSERT_TRUE(
      game.RunUntil([] { return level::LevelController::Instance && level::LevelController::Instance->isStart; }, 20));
  platform::ui::Animator* flash = Hud()->leftBlinker->FindComponent<platform::ui::Animator>();
  ASSERT_NE(flash, nullptr);
  EXPECT_FALSE(flash->enabled() && flash->currentState() == "Blinker");

  // A zone that asks for the left blinker, around the car standing at its start.
  platform::Transform& car = level::LevelController::Instance->carController->transform();
  platform::SceneObject* zone = platform::SceneObject::Create("BlinkerHint");
  zone->transform().set_position(car.position());
  zone->Attach<platform::BoxCollider>()->size = {12, 6, 12};
  zone->FindComponent<platform::BoxCollider>()->set_isTrigger(true);
  zone->Attach<level::TurnOnBlinkerTrigger>()->isLeft = true;
  game.Run(0.2f);
  EXPECT_TRUE(flash->enabled());
  EXPECT_EQ(flash->currentState(), "Blinker");
}

TEST_F(CityHudTest, ALightTurningGreenWhileTheCarWaitsSaysYouCanGoNow) {
  game_driver::GameDriver game(engine());
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(Start(game, 1));
  bool said = false;
  tools::level_runner::Route route;
  std::string error;
  ASSERT_TRUE(
      tools::level_runner::LoadRoute(platform::ResourceStore::ContentRoot() + "/routes/City_01.json", route, error));
  tools::level_runner::Driver driver(route);
  ASSERT_TRUE(
      game.RunUntil([] { return level::LevelController::Instance && level::LevelController::Instance->isStart; }, 20));
  const bool over = game.RunUntil(
      [] { return level::LevelController::Instance->isComplete || level::LevelController::Instance->isFail; }, 120,
      [&] {
        screens::UIIngame* hud = Hud();
        said = said || Saying(hud->txtNoti, "You can go now") || Saying(hud->txtNoti2, "You can go now");
        driver.Step(*level::LevelController::Instance);
      });
  ASSERT_TRUE(over);
  EXPECT_TRUE(level::LevelController::Instance->isComplete);
  EXPECT_TRUE(said);
}

}  // namespace
