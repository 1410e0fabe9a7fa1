#pragma once
// An ordered route: the direct children of its object, in child order, taken at creation.
#include <vector>

#include "platform/content/Fields.h"
#include "platform/core/SceneObject.h"

namespace level {

class RovaWaypointsContainer : public platform::Component {
 public:
  ENGINE_TYPE(RovaWaypointsContainer)
  std::vector<platform::Handle<platform::Transform>> waypoints;
  static void Describe(platform::content::Fields<RovaWaypointsContainer>&) {}

  // The waypoint at `index`, or nullptr when out of range or gone.
  platform::Transform* At(int index) const;
  int count() const { return static_cast<int>(waypoints.size()); }
  // Refills the list from the children.
  void Collect();
  void OnCreate() override { Collect(); }
};

}  // namespace level
