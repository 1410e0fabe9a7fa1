// The city's route actions and the driver's eye for the traffic around the car:
// - "stop_until_green": stand at the stop line until the nearest traffic light lets the car pass
//   and its junction is clear of traffic;
// - "yield": stand until no traffic car is in or about to enter the junction ahead;
// - "stop_line": a full stop at a stop sign (the stop itself is the standstill every action
//   waypoint makes);
// - "wait_for_red": for routes that run the red light on purpose;
// and, wherever the car is, it brakes for a traffic car right ahead of it, and it lets the car
// stand while a school-bus stop holds it (the stop gives the controls back itself).
#include <cmath>
#include <limits>

#include "level/controller/LevelController.h"
#include "level/rules/RuleTriggers.h"
#include "level/traffic/HumanCharacter.h"
#include "level/traffic/RovaSmartAICar.h"
#include "level/traffic/TrafficLight.h"
#include "platform/core/SceneSearch.h"
#include "platform/physics/Rigidbody.h"
#include "tools/level-runner/LevelRunner.h"

namespace tools {

namespace level_runner {

namespace {

using platform::Vector3;

struct StreetCar {
  Vector3 position;
  Vector3 velocity;
  Vector3 forward;
};
// What the driver looks out for, searched again (in one walk of the scenes) only when they changed.
platform::SceneSearch<level::RovaSmartAICar, level::TrafficLight, level::HumanCharacter, level::SchoolBusTrigger>
    street;

// The AI cars that are out on the street.
std::vector<StreetCar> StreetCars() {
  std::vector<StreetCar> out;
  for (level::RovaSmartAICar* car : street.All<level::RovaSmartAICar>()) {
    const auto* body = car->FindComponent<platform::Rigidbody>();
    out.push_back({car->transform().position(), body != nullptr ? body->velocity() : Vector3::zero(),
                   car->transform().forward()});
  }
  return out;
}

float Flat(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// The point 9 m ahead of the car: the middle of the junction it waits at.
Vector3 JunctionAhead(const vehicle::VT_CarController& car) {
  return car.transform().position() + car.transform().forward() * 9.0f;
}

// No traffic car in the junction, and none driving towards it from nearby.
bool JunctionClear(const vehicle::VT_CarController& car) {
  const Vector3 centre = JunctionAhead(car);
  for (const StreetCar& c : StreetCars()) {
    const float d = Flat(c.position, centre);
    if (d < 7) return false;
    // Cars standing at their stop lines wait for their own green.
    const Vector3 towards = centre - c.position;
    if (d < 55 && c.velocity.length() > 0.5f && Vector3::Dot(c.velocity, towards) > 0.3f * d) return false;
  }
  return true;
}

// The light of the approach the car is on: the nearest one facing the way the car does.
const level::TrafficLight* LightAhead(const vehicle::VT_CarController& car) {
  const level::TrafficLight* nearest = nullptr;
  float best = std::numeric_limits<float>::max();
  for (level::TrafficLight* light : street.All<level::TrafficLight>()) {
    if (platform::Vector3::Dot(light->transform().forward(), car.transform().forward()) < 0.7f) continue;
    const float d = Flat(light->transform().position(), car.transform().position());
    if (d < best) {
      best = d;
      nearest = light;
    }
  }
  return nearest;
}

bool Green(level::LevelController& level) {
  const vehicle::VT_CarController* car = level.carController.get();
  if (car == nullptr) return true;
  const level::TrafficLight* nearest = LightAhead(*car);
  // Green with time left to cross before the next switch.
  const bool go = nearest == nullptr || (nearest->isGreen && nearest->lamp() != "yellow" && nearest->switchTimer > 4);
  return go && JunctionClear(*car);
}

// The run whose driver has stopped minding the people on the street (a bad route's).
const level::LevelController* g_reckless = nullptr;

// A walking figure inside the box ahead of the car: `reach` metres long and `halfWidth` to either
// side of the line `offset` metres right of the car's middle.
bool WalkerAhead(const platform::Transform& t, float reach, float halfWidth, float offset = 0) {
  for (level::HumanCharacter* human : street.All<level::HumanCharacter>()) {
    const Vector3 local = t.InverseTransformPoint(human->transform().position());
    if (human->isRunning && local.z > 0.5f && local.z < reach && std::fabs(local.x - offset) < halfWidth) return true;
  }
  return false;
}

// A traffic car or a walking pedestrian in the car's way: inside a box ahead that grows with the speed.
bool CarAhead(level::LevelController& level) {
  const vehicle::VT_CarController* car = level.carController.get();
  if (car == nullptr) return false;
  const platform::Transform& t = car->transform();
  const float reach = 8.0f + std::fabs(car->speed) * 0.25f;
  auto inWay = [&](const Vector3& p, float halfWidth) {
    const Vector3 local = t.InverseTransformPoint(p);
    return local.z > 0.5f && local.z < reach && std::fabs(local.x) < halfWidth;
  };
  // Cars going the same way (the car ahead) and oncoming ones in the car's way (overtaking);
  // crossing ones are the junction's to judge.
  for (const StreetCar& c : StreetCars()) {
    const float facing = Vector3::Dot(c.forward, t.forward());
    if ((facing > 0.5f || facing < -0.9f) && inWay(c.position, 2.4f)) return true;
  }
  return g_reckless != &level && WalkerAhead(t, reach, 3.5f);
}

// A school-bus stop holds the car: the driver waits (its own time at the waypoint does not run).
bool HeldAtBusStop(level::LevelController& level) {
  const vehicle::VT_CarController* car = level.carController.get();
  if (car == nullptr) return false;
  for (level::SchoolBusTrigger* stop : street.All<level::SchoolBusTrigger>()) {
    if (stop->enabled() && stop->isTriggered && stop->playerCar.get() == car) return true;
  }
  return false;
}

}  // namespace

void RegisterCityActions() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  Driver::AddWait("stop_until_green", Green);
  Driver::AddWait("yield", [](level::LevelController& level) {
    const vehicle::VT_CarController* car = level.carController.get();
    return car == nullptr || JunctionClear(*car);
  });
  Driver::AddAction("stop_line", [](level::LevelController&) {});
  // For the routes that run a red light on purpose: stand until the light ahead has just turned
  // red (and the junction is clear), then drive on.
  Driver::AddWait("wait_for_red", [](level::LevelController& level) {
    const vehicle::VT_CarController* car = level.carController.get();
    if (car == nullptr) return true;
    const level::TrafficLight* light = LightAhead(*car);
    return light == nullptr || (!light->isGreen && light->switchTimer > 8 && JunctionClear(*car));
  });
  // Ready once one of the people of the crossing ahead is stepping towards the car's lane; from
  // there on the car does not stop for them.
  Driver::AddWait("wait_for_walkers", [](level::LevelController& level) {
    const vehicle::VT_CarController* car = level.carController.get();
    if (car == nullptr || !WalkerAhead(car->transform(), 25.0f, 1.25f, -5.25f)) return false;
    g_reckless = &level;
    return true;
  });
  Driver::SetHazard([](level::LevelController& level) { return HeldAtBusStop(level) || CarAhead(level); });
}

}  // namespace level_runner

}  // namespace tools
