// The ghost recorder in the parking ground: a lap of an academy level recorded through the
// level controller's own ghost manager, saved, and replayed after a restart of the level.
#include <gtest/gtest.h>

#include "level/ghost/GhostManager.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/io/Files.h"
#include "tests/support/EngineFixture.h"
#include "tools/level-runner/LevelRunner.h"

namespace {

level::GhostManager* GhostOf(const level::LevelController* level) {
  return level != nullptr ? level->ghostManager.get() : nullptr;
}

TEST(GhostLap, AGhostFollowsARecordedLapAfterARestart) {
  platform::Engine engine;
  testing_support::TempDir data;
  platform::Application::SetPersistentDataPath(data.path());
  tools::level_runner::Route route;
  std::string error;
  ASSERT_TRUE(
      tools::level_runner::LoadRoute(tools::level_runner::LevelRoutePath(core::LEVEL_MODE::ACADEMY, 1), route, error))
      << error;
  tools::level_runner::LevelSession session;
  ASSERT_TRUE(session.Open(core::LEVEL_MODE::ACADEMY, 1, error)) << error;
  level::GhostManager* ghost = GhostOf(session.level());
  ASSERT_NE(ghost, nullptr) << "the parking ground's controller names its ghost manager";

  ghost->gamePlaying = true;
  ghost->StartRecord(&session.level()->CarObject->transform());
  ASSERT_EQ(session.Drive(route, 120).result, "complete");
  ghost->StopRecord();
  const std::vector<level::GhostShot> lap = ghost->framesList;
  ASSERT_GT(lap.size(), 300u);
  ghost->SaveGhostToFile();
  ASSERT_TRUE(platform::files::Exists(platform::files::Join(data.path(), "Level1.txt")));

  // The restart's preparation clears the recording's state from the scene; the lap comes back
  // from the file.
  ASSERT_TRUE(session.Open(core::LEVEL_MODE::ACADEMY, 1, error)) << error;
  ASSERT_EQ(GhostOf(session.level()), ghost);
  ghost->lastReplayList.clear();
  ghost->gamePlaying = true;
  ghost->StartReplay();
  ASSERT_TRUE(ghost->ghostPlaying);
  ASSERT_EQ(ghost->lastReplayList.size(), lap.size());
  float worst = 0;
  int frames = 0;
  while (ghost->ghostPlaying && frames < 100000) {
    engine.RunFrames(1);
    ++frames;
    if (!ghost->ghostPlaying) break;
    const level::GhostShot& shot = lap[ghost->replayIndex - 1];
    worst = std::max(worst, platform::Vector3::Distance(ghost->theGhost->transform().position(), shot.posMark));
  }
  EXPECT_EQ(frames, static_cast<int>(lap.size()));
  EXPECT_LT(worst, 0.05f) << "the ghost strays from the recorded lap";
  EXPECT_FALSE(ghost->theGhost->ownActive()) << "a finished replay hides its ghost";

  // A replay running when the level restarts is cleared by the preparation.
  ghost->gamePlaying = true;
  ghost->StartReplay();
  engine.RunFrames(10);
  ASSERT_TRUE(ghost->ghostPlaying);
  ASSERT_TRUE(session.Open(core::LEVEL_MODE::ACADEMY, 1, error)) << error;
  EXPECT_FALSE(ghost->ghostPlaying);
  EXPECT_FALSE(ghost->theGhost);
  engine.RunFrames(10);
  engine.Quit();
}

}  // namespace
