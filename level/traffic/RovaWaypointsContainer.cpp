#include "level/traffic/RovaWaypointsContainer.h"

namespace level {

ENGINE_REGISTER(RovaWaypointsContainer)

platform::Transform* RovaWaypointsContainer::At(int index) const {
  if (index < 0 || index >= count()) return nullptr;
  return waypoints[static_cast<size_t>(index)].get();
}

void RovaWaypointsContainer::Collect() {
  waypoints.clear();
  for (const auto& child : owner().children()) waypoints.push_back(&child->transform());
}

}  // namespace level
