#pragma once
// The HUD's screen-edge marker: the arrow over a taxi job's target, kept on screen. A target
// behind the car puts the marker at the opposite side; the marker never comes closer to an edge
// than twice its shown size.
#include "platform/content/Fields.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/render/Camera.h"
#include "platform/ui/Graphics.h"
#include "screens/ScreenSeams.h"

class ArrowMarker : public engine::Component, public ArrowMarkerRole {
 public:
  ENGINE_TYPE(ArrowMarker)
  engine::Handle<engine::Transform> current;  // the car
  engine::Handle<engine::Camera> cam;
  engine::Handle<engine::ui::Image> img;
  engine::Handle<engine::ui::Text> meterTxt;  // not read
  engine::Handle<engine::Transform> target;
  engine::Vector3 offset;  // added to the target's position
  int meter = 0;           // not read
  static void Describe(engine::content::Fields<ArrowMarker>& f);

  void SetUp(engine::Transform* currentTrans, engine::Transform* targetV3, engine::Camera* camera) override;
  void OnPostUpdate() override;

  // Where the marker goes on a screen of `screen` pixels, for a marker of `marker` pixels whose
  // target projects to `projected`; `behind`: the target lies behind the car.
  static engine::Vector2 Place(engine::Vector2 projected, bool behind, engine::Vector2 marker, engine::Vector2 screen);
};
