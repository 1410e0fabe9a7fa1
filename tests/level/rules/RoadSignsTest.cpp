// Road signs: speed limits, stop and yield signs, entry gates, lanes, the double line, the test
// stop sign, warnings and the do-not-pass gate, judged on a playing run.
#include <gtest/gtest.h>

#include "core/data/LocalConfig.h"
#include "level/rules/RoadSigns.h"
#include "platform/physics/Collider.h"
#include "tests/level/LevelFixture.h"

namespace level_test {
namespace {

constexpr const char* kMissed = "OOPS!YOU MISSED A ROAD SIGN";
constexpr const char* kFollowed = "Good job, sign followed.";

class RoadSignsTest : public LevelTest {
 protected:
  RoadSignsTest() {
    AddLevel(core::LEVEL_MODE::CITY, 1, "tests/levels/NoPreview");
    AddLevel(core::LEVEL_MODE::POLICE_CHASE, 1, "tests/levels/NoPreview");
  }
  // A playing city run (score mode) or academy run (star mode).
  level::LevelController& Run(bool score) {
    level::LevelController& level = Play(score ? core::LEVEL_MODE::CITY : core::LEVEL_MODE::ACADEMY, score ? 1 : 2);
    car = level.carController.get();
    body = car->owner().FindInChildren<platform::BoxCollider>();
    return level;
  }
  template <class T>
  T* Sign() {
    return platform::SceneObject::Create("Sign")->Attach<T>();
  }
  // The car's displayed speed (the dashboard's km/h).
  void Displayed(float kmh) { car->speed = kmh / 1.75f; }
  // A physics step passes, so that the sign's stay check runs again.
  void Step() { engine().RunFrames(1); }

