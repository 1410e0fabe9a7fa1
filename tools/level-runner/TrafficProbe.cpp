/*
 * Runs a level for a set span of game time and reports how its traffic behaved, with the player's
 * car standing, driving laps or switched off. RunProbe opens the level through InFreshGame and
 * hands the session to Measure, which steps the driver and the engine frame by frame and then
 * copies the traffic manager's counters into the result. The exit code is worked out from that
 * filled result, so Measure has to run first.
 */
#include "tools/level-runner/TrafficProbe.h"

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/traffic/Traffic.h"
#include "tools/level-runner/LevelRunner.h"
#include "vehicle/sim/VT_CarController.h"

namespace tools {

namespace level_runner {

namespace {

const char* PlayerName(ProbePlayer player) {
  switch (player) {
    case ProbePlayer::Looping: return "looping";
    case ProbePlayer::Absent: return "absent";
    default: return "standing";
  }
}

// The route without its last waypoint (the stop at the finish), so a loop never ends the run.
Route WithoutFinish(Route route) {
  // A route of one waypoint keeps it, so the driver still has somewhere to stand.
  if (route.points.size() > 1) route.points.pop_back();
  return route;
}

// Puts the car back where the level placed it, standing.
void PutBack(vehicle::VT_CarController& car, const platform::Vector3& position, const platform::Quaternion& rotation) {
  car.transform().SetPositionAndRotation(position, rotation);
  if (auto* body = car.FindComponent<platform::Rigidbody>()) {
    // The body is moved along with the transform and both velocities are zeroed; leftover speed
    // would carry the car away from the start as the next lap begins.
    body->Teleport(position, rotation);
    body->set_velocity(platform::Vector3::zero());
    body->set_angularVelocity(platform::Vector3::zero());
  }
}

// No traffic vehicle near the start, so the car can be put back there.
bool StartClear(const platform::traffic::TrafficManager* manager, const platform::Vector3& home) {
  if (manager == nullptr) return true;
  for (const platform::traffic::TrafficVehicle& v : manager->vehicles()) {
    // Vehicles that are unplaced or inactive don't block the start; one 11 m away does, one
    // exactly 12 m away doesn't.
    if (v.placed && v.object && v.object->effectiveActive() && (v.object->transform().position() - home).length() < 12) {
      return false;
    }
  }
  return true;
}

void Measure(ProbeResult& result, LevelSession& session, const Route& levelRoute, const ProbeOptions& options) {
  platform::Engine& engine = platform::Engine::Current();
  level::LevelController* lc = session.level();
  auto* manager = platform::SceneObject::FindFirst<platform::traffic::TrafficManager>(true);
  vehicle::VT_CarController* car = lc != nullptr ? lc->carController.get() : nullptr;
  // Read before the car can be deactivated or driven, since each later lap is put back to this
  // pose.
  const platform::Vector3 home = car != nullptr ? car->transform().position() : platform::Vector3::zero();
  const platform::Quaternion homeTurn = car != nullptr ? car->transform().rotation() : platform::Quaternion::identity();
  if (manager != nullptr) manager->countContacts = true;
  if (options.player == ProbePlayer::Absent && car != nullptr) car->owner().SetActive(false);

  // The first loop starts the engine and buckles up; later ones drive on from the start.
  const Route loop = WithoutFinish(levelRoute);
  // With waypoints A (engine), B, C (finish), the first lap drives A, B and later ones drive home,
  // B, the home point taking B's speed.
  Route again = loop;
  std::erase_if(again.points, [](const Waypoint& p) { return p.action == "engine" || p.action == "seatbelt"; });
  // From the start itself, so the way to the first waypoint is a segment the car can pass.
  if (!again.points.empty()) again.points.insert(again.points.begin(), Waypoint{home.x, home.z, again.points.front().speed, ""});
  Driver driver(loop);
  const double start = platform::Time::timeAsDouble();
  // The span is game time, which advances with the frames run below, not time on the wall clock.
  while (platform::Time::timeAsDouble() - start < options.seconds) {
    // Asked for again each frame; if no controller is left, measuring ends early and `seconds`
    // holds the shorter time.
    lc = session.level();
    if (lc == nullptr) break;
    if (options.player == ProbePlayer::Looping && lc->isStart && lc->IsPlaying() && car != nullptr) {
      // The car waits at the lap's last waypoint until the start is free, so a lap is counted only
      // when the car is put back.
      if (driver.atEnd() && StartClear(manager, home)) {
        ++result.loops;
        PutBack(*car, home, homeTurn);
        // A new driver starts at the first waypoint with its timers and action flag reset; the old
        // one would stay at its end.
        driver = Driver(again);
      }
      driver.Step(*lc);
    }
    // Runs whether or not the driver stepped, so traffic goes on being measured while the player
    // stands or after the run is decided. The step comes before it because the driver sets the
    // inputs for the coming frame.
    engine.Frame();
  }
  result.seconds = platform::Time::timeAsDouble() - start;
  lc = session.level();
  // Completion is tested before failure; of the failures, only a crash or a sign adds its cause,
  // so running out of time reads plain "fail".
  result.run = lc == nullptr ? "none" : lc->isComplete ? "complete" : lc->isFail ? "fail" : "playing";
  if (lc != nullptr && lc->isFail)
    result.run += lc->failType == core::FAIL_TYPE::CRASH  ? " (crash)"
                  : lc->failType == core::FAIL_TYPE::SIGN ? " (sign)"
                                                          : "";
  if (manager != nullptr) {
    const platform::traffic::TrafficStats& stats = manager->stats();
    result.redLightViolations = stats.redLightViolations;
    result.giveWayViolations = stats.giveWayViolations;
    result.removals = stats.removals;
    result.pedestriansPassedThrough = stats.pedestriansPassedThrough;
    result.playerContacts = stats.playerContacts;
    result.stuck60s = manager->VehiclesStandingFor(60);
  }
}

}  // namespace

bool ParseProbePlayer(const std::string& name, ProbePlayer& out) {
  for (ProbePlayer p : {ProbePlayer::Standing, ProbePlayer::Looping, ProbePlayer::Absent}) {
    if (name == PlayerName(p)) {
      out = p;
      return true;
    }
  }
  return false;
}

std::string ToJson(const ProbeResult& r) {
  nlohmann::ordered_json json;
  json["mode"] = r.mode;
  json["level"] = r.level;
  json["player"] = r.player;
  // Rounds to one decimal: 12.34 becomes 123.4, then 123, then 12.3.
  json["seconds"] = std::round(r.seconds * 10) / 10;
  json["redLightViolations"] = r.redLightViolations;
  json["giveWayViolations"] = r.giveWayViolations;
  json["stuck60s"] = r.stuck60s;
  json["removals"] = r.removals;
  json["pedestriansPassedThrough"] = r.pedestriansPassedThrough;
  json["playerContacts"] = r.playerContacts;
  json["loops"] = r.loops;
  json["run"] = r.run;
  return json.dump();
}

int RunProbe(const ProbeOptions& options, ProbeResult& result, std::string& error) {
  result.mode = ModeName(options.mode);
  result.level = options.level;
  result.player = PlayerName(options.player);
  return InFreshGame(options.mode, options.level, "", options.seeded, options.seed, "",
                     [&](LevelSession& session, const Route& route) {
                       Measure(result, session, route, options);
                       const bool traffic =
                           platform::SceneObject::FindFirst<platform::traffic::TrafficManager>(true) != nullptr;
                       // A level without a traffic manager gives 1, since its untouched counters
                       // would prove nothing. InFreshGame passes this 0 or 1 on, or returns its
                       // own code when the level can't be opened.
                       return traffic && result.clean() ? 0 : 1;
                     }, error);
}

}  // namespace level_runner

}  // namespace tools
