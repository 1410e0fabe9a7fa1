#include "screens/hud/HudMinimap.h"

#include "core/flow/Services.h"
#include "core/ui/UIManager.h"
#include "level/controller/LevelController.h"
#include "screens/hud/UIIngame.h"

using engine::minimap::MinimapCamera;
using engine::minimap::MinimapItem;
using engine::minimap::MinimapRoute;

ENGINE_REGISTER(HudMinimap)

void HudMinimap::OnCreate() {
  flow::Seam<level::MinimapRole>::Register(*this, *this);
  flow::Seam<street::MinimapItemsRole>::Register(*this, *this);
}

void HudMinimap::OnDestroy() {
  flow::Seam<level::MinimapRole>::Unregister(*this);
  flow::Seam<street::MinimapItemsRole>::Unregister(*this);
}

namespace {
// The route line of the running level (its `minimapRoutes` object).
MinimapRoute* LevelRoute() {
  const LevelController* controller = LevelController::Instance.get();
  engine::SceneObject* routes = controller != nullptr ? controller->minimapRoutes.get() : nullptr;
  return routes != nullptr ? routes->FindInChildren<MinimapRoute>(true) : nullptr;
}
}  // namespace

void HudMinimap::ShowCarCamera(engine::SceneObject& car, float fieldOfView) {
  UIManager* screens = UIManager::Instance.get();
  auto* hud = screens != nullptr ? dynamic_cast<UIIngame*>(screens->Ingame.get()) : nullptr;
  auto* renderer = hud != nullptr ? hud->minimapRenderer.get() : nullptr;
  auto* cam = car.FindInChildren<MinimapCamera>(true);
  if (renderer == nullptr || cam == nullptr) return;
  if (fieldOfView > 0) cam->fieldOfView = fieldOfView;
  renderer->Show(cam);
}

void HudMinimap::SetRouteStart(engine::Transform& start) {
  if (MinimapRoute* route = LevelRoute()) route->SetStart(&start);
}

void HudMinimap::SetRouteDestination(engine::Transform& destination) {
  if (MinimapRoute* route = LevelRoute()) route->SetDestination(&destination);
}

void HudMinimap::SetItemIcon(engine::SceneObject& object, const std::string& sprite) {
  if (auto* item = object.FindInChildren<MinimapItem>(true)) item->sprite = sprite;
}

void HudMinimap::ShowItem(engine::SceneObject& car) {
  auto* item = car.FindInChildren<MinimapItem>(true);
  if (item == nullptr) return;
  item->set_enabled(true);
  item->owner().SetActive(true);
}
