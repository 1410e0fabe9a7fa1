// The route actions of the police chase, taxi jobs and the open world:
// - "chase": drive at the nearest criminal's car still free, past it on the other lane and in
//   front of its head, until every criminal is caught (or the run is decided);
// - "marker": standing in a challenge marker, take its offer (the offer's accept button);
// - "pickup": stand while the passenger boards;
// - "dropoff": stand while the passenger leaves, until the job is won;
// - "wait_for_taxi_time": stand until the run is lost (routes that run out of time on purpose).
#include <algorithm>
#include <limits>

#include "level/controller/LevelController.h"
#include "level/missions/LevelPolice.h"
#include "level/missions/OpenWorldPoints.h"
#include "level/traffic/RovaSmartAICar.h"
#include "platform/physics/Rigidbody.h"
#include "tools/level-runner/LevelRunner.h"

namespace tools {

namespace level_runner {

namespace {

using platform::Vector3;

constexpr float kOvertakeSide = 3.4f;   // metres to the criminal's left while passing it
constexpr float kOvertakeAhead = 9.0f;  // metres ahead of the police car the steering aims at
constexpr float kLevel = 0.5f;          // metres ahead of the criminal's middle: level with its front half
constexpr float kPassFaster = 25.0f;    // km/h faster than the criminal while passing
constexpr float kCutInFaster = 2.0f;    // and while cutting in

// The criminal's car still free nearest to the police car.
const platform::Transform* NearestCriminal(const level::LevelController& level) {
  const level::LevelPolice* police = level.levelPolice.get();
  const auto* car = level.carController.get();
  if (police == nullptr || car == nullptr) return nullptr;
  const platform::Transform* best = nullptr;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (const auto& target : police->chaseTarget) {
    const platform::Transform* t = target.get();
    const level::ChasingTrigger* trigger =
        t != nullptr ? t->owner().FindInChildren<level::ChasingTrigger>(true) : nullptr;
    if (t == nullptr || (trigger != nullptr && trigger->isTriggered)) continue;
    const float d = Vector3::Distance(t->position(), car->transform().position());
    if (d < bestDistance) {
      bestDistance = d;
      best = t;
    }
  }
  return best;
}

// Behind the criminal: fast past it on the other lane. Level with its head: as fast as it, into
// its lane just ahead of it, where its catch trigger is.
std::optional<Driver::Aim> Chase(level::LevelController& level) {
  if (level.isComplete || level.isFail) return std::nullopt;
  const platform::Transform* criminal = NearestCriminal(level);
  if (criminal == nullptr) return std::nullopt;
  const Vector3 forward = criminal->forward();
  const Vector3 right = criminal->right();
  const auto* body = criminal->owner().FindComponent<platform::Rigidbody>();
  const float kmh = body != nullptr ? body->velocity().length() * 3.6f : 0;
  const Vector3 from = level.carController->transform().position() - criminal->position();
  const float along = Vector3::Dot(from, forward);
  if (along < kLevel) {
    return Driver::Aim{criminal->position() + forward * (std::max(along, 0.0f) + kOvertakeAhead) - right * kOvertakeSide,
                       kmh + kPassFaster};
  }
  return Driver::Aim{criminal->position() + forward * (along + kOvertakeAhead), kmh + kCutInFaster};
}

// The marker the car stands in (its offer open).
level::AcceptPoint* OpenMarker() {
  for (level::AcceptPoint* marker : platform::SceneObject::FindAll<level::AcceptPoint>()) {
    if (!marker->canTrigger) return marker;
  }
  return nullptr;
}

bool CarReleased(const level::LevelController& level) {
  const auto* car = level.carController.get();
  return car != nullptr && car->rigid != nullptr && car->rigid->constraints() == platform::kConstraintsNone;
}

}  // namespace

void RegisterModeActions() {
  Driver::AddPursuit("chase", Chase);
  Driver::AddAction("marker", [](level::LevelController&) {
    level::AcceptPoint* marker = OpenMarker();
    if (marker == nullptr) return;
    if (marker->isTaxiLevel && !marker->isFreeCoin) {
      marker->StartLevelTaxi();
    } else {
      marker->StartLevel();
    }
  });
  Driver::AddWait("pickup", [](level::LevelController& level) { return CarReleased(level) || level.isFail; });
  Driver::AddWait("dropoff", [](level::LevelController& level) { return level.isComplete || level.isFail; });
  // For routes that let the taxi's time run out on purpose.
  Driver::AddWait("wait_for_taxi_time", [](level::LevelController& level) { return level.isFail; });
}

}  // namespace level_runner

}  // namespace tools
