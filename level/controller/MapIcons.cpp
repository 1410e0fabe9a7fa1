#include "level/controller/MapIcons.h"

#include "level/controller/LevelController.h"
#include "level/parking/FinishPoint.h"
#include "platform/minimap/Minimap.h"

ENGINE_REGISTER(MinimapItemRotation)
ENGINE_REGISTER(RotationMiniMapItem)
ENGINE_REGISTER(MapPanBounds)

void MinimapItemRotation::OnUpdate() {
  const LevelController* controller = LevelController::Instance.get();
  const auto* car = controller != nullptr ? controller->carController.get() : nullptr;
  if (car == nullptr) return;
  transform().set_rotation(engine::Quaternion::Euler(0, engine::minimap::Heading(car->transform()), 0));
}

void RotationMiniMapItem::OnStart() {
  const int children = transform().childCount();
  if (children == 0) return;
  miniMapIconHolder = transform().GetChild(children - 1);
  if (auto* item = owner().FindComponent<engine::minimap::MinimapItem>()) item->rotationSource = miniMapIconHolder;
}

void RotationMiniMapItem::OnUpdate() { FollowMapFocus(miniMapIconHolder); }
