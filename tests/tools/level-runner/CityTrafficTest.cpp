// The city's traffic measured the way the traffic probe does, in city and driving-test levels
// opened through the game flow: no red light run, nobody stuck for a minute, nobody driven into,
// with the player's car standing at its start or driving its route again and again; a traffic
// car stops for the player's car standing with its nose in its lane; the traffic cars carry
// their wheels, skid sound, smoke, leaning body and the tag the player's hit rule looks for.
#include <gtest/gtest.h>

#include <cmath>

#include "core/data/LocalConfig.h"
#include "level/traffic/HumanCharacter.h"
#include "level/traffic/RovaSmartAICar.h"
#include "platform/app/Application.h"
#include "platform/content/Content.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/traffic/Traffic.h"
#include "tests/support/EngineFixture.h"
#include "tools/level-runner/LevelRunner.h"
#include "tools/level-runner/TrafficProbe.h"

namespace {

using platform::Vector3;
using tools::level_runner::ProbePlayer;

TEST(CityTraffic, KeepsTheRulesWhetherThePlayerStandsOrDrivesItsRouteAgainAndAgain) {
  platform::Log::SetStderrLevel(platform::LogLevel::Off);
  struct Case {
    core::LEVEL_MODE mode;
    int level;
    ProbePlayer player;
  };
  // City 1 and 5 drive over the crossing under a light; the driving test through two lights turns.
  const Case cases[] = {{core::LEVEL_MODE::CITY, 1, ProbePlayer::Standing},
                        {core::LEVEL_MODE::CITY, 1, ProbePlayer::Looping},
                        {core::LEVEL_MODE::CITY, 5, ProbePlayer::Looping},
                        {core::LEVEL_MODE::EXAMINATION_US, 1, ProbePlayer::Looping}};
  for (const Case& c : cases) {
    tools::level_runner::ProbeOptions options;
    options.mode = c.mode;
    options.level = c.level;
    options.player = c.player;
    options.seconds = 150;
    tools::level_runner::ProbeResult result;
    std::string error;
    const int code = tools::level_runner::RunProbe(options, result, error);
    const std::string line = tools::level_runner::ToJson(result);
    EXPECT_EQ(code, 0) << line << error;
    EXPECT_EQ(result.redLightViolations, 0) << line;
    EXPECT_EQ(result.stuck60s, 0) << line;
    EXPECT_EQ(result.pedestriansPassedThrough, 0) << line;
    EXPECT_EQ(result.playerContacts, 0) << line;
    EXPECT_EQ(result.run, "playing") << line;
    if (c.player == ProbePlayer::Looping) {
      EXPECT_GE(result.loops, 1) << line;
    }
  }
}

// City level 1 opened through the game flow in a fresh engine.
class CityTrafficLevel : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Log::SetStderrLevel(platform::LogLevel::Off);
    platform::Application::SetPersistentDataPath(data.path());
    ASSERT_TRUE(session.Open(core::LEVEL_MODE::CITY, 1, error)) << error;
    manager = platform::SceneObject::FindFirst<platform::traffic::TrafficManager>(true);
    ASSERT_NE(manager, nullptr);
    manager->countContacts = true;
  }
  void TearDown() override { engine.Quit(); }

  platform::Engine engine;
  testing_support::TempDir data;
  std::string error;
  tools::level_runner::LevelSession session;
  platform::traffic::TrafficManager* manager = nullptr;
};

