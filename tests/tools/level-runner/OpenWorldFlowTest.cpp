// The open world and the police chases as a player meets them, headless through the game flow
// with the traffic on: free roam in the city with its markers, speed cameras and pick-ups; a taxi
// job accepted at its marker, the passenger picked up and delivered by the driving controls; and
// each police level coming up with its criminals woken by the preview.
#include <gtest/gtest.h>

#include <cmath>

#include "core/data/CatalogueAssets.h"
#include "core/flow/GameController.h"
#include "level/missions/LevelPolice.h"
#include "level/missions/LevelTaxi.h"
#include "level/missions/OpenWorldPoints.h"
#include "level/traffic/RovaSmartAICar.h"
#include "platform/app/Application.h"
#include "platform/content/Content.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "tests/support/CityRoutes.h"
#include "tests/support/EngineFixture.h"
#include "tools/level-runner/LevelRunner.h"

namespace {

using tools::level_runner::LevelSession;
using tools::level_runner::Route;
using city_routes::At;
using city_routes::Via;

// The constructor body runs after both members exist, so the temporary folder is in place as the
// persistent data path before a test opens a session. On the way out Quit runs first, while the
// folder is still there. Members then go in reverse order, the folder before the engine, so keep
// loop declared above data.
class OpenWorldFlow : public ::testing::Test {
 protected:
  OpenWorldFlow() { platform::Application::SetPersistentDataPath(data.path()); }
  ~OpenWorldFlow() override { loop.Quit(); }
  bool DriveUntil(const Route& route, const std::function<bool(level::LevelController&)>& done, float seconds) {
    return city_routes::DriveUntil(loop, route, done, seconds);
  }
  platform::Engine loop;
  testing_support::TempDir data;
};

TEST_F(OpenWorldFlow, FreeRoamBringsTheCityPointsAndATaxiJobIsDeliveredByTheControls) {
  LevelSession session;
  std::string error;
  ASSERT_TRUE(session.OpenCity(error)) << error;
  level::LevelController& city = *level::LevelController::Instance;
  core::GameController& game = *core::GameController::Instance;
  EXPECT_TRUE(city.isStart);
  EXPECT_TRUE(city.levelSelectHolder && city.levelSelectHolder->effectiveActive());
  EXPECT_EQ(platform::SceneObject::FindAll<level::AcceptPoint>().size(), 5u);
  EXPECT_EQ(platform::SceneObject::FindAll<level::SpeedPoint>().size(), 3u);
  EXPECT_EQ(platform::SceneObject::FindAll<level::OpenWorldWaypoint>().size(), 2u);
  ASSERT_NE(city.missionData, nullptr);
  loop.RunFor(2);
  EXPECT_TRUE(city.trafficHolder && city.trafficHolder->effectiveActive());

  // To the taxi marker and into it: the offer opens and slows the game.
  level::AcceptPoint* taxi = city_routes::DriveIntoTheTaxiMarker(loop, city);
  // Asserted rather than expected, because the next lines go through this pointer.
  ASSERT_NE(taxi, nullptr) << "the taxi marker's offer did not open";
  ASSERT_NE(taxi->levelTaxi, nullptr);
  // The offer's accept.
  taxi->StartLevelTaxi();
  // The open offer had slowed the clock, so a scale of exactly 1 shows that accepting it gave
  // normal time back. The waits below rely on that.
  EXPECT_EQ(platform::Time::timeScale(), 1);
  // The job reference and the search for the pick-up both go through the taxi objects, so the test
  // has to stop here if accepting the offer made none.
  ASSERT_TRUE(city.levelTaxiObject);
  EXPECT_TRUE(game.taxiChallenge);
  const level::LevelTaxiItem& job = *city.levelTaxi;
  loop.RunFor(2.5f);  // the boarding scene of a normal job
  ASSERT_TRUE(city.startTaxiTimeCounter);

  // The delivery starts a tenth of a unit beside where the car stands now, so it can be built only
  // after the marker drive has ended. The pick-up, the job's waypoints in stored order and the end
  // point are then appended, and the car visits them in that order.
  Route delivery{"", {{city.carController->transform().position().x + 0.1f, city.carController->transform().position().z, 0, "engine"}}};
  const platform::SceneObject& pickup = *city.levelTaxiObject->FindChild("Pickup");
  Via(delivery, At(pickup, 15));
  for (const auto& w : job.waypoint) Via(delivery, At(*w, 18));
  Via(delivery, At(job.endPoint->owner(), 12));
  // Either outcome ends the drive, so a lost job stops at once instead of using up the 150
  // seconds. The two checks that follow tell a win from a loss and print the cause.
  EXPECT_TRUE(DriveUntil(delivery, [](level::LevelController& lc) { return lc.isComplete || lc.isFail; }, 150));
  EXPECT_TRUE(city.isComplete);
  EXPECT_FALSE(city.isFail) << static_cast<int>(city.failType) << " taxi time " << city.timeTaxiMode << " at "
                            << city.carController->transform().position().x << " "
                            << city.carController->transform().position().z;
}

// Each pass opens one of levels 1 to 3 in a new session, waits for the start and then looks at the
// criminals. The level number goes into the messages because the three passes share the same
// checks.
TEST_F(OpenWorldFlow, EveryPoliceLevelComesUpAndItsPreviewWakesTheCriminals) {
  for (int n = 1; n <= 3; ++n) {
    LevelSession session;
    std::string error;
    // The capture has to exist before the level is opened, since the path message searched for
    // below would come up while the level loads or starts.
    platform::LogCapture log;
    ASSERT_TRUE(session.Open(core::LEVEL_MODE::POLICE_CHASE, n, error)) << error;
    level::LevelController& level = *level::LevelController::Instance;
    ASSERT_TRUE(level.levelPolice) << n;
    // The start flag is awaited for up to 30 seconds, and the criminals' drivers are checked only
    // afterwards, because it is the preview before the start that switches them on.
    EXPECT_TRUE(loop.RunUntil([&] { return level.isStart; }, 30)) << n;
    for (const auto& target : level.levelPolice->chaseTarget) {
      ASSERT_TRUE(target) << n;
      EXPECT_TRUE(target->owner().FindComponent<level::RovaSmartAICar>()->enabled()) << n;
    }
    EXPECT_EQ(level.totalTarget, static_cast<int>(level.levelPolice->chaseTarget.size()));
    EXPECT_FALSE(log.Contains("does not match")) << n;  // the stored path tables hold
    // A path is asked for only in levels of the distance type; the other types pass without one.
    if (level.levelPolice->type == level::MISSON_POLICE_TYPE::DISTANCE) {
      ASSERT_TRUE(level.levelPolice->bezier);
      EXPECT_GT(level.levelPolice->bezier->totalCurveLength, 100);
    }
    // Each level is left by the game's own way back to the garage, with three seconds to finish
    // it, before the next pass opens a new session.
    core::GameController::Instance->BackGarage();
    loop.RunFor(3);
  }
}

TEST(OpenWorldRoutes, EveryMissionOfTheCatalogueIsWonByItsRoute) {
  // The kind and level are positions in the catalogue's two nested lists, as OpenMission takes
  // them. The name also picks the route file.
  struct Mission {
    size_t kind, level;
    std::string name;
  };
  std::vector<Mission> all;
  {
    // The catalogue is read under an engine of its own that ends with this block, before the first
    // mission's engine is made. The list keeps copied names and indices, so nothing in it points
    // into the store afterwards.
    platform::Engine catalogue;
    const auto* missions = platform::ResourceStore::Load<core::OpenWorldMissionData>("data/OpenWorldMissions");
    ASSERT_NE(missions, nullptr);
    for (size_t m = 0; m < missions->listMissionModes.size(); ++m) {
      for (size_t l = 0; l < missions->listMissionModes[m].listLevels.size(); ++l) {
        const std::string& source = missions->listMissionModes[m].listLevels[l].source.name;
        // Keeps what follows the last slash: "a/b/Job" gives "Job". Without a slash rfind returns
        // npos, adding 1 wraps it to 0, and the whole name is kept.
        all.push_back({m, l, source.substr(source.rfind('/') + 1)});
      }
    }
  }
  // Without this count an empty catalogue would let the loop below pass without driving anything.
  ASSERT_EQ(all.size(), 10u);
  for (const Mission& mission : all) {
    SCOPED_TRACE(mission.name);
    // A new engine, data folder and session for each mission keep one mission's progress and
    // objects out of the next. The folder is set as the data path before the session opens.
    platform::Engine run;
    testing_support::TempDir folder;
    platform::Application::SetPersistentDataPath(folder.path());
    LevelSession session;
    std::string error;
    ASSERT_TRUE(session.OpenMission(mission.kind, mission.level, error)) << error;
    Route route;
    ASSERT_TRUE(tools::level_runner::LoadRoute(
        platform::ResourceStore::ContentRoot() + "/routes/missions/" + mission.name + ".json", route, error))
        << error;
    const auto result = session.Drive(route, 240);
    EXPECT_EQ(result.result, "complete") << tools::level_runner::ToJson(result);
    EXPECT_TRUE(core::GameController::Instance->openWorldMisson);
    run.Quit();
  }
}

TEST(OpenWorldRoutes, ATaxiJobWhosePassengerWaitsTooLongIsLost) {
  tools::level_runner::RunOptions options;
  options.mode = core::LEVEL_MODE::TAXI;
  options.level = 1;
  options.route = platform::ResourceStore::ContentRoot() + "/routes/bad/TaxiJob_01_late.json";
  options.maxSeconds = 400;
  tools::level_runner::RunResult result;
  std::string error;
  // A return of 2 is the one that stops the test, with the error text. A lost job has to come back
  // with another value, and its outcome is then read from the result.
  ASSERT_NE(tools::level_runner::RunLevel(options, result, error), 2) << error;
  EXPECT_EQ(result.result, "fail") << tools::level_runner::ToJson(result);
  EXPECT_EQ(result.failType, "NONE");  // a taxi's time up gives no cause
}

}  // namespace
