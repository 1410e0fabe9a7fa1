#pragma once
// The HUD's minimap as the level reaches it: the HUD's minimap view shows the minimap camera the
// level points it at, and the level sets the route line and the map icons through it. It lives
// beside the screens, so a level set up before the HUD is first shown still finds it.
#include <string>

#include "level/controller/LevelSeams.h"
#include "level/traffic/StreetLevel.h"
#include "platform/content/Fields.h"
#include "platform/minimap/Minimap.h"

namespace screens {

class HudMinimap : public platform::Component, public level::MinimapRole, public level::street::MinimapItemsRole {
 public:
  ENGINE_TYPE(HudMinimap)
  static void Describe(platform::content::Fields<HudMinimap>&) {}

  void ShowCarCamera(platform::SceneObject& car, float fieldOfView) override;
  void SetRouteStart(platform::Transform& start) override;
  void SetRouteDestination(platform::Transform& destination) override;
  void SetItemIcon(platform::SceneObject& object, const std::string& sprite) override;
  void ShowItem(platform::SceneObject& car) override;

  void OnCreate() override;
  void OnDestroy() override;
};

}  // namespace screens
