/*
 * Carries minimap requests from the level to the objects that draw them. It registers itself for
 * two level roles, and each request looks its target up afresh: the view through the UI manager's
 * in-game screen, the route through the running level, the camera and icons under the object
 * passed in. A request whose target isn't found is dropped, not queued.
 */
#include "screens/hud/HudMinimap.h"

#include "core/flow/Services.h"
#include "core/ui/UIManager.h"
#include "level/controller/LevelController.h"
#include "screens/hud/UIIngame.h"

namespace screens {

using platform::minimap::MinimapCamera;
using platform::minimap::MinimapItem;
using platform::minimap::MinimapRoute;

ENGINE_REGISTER(HudMinimap)

void HudMinimap::OnCreate() {
  core::flow::Register<level::MinimapRole>(*this, *this);
  core::flow::Register<level::street::MinimapItemsRole>(*this, *this);
}

// Mirrors OnCreate role for role; one added there needs its Unregister here.
void HudMinimap::OnDestroy() {
  core::flow::Unregister<level::MinimapRole>(*this);
  core::flow::Unregister<level::street::MinimapItemsRole>(*this);
}

namespace {
// The route line of the running level (its `minimapRoutes` object).
MinimapRoute* LevelRoute() {
  const level::LevelController* controller = level::LevelController::Instance.get();
  platform::SceneObject* routes = controller != nullptr ? controller->minimapRoutes.get() : nullptr;
  return routes != nullptr ? routes->FindInChildren<MinimapRoute>(true) : nullptr;
}
}  // namespace

void HudMinimap::ShowCarCamera(platform::SceneObject& car, float fieldOfView) {
  core::UIManager* screens = core::UIManager::Instance.get();
  auto* hud = screens != nullptr ? dynamic_cast<UIIngame*>(screens->Ingame.get()) : nullptr;
  auto* renderer = hud != nullptr ? hud->minimapRenderer.get() : nullptr;
  auto* cam = car.FindInChildren<MinimapCamera>(true);
  // Both ends are needed before anything changes, so a call that stops here leaves the field of
  // view untouched too.
  if (renderer == nullptr || cam == nullptr) return;
  // Zero or a negative value keeps the camera's own field of view.
  if (fieldOfView > 0) cam->fieldOfView = fieldOfView;
  renderer->Show(cam);
}

void HudMinimap::SetRouteStart(platform::Transform& start) {
  if (MinimapRoute* route = LevelRoute()) route->SetStart(&start);
}

void HudMinimap::SetRouteDestination(platform::Transform& destination) {
  if (MinimapRoute* route = LevelRoute()) route->SetDestination(&destination);
}

void HudMinimap::SetItemIcon(platform::SceneObject& object, const std::string& sprite) {
  if (auto* item = object.FindInChildren<MinimapItem>(true)) item->sprite = sprite;
}

void HudMinimap::ShowItem(platform::SceneObject& car) {
  auto* item = car.FindInChildren<MinimapItem>(true);
  if (item == nullptr) return;
  // The component's enabled flag and its object's active state are separate switches, so both are
  // set.
  item->set_enabled(true);
  item->owner().SetActive(true);
}

}  // namespace screens
