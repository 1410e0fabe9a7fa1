#pragma once
// Map icons that turn: MinimapItemRotation keeps its object facing the way the player's car
// faces; RotationMiniMapItem makes its object's map item follow its last child, which it keeps
// turned like the map's focus (the car, or the zoomed map camera while the map is open).
#include "platform/content/Fields.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Vector2.h"

namespace level {

class MinimapItemRotation : public platform::Component {
 public:
  ENGINE_TYPE(MinimapItemRotation)
  static void Describe(platform::content::Fields<MinimapItemRotation>&) {}
  void OnUpdate() override;
};

class RotationMiniMapItem : public platform::Component {
 public:
  ENGINE_TYPE(RotationMiniMapItem)
  platform::Handle<platform::Transform> miniMapIconHolder;
  static void Describe(platform::content::Fields<RotationMiniMapItem>&) {}
  void OnStart() override;
  void OnUpdate() override;
};

// Where a scene's zoomed map camera may be panned (on the camera's object): TopLeft = (smallest
// world x, largest world z), bottomRight = (largest x, smallest z).
class MapPanBounds : public platform::Component {
 public:
  ENGINE_TYPE(MapPanBounds)
  platform::Vector2 TopLeft{-100, 100};
  platform::Vector2 bottomRight{100, -100};
  static void Describe(platform::content::Fields<MapPanBounds>& f) {
    f.Add("TopLeft", &MapPanBounds::TopLeft).Add("bottomRight", &MapPanBounds::bottomRight);
  }
};

}  // namespace level
