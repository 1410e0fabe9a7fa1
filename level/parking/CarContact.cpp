#include "level/parking/CarContact.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"

namespace level {

platform::SceneObject* CarContact::CarOf(const platform::Collider& other, std::string_view tag) {
  if (other.owner().HasTag(tag)) return &other.owner();
  if (platform::Rigidbody* body = other.attachedRigidbody(); body != nullptr && body->owner().HasTag(tag)) {
    return &body->owner();
  }
  return nullptr;
}

vehicle::VT_CarController* CarContact::ControllerOf(const platform::Collider& other) {
  if (auto* car = other.owner().FindInParents<vehicle::VT_CarController>()) return car;
  platform::Rigidbody* body = other.attachedRigidbody();
  return body != nullptr ? body->owner().FindComponent<vehicle::VT_CarController>() : nullptr;
}

bool CarContact::Enter(const platform::Collider& other, std::string_view tag) {
  if (CarOf(other, tag) == nullptr) return false;
  const bool first = colliders_.empty();
  if (std::find(colliders_.begin(), colliders_.end(), other.instance_id()) == colliders_.end()) {
    colliders_.push_back(other.instance_id());
  }
  return first;
}

bool CarContact::Stay(const platform::Collider& other, std::string_view tag) {
  if (CarOf(other, tag) == nullptr) return false;
  if (std::find(colliders_.begin(), colliders_.end(), other.instance_id()) == colliders_.end()) {
    colliders_.push_back(other.instance_id());
  }
  const int64_t step = platform::Time::state().physicsStepCount;
  if (step == lastStep_) return false;
  lastStep_ = step;
  return true;
}

bool CarContact::Exit(const platform::Collider& other, std::string_view tag) {
  if (CarOf(other, tag) == nullptr) return false;
  const auto it = std::find(colliders_.begin(), colliders_.end(), other.instance_id());
  if (it == colliders_.end()) return false;
  colliders_.erase(it);
  return colliders_.empty();
}

}  // namespace level