  vehicle::VT_CarController* car = nullptr;
  platform::BoxCollider* body = nullptr;
};

TEST_F(RoadSignsTest, SpeedLimitTable) {
  struct Case {
    bool minimum;
    int limit;
    float displayed;
    const char* alert;
  } cases[] = {{false, 80, 81, "Speed Limit Exceed"},
               {false, 80, 79, nullptr},
               {true, 50, 49, "Minimum speed exceed"},
               {true, 50, 51, nullptr}};
  level::LevelController& level = Run(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.displayed);
    auto* sign = Sign<level::SpeedLimit>();
    sign->isMinimumSpeedSign = c.minimum;
    sign->speed = c.limit;
    const int errors = level.errorCount;
    const int followed = Notices(kFollowed);
    const int alerts = c.alert != nullptr ? Notices(c.alert) : 0;
    sign->OnTriggerBegin(*body);
    for (int i = 0; i < 3; ++i) {
      Displayed(c.displayed);
      sign->OnTriggerOngoing(*body);
      Step();
    }
    sign->OnTriggerEnd(*body);
    EXPECT_EQ(level.errorCount - errors, c.alert != nullptr ? 1 : 0);
    if (c.alert != nullptr) {
      EXPECT_EQ(Notices(c.alert) - alerts, 1);
    }
    EXPECT_EQ(Notices(kFollowed) - followed, c.alert != nullptr ? 0 : 1);
  }
  EXPECT_EQ(level.score, 80);
}

TEST_F(RoadSignsTest, StopSignStoppedAtThreeNotAtThreePointOne) {
  level::LevelController& level = Run(true);
  for (float displayed : {3.0f, 3.1f}) {
    SCOPED_TRACE(displayed);
    auto* sign = Sign<level::StopSign>();
    const int errors = level.errorCount;
    sign->OnTriggerBegin(*body);
    Displayed(displayed);
    sign->OnTriggerOngoing(*body);
    EXPECT_EQ(sign->carStopped, displayed <= 3.0f);
    sign->OnTriggerEnd(*body);
    EXPECT_EQ(level.errorCount - errors, displayed <= 3.0f ? 0 : 1);
    // A second pass gives nothing.
    sign->OnTriggerBegin(*body);
    Displayed(50);
    sign->OnTriggerOngoing(*body);
    sign->OnTriggerEnd(*body);
    EXPECT_EQ(level.errorCount - errors, displayed <= 3.0f ? 0 : 1);
  }
  EXPECT_EQ(Notices(kMissed), 1);
}

TEST_F(RoadSignsTest, RewardedStopAndYieldSignsAddTenCoinsOnce) {
  Run(true);
  player->currentGold = 100;
  auto* stop = Sign<level::StopSign>();
  stop->isReward = true;
  stop->OnTriggerBegin(*body);
  Displayed(0);
  stop->OnTriggerOngoing(*body);
  Step();
  stop->OnTriggerOngoing(*body);
  stop->OnTriggerEnd(*body);
  EXPECT_EQ(player->currentGold, 110);
  EXPECT_EQ(Notices("STOP SIGN FOLLOWED! 10 COINS ADDED!"), 1);

  auto* yield = Sign<level::StopSign>();
  yield->isReward = true;
  yield->isYieldStopSign = true;
  yield->OnTriggerBegin(*body);
  Displayed(39);
  yield->OnTriggerOngoing(*body);
  EXPECT_EQ(player->currentGold, 110);  // the yield pays on leaving
  yield->OnTriggerEnd(*body);
  EXPECT_EQ(player->currentGold, 120);
  EXPECT_EQ(Notices("YIELD SIGN FOLLOWED! 10 COINS ADDED!"), 1);
}

TEST_F(RoadSignsTest, EntryGates) {
  // A correct gate follows the sign once.
  level::LevelController& level = Run(true);
  auto* sign = Sign<level::LimitEntrySign>();
  auto* right = Sign<level::Entry>();
  right->DT = sign;
  right->OnTriggerBegin(*body);
  right->OnTriggerEnd(*body);
  right->OnTriggerBegin(*body);
  EXPECT_EQ(Notices(kFollowed), 1);

  // A wrong gate of a plain sign costs one rule break.
  auto* plain = Sign<level::LimitEntrySign>();
  auto* wrong = Sign<level::Entry>();
  wrong->isCorrectEntry = false;
  wrong->DT = plain;
  wrong->OnTriggerBegin(*body);
  EXPECT_EQ(level.errorCount, 1);
  EXPECT_FALSE(level.isFail);

  // A wrong gate of an instant-lose sign: the alert now, the loss 2 s later, the fail screen 5 s after.
  auto* instant = Sign<level::LimitEntrySign>();
  instant->isInstantlyLose = true;
  auto* wrong2 = Sign<level::Entry>();
  wrong2->isCorrectEntry = false;
  wrong2->DT = instant;
  wrong2->OnTriggerBegin(*body);
  EXPECT_EQ(Notices(kMissed), 2);
  engine().RunFor(1.9f);
  EXPECT_FALSE(level.isFail);
  engine().RunFor(0.2f);
  EXPECT_TRUE(level.isFail);
  EXPECT_EQ(hud->failLevel, 0);
  engine().RunFor(5.1f);
  EXPECT_EQ(hud->failLevel, 1);
  EXPECT_EQ(level.failType, core::FAIL_TYPE::SIGN);
}

TEST_F(RoadSignsTest, StayInLaneIsJudgedAtEveryPassAndGivesTheOtherLaneBack) {
  Run(true);
  auto* lane = Sign<level::StayInLane>();
  platform::SceneObject* other = platform::SceneObject::Create("OtherLane");
  lane->otherLane = other;
  auto* gate = Sign<level::Entry>();
  gate->DT = lane;
  for (int pass = 1; pass <= 2; ++pass) {
    lane->OnTriggerBegin(*body);
    EXPECT_FALSE(other->ownActive());
    EXPECT_FALSE(lane->isPassed);
    gate->OnTriggerBegin(*body);
    gate->OnTriggerEnd(*body);
    EXPECT_EQ(Notices(kFollowed), pass);
    engine().RunFor(2.1f);
    EXPECT_TRUE(other->ownActive());
    lane->OnTriggerEnd(*body);
  }
}

TEST_F(RoadSignsTest, DoubleLineCoolDownAndPoliceSilence) {
  level::LevelController& level = Run(true);
  engine().RunFor(0.1f);  // the cool-down runs below 0
  auto* line = Sign<level::DoubleLine>();
  line->OnTriggerBegin(*body);
  line->OnTriggerEnd(*body);
  engine().RunFor(3);
  line->OnTriggerBegin(*body);
  line->OnTriggerEnd(*body);
  EXPECT_EQ(Notices("Double line crossed!"), 1);
  EXPECT_EQ(level.errorCount, 0);  // crossing costs nothing else
  engine().RunFor(6.1f);
  player->currentMode = static_cast<int>(core::LEVEL_MODE::POLICE_CHASE);
  line->OnTriggerBegin(*body);
  EXPECT_EQ(Notices("Double line crossed!"), 1);
  EXPECT_NEAR(level.doubleLineCoolDown, 6, 1e-4);
}

TEST_F(RoadSignsTest, TestStopSignOnlyClearsTheFollowFlag) {
  level::LevelController& level = Run(false);
  auto* test = Sign<level::StopSignTest>();
  test->OnTriggerBegin(*body);
  car->speed = 3.5f;  // unconverted: above 3
  test->OnTriggerOngoing(*body);
  test->OnTriggerEnd(*body);
  EXPECT_FALSE(level.isFollowSigns);
  EXPECT_EQ(level.currentStars, 3);
  // A star level takes a star for its first broken rule only: none is taken now.
  level.NotFollowSign();
  EXPECT_EQ(level.currentStars, 3);

  auto* yield = Sign<level::StopSignTest>();
  yield->isYieldStopSign = true;
  yield->OnTriggerBegin(*body);
  car->speed = 20;
  yield->OnTriggerOngoing(*body);
  yield->OnTriggerEnd(*body);
  EXPECT_EQ(Notices("Sign followed"), 1);
}

TEST_F(RoadSignsTest, WarningShowsOnceAndDoNotPassRepeatsButLosesOnce) {
  level::LevelController& level = Run(true);
  auto* warning = Sign<level::WarningSign>();
  warning->owner().Attach<platform::BoxCollider>()->set_isTrigger(true);
  warning->warningText = "Narrow road ahead";
  warning->OnTriggerBegin(*body);
  Step();
  warning->OnTriggerOngoing(*body);
  EXPECT_EQ(Notices("Narrow road ahead"), 1);
  EXPECT_FALSE(warning->FindComponent<platform::BoxCollider>()->enabled());

  auto* ban = Sign<level::DoNotPass>();
  for (int i = 0; i < 2; ++i) {
    ban->OnTriggerBegin(*body);
    ban->OnTriggerEnd(*body);
  }
  EXPECT_EQ(Notices(std::string(core::LocalConfig::txtDotNotPassFail)), 2);
  engine().RunFor(7.5f);
  EXPECT_TRUE(level.isFail);
  EXPECT_EQ(hud->failLevel, 1);
}

TEST_F(RoadSignsTest, SignsIgnoreAnythingButThePlayersCarAndAStoppedRun) {
  level::LevelController& level = Run(true);
  auto* other = platform::SceneObject::Create("Box")->Attach<platform::BoxCollider>();
  auto* sign = Sign<level::StopSign>();
  sign->OnTriggerBegin(*other);
  sign->OnTriggerEnd(*other);
  EXPECT_EQ(level.errorCount, 0);
  level.isPause = true;
  sign->OnTriggerBegin(*body);
  sign->OnTriggerEnd(*body);
  EXPECT_EQ(level.errorCount, 0);
  EXPECT_FALSE(sign->isPassed);
}

}  // namespace
}  // namespace level_test