TEST_F(CityTrafficLevel, ACarStandingWithItsNoseInATrafficLaneIsNotRammed) {
  // A traffic car on its wheels with 15 to 30 m of straight lane ahead of it, short of its junction.
  const platform::traffic::TrafficVehicle* chosen = nullptr;
  Vector3 lanePoint, along;
  for (int wait = 0; wait < 30 && chosen == nullptr; ++wait) {
  engine.RunFor(1);
  for (const auto& v : manager->vehicles()) {
    if (!v.placed || v.gliding || !v.object->effectiveActive() || v.held) continue;
    const auto& lanePoints = manager->lanes[static_cast<size_t>(v.lane)].points;
    const Vector3 at = v.object->transform().position();
    for (size_t k = 1; k < v.route.size(); ++k) {
      if (v.routePointLane[k] != v.lane || v.routePointLane[k - 1] != v.lane) continue;
      const Vector3 p = v.route[k]->position();
      const float d = (p - at).length();
      if (d >= 15 && d <= 30 && (lanePoints.back() - p).length() > 8) {
        chosen = &v;
        lanePoint = p;
        along = p - v.route[k - 1]->position();
        break;
      }
    }
    if (chosen != nullptr) break;
  }
  }
  ASSERT_NE(chosen, nullptr);
  const platform::traffic::TrafficVehicle& v = *chosen;
  const Vector3 at = v.object->transform().position();
  along.y = 0;
  along = along.normalized();
  const Vector3 right(along.z, 0, -along.x);
  // There, the player's car across the lane, its nose 0.9 m into the 3.5 m lane from the kerb
  // side: its front 0.85 m right of the lane's middle, the rest of it over the kerb.
  vehicle::VT_CarController* car = session.level()->carController.get();
  ASSERT_NE(car, nullptr);
  const float halfLength = 1.95f;  // the starter car's body
  const Vector3 middle = lanePoint + right * (0.85f + halfLength);
  const platform::Quaternion facing = platform::Quaternion::LookRotation(right * -1.0f);
  car->transform().SetPositionAndRotation(Vector3(middle.x, at.y, middle.z), facing);
  if (auto* body = car->FindComponent<platform::Rigidbody>()) {
    body->Teleport(car->transform().position(), facing);
    body->set_velocity(Vector3::zero());
  }
  const platform::SceneObject* vehicle = v.object.get();
  engine.RunFor(25);
  EXPECT_EQ(manager->stats().playerContacts, 0);
  EXPECT_FALSE(session.level()->isFail);
  // Still short of the car (or freed and gone), never through it.
  const Vector3 now = vehicle->transform().position();
  if (vehicle->effectiveActive() && (now - at).length() < 40) {
    EXPECT_LT(platform::Vector3::Dot(now - lanePoint, along), -2.2f);
  }
}

TEST_F(CityTrafficLevel, TrafficCarsCarryWheelsSkidSoundSmokeABodyThatLeansAndTheCarTag) {
  engine.RunFor(2);
  int checked = 0;
  for (const auto& v : manager->vehicles()) {
    if (!v.placed || !v.object->effectiveActive()) continue;
    ++checked;
    EXPECT_EQ(v.object->tag(), "Car");  // the player's hit rule stops only a car so tagged
    auto* ai = v.object->FindComponent<level::RovaSmartAICar>();
    ASSERT_NE(ai, nullptr);
    EXPECT_TRUE(ai->FrontLeftWheelTransform && ai->FrontRightWheelTransform && ai->RearLeftWheelTransform &&
                ai->RearRightWheelTransform);
    EXPECT_TRUE(ai->chassis);
    EXPECT_TRUE(ai->skidAudio || v.gliding);
    EXPECT_EQ(ai->wheelParticles.size() == 4 || v.gliding, true);
  }
  EXPECT_GT(checked, 0);
}

}  // namespace

namespace {

// Driving into the people on a crossing (city level 5's bad route): the car's trap rule loses
// the run by crashing, and the figure that was hit stops and listens, its own box switched on
// (until the car leaves it).
TEST(CityPedestrians, ACarDrivenIntoAPersonLosesByCrashingAndTheFigureStops) {
  platform::Log::SetStderrLevel(platform::LogLevel::Off);
  testing_support::TempDir data;
  platform::Application::SetPersistentDataPath(data.path());
  platform::Engine engine;
  tools::level_runner::Route route;
  std::string error;
  ASSERT_TRUE(tools::level_runner::LoadRoute(platform::ResourceStore::ContentRoot() + "/routes/bad/City_05_pedestrian.json",
                                             route, error))
      << error;
  tools::level_runner::LevelSession session;
  ASSERT_TRUE(session.Open(core::LEVEL_MODE::CITY, 5, error)) << error;
  // Driven frame by frame up to the hit.
  tools::level_runner::Driver driver(route);
  level::LevelController* lc = session.level();
  ASSERT_NE(lc, nullptr);
  const double start = platform::Time::timeAsDouble();
  while (!lc->isFail && platform::Time::timeAsDouble() - start < 60) {
    if (lc->isStart) driver.Step(*lc);
    engine.Frame();
  }
  ASSERT_TRUE(lc->isFail);
  int stopped = 0;
  for (level::HumanCharacter* human : platform::SceneObject::FindAll<level::HumanCharacter>()) {
    for (platform::BoxCollider* box : human->owner().FindComponents<platform::BoxCollider>()) {
      if (!box->isTrigger() && box->enabled() && human->humanAction == level::HUMAN_ANIM::LISTEN) ++stopped;
    }
  }
  EXPECT_GE(stopped, 1);
  // The loss lands as a crash.
  engine.RunFor(6);
  EXPECT_EQ(lc->failType, core::FAIL_TYPE::CRASH);
  engine.Quit();
}

}  // namespace
