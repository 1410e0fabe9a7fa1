// The level controller's set-up, preview, start of play and running services.
#include <gtest/gtest.h>

#include "level/controller/LevelController.h"
#include "platform/core/Time.h"
#include "tests/level/LevelFixture.h"
#include "vehicle/cameras/Cameras.h"
#include "vehicle/effects/VT_CarLight.h"

namespace level_test {
namespace {

using platform::Vector3;

TEST_F(LevelTest, ScoreOrStarsByMode) {
  struct Case {
    core::LEVEL_MODE mode;
    bool mission;
    bool useScore;
  } cases[] = {
      {core::LEVEL_MODE::NONE, false, true},           {core::LEVEL_MODE::ACADEMY, false, false},
      {core::LEVEL_MODE::CITY, false, true},           {core::LEVEL_MODE::PLAZA, false, false},
      {core::LEVEL_MODE::EXAMINATION_US, false, true}, {core::LEVEL_MODE::EXAMINATION_BZ, false, true},
      {core::LEVEL_MODE::EXAMINATION_ID, false, true}, {core::LEVEL_MODE::EXAMINATION_IN, false, true},
      {core::LEVEL_MODE::TAXI, false, true},           {core::LEVEL_MODE::OPENWORLD, false, true},
      {core::LEVEL_MODE::EXAM, false, true},           {core::LEVEL_MODE::POLICE_CHASE, false, false},
      {core::LEVEL_MODE::CITY, true, false},           {core::LEVEL_MODE::TAXI, true, false},
  };
  game->isRunning = false;  // the controller exists but sets nothing up by itself
  level::LevelController& level = Open(core::LEVEL_MODE::ACADEMY);
  for (const Case& c : cases) {
    player->currentMode = static_cast<int>(c.mode);
    game->openWorldMisson = c.mission;
    level.ResetVariable();
    EXPECT_EQ(level.useScore, c.useScore) << static_cast<int>(c.mode) << " mission " << c.mission;
    EXPECT_EQ(level.timeCountDown, 9999999.0f);
  }
}

TEST_F(LevelTest, ResetStartsAFreshRun) {
  level::LevelController& level = Play(core::LEVEL_MODE::ACADEMY);
  level.isFail = true;
  level.failType = core::FAIL_TYPE::CRASH;
  level.currentStars = 1;
  level.score = 40;
  level.errorCount = 6;
  level.currentCrash = 2;
  level.currentPark = 2;
  level.timeLevel = 12;
  level.isSeatBelt = true;
  level.isFollowSigns = false;
  level.isOnLeftBlinker = true;
  level.isOutsideArea = true;
  level.startResetTimer = true;
  level.resetTimer = 3;
  level.ResetVariable();
  EXPECT_FALSE(level.isStart || level.isComplete || level.isPause || level.isFail || level.isSeatBelt ||
               level.isStartEngine);
  EXPECT_EQ(level.failType, core::FAIL_TYPE::NONE);
  EXPECT_EQ(level.currentStars, 3);
  EXPECT_EQ(level.score, 100);
  EXPECT_EQ(level.errorCount, 0);
  EXPECT_EQ(level.currentCrash, 0);
  EXPECT_EQ(level.currentPark, 0);
  EXPECT_EQ(level.timeLevel, 0);
  EXPECT_TRUE(level.isFollowSigns);
  // The blinker flags are the start of play's business; the wrong-way count starts afresh.
  EXPECT_TRUE(level.isOnLeftBlinker);
  EXPECT_FALSE(level.isOutsideArea);
  EXPECT_FALSE(level.startResetTimer);
  EXPECT_EQ(level.resetTimer, 10);
}

TEST_F(LevelTest, PrepareLevelPlacesTheTemplateTheCarAndTheCamera) {
  level::LevelController& level = Open(core::LEVEL_MODE::ACADEMY);
  ASSERT_TRUE(level.LevelObject);
  ASSERT_TRUE(level.level);
  ASSERT_TRUE(level.carController);
  EXPECT_EQ(level.totalPark, 3);
  EXPECT_EQ(level.LevelObject->parent(), &level.owner());
  EXPECT_EQ(level.rotationFocus.get(), &level.CarObject->transform());
  EXPECT_FALSE(level.carController->canControl);
  EXPECT_EQ(level.currentCarDuration, 100);
  EXPECT_EQ(hud->duration, 100);
  EXPECT_EQ(game->mainCam.get(), camera);
  const Vector3 car = level.CarObject->transform().position();
  const Vector3 expected = car - level.CarObject->transform().forward() * 5.0f + Vector3(0, 2, 0);
  EXPECT_LT((camera->transform().position() - expected).length(), 1e-3f);
  // The finish points' map icons: every point but the last is a checkpoint.
  EXPECT_EQ(hud->icons["a"], "ui/map/Check");
  EXPECT_EQ(hud->icons["c"], "ui/map/Parking");
}

TEST_F(LevelTest, AnOwnedCarGetsItsSelectionsAndATrialCarOnlyItsLoadedEvent) {
  std::vector<std::string> events;
  auto listen = [&](platform::Event<int>& event, const char* name) {
    return event.Add([&events, name](int v) { events.push_back(std::string(name) + " " + std::to_string(v)); });
  };
  const auto loaded = listen(level::LevelController::OnCarLoaded(), "loaded");
  const auto color = listen(level::LevelController::OnColorSelect(), "color");
  const auto wheel = listen(level::LevelController::OnWheelSelect(), "wheel");
  const auto tire = listen(level::LevelController::OnTireSelect(), "tire");
  player->currentColor = 4;  // not owned for this car
  player->currentWheel = 3;
  Open(core::LEVEL_MODE::ACADEMY);
  const int base = data->GetCar(1)->baseColor;
  EXPECT_EQ(events, (std::vector<std::string>{"loaded 1", "color " + std::to_string(base), "wheel 1", "tire 1"}));
  events.clear();
  player->currentCar = 2;  // a trial: the profile does not own car 2
  level::LevelController::Instance->PrepareNextLevel();
  EXPECT_EQ(events, (std::vector<std::string>{"loaded 2"}));
  level::LevelController::OnCarLoaded().Remove(loaded);
  level::LevelController::OnColorSelect().Remove(color);
  level::LevelController::OnWheelSelect().Remove(wheel);
  level::LevelController::OnTireSelect().Remove(tire);
}

TEST_F(LevelTest, ALevelSetUpHidesTheOpenWorldHoldersButTheNextLevelLeavesThem) {
  game->isRunning = false;
  level::LevelController& level = Open(core::LEVEL_MODE::ACADEMY);
  auto* markers = platform::SceneObject::Create("Markers");
  auto* signs = platform::SceneObject::Create("Signs");
  level.levelSelectHolder = markers;
  level.openWorldSignHolder = signs;
  game->isRunning = true;
  level.PrepareLevel();
  EXPECT_FALSE(markers->ownActive());
  EXPECT_FALSE(signs->ownActive());
  markers->SetActive(true);
  game->loadOpenWorld = true;
  level.PrepareNextLevel();
  EXPECT_TRUE(markers->ownActive());
  EXPECT_TRUE(game->loadOpenWorld);
}

TEST_F(LevelTest, NothingIsSetUpWhileTheGameIsNotRunning) {
  game->isRunning = false;
  level::LevelController& level = Open(core::LEVEL_MODE::ACADEMY);
  EXPECT_FALSE(level.LevelObject);
  EXPECT_FALSE(level.CarObject);
  level.PrepareNextLevel();
  EXPECT_FALSE(level.LevelObject);
}

TEST_F(LevelTest, OnlyTheCurrentFinishPointIsShownExceptOnesNamedParking) {
  level::LevelController& level = Open(core::LEVEL_MODE::ACADEMY);
  auto active = [&](int i) { return level.level->FinishPoints[static_cast<size_t>(i)]->owner().ownActive(); };
  struct Case {
    int current;
    bool a, parking, c;
    const char* route;
  } cases[] = {{0, true, true, false, "a"}, {1, false, true, false, "parking"}, {2, false, true, true, "c"}};
  for (const Case& c : cases) {
    level.currentPark = c.current;
    level.ActivePark();
    EXPECT_EQ(active(0), c.a) << c.current;
    EXPECT_EQ(active(1), c.parking) << c.current;
    EXPECT_EQ(active(2), c.c) << c.current;
  }
}

TEST_F(LevelTest, PreviewLastsTwoSecondsPerStopAndVisitsThemInOrder) {
  level::LevelController& level = Open(core::LEVEL_MODE::ACADEMY);
  auto* preview = camera->FindComponent<vehicle::PreviewCam>();
  level.StartLevel();
  EXPECT_TRUE(preview->enabled());
  EXPECT_EQ(preview->target.get(), &level.level->PreviewPoints[0].point->owner().transform());
  EXPECT_TRUE(level.level->FinishPoints.back()->owner().ownActive());  // the goal shows during the preview
  EXPECT_EQ(hud->analytics, std::vector<std::string>{"start 1 1 1"});
  Run(2.1f);
  EXPECT_EQ(preview->target.get(), level.level->PreviewPoints[1].point.get());
  EXPECT_FALSE(level.isStart);
  Run(1.8f);
  EXPECT_FALSE(level.isStart);
  Run(0.2f);
  EXPECT_TRUE(level.isStart);
  EXPECT_FALSE(preview->enabled());
  EXPECT_EQ(preview->target.get(), level.level->PreviewPoints[1].point.get());
  EXPECT_EQ(hud->calls.front(), "StartLevel");
  EXPECT_EQ(hud->scores.back(), 100);
  // The engine is the player's to start.
  EXPECT_FALSE(level.carController->canControl);
  EXPECT_FALSE(level.carController->PGear);
  EXPECT_FALSE(level.carController->NGear);
}

TEST_F(LevelTest, WithoutPreviewPointsPlayBeginsAtTheFirstUpdate) {
  level::LevelController& level = Open(core::LEVEL_MODE::ACADEMY, 2);
  level.StartLevel();
  EXPECT_FALSE(level.isStart);
  engine().RunFrames(1);
  EXPECT_TRUE(level.isStart);
}

TEST_F(LevelTest, APausedClockHoldsThePreview) {
  level::LevelController& level = Open(core::LEVEL_MODE::ACADEMY);
  level.StartLevel();
  platform::Time::setTimeScale(0);
  Run(10);
  EXPECT_FALSE(level.isStart);
  platform::Time::setTimeScale(1);
  Run(4.1f);
  EXPECT_TRUE(level.isStart);
}

TEST_F(LevelTest, ANewSetUpDuringThePreviewStartsPlayOnceForTheNewRun) {
  level::LevelController& level = Open(core::LEVEL_MODE::ACADEMY);
  level.StartLevel();
  Run(1);
  level.PrepareNextLevel();  // a restart: a new run with its own preview
  Run(3.5f);
  EXPECT_FALSE(level.isStart);  // the first preview's end does not start the new run
  Run(0.7f);
  EXPECT_TRUE(level.isStart);
  EXPECT_EQ(std::count(hud->calls.begin(), hud->calls.end(), "StartLevel"), 1);
}

TEST_F(LevelTest, InstanceReadsAsNoneOnceItsControllerIsGone) {
  level::LevelController& level = Open(core::LEVEL_MODE::ACADEMY);
  EXPECT_EQ(level::LevelController::Instance.get(), &level);
  level.StartLevel();
  platform::Destroy(&level.owner());
  Run(5);  // the preview's end must not reach the destroyed controller
  EXPECT_EQ(level::LevelController::Instance.get(), nullptr);
  EXPECT_EQ(core::flow::Find<vehicle::LevelLink>(), nullptr);
}

// ---- running services ----

TEST_F(LevelTest, CountdownRunsFromTheEngineStartAndEndsInASignLoss) {
  level::LevelController& level = Open(core::LEVEL_MODE::ACADEMY);
  level.timeCountDown = 3;
  Run(1);
  EXPECT_EQ(level.timeCountDown, 3);  // no engine yet
  level.isStartEngine = true;         // counts even before the preview ends
  Run(1);
  EXPECT_NEAR(level.timeCountDown, 2, 0.05f);
  Preview(level);
  level.timeCountDown = 0.5f;
  Run(0.6f);
  EXPECT_EQ(level.timeCountDown, 0);
  EXPECT_TRUE(level.isFail);
  EXPECT_EQ(level.failType, core::FAIL_TYPE::NONE);
  EXPECT_EQ(Notices("You ran out of time"), 1);
  Run(5);
  EXPECT_EQ(level.failType, core::FAIL_TYPE::SIGN);
  EXPECT_EQ(hud->failLevel, 1);
}

TEST_F(LevelTest, AnUntimedCountdownNeverMoves) {
  level::LevelController& level = Play(core::LEVEL_MODE::ACADEMY);
  Run(3);
  EXPECT_EQ(level.timeCountDown, 9999999.0f);
  EXPECT_NEAR(level.timeLevel, 3, 0.1f);  // play time counts physics steps
}

TEST_F(LevelTest, WrongWayCountsDownThenPutsTheCarBack) {
  level::LevelController& level = Play(core::LEVEL_MODE::ACADEMY);
  level.isOutsideArea = true;
  level.startResetTimer = true;
  Run(1.01f);
  ASSERT_FALSE(hud->countdowns.empty());
  EXPECT_EQ(hud->countdowns.front(), "You are driving wrong way 10");
  EXPECT_EQ(hud->countdowns.back(), "You are driving wrong way 9");
  level.CarObject->transform().set_position({50, 1, 50});
  Run(9.1f);
  EXPECT_FALSE(level.startResetTimer);
  EXPECT_FALSE(level.carController->canControl);
  EXPECT_LT((level.CarObject->transform().position() - level.level->StartPoint->position()).length(), 1.0f);
  Run(0.6f);
  EXPECT_TRUE(level.carController->canControl);
  EXPECT_FALSE(level.isShowingCountdown);
}

TEST_F(LevelTest, ComingBackBeforeTheEndHidesTheWrongWayNotice) {
  level::LevelController& level = Play(core::LEVEL_MODE::ACADEMY);
  level.isOutsideArea = true;
  level.startResetTimer = true;
  Run(3);
  level.startResetTimer = false;
  Run(0.1f);
  EXPECT_FALSE(level.isShowingCountdown);
  EXPECT_EQ(level.resetTimer, 10);
  EXPECT_NE(std::find(hud->calls.begin(), hud->calls.end(), "HideNotification"), hud->calls.end());
}

TEST_F(LevelTest, BlinkersToggleAndExcludeEachOther) {
  level::LevelController& level = Play(core::LEVEL_MODE::ACADEMY);
  auto* light = level.carController->FindComponent<vehicle::VT_CarLight>();
  level.TurnBlinker(false);
  EXPECT_TRUE(level.isOnLeftBlinker);
  level.TurnBlinker(true);
  EXPECT_TRUE(level.isOnRightBlinker);
  EXPECT_FALSE(level.isOnLeftBlinker);
  Run(1.2f);
  level.TurnBlinker(true);
  EXPECT_FALSE(level.isOnRightBlinker);
  Run(1);
  EXPECT_FALSE(light->TurnLeftLight->ownActive());
  EXPECT_FALSE(light->TurnRightLight->ownActive());
  level.TurnBlinker(false);
  level.PrepareNextLevel();  // the old car goes with its blinker on
  Run(4.5f);
  EXPECT_FALSE(level.isOnLeftBlinker);  // the new run's start of play switched it off
}

TEST_F(LevelTest, PausingACarThatWasNeverStartedKeepsItsEngineOff) {
  level::LevelController& level = Open(core::LEVEL_MODE::ACADEMY);
  Preview(level);
  level.carController->EngineStarted = true;
  level.PauseCar(true);
  EXPECT_TRUE(level.isPause);
  level.PauseCar(false);
  EXPECT_FALSE(level.isPause);
  EXPECT_FALSE(level.carController->engineRunning);
  level.isStartEngine = true;
  level.PauseCar(true);
  EXPECT_FALSE(level.carController->engineRunning);
  level.PauseCar(false);
  EXPECT_TRUE(level.carController->engineRunning);
}

TEST_F(LevelTest, WayInstructionStopsCountingAtEleven) {
  level::LevelController& level = Open(core::LEVEL_MODE::ACADEMY);
  for (int i = 0; i < 20; ++i) level.WayInstruction();
  EXPECT_EQ(level._wayInstruction, 11);
}

}  // namespace
}  // namespace level_test
