// The city level with the school-bus stop, played in-process through the game flow with the
// traffic on: the stop holds the car (the gas pedal does nothing), the bus pulls away from its
// stop into the yard, the controls come back with "You can keep moving" after the stop's time,
// and the level is still won with the full score; a replay in the same scene finds the bus at its
// stop again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "level/rules/RuleTriggers.h"
#include "level/traffic/RovaSmartAICar.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Graphics.h"
#include "tests/support/EngineFixture.h"
#include "tools/level-runner/LevelRunner.h"
#include "vehicle/controls/VT_MobileButtons.h"
#include "vehicle/controls/VT_UIController.h"
#include "vehicle/sim/VT_CarSettings.h"

namespace {

using engine::Vector3;
using level_runner::Driver;
using level_runner::Route;

constexpr int kBusLevel = 4;  // City_04

bool NoticeShown(const std::string& text) {
  for (engine::ui::Text* t : engine::SceneObject::FindAll<engine::ui::Text>()) {
    if (t->text == text) return true;
  }
  return false;
}

float Flat(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// The bus level opened through the game flow in a fresh engine, with its route.
class CityBusStop : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetStderrLevel(engine::LogLevel::Off);
    engine::Application::SetPersistentDataPath(data.path());
    ASSERT_TRUE(level_runner::LoadRoute(level_runner::LevelRoutePath(LEVEL_MODE::CITY, kBusLevel), route, error)) << error;
    ASSERT_TRUE(session.Open(LEVEL_MODE::CITY, kBusLevel, error)) << error;
  }
  void TearDown() override { engine.Quit(); }

  engine::Engine engine;
  testing_support::TempDir data;
  Route route;
  std::string error;
  level_runner::LevelSession session;
};

TEST_F(CityBusStop, TheStopHoldsTheCarWhileTheBusPullsAwayAndTheLevelIsStillWon) {
  LevelController& level = *session.level();
  SchoolBusTrigger* stop = engine::SceneObject::FindFirst<SchoolBusTrigger>();
  ASSERT_NE(stop, nullptr);
  ASSERT_EQ(stop->carControllers.size(), 1u);
  RovaSmartAICar* bus = stop->carControllers[0].get();
  ASSERT_NE(bus, nullptr);
  // Standing at its stop with its driver off and its stop arm out.
  EXPECT_FALSE(bus->enabled());
  ASSERT_TRUE(bus->DoNotPass);
  EXPECT_TRUE(bus->DoNotPass->ownActive());
  const Vector3 busAtStop = bus->transform().position();

  Driver driver(route);
  auto frame = [&] {
    if (level.isStart) driver.Step(level);
    engine.Frame();
  };
  const double limit = engine::Time::timeAsDouble() + 60;
  while (!stop->isTriggered && engine::Time::timeAsDouble() < limit && !level.isFail) frame();
  ASSERT_TRUE(stop->isTriggered) << "the car never reached the bus stop";
  // Nothing but the player's car wakes the bus (traffic drives through the zone too).
  EXPECT_LT(Flat(bus->transform().position(), busAtStop), 0.05f);
  VT::Parking::VT_CarController* car = level.carController.get();
  ASSERT_NE(car, nullptr);
  EXPECT_FALSE(car->canControl);
  const double heldAt = engine::Time::timeAsDouble();

  // The player floors the gas all through the hold: once the car has come to rest it stays.
  const std::string gas = VT::Parking::VT_CarSettings::Instance() != nullptr
                              ? VT::Parking::VT_CarSettings::Instance()->verticalInput
                              : std::string("Vertical");
  Vector3 rested;
  bool restedTaken = false;
  float crept = 0;
  auto* controls = engine::SceneObject::FindFirst<VT::Parking::VT_MobileButtons>(true);
  ASSERT_NE(controls, nullptr);
  while (stop->enabled() && engine::Time::timeAsDouble() - heldAt < 15) {
    if (auto* handbrake = controls->handbrakeButton.get()) handbrake->pressing = false;
    engine::Input::SetAxis(gas, 1);
    engine.Frame();
    if (!stop->enabled()) break;
    if (engine::Time::timeAsDouble() - heldAt > 3) {
      if (!restedTaken) {
        rested = car->transform().position();
        restedTaken = true;
      }
      crept = std::max(crept, Flat(car->transform().position(), rested));
    }
  }
  engine::Input::SetAxis(gas, 0);
  const double held = engine::Time::timeAsDouble() - heldAt;
  EXPECT_NEAR(held, stop->stopTime, 0.1);
  EXPECT_LT(crept, 0.05f) << "the car moved on under the gas during the hold";
  // The stop zone ends behind the bus: the pushed car never reached it.
  EXPECT_EQ(level.currentCrash, 0);
  // The bus has pulled away by metres, folding its arm, and the controls are back.
  EXPECT_GT(Flat(bus->transform().position(), busAtStop), 10.0f);
  EXPECT_FALSE(bus->DoNotPass->ownActive());
  EXPECT_TRUE(car->canControl);
  EXPECT_TRUE(NoticeShown("You can keep moving"));

  // The car drives on; the level is won with the full score, the bus parked off the road.
  const Vector3 released = car->transform().position();
  const double end = engine::Time::timeAsDouble() + 120;
  while (!level.isComplete && !level.isFail && engine::Time::timeAsDouble() < end) frame();
  EXPECT_GT(Flat(car->transform().position(), released), 50.0f);
  EXPECT_TRUE(level.isComplete);
  EXPECT_EQ(level.score, 100);
  EXPECT_FALSE(bus->enabled()) << "the bus should have reached the end of its route";
  EXPECT_LT(bus->transform().position().z, -94.0f - 2.0f) << "the bus should stand clear of the south road";
}

// A replay in the scene already loaded places the level anew: a fresh bus stands at its stop with
// its arm out, and a fresh stop zone waits for the car (a bus of the scene would have stayed in
// the yard after the first run, its zone spent).
TEST_F(CityBusStop, AReplayInTheSameSceneFindsTheBusAtItsStopAgain) {
  SchoolBusTrigger* first = engine::SceneObject::FindFirst<SchoolBusTrigger>();
  ASSERT_NE(first, nullptr);
  const engine::Handle<RovaSmartAICar> firstBus = first->carControllers.at(0);
  ASSERT_TRUE(firstBus);
  const Vector3 stopPlace = firstBus->transform().position();
  const level_runner::RunResult result = session.Drive(route, 120);
  ASSERT_EQ(result.result, "complete") << level_runner::ToJson(result);
  ASSERT_GT(Flat(firstBus->transform().position(), stopPlace), 10.0f);

  ASSERT_TRUE(session.Open(LEVEL_MODE::CITY, kBusLevel, error)) << error;
  engine.RunFrames(2);
  EXPECT_FALSE(firstBus) << "the first run's bus outlived its level";
  const auto stops = engine::SceneObject::FindAll<SchoolBusTrigger>();
  ASSERT_EQ(stops.size(), 1u);
  EXPECT_TRUE(stops[0]->enabled());
  EXPECT_FALSE(stops[0]->isTriggered);
  RovaSmartAICar* bus = stops[0]->carControllers.at(0).get();
  ASSERT_NE(bus, nullptr);
  EXPECT_FALSE(bus->enabled());
  EXPECT_LT(Flat(bus->transform().position(), stopPlace), 0.05f);
  ASSERT_TRUE(bus->DoNotPass);
  EXPECT_TRUE(bus->DoNotPass->ownActive());
}

}  // namespace
