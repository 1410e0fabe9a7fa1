// Taxi jobs: the passenger scenes, the taxi clock, waypoints, the drop-off, time up, replay and
// the way back to the city, and the job list's tools.
#include <gtest/gtest.h>

#include "level/missions/LevelTaxi.h"
#include "platform/content/Content.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/physics/Rigidbody.h"
#include "tests/level/LevelFixture.h"

namespace level_test {
namespace {

using platform::Vector3;

// Tests begin with Job(), which turns an open city into a taxi run. The clock then stands still
// until StartEngine() is called, so tests that need running time call both.
class TaxiTest : public LevelTest {
 protected:
  TaxiTest() { jobs = platform::ResourceStore::Load<level::TaxiData>("tests/levels/TaxiJobs"); }
  // A controller in the city whose run is a taxi job of the test list: the normal job (60 s) or
  // the special one (80 s, no boarding scene).
  level::LevelController& Job(level::TAXIMODE mode = level::TAXIMODE::NORMAL) {
    // The order matters: isRunning is off while the city opens and on again afterwards, and the
    // challenge flag and the route object are in place before the job is entered.
    game->isRunning = false;
    level::LevelController& level = Open(core::LEVEL_MODE::OPENWORLD);
    game->isRunning = true;
    game->taxiChallenge = true;
    level.minimapRoutes = platform::SceneObject::Create("Route");
    // The level receives the address of an entry in `jobs`, so the list must hold both jobs,
    // normal first and special second, and must not be resized while a run uses it.
    level.EnterTaxiLevel(&jobs->listLevel[mode == level::TAXIMODE::SPECIAL ? 1 : 0]);
    return level;
  }
  void StartEngine(level::LevelController& level) {
    // The engine state is kept both on the car and on the level, and both are set here. Without a
    // car only the level's flag changes.
    if (auto* car = level.carController.get()) {
      car->EngineStarted = true;
      car->ChangeEngine(true);
    }
    level.isStartEngine = true;
  }
  platform::SceneObject& Part(const level::LevelController& level, const char* name) {
    return *level.levelTaxiObject->FindChild(name);
  }
  level::TaxiData* jobs = nullptr;
};

TEST_F(TaxiTest, ANormalJobShowsThePassengerForTwoSecondsFirstAndASpecialOneStartsAtOnce) {
  level::LevelController& level = Job();
  EXPECT_EQ(level.timeTaxiMode, 60);
  EXPECT_EQ(level.carController->rigid->constraints(), platform::kFreezeAll);
  EXPECT_FALSE(game->loadOpenWorld);
  // By real time the two-second scene is over after the 2.5 s run below. By game time only 0.75 s
  // would have passed and the passenger would still be boarding.
  platform::Time::setTimeScale(0.3f);  // the scene keeps real time
  Run(0.5f);
  EXPECT_TRUE(Part(level, "Boarding").ownActive());
  EXPECT_FALSE(level.startTaxiTimeCounter);
  Run(2);
  platform::Time::setTimeScale(1);
  EXPECT_FALSE(Part(level, "Boarding").ownActive());
  EXPECT_TRUE(level.startTaxiTimeCounter);
  EXPECT_TRUE(level.isStart);
  EXPECT_TRUE(hud->Saw("counter taxi"));
  EXPECT_TRUE(hud->Saw("arrow Drop"));
  EXPECT_EQ(level.carController->rigid->constraints(), platform::kConstraintsNone);
  Run(3);
  EXPECT_EQ(level.timeTaxiMode, 60);  // the clock waits for the engine

  level::LevelController& special = Job(level::TAXIMODE::SPECIAL);
  EXPECT_TRUE(special.startTaxiTimeCounter);
  EXPECT_EQ(special.timeTaxiMode, 80);
  // The special job's clock is armed on entry but needs the engine too: one second after the
  // start, 80 has become 79.
  StartEngine(special);
  Run(1);
  EXPECT_NEAR(special.timeTaxiMode, 79, 0.05f);
}

TEST_F(TaxiTest, TheClockShowsWholeSecondsRoundingHalvesToEven) {
  level::LevelController& level = Job(level::TAXIMODE::SPECIAL);
  StartEngine(level);
  struct Case {
    float left;
    const char* shown;
  } cases[] = {{2.5f, "2"}, {3.5f, "4"}, {0.6f, "1"}, {10.2f, "10"}};
  for (const Case& c : cases) {
    // The frame takes its own length off the clock before the HUD shows it. Adding that length
    // first leaves the tabled value: 2.5 shows as 2 and 3.5 as 4, where plain rounding up of
    // halves would show 3 and 4.
    level.timeTaxiMode = c.left + platform::Time::frameLength();
    engine().Frame();
    EXPECT_EQ(hud->lastTaxiTime, c.shown) << c.left;
  }
}

TEST_F(TaxiTest, TimeUpFailsWithoutACauseAndALaterDropOffDoesNothing) {
  level::LevelController& level = Job(level::TAXIMODE::SPECIAL);
  StartEngine(level);
  // Half a second is left and a full second runs, so the clock passes its end inside the run. The
  // display must stop at 0 and the failure must be reported once.
  level.timeTaxiMode = 0.5f;
  Run(1);
  EXPECT_TRUE(level.isFail);
  EXPECT_EQ(level.failType, core::FAIL_TYPE::NONE);
  EXPECT_EQ(hud->failLevel, 1);
  EXPECT_EQ(hud->lastTaxiTime, "0");
  // Both passenger triggers are touched after the loss. The 3 s wait is longer than a passenger
  // scene, so a scene wrongly begun would have had time to complete the job.
  DriveInto(Part(level, "Drop"));
  DriveInto(Part(level, "Pickup"));
  Run(3);
  EXPECT_FALSE(level.isComplete);
  EXPECT_EQ(level.carController->rigid->constraints(), platform::kConstraintsNone);  // no boarding after the end
  EXPECT_EQ(hud->completeLevel, 0);
}

TEST_F(TaxiTest, EachWaypointAddsItsSecondsOnceAndShowsTheNext) {
  level::LevelController& level = Job(level::TAXIMODE::SPECIAL);
  StartEngine(level);
  EXPECT_FALSE(Part(level, "Waypoint_2").ownActive());
  DriveInto(Part(level, "Waypoint_1"));
  // 80 s plus the waypoint's 10 make 90, and the second waypoint's 15 later make 105. The margins
  // widen from 0.2 to 0.4 because the clock keeps running while the car is driven about.
  EXPECT_NEAR(level.timeTaxiMode, 90, 0.2f);
  EXPECT_TRUE(Part(level, "Waypoint_2").ownActive());
  EXPECT_EQ(hud->routeDestination, "Waypoint_2");
  EXPECT_TRUE(hud->Saw("time +10"));
  DriveInto(Part(level, "Waypoint_1"));  // gone once passed
  EXPECT_NEAR(level.timeTaxiMode, 90, 0.3f);
  DriveInto(Part(level, "Waypoint_2"));
  EXPECT_NEAR(level.timeTaxiMode, 105, 0.4f);
  EXPECT_EQ(hud->routeDestination, "Waypoint_2");  // the last keeps the destination
}

TEST_F(TaxiTest, TheDropOffCompletesTheJobAndTheClockStopsDuringItsScene) {
  level::LevelController& level = Job(level::TAXIMODE::SPECIAL);
  StartEngine(level);
  DriveInto(Part(level, "Pickup"));
  Run(2.5f);
  // The leaving scene takes about two seconds but only one is left on the clock. If the clock did
  // not stop on arrival, the job would fail before the scene could complete it.
  level.timeTaxiMode = 1;  // would run out during the drop-off scene
  DriveInto(Part(level, "Drop"));
  EXPECT_EQ(level.totalEndPoint, 1);
  EXPECT_FALSE(level.startTaxiTimeCounter);
  Run(0.5f);
  EXPECT_TRUE(Part(level, "Leaving").ownActive());
  Run(2);
  EXPECT_TRUE(level.isComplete);
  EXPECT_FALSE(level.isFail);
  EXPECT_EQ(hud->completeLevel, 1);
  level.FailTaxi();  // a failure after the win is refused
  EXPECT_FALSE(level.isFail);
}

TEST_F(TaxiTest, APassengerSceneOfTheLastRunNeverTouchesTheReplay) {
  level::LevelController& level = Job(level::TAXIMODE::SPECIAL);
  StartEngine(level);
  DriveInto(Part(level, "Drop"));
  // The replay comes one second into the leaving scene. The 3 s afterwards cover the moment when
  // the old scene would have completed the job.
  Run(1);
  DriveAway();  // the replay keeps the car where it stands: off the new job's drop-off
  level.TaxiModeReplay();
  Run(3);
  EXPECT_FALSE(level.isComplete);
  EXPECT_EQ(hud->completeLevel, 0);
}

TEST_F(TaxiTest, ReplayKeepsTheCarWhereItStandsAndGivesTheJobItsTimeAgain) {
  level::LevelController& level = Job();
  Run(2.5f);
  level.carController->transform().set_position({20, 0.3f, -20});
  platform::SceneObject* car = level.CarObject.get();
  // The clock is moved to 12 by hand so that the 60 found after the replay can only come from the
  // job's own time.
  level.timeTaxiMode = 12;
  level.TaxiModeReplay();
  // Comparing the object itself shows that the replay reuses the car and does not build another at
  // the same place.
  EXPECT_EQ(level.CarObject.get(), car);
  EXPECT_NEAR(level.carController->transform().position().x, 20, 0.5f);
  EXPECT_EQ(level.timeTaxiMode, 60);

  platform::LogCapture log;
  // With no job to return to, the replay must log and leave, since there is nothing to take the
  // time or the scenes from.
  level.levelTaxiData = nullptr;
  level.TaxiModeReplay();
  EXPECT_TRUE(log.Contains("No taxi job to play again"));
}

TEST_F(TaxiTest, BackToTheCityRestoresFreeRoamAndDropsThePendingScenes) {
  level::LevelController& level = Job();
  // After half a second the boarding scene is still playing. The 3 s wait at the end goes past its
  // finish, so a scene that was not dropped would have started the taxi clock in the free city.
  Run(0.5f);
  level.TaxiModeBackCity();
  EXPECT_FALSE(level.levelTaxiObject);
  EXPECT_TRUE(game->loadOpenWorld);
  EXPECT_FALSE(game->taxiChallenge || game->openWorldChallenge || game->openWorldMisson);
  EXPECT_FALSE(level.startTaxiTimeCounter);
  Run(3);
  EXPECT_FALSE(level.startTaxiTimeCounter);  // the boarding scene never started the job
}

TEST_F(TaxiTest, ListToolsNumberTheJobsAndSpreadTheirRewards) {
  level::TaxiData list;
  list.listLevel.resize(3);
  list.SetLevelID();
  // The first number is the step per job and the second the base, and the count starts at one:
  // gold is 100 + 50 = 150, then 200 and 250, and time is 60 + 10 = 70, then 80 and 90.
  list.SetLevelBaseGold(50, 100);
  list.SetLevelBaseTime(10, 60);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(list.listLevel[static_cast<size_t>(i)].ID, i + 1);
    EXPECT_EQ(list.listLevel[static_cast<size_t>(i)].BaseGold, 150 + 50 * i);
    EXPECT_EQ(list.listLevel[static_cast<size_t>(i)].BaseTime, 70 + 10 * i);
  }
  // Jobs are found by their ID, which starts at 1, so ID 2 is the entry at index 1. An ID that no
  // job has gives null.
  EXPECT_EQ(list.GetLevel(2), &list.listLevel[1]);
  EXPECT_EQ(list.GetLevel(9), nullptr);
}

}  // namespace
}  // namespace level_test
