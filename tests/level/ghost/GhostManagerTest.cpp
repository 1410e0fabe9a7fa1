// The ghost recorder: its file format, hostile files, recording and replay, and the level
// controller's calls on it.
#include "level/ghost/GhostManager.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/app/Application.h"
#include "platform/core/Time.h"
#include "platform/io/Files.h"
#include "tests/level/LevelFixture.h"

namespace level_test {
namespace {

using platform::Quaternion;
using platform::Vector3;

// Level 99 has the built-in ghost "Ghost/Level99" (three shots along +z); level 98 has none.
constexpr int kWithResource = 99;
// Level 98 covers the case with neither a file nor a resource; recording tests use it too, so that
// no built-in shots can slip into a list the test fills itself.
constexpr int kWithoutResource = 98;

// Shared set-up for the ghost tests. The data path points at the test's own folder before the
// manager is attached, so ghost files are written and read there. A test has to call UseLevel
// before loading, saving or replaying, because the constructor leaves the manager's _player unset.
class GhostTest : public LevelTest {
 protected:
  GhostTest() {
    platform::Application::SetPersistentDataPath(dataDir());
    platform::files::CreateDirectories(dataDir());
    ghost = platform::SceneObject::Create("GhostManager")->Attach<level::GhostManager>();
  }
  // Must spell the same name the manager uses: level 99 gives "Level99.txt" in the data folder.
  // With another name the hostile files would go unread, and each case would see just the three
  // built-in shots.
  std::string FileOf(int level) const {
    return platform::files::Join(dataDir(), "Level" + std::to_string(level) + ".txt");
  }
  // Hands the player to the manager directly. The level number lives in the player, so a test can
  // switch levels midway by calling this again.
  void UseLevel(int level) {
    player->currentLevel = level;
    ghost->_player = player;
  }
  level::GhostManager* ghost = nullptr;
};

// Times are in milliseconds, like the manager's recordTime; positions are in metres. Leaving out
// the rotation gives the identity, not a zero quaternion.
level::GhostShot Shot(float t, Vector3 p, Quaternion q = Quaternion::identity()) { return level::GhostShot{t, p, q}; }

// Nine significant digits bring a float back unchanged, which is why 0.1f is written as
// 0.100000001. With fewer digits the exact comparison of timeMark below could fail.
TEST_F(GhostTest, TheFileKeepsNamesOrderAndExactFloats) {
  const level::GhostData data({Shot(0.1f, {1.5f, -2, 3.25f}, Quaternion::Euler(0, 33.3f, 0))});
  const std::string text = data.ToJson();
  // rfind with position 0 can match only at the start, so a result of 0 means "begins with". The
  // prefix stops at the rotation's x, which leaves the computed quaternion digits out of the text
  // comparison.
  EXPECT_EQ(text.rfind("{\"ghostShots\":[{\"timeMark\":0.100000001,\"posMark\":{\"x\":1.5,\"y\":-2,\"z\":3.25},"
                       "\"rotMark\":{\"x\":",
                       0),
            0u)
      << text;
  level::GhostData back;
  std::string error;
  ASSERT_TRUE(level::GhostData::FromJson(text, back, error)) << error;
  ASSERT_EQ(back.ghostShots.size(), 1u);
  const level::GhostShot& s = back.ghostShots[0];
  EXPECT_EQ(s.timeMark, 0.1f);
  EXPECT_EQ(s.posMark, (Vector3{1.5f, -2, 3.25f}));
  // Rotations are compared with a small tolerance, unlike time and position, because reading
  // normalises them and may change the last bits.
  EXPECT_FLOAT_EQ(s.rotMark.y, data.ghostShots[0].rotMark.y);
  EXPECT_FLOAT_EQ(s.rotMark.w, data.ghostShots[0].rotMark.w);
  // A shot that cannot be written as a number is left out rather than written as garbage.
  const level::GhostData broken({Shot(NAN, {}), Shot(1, {INFINITY, 0, 0})});
  // One shot is broken in its time, the other in its position. Either one drops the whole shot,
  // and the text stays valid JSON with an empty list.
  EXPECT_EQ(broken.ToJson(), "{\"ghostShots\":[]}");
}

// The shot count tells the outcomes apart. Text that cannot be parsed into an object gives the 3
// built-in shots; an object without a usable list gives 0 and no fallback; otherwise the readable
// shots are kept. So 1e999, which no double holds, rejects the whole file, while 1e300 fits a
// double but not a float and costs only its own shot. Mistyped members count as zero: x "1" and z
// null with y 2 give {0, 2, 0}.
TEST_F(GhostTest, HostileFilesAreReadSafelyOrFallBackToTheBuiltInGhost) {
  struct Case {
    const char* name;
    std::string text;
    size_t shots;            // shots taken; 3: the built-in fallback
    Vector3 firstPosition{};
    Quaternion firstRotation = Quaternion::identity();
  } cases[] = {
      {.name = "not JSON", .text = "{\"ghostShots\":[{", .shots = 3},
      {.name = "not an object", .text = "[1,2,3]", .shots = 3},
      {.name = "empty file", .text = "", .shots = 3},
      {.name = "too large", .text = std::string(level::GhostData::kMaxFileBytes + 1, ' '), .shots = 3},
      {.name = "no shots", .text = "{}", .shots = 0},
      {.name = "shots not a list", .text = R"({"ghostShots":"many"})", .shots = 0},
      {.name = "missing members", .text = R"({"ghostShots":[{}]})", .shots = 1},
      {.name = "mistyped members",
       .text = R"({"ghostShots":[{"timeMark":"5","posMark":{"x":"1","y":2,"z":null},"rotMark":7}]})",
       .shots = 1,
       .firstPosition = {0, 2, 0}},
      {.name = "items not objects", .text = R"({"ghostShots":[1,"a",null,{"timeMark":4}]})", .shots = 1},
      {.name = "a number beyond any double", .text = R"({"ghostShots":[{"timeMark":1e999}]})", .shots = 3},
      {.name = "shots beyond a float dropped",
       .text = R"({"ghostShots":[{"timeMark":1e300},{"posMark":{"x":-1e300}},{"timeMark":2}]})",
       .shots = 1},
      {.name = "zero rotation becomes the identity",
       .text = R"({"ghostShots":[{"rotMark":{"x":0,"y":0,"z":0,"w":0}}]})",
       .shots = 1},
      {.name = "rotation normalised",
       .text = R"({"ghostShots":[{"rotMark":{"x":0,"y":0,"z":0,"w":5}}]})",
       .shots = 1},
      {.name = "deep nesting",
       .text = std::string(100000, '[') + std::string(100000, ']'),
       .shots = 3},
  };
  UseLevel(kWithResource);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A write that failed would leave the file of the case before, or none, and could pass for a
    // fallback, so the test stops here.
    ASSERT_TRUE(platform::files::WriteAtomic(FileOf(kWithResource), c.text));
    // A stale shot that loading has to replace. In the one-shot cases the size alone would not
    // show a leftover, but its position {9, 9, 9} matches no expected one.
    ghost->lastReplayList = {Shot(9, {9, 9, 9})};
    ghost->LoadFromFile();
    ASSERT_EQ(ghost->lastReplayList.size(), c.shots);
    // An empty list has no element 0 to look at, and the built-in shots are not what this loop
    // checks.
    if (c.shots == 0 || c.shots == 3) continue;
    const level::GhostShot& s = ghost->lastReplayList[0];
    EXPECT_TRUE(std::isfinite(s.timeMark));
    EXPECT_EQ(s.posMark, c.firstPosition);
    // The dot product is 1 only if the rotation read is also of unit length: w = 5 left as it is
    // would give 5, and an all-zero rotation 0.
    EXPECT_FLOAT_EQ(Quaternion::Dot(s.rotMark, c.firstRotation), 1.0f);
  }
  // The limit is 8 MiB, and the "too large" text is one byte longer. Checking the log shows that
  // its size turned it down, since blanks alone would also fail as JSON.
  EXPECT_TRUE(log().Contains(platform::LogLevel::Warning, "bytes, more than the limit of 8388608"));
}

TEST_F(GhostTest, WithoutFileOrResourceNothingIsLoadedAndNoReplayStarts) {
  UseLevel(kWithoutResource);
  ghost->LoadFromFile();
  EXPECT_TRUE(ghost->lastReplayList.empty());
  ghost->gamePlaying = true;
  ghost->StartReplay();
  EXPECT_FALSE(ghost->ghostPlaying);
  EXPECT_FALSE(ghost->theGhost);

  // A missing file falls back to the level's built-in ghost, and the replay starts on it.
  UseLevel(kWithResource);
  // No LoadFromFile comes first here: the list is still empty, and StartReplay fills it itself.
  ghost->StartReplay();
  EXPECT_EQ(ghost->lastReplayList.size(), 3u);
  EXPECT_TRUE(ghost->ghostPlaying);
  ASSERT_TRUE(ghost->theGhost);
  // The ghost car hangs under the manager's object, which is why the clearing test can count
  // children to see that it is gone.
  EXPECT_EQ(ghost->theGhost->parent(), &ghost->owner());
}

TEST_F(GhostTest, RecordingTakesTheTargetsPoseEachFrameOnTheSmoothedClock) {
  UseLevel(kWithoutResource);
  auto* car = platform::SceneObject::Create("Car");
  car->transform().set_position({1, 0, 0});
  // Moves the clock away from zero; otherwise a recordTime that was never set could pass the check
  // below.
  Run(0.5f);
  ghost->StartRecord(&car->transform());
  const float start = ghost->recordTime;
  EXPECT_NEAR(start, platform::Time::time() * 1000, 0.01);
  // StartRecord alone takes no shots. Recording also waits for gamePlaying, and the recording
  // clock stands still until then, as the time check further down relies on.
  engine().RunFrames(3);
  EXPECT_TRUE(ghost->framesList.empty()) << "no shots until the game is playing";
  ghost->gamePlaying = true;
  for (int i = 0; i < 4; ++i) {
    // A different z in each frame ties a shot to its frame: index 3 must hold z = 3, the pose set
    // just before that frame ran.
    car->transform().set_position({1, 0, static_cast<float>(i)});
    engine().RunFrames(1);
  }
  ASSERT_EQ(ghost->framesList.size(), 4u);
  EXPECT_EQ(ghost->framesList[3].posMark, (Vector3{1, 0, 3}));
  // The clock advances before the shot is taken, so the first shot is already one step after the
  // start and index 3 is four steps after it, not three.
  EXPECT_NEAR(ghost->framesList[3].timeMark - start, 4 * platform::Time::smoothDeltaTime() * 1000, 0.01);

  // Once the car is gone, the manager's own transform is recorded.
  ghost->transform().set_position({7, 0, 7});
  platform::Destroy(car);
  engine().RunFrames(2);
  EXPECT_EQ(ghost->framesList.back().posMark, (Vector3{7, 0, 7}));

  ghost->StopRecord();
  EXPECT_FALSE(ghost->recording || ghost->gamePlaying);
  // Stopping keeps the shots already taken; only further frames must add none.
  const size_t shots = ghost->framesList.size();
  engine().RunFrames(2);
  EXPECT_EQ(ghost->framesList.size(), shots);
}

TEST_F(GhostTest, ReplayBlendsBetweenShotsOneShotPerFrameAndEnds) {
  UseLevel(kWithoutResource);
  const float dt = platform::Time::frameLength() * 1000;
  engine().RunFrames(1);
  // The marks lie exactly one frame apart, so each frame lands on a shot: z is 0 after the first
  // frame and 1 after the second. The first mark of 500 is not waited for, since the replay counts
  // from the first shot's time.
  ghost->lastReplayList = {Shot(500, {0, 0, 0}), Shot(500 + dt, {0, 0, 1}), Shot(500 + 2 * dt, {0, 0, 2},
                                                                                   Quaternion::Euler(0, 90, 0))};
  ghost->gamePlaying = true;
  ghost->PlayRecorded();
  ASSERT_TRUE(ghost->ghostPlaying);
  // Held separately because the ghost is only deactivated at the end of a replay, not destroyed,
  // and its active flag is read after that.
  platform::SceneObject* body = ghost->theGhost.get();
  ASSERT_NE(body, nullptr);
  engine().RunFrames(1);
  EXPECT_EQ(ghost->replayIndex, 1);
  EXPECT_NEAR(body->transform().position().z, 0, 1e-4);
  engine().RunFrames(1);
  EXPECT_NEAR(body->transform().position().z, 1, 1e-4);
  engine().RunFrames(1);  // index 3 reaches the end
  EXPECT_FALSE(ghost->ghostPlaying);
  EXPECT_FALSE(body->ownActive());
}

TEST_F(GhostTest, OneShotEndsOnTheFirstFrameAndStopRecordFreezesAReplay) {
  UseLevel(kWithoutResource);
  ghost->gamePlaying = true;
  // With one shot there is no second one to blend towards, so the first frame already brings the
  // index to the end of the list.
  ghost->lastReplayList = {Shot(0, {})};
  ghost->PlayRecorded();
  ASSERT_TRUE(ghost->ghostPlaying);
  engine().RunFrames(1);
  EXPECT_FALSE(ghost->ghostPlaying);

  ghost->lastReplayList = {Shot(0, {}), Shot(10, {0, 0, 1}), Shot(20, {0, 0, 2}), Shot(30, {0, 0, 3})};
  ghost->PlayRecorded();
  engine().RunFrames(1);
  ghost->StopRecord();  // also stops the per-frame work
  engine().RunFrames(3);
  // Without the stop, the four frames in total would have carried the index past all four shots.
  // It stays at 1 and ghostPlaying stays true, so this is a freeze and not an end.
  EXPECT_EQ(ghost->replayIndex, 1);
  EXPECT_TRUE(ghost->ghostPlaying);
}

TEST_F(GhostTest, ClearGhostMidReplayStopsIt) {
  UseLevel(kWithResource);
  ghost->gamePlaying = true;
  ghost->StartReplay();
  engine().RunFrames(1);
  ASSERT_TRUE(ghost->ghostPlaying);
  ghost->ClearGhost();
  EXPECT_FALSE(ghost->ghostPlaying);
  engine().RunFrames(3);  // no frame moves the destroyed ghost
  EXPECT_FALSE(ghost->theGhost);
  EXPECT_EQ(ghost->owner().childCount(), 0);
  ghost->StopReplay();  // without a ghost: nothing to do
}

TEST_F(GhostTest, AReplayNeedsTheCurrentCarsGhostTemplate) {
  // Level 99 does have shots, so the missing car template is the only thing left that can prevent
  // the replay.
  UseLevel(kWithResource);
  player->currentCar = 999;  // no such car
  ghost->StartReplay();
  EXPECT_FALSE(ghost->ghostPlaying);
  EXPECT_TRUE(log().Contains(platform::LogLevel::Warning, "No ghost car for the current car"));
}

TEST_F(GhostTest, SavingReplacesTheFileAtomicallyAndLogsAFailure) {
  const std::string folder = platform::files::Join(dataDir(), "not/yet/there");
  // The path changes after the manager was created, and the folder does not exist yet. Saving
  // therefore has to look up the path when it runs and create the missing folders.
  platform::Application::SetPersistentDataPath(folder);
  UseLevel(3);
  ghost->framesList = {Shot(1, {1, 2, 3})};
  ghost->SaveGhostToFile();
  const std::string path = platform::files::Join(folder, "Level3.txt");
  ASSERT_EQ(platform::files::ReadAll(path).value_or(""), level::GhostData(ghost->framesList).ToJson());

  ghost->framesList = {Shot(2, {4, 5, 6})};
  {
    // The fault lasts for this block only. With the rename failing, the new text never takes the
    // place of Level3.txt, so the read below must still find the first shot.
    platform::files::ScopedFault fault(platform::files::FileOp::Rename);
    ghost->SaveGhostToFile();
  }
  EXPECT_EQ(platform::files::ReadAll(path).value_or(""), level::GhostData({Shot(1, {1, 2, 3})}).ToJson());
  EXPECT_TRUE(log().Contains(platform::LogLevel::Error, "Cannot save the ghost to " + path));
}

TEST_F(GhostTest, TheControllerClearsTheGhostAtSetUpAndStopsRecordingOnALossOnlyWithUseGhost) {
  UseLevel(kWithResource);
  ghost->gamePlaying = true;
  ghost->StartReplay();
  ASSERT_TRUE(ghost->ghostPlaying);
  // A level preparation clears the ghost whether or not ghosts are in use.
  level::LevelController& level = *platform::SceneObject::Create("LevelController")->Attach<level::LevelController>();
  level.ghostManager = ghost;
  player->currentMode = static_cast<int>(core::LEVEL_MODE::ACADEMY);
  player->currentLevel = 1;
  level.PrepareLevel();
  EXPECT_FALSE(ghost->ghostPlaying);
  EXPECT_FALSE(ghost->theGhost);

  for (const bool useGhost : {false, true}) {
    SCOPED_TRACE(useGhost);
    // Each pass needs a fresh car and a cleared failure; the second would otherwise start with the
    // loss of the first.
    level.PrepareLevel();
    Preview(level);
    level.useGhost = useGhost;
    ghost->StartRecord(&level.CarObject->transform());
    ghost->gamePlaying = true;
    level.LoseBySign();
    Run(6);  // the loss lands 5 s later
    // Makes sure the loss has landed. Before that, recording would still be on for either setting
    // and the next check would prove nothing.
    ASSERT_EQ(level.failType, core::FAIL_TYPE::SIGN);
    EXPECT_EQ(ghost->recording, !useGhost);
  }
}

}  // namespace
}  // namespace level_test
