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

using platform::Vector3;
using tools::level_runner::Driver;
using tools::level_runner::Route;

constexpr int kBusLevel = 4;  // City_04

bool NoticeShown(const std::string& text) {
  for (platform::ui::Text* t : platform::SceneObject::FindAll<platform::ui::Text>()) {
    if (t->text == text) return true;
  }
  return false;
}

float Flat(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// The bus level opened through the game flow in a fresh engine, with its route.
class CityBusStop : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Log::SetStderrLevel(platform::LogLevel::Off);
    platform::Application::SetPersistentDataPath(data.path());
    ASSERT_TRUE(tools::level_runner::LoadRoute(tools::level_runner::LevelRoutePath(core::LEVEL_MODE::CITY, kBusLevel),
                                               route, error))
        << error;
    ASSERT_TRUE(session.Open(core::LEVEL_MODE::CITY, kBusLevel, error)) << error;
  }
  void TearDown() override { engine.Quit(); }

  platform::Engine engine;
  testing_support::TempDir data;
  Route route;
  std::string error;
  tools::level_runner::LevelSession session;
};

TEST_F(CityBusStop, TheStopHoldsTheCarWhileTheBusPullsAwayAndTheLevelIsStillWon) {
  level::LevelController& level = *session.level();
  level::SchoolBusTrigger* stop = platform::SceneObject::FindFirst<level::SchoolBusTrigger>();
  ASSERT_NE(stop, nullptr);
  ASSERT_EQ(stop->carControllers.size(), 1u);
  level::RovaSmartAICar* bus = stop->carControllers[0].get();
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
  const double limit = platform::Time::timeAsDouble() + 60;
  while (!stop->isTriggered && platform::Time::timeAsDouble() < limit && !level.isFail) frame();
  ASSERT_TRUE(stop->isTriggered) << "the car never reached the bus stop";
  // Nothing but the player's car wakes the bus (traffic drives through the zone too).
  EXPECT_LT(Flat(bus->transform().position(), busAtStop), 0.05f);
  vehicle::VT_CarController* car = level.carController.get();
  ASSERT_NE(car, nullptr);
  EXPECT_FALSE(car->canControl);
  const double heldAt = platform::Time::timeAsDouble();

  // The player floors the gas all through the hold: once the car has come to rest it stays.
  const std::string gas = vehicle::VT_CarSettings::Instance() != nullptr
                              ? vehicle::VT_CarSettings::Instance()->verticalInput
                              : std::string("Vertical");
  Vector3 rested;
  bool restedTaken = false;
  float crept = 0;
  auto* controls = platform::SceneObject::FindFirst<vehicle::VT_MobileButtons>(true);
  ASSERT_NE(controls, nullptr);
  while (stop->enabled() && platform::Time::timeAsDouble() - heldAt < 15) {
    if (auto* handbrake = controls->handbrakeButton.get()) handbrake->pressing = false;
    platform::Input::SetAxis(gas, 1);
    engine.Frame();
    if (!stop->enabled()) break;
    if (platform::Time::timeAsDouble() - heldAt > 3) {
      if (!restedTaken) {
        rested = car->transform().position();
        restedTaken = true;
      }
      crept = std::max(crept, Flat(car->transform().position(), rested));
    }
  }
  platform::Input::SetAxis(gas, 0);
  const double held = platform::Time::timeAsDouble() - heldAt;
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
  const double end = platform::Time::timeAsDouble() + 120;
  while (!level.isComplete && !level.isFail && platform::Time::timeAsDouble() < end) frame();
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
  level::SchoolBusTrigger* first = platform::SceneObject::FindFirst<level::SchoolBusTrigger>();
  ASSERT_NE(first, nullptr);
  const platform::Handle<level::RovaSmartAICar> firstBus = first->carControllers.at(0);
  ASSERT_TRUE(firstBus);
  const Vector3 stopPlace = firstBus->transform().position();
  const tools::level_runner::RunResult result = session.Drive(route, 120);
  ASSERT_EQ(result.result, "complete") << tools::level_runner::ToJson(result);
  ASSERT_GT(Flat(firstBus->transform().position(), stopPlace), 10.0f);

  ASSERT_TRUE(session.Open(core::LEVEL_MODE::CITY, kBusLevel, error)) << error;
  engine.RunFrames(2);
  EXPECT_FALSE(firstBus) << "the first run's bus outlived its level";
  const auto stops = platform::SceneObject::FindAll<level::SchoolBusTrigger>();
  ASSERT_EQ(stops.size(), 1u);
  EXPECT_TRUE(stops[0]->enabled());
  EXPECT_FALSE(stops[0]->isTriggered);
  level::RovaSmartAICar* bus = stops[0]->carControllers.at(0).get();
  ASSERT_NE(bus, nullptr);
  EXPECT_FALSE(bus->enabled());
  EXPECT_LT(Flat(bus->transform().position(), stopPlace), 0.05f);
  ASSERT_TRUE(bus->DoNotPass);
  EXPECT_TRUE(bus->DoNotPass->ownActive());
}

}  // namespace
