#pragma once
// Routes through the city for tests that drive the open world by the driving controls.
#include <cmath>
#include <string>
#include <utility>

#include <functional>

#include "level/controller/LevelController.h"
#include "level/missions/OpenWorldPoints.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "tools/level-runner/LevelRunner.h"
#include "tools/level-runner/Route.h"

namespace city_routes {

// A waypoint at `o`'s ground position.
inline tools::level_runner::Waypoint At(const platform::SceneObject& o, float speed, std::string action = {}) {
  return {o.transform().position().x, o.transform().position().z, speed, std::move(action)};
}

// Adds `w` to `route`, turning at the junction between the last point's road and its own (the
// city's roads run along x or z, and z roads stand at -90, -30, 30 and 90).
inline void Via(tools::level_runner::Route& route, const tools::level_runner::Waypoint& w) {
  const tools::level_runner::Waypoint& last = route.points.back();
  if (std::fabs(last.x - w.x) > 3 && std::fabs(last.z - w.z) > 3) {
    const float nearestZ = std::round((last.z + 30) / 60) * 60 - 30;
    const bool alongX = std::fabs(last.z - nearestZ) < 5;
    route.points.push_back(alongX ? tools::level_runner::Waypoint{w.x, last.z, 10, {}}
                                  : tools::level_runner::Waypoint{last.x, w.z, 10, {}});
  }
  route.points.push_back(w);
}

// Drives `route` by the driving controls, a frame of `engine` at a time (nothing drawn), until
// `done` or `seconds` of game time; false without a level or when time ran out.
inline bool DriveUntil(platform::Engine& engine, const tools::level_runner::Route& route,
                       const std::function<bool(level::LevelController&)>& done, float seconds) {
  tools::level_runner::Driver driver(route);
  const double end = platform::Time::timeAsDouble() + seconds;
  while (platform::Time::timeAsDouble() < end) {
    level::LevelController* lc = level::LevelController::Instance.get();
    if (lc == nullptr) return false;
    if (done(*lc)) return true;
    if (lc->isStart) driver.Step(*lc);
    engine.Frame();
  }
  return false;
}

// Drives the car from where it stands into the city's taxi marker until its offer has opened; the
// marker, or none without one or when the drive ran out of time.
inline level::AcceptPoint* DriveIntoTheTaxiMarker(platform::Engine& engine, level::LevelController& city) {
  level::AcceptPoint* taxi = nullptr;
  for (level::AcceptPoint* p : platform::SceneObject::FindAll<level::AcceptPoint>()) {
    if (p->isTaxiLevel) taxi = p;
  }
  if (taxi == nullptr) return nullptr;
  const platform::Vector3 start = city.carController->transform().position();
  const tools::level_runner::Route toMarker{
      "", {{start.x, start.z + 0.1f, 0, "engine"}, {1.75f, -40, 20}, {8, -31.75f, 10}, At(taxi->owner(), 15)}};
  return DriveUntil(engine, toMarker, [&](level::LevelController&) { return !taxi->canTrigger; }, 60) ? taxi : nullptr;
}

}  // namespace city_routes
