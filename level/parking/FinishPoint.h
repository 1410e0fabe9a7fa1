#pragma once
// The level's goal: a lane with an arrow, a park-here marker and a light. When the car stands
// inside it with the right heading after every earlier finish point, it reports the park, which
// completes the level; with the profile's auto-brake set the car then stops dead.
#include <vector>

#include "level/parking/ParkingArea.h"
#include "platform/render/Renderers.h"

namespace level {

class FinishPoint : public ParkingArea {
 public:
  ENGINE_TYPE(FinishPoint)
  platform::Handle<platform::Renderer> parkArrow;
  platform::Handle<platform::Renderer> park_Lane;
  platform::Handle<platform::Renderer> parkHere;
  platform::Handle<platform::Renderer> parkLight;
  platform::Handle<platform::SceneObject> HUDElementPivot;  // not read
  platform::Material correctColorArrowMat;
  platform::Material correctColorP_laneMat;
  platform::Material correctColorParkhereMat;
  platform::Material correctColorLightMat;
  platform::Handle<platform::Transform> miniMapItemHolder;
  std::vector<platform::Material> originalMats;

  FinishPoint() { angleCheck = 15; }
  static void Describe(platform::content::Fields<FinishPoint>& f);

  void Parked();
  void ChangeColorPark();
  void ChangeColorEnter() {}
  void ChangeColorOrigin();

  void OnStart() override;
  void OnUpdate() override;
  void OnTriggerOngoing(platform::Collider& other) override;
  void OnTriggerEnd(platform::Collider& other) override;
};

// Keeps a map item's holder turned like the minimap's focus (the car, or the zoom camera).
void FollowMapFocus(const platform::Handle<platform::Transform>& holder);

}  // namespace level
