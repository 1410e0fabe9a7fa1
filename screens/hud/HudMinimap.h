#pragma once
// The HUD's minimap as the level reaches it: the HUD's minimap view shows the minimap camera the
// level points it at, and the level sets the route line and the map icons through it. It lives
// beside the screens, so a level set up before the HUD is first shown still finds it.
#include <string>

#include "level/controller/LevelSeams.h"
#include "level/traffic/StreetLevel.h"
#include "platform/content/Fields.h"
#include "platform/minimap/Minimap.h"

class HudMinimap : public engine::Component, public level::MinimapRole, public street::MinimapItemsRole {
 public:
  ENGINE_TYPE(HudMinimap)
  static void Describe(engine::content::Fields<HudMinimap>&) {}

  void ShowCarCamera(engine::SceneObject& car, float fieldOfView) override;
  void SetRouteStart(engine::Transform& start) override;
  void SetRouteDestination(engine::Transform& destination) override;
  void SetItemIcon(engine::SceneObject& object, const std::string& sprite) override;
  void ShowItem(engine::SceneObject& car) override;

  void OnCreate() override;
  void OnDestroy() override;
};
