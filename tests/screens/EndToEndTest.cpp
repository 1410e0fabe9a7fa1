// The game played through its screens: an academy level's loading card, a run into the wall that
// fails and is replayed from the fail screen, the same level won by its route, and the win
// screen's Next to the next level's card, with the coins, stars and next level read back from the
// saved profile.
#include <gtest/gtest.h>

#include "core/flow/GameController.h"
#include "tests/screens/RouteDrive.h"
#include "tests/support/EngineFixture.h"

namespace {

using game_driver::Screen;

class EndToEndTest : public testing_support::EngineTest {
 protected:
  // Drives the route until the run is over; true when it was won.
  bool Drive(game_driver::GameDriver& game, const std::string& routeFile, bool expectWin) {
    return screens_test::DriveRoute(game, routeFile, expectWin);
  }
};

TEST_F(EndToEndTest, AnAcademyLevelFailedReplayedWonAndLeftByNext) {
  game_driver::GameDriver game(engine());
  ASSERT_TRUE(game.Start());
  core::PlayerModel& player = *game.LiveProfile();
  // The level menu's choice (that screen is built elsewhere), then the game's level start.
  player.currentMode = static_cast<int>(core::LEVEL_MODE::ACADEMY);
  player.currentLevel = 1;
  core::GameController::Instance->StartLevel(false);

  const std::string ok = Screen("LoadingLevel/Card/BtnOk");
  ASSERT_TRUE(game.PressWhenReady(ok, 40)) << game.Why(ok);
  ASSERT_TRUE(Drive(game, "routes/bad/Academy_01_wall.json", false));

  const std::string replay = Screen("Fail/Panel/Buttons/BtnReplay");
  ASSERT_TRUE(game.PressWhenReady(replay, 10)) << game.Why(replay);
  EXPECT_EQ(game.SavedProfile()->completeCount, 0);
  ASSERT_TRUE(game.PressWhenReady(ok, 40)) << game.Why(ok);  // the same level, in the scene already loaded
  EXPECT_EQ(player.currentLevel, 1);
  ASSERT_TRUE(Drive(game, "routes/Academy_01.json", true));
  const int beforeWin = player.currentGold;
  EXPECT_GT(beforeWin, 0);  // the engine and seat-belt buttons of both runs paid

  const std::string next = Screen("Complete/Panel/Buttons/BtnNext");
  ASSERT_TRUE(game.PressWhenReady(next, 20)) << game.Why(next);
  auto saved = game.SavedProfile();
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->currentGold, beforeWin + 1000);  // three stars
  EXPECT_EQ(saved->GetLevel(1, core::LEVEL_MODE::ACADEMY)->currentStar, 3);
  EXPECT_TRUE(saved->GetLevel(2, core::LEVEL_MODE::ACADEMY)->unlock);
  EXPECT_EQ(saved->completeCount, 1);
  EXPECT_EQ(saved->currentExp, 20);

  // Next leads to the next level's card.
  ASSERT_TRUE(game.RunUntil([&] { return game.IsShown(ok); }, 40)) << game.Why(ok);
  EXPECT_EQ(game.SavedProfile()->currentLevel, 2);
  EXPECT_TRUE(game.TextOf(Screen("LoadingLevel/Card/Description")).size() > 0);
}

}  // namespace
