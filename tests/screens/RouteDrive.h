#pragma once
// Playing the level the game has just started, along a route, the way the level runner drives it:
// through the controls a player uses, frame by frame, until the run is won or lost.
#include <string>

#include "level/controller/LevelController.h"
#include "platform/content/Content.h"
#include "tests/support/GameDriver.h"
#include "tools/level-runner/LevelRunner.h"

namespace screens_test {

// Waits for the run that the loading card's OK started, then drives `routeFile` (below the
// content folder) until the run is over; true when it ended as `expectWin` says.
inline bool DriveRoute(game_driver::GameDriver& game, const std::string& routeFile, bool expectWin) {
  tools::level_runner::Route route;
  std::string error;
  EXPECT_TRUE(tools::level_runner::LoadRoute(platform::ResourceStore::ContentRoot() + "/" + routeFile, route, error))
      << error;
  tools::level_runner::Driver driver(route);
  // The run the card's OK started: set up afresh and playing after its camera preview.
  EXPECT_TRUE(game.RunUntil(
      [] {
        level::LevelController* lc = level::LevelController::Instance.get();
        return lc != nullptr && lc->isStart && !lc->isFail && !lc->isComplete;
      },
      20));
  const bool over = game.RunUntil(
      [] {
        level::LevelController* lc = level::LevelController::Instance.get();
        return lc != nullptr && (lc->isComplete || (lc->isFail && lc->failType != core::FAIL_TYPE::NONE));
      },
      180,  // a driving test may stand through more than one light cycle
      [&] {
        level::LevelController* lc = level::LevelController::Instance.get();
        if (lc != nullptr && lc->isStart && !lc->isComplete && !lc->isFail) driver.Step(*lc);
      });
  EXPECT_TRUE(over) << routeFile;
  level::LevelController* lc = level::LevelController::Instance.get();
  return over && lc != nullptr && lc->isComplete == expectWin;
}

}  // namespace screens_test
