#pragma once
// The player's car in a trigger, counted per car rather than per collider: a car is made of
// several colliders (body, cabin) on one rigid body, and each reports its own contacts. A
// collider counts as the car when its own object or its body's object carries the car's tag.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/physics/Collider.h"
#include "vehicle/sim/VT_CarController.h"

namespace level {

class CarContact {
 public:
  // The car's object for `other` when it belongs to a car tagged `tag`, else nullptr.
  static platform::SceneObject* CarOf(const platform::Collider& other, std::string_view tag);
  // The car controller on the car's object or its parents.
  static vehicle::VT_CarController* ControllerOf(const platform::Collider& other);

  // True when `other` is the car's first collider in.
  bool Enter(const platform::Collider& other, std::string_view tag);
  // True once per physics step for a car inside (whichever of its colliders reports).
  bool Stay(const platform::Collider& other, std::string_view tag);
  // True when the car's last collider has left.
  bool Exit(const platform::Collider& other, std::string_view tag);
  bool inside() const { return !colliders_.empty(); }

 private:
  std::vector<int64_t> colliders_;
  int64_t lastStep_ = -1;
};

}  // namespace level
