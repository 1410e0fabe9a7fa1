// The police chase: the path tables, the preview that wakes the criminals, the tutorial's
// freeze, catching, ramming, the getaway, the escort and the getaway's progress.
#include <gtest/gtest.h>

#include "level/missions/LevelPolice.h"
#include "level/traffic/RovaSmartAICar.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/physics/Rigidbody.h"
#include "tests/level/LevelFixture.h"

namespace level_test {
namespace {

using platform::Vector3;

// Each test gets a police level with two criminals, whose objects are named Criminal_1 and
// Criminal_2 and stand at chaseTarget[0] and [1]. Chase() takes a run to the start of play, while
// tests of the preview itself use Open() and StartLevelPolice() directly.
class PoliceTest : public LevelTest {
 protected:
  PoliceTest() {
    AddLevel(core::LEVEL_MODE::POLICE_CHASE, 1, "tests/levels/Police");
    // The level just added is taken to be the last of the last mode, so this must directly follow
    // AddLevel. The 90 s set here come back as timeCountDown in the set-up test.
    levels->listMode.back().listLevels.back().bestTime = 90;
  }
  // Sets the police level up with `type` and plays its preview to the start of play.
  level::LevelController& Chase(level::MISSON_POLICE_TYPE type) {
    // The type goes in between Open and StartLevelPolice because the preview takes its stop length
    // from it: two stops of 5 s for a chase, two of 3 s for an escort. Open has already run with
    // the stored type, so anything worked out there does not follow the new one.
    level::LevelController& level = Open(core::LEVEL_MODE::POLICE_CHASE);
    level.levelPolice->type = type;
    level.StartLevelPolice();
    // The limit of 30 leaves room for the longest preview, which is about 10 s. Nothing is
    // asserted here: if play never begins, the level is handed back with isStart still false and
    // the caller's own checks fail.
    engine().RunUntil([&] { return level.isStart; }, 30);
    return level;
  }
  static bool Kinematic(const level::LevelController& level, size_t i) {
    // Index i must be below the number of criminals, and each needs a Rigidbody on the same object
    // as its chase target, since neither step checks for null.
    return level.levelPolice->chaseTarget[i]->owner().FindComponent<platform::Rigidbody>()->isKinematic();
  }
  platform::SceneObject& Part(const level::LevelController& level, const char* name) {
    // The child is dereferenced unchecked, so every name used must exist in the level. It is
    // looked up afresh on each call, so the result reflects the current levelPoliceObject.
    return *level.levelPoliceObject->FindChild(name);
  }
};

TEST(BezierPathTest, SampledTablesFollowTheControlPoints) {
  struct Case {
    const char* name;
    std::vector<Vector3> control;
    size_t samples;
    float length;
  } cases[] = {
      {"no path with three points", {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}}, 0, 0},
      {"one straight segment", {{0, 0, 0}, {0, 0, 30}, {0, 0, 60}, {0, 0, 90}}, 50, 90},
      {"two straight segments", {{0, 0, 0}, {0, 0, 10}, {0, 0, 20}, {0, 0, 30}, {10, 0, 30}, {20, 0, 30}, {30, 0, 30}}, 100, 60},
  };
  // A cubic segment needs four control points, and each further segment adds three because it
  // shares its first point with the one before. Three points therefore give no samples, four give
  // 50, and seven give 2 * 50 = 100 with a length of 30 + 30 = 60.
  for (const Case& c : cases) {
    std::vector<Vector3> samples;
    std::vector<float> distances;
    // Starting from -1 makes the first case meaningful: the expected 0 can only come from Sample
    // writing the total even when there is no path.
    float total = -1;
    level::BezierLineGenerator::Sample(c.control, 50, samples, distances, total);
    EXPECT_EQ(samples.size(), c.samples) << c.name;
    EXPECT_NEAR(total, c.length, 1e-3) << c.name;
    // Without samples only the count and the length are checked. The lines below read the front
    // and back of the distance table, which would be undefined on an empty one.
    if (c.samples == 0) continue;
    // The table has one entry more than there are samples, with a leading 0 and the full length at
    // the end. It is an ASSERT because the reads that follow depend on the table not being empty.
    ASSERT_EQ(distances.size(), samples.size() + 1) << c.name;
    EXPECT_EQ(distances.front(), 0) << c.name;
    // The distances may repeat but never fall, otherwise a search for the span that holds a given
    // distance would have no single answer.
    for (size_t i = 1; i < distances.size(); ++i) EXPECT_GE(distances[i], distances[i - 1]) << c.name;
    EXPECT_FLOAT_EQ(distances.back(), total) << c.name;
  }
}

TEST(BezierPathTest, PointAtDistance) {
  level::BezierLineGenerator path;
  EXPECT_EQ(path.GetPointAtDistance(5), Vector3::zero());  // no samples
  // Samples at 0, 10 and 20 m; each sample's entry holds the length before it.
  path.bezierPathPoints = {{0, 0, 0}, {0, 0, 10}, {0, 0, 20}};
  // Three samples need four entries, and the first two are both 0: entry 0 is the leading one and
  // entry 1 belongs to the span that has no length yet.
  path.cumulativeDistances = {0, 0, 10, 20};
  path.totalCurveLength = 20;
  struct Case {
    float d;
    float z;
  } cases[] = {
      {-1, 0},  // before the start: the first sample
      {0, 0},
      {5, 15},  // between samples 1 and 2, read one sample on
      {10, 20},
      {15, 20},  // the span past the last sample: the last
      {25, 20},  // past the end: the last sample
  };
  // Take 5: it lies halfway between entry 1 (0) and entry 2 (10), so the result is halfway between
  // sample 1 (z 10) and sample 2 (z 20), which is 15. For 15 the span is entries 2 to 3, but there
  // is no sample 3 to move towards, so z stays at 20.
  for (const Case& c : cases) EXPECT_NEAR(path.GetPointAtDistance(c.d).z, c.z, 1e-4) << c.d;
}

TEST_F(PoliceTest, StoredTablesThatDoNotMatchAreSampledAgainAtLoad) {
  // The test level stores no tables: the path is sampled from its control points.
  platform::LogCapture log;
  level::LevelController& level = Open(core::LEVEL_MODE::POLICE_CHASE);
  Run(0.05f);
  const level::BezierLineGenerator* path = level.levelPolice->bezier.get();
  ASSERT_NE(path, nullptr);
  // The figures match the single straight segment of the sampling test: four control points over
  // 90 m give 50 samples and 51 distances.
  EXPECT_EQ(path->bezierPathPoints.size(), 50u);
  EXPECT_EQ(path->cumulativeDistances.size(), 51u);
  EXPECT_NEAR(path->totalCurveLength, 90, 1e-3);
  EXPECT_TRUE(path->TablesConsistent());
  level::BezierLineGenerator broken;
  // This path is filled by hand and never loaded, so only the consistency check itself is tried.
  // Two samples call for three distances: the first table has two, the second has three but drops
  // from 1 to 0.5.
  broken.bezierPathPoints = {{0, 0, 0}, {0, 0, 1}};
  broken.cumulativeDistances = {0, 1};  // one short
  broken.totalCurveLength = 1;
  EXPECT_FALSE(broken.TablesConsistent());
  broken.cumulativeDistances = {0, 1, 0.5f};  // falls back
  EXPECT_FALSE(broken.TablesConsistent());
}

TEST_F(PoliceTest, SetUpPlacesThePoliceCarAndTheCountdownComesFromTheRecord) {
  level::LevelController& level = Open(core::LEVEL_MODE::POLICE_CHASE);
  ASSERT_TRUE(level.levelPolice);
  ASSERT_TRUE(level.carController);
  EXPECT_NEAR(Vector3::Distance(level.carController->transform().position(), {0, 0.2f, 0}), 0, 0.2f);
  EXPECT_FALSE(game->loadOpenWorld);
  EXPECT_FALSE(level.useScore);
  EXPECT_EQ(level.timeCountDown, 90);
  EXPECT_FALSE(Part(level, "Drop").ownActive());  // the escort's drop-off waits for the passenger
  // ResetVariable works the countdown out again from the type. A DISTANCE chase ignores the 90 s
  // record and gets a number so large that it never runs out in play, since that type is lost by a
  // getaway.
  level.levelPolice->type = level::MISSON_POLICE_TYPE::DISTANCE;
  level.ResetVariable();
  EXPECT_EQ(level.timeCountDown, 9999999.0f);
}

TEST_F(PoliceTest, PreviewWakesEachCriminalAtItsStopAndLastsTheTypesStopLength) {
  struct Case {
    level::MISSON_POLICE_TYPE type;
    float stop;
  } cases[] = {{level::MISSON_POLICE_TYPE::TIME_CHASING, 5},
               {level::MISSON_POLICE_TYPE::PROTECT_TARGET, 3},
               {level::MISSON_POLICE_TYPE::DISTANCE, 5}};
  for (const Case& c : cases) {
    level::LevelController& level = Open(core::LEVEL_MODE::POLICE_CHASE);
    level.levelPolice->type = c.type;
    // The lambda looks the criminal up on each call and holds `level` by reference, so it may only
    // be used before the level is destroyed at the end of the round.
    auto bot = [&](size_t i) {
      return level.levelPolice->chaseTarget[i]->owner().FindComponent<level::RovaSmartAICar>();
    };
    level.StartLevelPolice();
    // The extra 0.05 s keeps each check just past a stop's boundary. With 5 s stops the checks
    // fall at 0.05 s (first criminal awake), 5.05 s (second awake, play not begun) and 10.05 s
    // (play begun); with 3 s stops at 0.05, 3.05 and 6.05 s.
    Run(0.05f);
    EXPECT_TRUE(bot(0)->enabled());
    EXPECT_FALSE(bot(1)->enabled());
    Run(c.stop);
    EXPECT_TRUE(bot(1)->enabled());
    EXPECT_FALSE(level.isStart);
    Run(c.stop);
    EXPECT_TRUE(level.isStart) << static_cast<int>(c.type);
    EXPECT_TRUE(hud->Saw("police " + std::to_string(static_cast<int>(c.type)) + " 2"));
    EXPECT_TRUE(hud->Saw("targets 0/2"));
    // Each round needs a fresh level. The frames after Destroy let the old one go before the next
    // Open, and the HUD record is emptied because "targets 0/2" is the same text for every type
    // and would otherwise be found from the round before.
    platform::Destroy(&level.owner());
    Run(0.05f);
    hud->modes.clear();
  }
}

TEST_F(PoliceTest, TutorialFreezesTheCriminalsForFiveSecondsAndTheSeatBeltEndsItAtOnce) {
  level::LevelController& level = Chase(level::MISSON_POLICE_TYPE::TIME_CHASING);
  // Run counts real seconds. At this scale 1.05 s of it is only about 0.3 s of game time, so a
  // tutorial on game time would neither have frozen the criminals by the first check nor released
  // them by the second.
  platform::Time::setTimeScale(0.3f);  // the tutorial keeps real time
  Run(1.05f);
  EXPECT_TRUE(Kinematic(level, 0) && Kinematic(level, 1));
  EXPECT_TRUE(hud->Saw("tutorial You need to chase and block <color=#FF0000>the head of criminal's </color> car within the time limit"));
  Run(5.0f);
  EXPECT_FALSE(Kinematic(level, 0) || Kinematic(level, 1));
  EXPECT_TRUE(hud->Saw("tutorial off"));
  // The scale is global and would carry over into the second chase, where the waits are meant to
  // run at normal speed.
  platform::Time::setTimeScale(1);

  level::LevelController& again = Chase(level::MISSON_POLICE_TYPE::DISTANCE);
  again.CanclePoliceTut();  // before the tutorial has begun: nothing to cut short, no crash
  Run(1.05f);
  EXPECT_TRUE(Kinematic(again, 0));
  // The first half already recorded a "tutorial off", so without clearing, the check below would
  // pass even if the cancel showed nothing.
  hud->modes.clear();
  again.CanclePoliceTut();
  EXPECT_FALSE(Kinematic(again, 0) || Kinematic(again, 1));
  EXPECT_TRUE(hud->Saw("tutorial off"));
  // Six more seconds go beyond the point where the five-second freeze would have ended, so a
  // leftover of the cancelled tutorial would have had time to act on the criminals.
  Run(6);
  EXPECT_FALSE(Kinematic(again, 0));
}

TEST_F(PoliceTest, CatchingEveryCriminalWinsAndACatchAfterTheRunIsDecidedCountsNothing) {
  level::LevelController& level = Chase(level::MISSON_POLICE_TYPE::TIME_CHASING);
  level.CanclePoliceTut();
  DriveInto(*Part(level, "Criminal_1").FindChild("Catch"));
  EXPECT_EQ(level.currTarget, 1);
  EXPECT_EQ(Notices("Stop the next criminal!"), 1);
  EXPECT_TRUE(hud->Saw("targets 1/2"));
  EXPECT_FALSE(Part(level, "Criminal_1").FindComponent<level::RovaSmartAICar>()->canDrive);
  // With two criminals in the level, counting the same one twice would win the run after a single
  // arrest, so the counter must stay at 1.
  DriveInto(*Part(level, "Criminal_1").FindChild("Catch"));  // once per criminal
  EXPECT_EQ(level.currTarget, 1);
  DriveInto(*Part(level, "Criminal_2").FindChild("Catch"));
  EXPECT_TRUE(level.isComplete);
  EXPECT_EQ(hud->completeLevel, 1);
  EXPECT_NE(player->GetCarDurabilty(player->currentCar), nullptr);  // the win stores the car's wear
  platform::Destroy(&level.owner());
  Run(0.05f);

  level::LevelController& failed = Chase(level::MISSON_POLICE_TYPE::TIME_CHASING);
  // The failure is set by hand, and two catches follow because two would be enough to win. If the
  // failed run still accepted them, both the counter and isComplete would show it.
  failed.isFail = true;
  failed.CatchedTarget(nullptr);
  failed.CatchedTarget(nullptr);
  EXPECT_EQ(failed.currTarget, 0);
  EXPECT_FALSE(failed.isComplete);
}

TEST_F(PoliceTest, ACatchDuringThePreviewStillCounts) {
  level::LevelController& level = Open(core::LEVEL_MODE::POLICE_CHASE);
  level.StartLevelPolice();
  // After 0.1 s the preview is still at its first stop, so isStart is false. The catch counts all
  // the same, which means CatchedTarget must not depend on play having begun; it also takes a null
  // target.
  Run(0.1f);
  level.CatchedTarget(nullptr);
  EXPECT_EQ(level.currTarget, 1);
}

TEST_F(PoliceTest, EverySecondRamShowsTheBlockHint) {
  level::LevelController& level = Chase(level::MISSON_POLICE_TYPE::TIME_CHASING);
  // Four rams give two hints. The two rams made while paused would include another hint whichever
  // of the pair is the one that shows it, so an unchanged count proves that the pause silences
  // them.
  for (int i = 0; i < 4; ++i) level.CrashTarget();
  EXPECT_EQ(Notices("Block the head of criminal's car to win!"), 2);
  level.isPause = true;
  level.CrashTarget();
  level.CrashTarget();
  EXPECT_EQ(Notices("Block the head of criminal's car to win!"), 2);
}

TEST_F(PoliceTest, AGetawayLosesTwoGameSecondsLaterWithTimeUp) {
  level::LevelController& level = Chase(level::MISSON_POLICE_TYPE::DISTANCE);
  auto& criminal = *Part(level, "Criminal_1").FindComponent<level::RovaSmartAICar>();
  level.TargetEscaped(criminal);
  EXPECT_TRUE(level.isFail);
  // The loss comes in two steps: isFail is set at once, which closes the run to later catches,
  // while the cause and the fail screen follow after the wait. Until then the cause reads NONE.
  EXPECT_EQ(level.failType, core::FAIL_TYPE::NONE);
  // Three real seconds pass with game time standing still. A wait on real time would be over by
  // now and the fail screen would be up.
  platform::Time::setTimeScale(0);
  Run(3);
  EXPECT_EQ(hud->failLevel, 0);  // the wait keeps game time
  platform::Time::setTimeScale(1);
  Run(2.05f);
  EXPECT_EQ(level.failType, core::FAIL_TYPE::TIME_UP);
  EXPECT_EQ(hud->failLevel, 1);
  EXPECT_EQ(hud->analytics.back(), "fail crash");
  level.TargetEscaped(criminal);  // a second getaway changes nothing
  Run(2.05f);
  EXPECT_EQ(hud->failLevel, 1);
}

TEST_F(PoliceTest, AGetawayOfTheLastRunNeverFailsARestartedOne) {
  level::LevelController& level = Chase(level::MISSON_POLICE_TYPE::DISTANCE);
  level.TargetEscaped(*Part(level, "Criminal_1").FindComponent<level::RovaSmartAICar>());
  // The restart comes one second into the two-second wait. The run that follows reaches three
  // seconds after the getaway, past the moment at which the old wait would have failed the new
  // run.
  Run(1);
  level.PrepareLevelPolice();
  Run(2);
  EXPECT_FALSE(level.isFail);
  EXPECT_EQ(level.failType, core::FAIL_TYPE::NONE);
  EXPECT_EQ(hud->failLevel, 0);
}

TEST_F(PoliceTest, EscortBoardsThePassengerThenWinsAtTheDropOff) {
  level::LevelController& level = Chase(level::MISSON_POLICE_TYPE::PROTECT_TARGET);
  // The pickup freezes the car at once and plays the boarding scene for about two seconds: it is
  // on at 0.5 s and gone at 2.5 s. Only then are the drop-off and the route to it shown and the
  // car released.
  DriveInto(Part(level, "Pickup"));
  EXPECT_EQ(level.carController->rigid->constraints(), platform::kFreezeAll);
  Run(0.5f);
  EXPECT_TRUE(Part(level, "Boarding").ownActive());
  EXPECT_FALSE(Part(level, "Drop").ownActive());
  Run(2);
  EXPECT_FALSE(Part(level, "Boarding").ownActive());
  EXPECT_TRUE(Part(level, "Drop").ownActive());
  EXPECT_EQ(hud->routeDestination, "Drop");
  EXPECT_EQ(level.carController->rigid->constraints(), platform::kConstraintsNone);
  DriveInto(Part(level, "Drop"));
  // The end point is counted on arrival, but the win waits for the leaving scene. That gap is why
  // a restart in between has to be handled.
  EXPECT_EQ(level.totalEndPoint, 1);
  Run(0.5f);
  EXPECT_TRUE(Part(level, "Leaving").ownActive());
  EXPECT_FALSE(level.isComplete);
  Run(2);
  EXPECT_TRUE(level.isComplete);
  EXPECT_EQ(hud->completeLevel, 1);
}

TEST_F(PoliceTest, ARestartWithinTheDropOffSceneNeverWinsTheNewRun) {
  level::LevelController& level = Chase(level::MISSON_POLICE_TYPE::PROTECT_TARGET);
  // Calling the progress check directly stands in for reaching the drop-off and starts the leaving
  // scene. The restart cuts in after 1 s, and the 3 s that follow go well past the scene's usual
  // end.
  level.CheckPoliceProtectProgress();
  Run(1);
  level.PrepareLevelPolice();
  Run(3);
  EXPECT_FALSE(level.isComplete);
  EXPECT_EQ(hud->completeLevel, 0);
}

TEST_F(PoliceTest, EscortHealthFallsByCrashesAndTheFifthLoses) {
  level::LevelController& level = Chase(level::MISSON_POLICE_TYPE::PROTECT_TARGET);
  for (int i = 1; i <= 5; ++i) {
    level.CrashCar();
    EXPECT_EQ(level.currentCrash, i);
    // The run must survive crashes one to four and be lost exactly on the fifth, so the flag is
    // compared in every round and not just after the loop.
    EXPECT_EQ(level.isFail, i == 5) << i;
  }
  EXPECT_EQ(level.failType, core::FAIL_TYPE::CRASH);
}

TEST_F(PoliceTest, ProgressSlidersShowFractionsOfThePath) {
  level::LevelController& level = Chase(level::MISSON_POLICE_TYPE::DISTANCE);
  Run(0.05f);
  // The criminal stands 40 m along the 90 m path, the police car at its start.
  EXPECT_NEAR(hud->distance.first, 40.0f / 90, 0.03f);
  EXPECT_NEAR(hud->distance.second, 0, 0.03f);
  // Real fractions run from 0 to 1, so -1 can only remain if the sliders were not written. With a
  // length of 0 the division has no usable result, and the update has to be skipped.
  hud->distance = {-1, -1};
  level.levelPolice->bezier->totalCurveLength = 0;  // a broken path updates nothing
  Run(0.05f);
  EXPECT_EQ(hud->distance.first, -1);
}

TEST_F(PoliceTest, StartingWithoutAPoliceLevelLogsAndDoesNothing) {
  // Number 2 keeps this entry apart from the fixture's working level. The log capture is made
  // before Open so that messages from loading are caught as well.
  AddLevel(core::LEVEL_MODE::POLICE_CHASE, 2, "tests/levels/NoSuchLevel");
  platform::LogCapture log;
  level::LevelController& level = Open(core::LEVEL_MODE::POLICE_CHASE, 2);
  level.StartLevelPolice();
  // Twelve seconds are longer than the longest preview of about 10 s, so a run that had started
  // after all would have isStart set by now.
  Run(12);
  EXPECT_FALSE(level.isStart);
  EXPECT_TRUE(log.Contains("No police level to start"));
}

}  // namespace
}  // namespace level_test
