// Judging a run: stars and score, penalties, crashes, durability, delayed losses, completion.
#include <gtest/gtest.h>

#include "core/profile/Utility.h"
#include "level/parking/StopPoint.h"
#include "level/controller/LevelController.h"
#include "platform/fx/Vibration.h"
#include "tests/level/LevelFixture.h"

namespace level_test {
namespace {

constexpr const char* kDamage = "WATCH OUT! THAT CAUSES DAMAGE TO YOUR CAR.";
constexpr const char* kLastCrash = "ONE MORE CRASH AND WE'LL HAVE TO START OVER!";

TEST_F(LevelTest, StarModeLosesOnTheThirdCrash) {
  level::LevelController& level = Play(core::LEVEL_MODE::ACADEMY);
  struct Step {
    int stars;
    const char* alert;
    bool failed;
  } steps[] = {{2, kDamage, false}, {1, kLastCrash, false}, {0, nullptr, true}};
  for (const Step& s : steps) {
    const int damage = Notices(kDamage), last = Notices(kLastCrash);
    level.CrashCar();
    EXPECT_EQ(level.currentStars, s.stars);
    EXPECT_EQ(level.isFail, s.failed);
    EXPECT_EQ(Notices(kDamage) - damage, s.alert == kDamage ? 1 : 0);
    EXPECT_EQ(Notices(kLastCrash) - last, s.alert == kLastCrash ? 1 : 0);
  }
  EXPECT_EQ(level.failType, core::FAIL_TYPE::CRASH);
  EXPECT_EQ(level.currentCrash, 3);
  EXPECT_EQ(hud->stars, (std::vector<int>{2, 1, 0}));
  EXPECT_EQ(hud->failLevel, 1);
  EXPECT_EQ(hud->analytics.back(), "crashed");
  EXPECT_FALSE(level.carController->engineRunning);
  level.CrashCar();  // a lost run takes no more reports
  EXPECT_EQ(level.currentCrash, 3);
}

TEST_F(LevelTest, ScoreModeCrashEndsTheRunAtOnceExceptInATaxiChallenge) {
  AddLevel(core::LEVEL_MODE::CITY, 1, "tests/levels/NoPreview");
  level::LevelController& level = Play(core::LEVEL_MODE::CITY);
  game->taxiChallenge = true;
  level.CrashCar();
  EXPECT_FALSE(level.isFail);
  EXPECT_EQ(level.score, 100);
  game->taxiChallenge = false;
  level.CrashCar();
  EXPECT_TRUE(level.isFail);
  EXPECT_EQ(level.failType, core::FAIL_TYPE::CRASH);
  EXPECT_EQ(level.errorCount, 1);
  EXPECT_EQ(level.score, 0);
}

TEST_F(LevelTest, StarModeCostsOnlyTheFirstMissedSign) {
  level::LevelController& level = Play(core::LEVEL_MODE::ACADEMY);
  level.NotFollowSign();
  level.NotFollowSign();
  EXPECT_EQ(level.currentStars, 2);
  EXPECT_FALSE(level.isFollowSigns);
  EXPECT_FALSE(level.isFail);
}

TEST_F(LevelTest, SeatBeltPenaltiesNeverFailAndNeverGoBelowNoStars) {
  level::LevelController& level = Play(core::LEVEL_MODE::ACADEMY);
  for (int i = 0; i < 5; ++i) level.NotTightSeatbell();
  EXPECT_EQ(level.currentStars, 0);
  EXPECT_FALSE(level.isFail);
  EXPECT_EQ(Notices("PLEASE PUT THE SEABELTS ON! DRIVE SAFELY!"), 5);
  level.CrashCar();  // a crash at no stars loses
  EXPECT_EQ(level.failType, core::FAIL_TYPE::CRASH);
  EXPECT_EQ(level.currentStars, 0);
}

TEST_F(LevelTest, TenPenaltiesEmptyTheScoreAndLoseFiveSecondsLater) {
  AddLevel(core::LEVEL_MODE::CITY, 1, "tests/levels/NoPreview");
  level::LevelController& level = Play(core::LEVEL_MODE::CITY);
  for (int i = 0; i < 9; ++i) level.NotFollowSign();
  EXPECT_EQ(level.score, 10);
  EXPECT_FALSE(level.isFail);
  level.NotFollowSign();
  EXPECT_EQ(level.score, 0);
  EXPECT_EQ(level.errorCount, 10);
  EXPECT_TRUE(level.isFail);
  EXPECT_FALSE(level.carController->canControl);
  Run(4.9f);
  EXPECT_EQ(level.failType, core::FAIL_TYPE::NONE);
  EXPECT_EQ(hud->failLevel, 0);
  Run(0.2f);
  EXPECT_EQ(level.failType, core::FAIL_TYPE::SIGN);
  EXPECT_EQ(hud->failLevel, 1);
  EXPECT_EQ(hud->analytics.back(), "fail crash");
  Run(6);
  EXPECT_EQ(hud->failLevel, 1);
}

TEST_F(LevelTest, ConesCostScoreInStarModeAndTenLoseTheRun) {
  level::LevelController& level = Play(core::LEVEL_MODE::ACADEMY);
  level.CrashCarLoseScore();
  EXPECT_EQ(level.currentStars, 3);
  EXPECT_EQ(level.score, 90);
  EXPECT_EQ(level.errorCount, 1);
  EXPECT_EQ(Notices(kDamage), 1);
  for (int i = 0; i < 9; ++i) level.CrashCarLoseScore();
  EXPECT_TRUE(level.isFail);
  Run(5.1f);
  EXPECT_EQ(level.failType, core::FAIL_TYPE::SIGN);
}

TEST_F(LevelTest, DurabilityUnderOneLosesByCrashAndIsSavedAsNone) {
  level::LevelController& level = Play(core::LEVEL_MODE::ACADEMY);
  level.DecreaseCarDuration(30);
  EXPECT_EQ(level.currentCarDuration, 70);
  EXPECT_EQ(hud->duration, 70);
  ASSERT_EQ(player->listDuration.size(), 1u);  // the first hit makes the record
  level.DecreaseCarDuration(69.5f);
  EXPECT_EQ(level.currentCarDuration, 0);
  EXPECT_EQ(level.failType, core::FAIL_TYPE::CRASH);
  EXPECT_FALSE(level.carController->canControl);
  ASSERT_EQ(player->listDuration.size(), 1u);
  EXPECT_EQ(player->listDuration[0]->carDuration, 0);
  EXPECT_EQ(player->listDuration[0]->ID, player->currentCar);
  std::shared_ptr<core::RemoteConfig> config = player->remoteConfig;
  auto saved = core::Utility::LoadGameData(config);
  ASSERT_EQ(saved->listDuration.size(), 1u);
  EXPECT_EQ(saved->listDuration[0]->carDuration, 0);
}

TEST_F(LevelTest, TheStoredDurabilityComesBackWithTheNextCar) {
  auto record = std::make_shared<core::DurabilityModel>();
  record->ID = player->currentCar;
  record->carDuration = 42;
  player->listDuration.push_back(record);
  level::LevelController& level = Open(core::LEVEL_MODE::ACADEMY);
  EXPECT_EQ(level.currentCarDuration, 42);
  EXPECT_EQ(hud->duration, 42);
}

TEST_F(LevelTest, ReportsOutsidePlayChangeNothing) {
  level::LevelController& level = Open(core::LEVEL_MODE::ACADEMY);
  auto untouched = [&](const char* state) {
    EXPECT_EQ(level.currentStars, 3) << state;
    EXPECT_EQ(level.score, 100) << state;
    EXPECT_EQ(level.errorCount, 0) << state;
    EXPECT_EQ(level.currentCrash, 0) << state;
    EXPECT_EQ(level.currentPark, 0) << state;
    EXPECT_EQ(level.currentCarDuration, 100) << state;
  };
  auto report = [&] {
    level.CrashCar();
    level.CrashCarLoseScore();
    level.NotFollowSign();
    level.NotTightSeatbell();
    level.NotStartEngine();
    level.DecreaseScore(10);
    level.DecreaseCarDuration(10);
    level.ParkSuccess();
    level.LoseBySign();
    level.LoseByCrash();
  };
  report();
  untouched("before the preview ends");
  EXPECT_FALSE(level.isFail);
  Preview(level);
  level.isPause = true;
  report();
  untouched("paused");
  EXPECT_FALSE(level.isFail);
  level.isPause = false;
  level.isComplete = true;
  report();
  untouched("complete");
  EXPECT_FALSE(level.isFail);
}

TEST_F(LevelTest, TheLastFinishPointCompletesTheRun) {
  level::LevelController& level = Play(core::LEVEL_MODE::ACADEMY);
  level.TurnBlinker(true);
  level.ParkSuccess();
  EXPECT_EQ(level.currentPark, 1);
  EXPECT_FALSE(level.isComplete);
  EXPECT_TRUE(level.level->FinishPoints[1]->owner().ownActive());
  level.ParkSuccess();
  level.ParkSuccess();
  EXPECT_TRUE(level.isComplete);
  EXPECT_EQ(level.failType, core::FAIL_TYPE::NONE);
  EXPECT_EQ(hud->completeLevel, 1);
  EXPECT_FALSE(level.isOnRightBlinker);
  EXPECT_EQ(player->listDuration.size(), 1u);  // durability stored
  EXPECT_FALSE(level.carController->engineRunning);
}

TEST_F(LevelTest, NotStartingTheEngineCountsOncePerRun) {
  AddLevel(core::LEVEL_MODE::CITY, 1, "tests/levels/NoPreview");
  level::LevelController& level = Open(core::LEVEL_MODE::CITY);
  Preview(level);
  level.NotStartEngine();
  level.NotStartEngine();
  EXPECT_TRUE(level.isStartEngine);
  EXPECT_EQ(level.errorCount, 1);
  EXPECT_EQ(level.score, 90);
  EXPECT_EQ(std::count(hud->calls.begin(), hud->calls.end(), "ShowNotiEngine"), 1);
}

TEST_F(LevelTest, ADelayedLossNeverLandsOnTheNextRun) {
  level::LevelController& level = Play(core::LEVEL_MODE::ACADEMY);
  level.LoseBySign();
  EXPECT_TRUE(level.isFail);
  EXPECT_EQ(level.score, 0);
  Run(2);
  level.PrepareNextLevel();  // a restart within the warning
  Run(4.5f);
  ASSERT_TRUE(level.isStart);
  Run(5);
  EXPECT_FALSE(level.isFail);
  EXPECT_EQ(level.failType, core::FAIL_TYPE::NONE);
  EXPECT_EQ(hud->failLevel, 0);
}

TEST_F(LevelTest, ADelayedLossNeverLandsOnAWonRun) {
  level::LevelController& level = Play(core::LEVEL_MODE::ACADEMY);
  level.LoseByWrongWay();
  EXPECT_EQ(Notices("You must follow the instructor"), 1);
  level.isComplete = true;  // a mode whose completion does not wait for play (a caught criminal)
  Run(6);
  EXPECT_EQ(level.failType, core::FAIL_TYPE::NONE);
  EXPECT_EQ(hud->failLevel, 0);
}

TEST_F(LevelTest, HonkCompletesOnlyAHonkBayTheCarStandsIn) {
  level::LevelController& level = Play(core::LEVEL_MODE::ACADEMY);
  level.CarHonk();  // the first bay is a plain bay
  EXPECT_EQ(level.currentPark, 0);
  level.ParkSuccess();
  auto* bay = level.level->FinishPoints[1]->owner().FindComponent<level::StopPoint>();
  ASSERT_NE(bay, nullptr);
  level.CarHonk();
  EXPECT_EQ(level.currentPark, 1);
  bay->isParking = true;
  level.CarHonk();
  EXPECT_EQ(level.currentPark, 2);
  level.ParkSuccess();
  level.CarHonk();  // after completion: no point to honk at
  EXPECT_TRUE(level.isComplete);
}

}  // namespace
}  // namespace level_test
