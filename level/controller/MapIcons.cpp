/*
 * Turns minimap icons every frame, either by the car's heading taken from the level controller or
 * by handing a child found at start to FollowMapFocus.
 */
#include "level/controller/MapIcons.h"

#include "level/controller/LevelController.h"
#include "level/parking/FinishPoint.h"
#include "platform/minimap/Minimap.h"

namespace level {

ENGINE_REGISTER(MinimapItemRotation)
ENGINE_REGISTER(RotationMiniMapItem)
ENGINE_REGISTER(MapPanBounds)

void MinimapItemRotation::OnUpdate() {
  const LevelController* controller = LevelController::Instance.get();
  const auto* car = controller != nullptr ? controller->carController.get() : nullptr;
  // Without a car the icon keeps its last rotation.
  if (car == nullptr) return;
  transform().set_rotation(platform::Quaternion::Euler(0, platform::minimap::Heading(car->transform()), 0));
}

void RotationMiniMapItem::OnStart() {
  const int children = transform().childCount();
  // Without children miniMapIconHolder stays empty and the map item keeps its own rotation source.
  if (children == 0) return;
  miniMapIconHolder = transform().GetChild(children - 1);
  if (auto* item = owner().FindComponent<platform::minimap::MinimapItem>()) item->rotationSource = miniMapIconHolder;
}

void RotationMiniMapItem::OnUpdate() { FollowMapFocus(miniMapIconHolder); }

}  // namespace level
