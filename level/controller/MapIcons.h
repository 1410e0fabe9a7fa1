#pragma once
// Map icons that turn: MinimapItemRotation keeps its object facing the way the player's car
// faces; RotationMiniMapItem makes its object's map item follow its last child, which it keeps
// turned like the map's focus (the car, or the zoomed map camera while the map is open).
#include "platform/content/Fields.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Vector2.h"

class MinimapItemRotation : public engine::Component {
 public:
  ENGINE_TYPE(MinimapItemRotation)
  static void Describe(engine::content::Fields<MinimapItemRotation>&) {}
  void OnUpdate() override;
};

class RotationMiniMapItem : public engine::Component {
 public:
  ENGINE_TYPE(RotationMiniMapItem)
  engine::Handle<engine::Transform> miniMapIconHolder;
  static void Describe(engine::content::Fields<RotationMiniMapItem>&) {}
  void OnStart() override;
  void OnUpdate() override;
};

// Where a scene's zoomed map camera may be panned (on the camera's object): TopLeft = (smallest
// world x, largest world z), bottomRight = (largest x, smallest z).
class MapPanBounds : public engine::Component {
 public:
  ENGINE_TYPE(MapPanBounds)
  engine::Vector2 TopLeft{-100, 100};
  engine::Vector2 bottomRight{100, -100};
  static void Describe(engine::content::Fields<MapPanBounds>& f) {
    f.Add("TopLeft", &MapPanBounds::TopLeft).Add("bottomRight", &MapPanBounds::bottomRight);
  }
};
