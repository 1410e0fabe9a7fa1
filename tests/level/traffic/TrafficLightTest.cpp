// Traffic lights (the cycle, waiting at red, the stop line in star and score levels) and
// pedestrians (the crossing, the walk, a block by the car).
#include <gtest/gtest.h>

#include <cmath>

#include "level/traffic/HumanCharacter.h"
#include "level/traffic/StreetLevel.h"
#include "level/traffic/TrafficLight.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Tweens.h"
#include "tests/level/LevelFixture.h"

namespace level_test {
namespace {

class StreetTest : public LevelTest {
 protected:
  StreetTest() { AddLevel(core::LEVEL_MODE::CITY, 1, "tests/levels/NoPreview"); }
  level::LevelController& Run(bool score) {
    level::LevelController& level = Play(score ? core::LEVEL_MODE::CITY : core::LEVEL_MODE::ACADEMY, score ? 1 : 2);
    body = level.carController->owner().FindInChildren<platform::BoxCollider>();
    return level;
  }
  level::TrafficLight* Light() {
    auto* light = platform::SceneObject::Create("Light")->Attach<level::TrafficLight>();
    light->redDriveLight.name = "red";
    light->yellowDriveLight.name = "yellow";
    light->greenDriveLight.name = "green";
    return light;
  }
  platform::BoxCollider* body = nullptr;
};

TEST_F(StreetTest, LightTimelineWithTheDefaultInterval) {
  level::TrafficLight* light = Light();
  struct Sample {
    float at;
    const char* lamp;
    bool pass;
  } samples[] = {{5, "red", false},     {10.1f, "yellow", true}, {10.9f, "yellow", true}, {11.1f, "green", true},
                 {21.9f, "green", true}, {22.5f, "yellow", true}, {23.1f, "red", false},  {34.5f, "yellow", true},
                 {35.1f, "green", true}};
  float now = 0;
  for (const Sample& s : samples) {
    SCOPED_TRACE(s.at);
    engine().RunFor(s.at - now);
    now = s.at;
    EXPECT_EQ(light->lamp(), s.lamp);
    EXPECT_EQ(light->isGreen, s.pass);
    EXPECT_EQ(light->MayPass(), s.pass);
  }
}

TEST_F(StreetTest, ADisabledLightWaitsForItsEnabler) {
  Run(true);
  level::TrafficLight* light = Light();
  light->set_enabled(false);
  engine().RunFor(15);
  EXPECT_NEAR(light->switchTimer, 10, 1e-4);
  auto* detector = platform::SceneObject::Create("Detector")->Attach<level::TrafficLightTrigger>();
  detector->owner().SetActive(false);
  auto* enabler = platform::SceneObject::Create("Enabler")->Attach<level::TrafficLightEnabler>();
  enabler->detector = detector;
  enabler->trafficLight = light;
  enabler->OnTriggerBegin(*body);
  EXPECT_TRUE(light->enabled());
  EXPECT_TRUE(detector->owner().ownActive());
  engine().RunFor(1);
  EXPECT_LT(light->switchTimer, 9.1f);
}

TEST_F(StreetTest, RunningTheRedInAStarLevelLosesTheExam) {
  level::LevelController& level = Run(false);
  level::TrafficLight* light = Light();
  engine().RunFrames(1);
  auto* detector = platform::SceneObject::Create("Detector")->Attach<level::TrafficLightTrigger>();
  detector->trafficLight = light;
  detector->OnTriggerBegin(*body);
  EXPECT_EQ(Notices("You must wait for traffic light turn green."), 1);
  EXPECT_TRUE(level.isFail);
  engine().RunFor(5.1f);
  EXPECT_EQ(hud->failLevel, 1);
  EXPECT_EQ(level.failType, core::FAIL_TYPE::SIGN);
}

TEST_F(StreetTest, RunningTheRedInAScoreLevelCostsARuleAtEveryEntry) {
  level::LevelController& level = Run(true);
  level::TrafficLight* light = Light();
  engine().RunFrames(1);
  auto* detector = platform::SceneObject::Create("Detector")->Attach<level::TrafficLightTrigger>();
  detector->trafficLight = light;
  for (int i = 0; i < 2; ++i) {
    detector->OnTriggerBegin(*body);
    detector->OnTriggerEnd(*body);
  }
  EXPECT_EQ(level.errorCount, 2);
  EXPECT_EQ(level.score, 80);
  EXPECT_TRUE(detector->owner().ownActive());
  // On green the crossing is legal: the detector switches itself off.
  light->isGreen = true;
  detector->OnTriggerBegin(*body);
  EXPECT_FALSE(detector->owner().ownActive());
  EXPECT_EQ(level.errorCount, 2);
}

TEST_F(StreetTest, WaitingAtRedCountsDownThenSaysGoOnce) {
  Run(true);
  level::TrafficLight* light = Light();
  engine().RunFor(2.5f);
  light->OnTriggerBegin(*body);
  light->OnTriggerOngoing(*body);
  ASSERT_FALSE(hud->countdowns.empty());
  EXPECT_EQ(hud->countdowns.back(), "Traffic light will turn green in  " + std::to_string(static_cast<int>(std::floor(light->switchTimer))));
  engine().RunFor(8);  // past the switch
  const size_t counted = hud->countdowns.size();
  for (int i = 0; i < 3; ++i) {
    light->OnTriggerOngoing(*body);
    engine().RunFrames(1);
  }
  EXPECT_EQ(hud->countdowns.size(), counted);
  EXPECT_TRUE(light->isGreenNoti);
  int clears = 0;
  for (const auto& c : hud->calls) clears += c == "ClearCounting" ? 1 : 0;
  EXPECT_EQ(clears, 1);
}

class PedestrianTest : public StreetTest {
 protected:
  // A figure at the origin with an animated model and a route of `points`.
  level::HumanCharacter* Figure(const std::vector<platform::Vector3>& points) {
    platform::SceneObject* route = platform::SceneObject::Create("Route");
    for (size_t i = 0; i < points.size(); ++i) {
      platform::SceneObject::Create("P" + std::to_string(i), route)->transform().set_position(points[i]);
    }
    auto* container = route->Attach<level::RovaWaypointsContainer>();
    platform::SceneObject* figure = platform::SceneObject::Create("Figure");
    platform::SceneObject* model = platform::SceneObject::Create("Model", figure);
    animator = model->Attach<platform::ui::Animator>();
    auto* box = figure->Attach<platform::BoxCollider>();
    box->set_enabled(false);
    auto* human = figure->Attach<level::HumanCharacter>();
    human->Character = &model->transform();
    human->WaypointContainer = container;
    return human;
  }
  // The run playing, and a figure two seconds into its walk to (0, 0, 20).
  level::HumanCharacter* WalkingTowardsTheRoadEnd() {
    Run(true);
    level::HumanCharacter* human = Figure({{0, 0, 20}});
    engine().RunFrames(1);
    human->runAnim(level::HUMAN_ANIM::WALK);
    engine().RunFor(2);
    return human;
  }
  platform::ui::Animator* animator = nullptr;
};

TEST_F(PedestrianTest, TheWalkTakesTurnAndPaceAndEndsListening) {
  level::HumanCharacter* human = Figure({{0, 0, 10}, {10, 0, 10}});
  engine().RunFrames(1);  // first frame: the animator is taken
  human->runAnim(level::HUMAN_ANIM::WALK);
  EXPECT_TRUE(human->isRunning);
  // First leg: 0.3 s turning, then 8 s for 10 m.
  engine().RunFor(0.3f + 7.9f);
  EXPECT_EQ(human->currentWaypoint, 0);
  engine().RunFor(0.2f);
  EXPECT_EQ(human->currentWaypoint, 1);
  EXPECT_FALSE(human->doneAnim);
  engine().RunFor(0.3f + 8.0f);
  EXPECT_EQ(human->currentWaypoint, 2);
  EXPECT_TRUE(human->doneAnim);
  EXPECT_FALSE(human->isRunning);
  EXPECT_EQ(human->humanAction, level::HUMAN_ANIM::LISTEN);
  EXPECT_NEAR((human->transform().position() - platform::Vector3(10, 0, 10)).length(), 0, 1e-3);
}

TEST_F(PedestrianTest, AFigureHitByTheCarListensUntilTheCarLeaves) {
  level::HumanCharacter* human = WalkingTowardsTheRoadEnd();
  const platform::Vector3 stoppedAt = human->transform().position();
  human->OnCarBlock();
  EXPECT_EQ(human->humanAction, level::HUMAN_ANIM::LISTEN);
  EXPECT_TRUE(human->FindComponent<platform::BoxCollider>()->enabled());
  engine().RunFor(2);
  EXPECT_EQ(human->transform().position(), stoppedAt);
  human->OnTriggerBegin(*body);
  human->OnTriggerEnd(*body);
  EXPECT_FALSE(human->FindComponent<platform::BoxCollider>()->enabled());
  EXPECT_TRUE(human->isRunning);
  engine().RunFor(20);
  EXPECT_TRUE(human->doneAnim);
}

TEST_F(PedestrianTest, ACarPassingAWalkingFigureWithoutHittingItLeavesItWalking) {
  level::HumanCharacter* human = WalkingTowardsTheRoadEnd();
  // The car brushes the figure's trigger and drives on: no block, only the exit.
  human->OnTriggerBegin(*body);
  human->OnTriggerEnd(*body);
  EXPECT_TRUE(human->isRunning);
  const float z = human->transform().position().z;
  engine().RunFor(1);
  EXPECT_GT(human->transform().position().z, z + 0.5f);
  engine().RunFor(20);
  EXPECT_TRUE(human->doneAnim);
  EXPECT_NEAR(human->transform().position().z, 20, 1e-3);
}

TEST_F(PedestrianTest, EnablingAFigureFinishesOnlyItsOwnWalk) {
  level::HumanCharacter* human = Figure({{0, 0, 4}});
  engine().RunFrames(1);
  bool otherDone = false;
  platform::SceneObject* panel = platform::SceneObject::Create("Panel");
  platform::Tweens::Move(panel->transform(), {5, 0, 0}, 3).OnComplete([&] { otherDone = true; });
  human->runAnim(level::HUMAN_ANIM::WALK);
  engine().RunFor(1);
  human->owner().SetActive(false);
  human->owner().SetActive(true);
  EXPECT_NEAR((human->transform().position() - platform::Vector3(0, 0, 4)).length(), 0, 1e-3);
  EXPECT_LT(panel->transform().position().x, 5);
  engine().RunFor(2.5f);
  EXPECT_TRUE(otherDone);
  EXPECT_FALSE(human->isRunning);
}

class FakeAnalytics : public platform::Component, public core::flow::StreetAnalyticsRole {
 public:
  std::vector<std::string> events;
  void OnCreate() override { core::flow::Register<core::flow::StreetAnalyticsRole>(*this, *this); }
  void RegularEvent(const std::string& name, float) override { events.push_back(name); }
};

TEST_F(PedestrianTest, TheCrossingWaitsWhileTheCarHasGreenThenSendsEveryFigureOnce) {
  Run(true);
  level::TrafficLight* light = Light();
  engine().RunFrames(1);
  light->isGreen = true;
  level::HumanCharacter* a = Figure({{0, 0, 5}});
  level::HumanCharacter* b = Figure({{5, 0, 0}});
  engine().RunFrames(1);
  auto* analytics = platform::SceneObject::Create("Analytics")->Attach<FakeAnalytics>();
  auto* crossing = platform::SceneObject::Create("Crossing")->Attach<level::AITrigger>();
  crossing->humans = {a, nullptr, b};
  crossing->trafficLight = light;
  crossing->isUnderTrafficLight = true;
  crossing->OnTriggerOngoing(*body);
  EXPECT_FALSE(a->isRunning);
  EXPECT_TRUE(crossing->owner().ownActive());
  light->isGreen = false;
  crossing->OnTriggerOngoing(*body);
  EXPECT_TRUE(a->isRunning);
  EXPECT_TRUE(b->isRunning);
  EXPECT_FALSE(crossing->owner().ownActive());
  // The missing figure is reported once.
  EXPECT_EQ(log().Count(" Exception: "), 1);
  EXPECT_EQ(analytics->events, std::vector<std::string>{"Exception_Crossing"});
}

}  // namespace
}  // namespace level_test
