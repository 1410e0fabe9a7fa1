#pragma once
// An ordered route: the direct children of its object, in child order, taken at creation.
#include <vector>

#include "platform/content/Fields.h"
#include "platform/core/SceneObject.h"

class RovaWaypointsContainer : public engine::Component {
 public:
  ENGINE_TYPE(RovaWaypointsContainer)
  std::vector<engine::Handle<engine::Transform>> waypoints;
  static void Describe(engine::content::Fields<RovaWaypointsContainer>&) {}

  // The waypoint at `index`, or nullptr when out of range or gone.
  engine::Transform* At(int index) const;
  int count() const { return static_cast<int>(waypoints.size()); }
  // Refills the list from the children.
  void Collect();
  void OnCreate() override { Collect(); }
};
