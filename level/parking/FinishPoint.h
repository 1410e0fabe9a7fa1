#pragma once
// The level's goal: a lane with an arrow, a park-here marker and a light. When the car stands
// inside it with the right heading after every earlier finish point, it reports the park, which
// completes the level; with the profile's auto-brake set the car then stops dead.
#include <vector>

#include "level/parking/ParkingArea.h"
#include "platform/render/Renderers.h"

class FinishPoint : public ParkingArea {
 public:
  ENGINE_TYPE(FinishPoint)
  engine::Handle<engine::Renderer> parkArrow;
  engine::Handle<engine::Renderer> park_Lane;
  engine::Handle<engine::Renderer> parkHere;
  engine::Handle<engine::Renderer> parkLight;
  engine::Handle<engine::SceneObject> HUDElementPivot;  // not read
  engine::Material correctColorArrowMat;
  engine::Material correctColorP_laneMat;
  engine::Material correctColorParkhereMat;
  engine::Material correctColorLightMat;
  engine::Handle<engine::Transform> miniMapItemHolder;
  std::vector<engine::Material> originalMats;

  FinishPoint() { angleCheck = 15; }
  static void Describe(engine::content::Fields<FinishPoint>& f);

  void Parked();
  void ChangeColorPark();
  void ChangeColorEnter() {}
  void ChangeColorOrigin();

  void OnStart() override;
  void OnUpdate() override;
  void OnTriggerOngoing(engine::Collider& other) override;
  void OnTriggerEnd(engine::Collider& other) override;
};

// Keeps a map item's holder turned like the minimap's focus (the car, or the zoom camera).
void FollowMapFocus(const engine::Handle<engine::Transform>& holder);
