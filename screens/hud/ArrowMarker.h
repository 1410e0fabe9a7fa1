#pragma once
// The HUD's screen-edge marker: the arrow over a taxi job's target, kept on screen. A target
// behind the car puts the marker at the opposite side; the marker never comes closer to an edge
// than twice its shown size.
#include "platform/content/Fields.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/render/Camera.h"
#include "platform/ui/Graphics.h"

namespace screens {

class ArrowMarker : public platform::Component {
 public:
  ENGINE_TYPE(ArrowMarker)
  platform::Handle<platform::Transform> current;  // the car
  platform::Handle<platform::Camera> cam;
  platform::Handle<platform::ui::Image> img;
  platform::Handle<platform::ui::Text> meterTxt;  // not read
  platform::Handle<platform::Transform> target;
  platform::Vector3 offset;  // added to the target's position
  int meter = 0;           // not read
  static void Describe(platform::content::Fields<ArrowMarker>& f);

  void SetUp(platform::Transform* currentTrans, platform::Transform* targetV3, platform::Camera* camera);
  void OnPostUpdate() override;

  // Where the marker goes on a screen of `screen` pixels, for a marker of `marker` pixels whose
  // target projects to `projected`; `behind`: the target lies behind the car.
  static platform::Vector2 Place(platform::Vector2 projected, bool behind, platform::Vector2 marker,
                                 platform::Vector2 screen);
};

}  // namespace screens
