#include "level/parking/CarContact.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"

namespace level {

engine::SceneObject* CarContact::CarOf(const engine::Collider& other, std::string_view tag) {
  if (other.owner().HasTag(tag)) return &other.owner();
  if (engine::Rigidbody* body = other.attachedRigidbody(); body != nullptr && body->owner().HasTag(tag)) {
    return &body->owner();
  }
  return nullptr;
}

VT::Parking::VT_CarController* CarContact::ControllerOf(const engine::Collider& other) {
  if (auto* car = other.owner().FindInParents<VT::Parking::VT_CarController>()) return car;
  engine::Rigidbody* body = other.attachedRigidbody();
  return body != nullptr ? body->owner().FindComponent<VT::Parking::VT_CarController>() : nullptr;
}

bool CarContact::Enter(const engine::Collider& other, std::string_view tag) {
  if (CarOf(other, tag) == nullptr) return false;
  const bool first = colliders_.empty();
  if (std::find(colliders_.begin(), colliders_.end(), other.instance_id()) == colliders_.end()) {
    colliders_.push_back(other.instance_id());
  }
  return first;
}

bool CarContact::Stay(const engine::Collider& other, std::string_view tag) {
  if (CarOf(other, tag) == nullptr) return false;
  if (std::find(colliders_.begin(), colliders_.end(), other.instance_id()) == colliders_.end()) {
    colliders_.push_back(other.instance_id());
  }
  const int64_t step = engine::Time::state().physicsStepCount;
  if (step == lastStep_) return false;
  lastStep_ = step;
  return true;
}

bool CarContact::Exit(const engine::Collider& other, std::string_view tag) {
  if (CarOf(other, tag) == nullptr) return false;
  const auto it = std::find(colliders_.begin(), colliders_.end(), other.instance_id());
  if (it == colliders_.end()) return false;
  colliders_.erase(it);
  return colliders_.empty();
}

}  // namespace level
