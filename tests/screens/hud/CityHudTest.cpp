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
    PlayerModel fresh;
    fresh.chooseLang = true;
    fresh.chooseAge = true;
    Velto::FileDataHelper::Save(engine::Application::Identifier(), fresh);
  }
  static UIIngame* Hud() { return dynamic_cast<UIIngame*>(UIManager::Instance->Ingame.get()); }
  // Starts the city level and presses the loading card's OK.
  static bool Start(game_driver::GameDriver& game, int level) {
    PlayerModel& player = *game.LiveProfile();
    player.currentMode = static_cast<int>(LEVEL_MODE::CITY);
    player.currentLevel = level;
    GameController::Instance->StartLevel(false);
    return game.PressWhenReady(Screen("LoadingLevel/Card/BtnOk"), 40);
  }
  static bool Saying(const engine::Handle<engine::ui::Text>& label, const std::string& text) {
    const engine::ui::Text* t = label.get();
    return t != nullptr && t->owner().effectiveActive() && t->text == text;
  }
};

TEST_F(CityHudTest, TheStopSignsCoinsReachTheHudsCounter) {
  game_driver::GameDriver game(engine());
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(Start(game, 2));
  ASSERT_TRUE(screens_test::DriveRoute(game, "routes/City_02.json", true));
  game.Run(2);  // the count-up ends
  TopRight* counter = Hud()->topRight.get();
  ASSERT_NE(counter, nullptr);
  // What the counter shows is what the player owns, the stop sign's ten coins included.
  EXPECT_EQ(counter->currentCoin, game.LiveProfile()->currentGold);
  EXPECT_GE(counter->currentCoin, 10);
}

TEST_F(CityHudTest, ABlinkerZoneFlashesTheBlinkerButtonsHint) {
  game_driver::GameDriver game(engine());
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(Start(game, 2));
  ASSERT_TRUE(game.RunUntil([] { return LevelController::Instance && LevelController::Instance->isStart; }, 20));
  engine::ui::Animator* flash = Hud()->leftBlinker->FindComponent<engine::ui::Animator>();
  ASSERT_NE(flash, nullptr);
  EXPECT_FALSE(flash->enabled() && flash->currentState() == "Blinker");

  // A zone that asks for the left blinker, around the car standing at its start.
  engine::Transform& car = LevelController::Instance->carController->transform();
  engine::SceneObject* zone = engine::SceneObject::Create("BlinkerHint");
  zone->transform().set_position(car.position());
  zone->Attach<engine::BoxCollider>()->size = {12, 6, 12};
  zone->FindComponent<engine::BoxCollider>()->set_isTrigger(true);
  zone->Attach<TurnOnBlinkerTrigger>()->isLeft = true;
  game.Run(0.2f);
  EXPECT_TRUE(flash->enabled());
  EXPECT_EQ(flash->currentState(), "Blinker");
}

TEST_F(CityHudTest, ALightTurningGreenWhileTheCarWaitsSaysYouCanGoNow) {
  game_driver::GameDriver game(engine());
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(Start(game, 1));
  bool said = false;
  level_runner::Route route;
  std::string error;
  ASSERT_TRUE(level_runner::LoadRoute(engine::ResourceStore::ContentRoot() + "/routes/City_01.json", route, error));
  level_runner::Driver driver(route);
  ASSERT_TRUE(game.RunUntil([] { return LevelController::Instance && LevelController::Instance->isStart; }, 20));
  const bool over = game.RunUntil([] { return LevelController::Instance->isComplete || LevelController::Instance->isFail; },
                                  120, [&] {
                                    UIIngame* hud = Hud();
                                    said = said || Saying(hud->txtNoti, "You can go now") ||
                                           Saying(hud->txtNoti2, "You can go now");
                                    driver.Step(*LevelController::Instance);
                                  });
  ASSERT_TRUE(over);
  EXPECT_TRUE(LevelController::Instance->isComplete);
  EXPECT_TRUE(said);
}

}  // namespace
