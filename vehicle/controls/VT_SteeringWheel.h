#pragma once
// The on-screen steering wheel. A touch turns it by the change of the touch's angle around the
// wheel's centre (smoothed, ignored within the dead zone), up to maxAngle either way; released,
// it returns to the centre by resetSpeed degrees a frame. Its output is the turn as a share of
// maxAngle in hundredths.
#include "platform/content/Fields.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Vector2.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Selectables.h"
#include "vehicle/sim/VT_CarController.h"

namespace vehicle {

class VT_SteeringWheel : public platform::Component {
 public:
  ENGINE_TYPE(VT_SteeringWheel)
  float input = 0;
  float maxAngle = 270;
  float resetSpeed = 20;
  float deadzoneRadius = 5;
  platform::Handle<platform::RectTransform> wheelRect;
  float wheelAngle = 0;
  float currentAngle = 0;
  float targetAngle = 0;
  bool isPressed = false;
  platform::Vector2 centerPos;
  platform::Vector2 touchPos;
  platform::Handle<platform::ui::EventTrigger> eventTrigger;
  platform::Handle<VT_CarController> car;
  float tempAngle = 0;
  float smoothSteer = 0.5f;
  platform::Handle<platform::ui::Slider> maxAngleSlider, returnSlider, smoothSlider;
  platform::Handle<platform::ui::Text> angleText, returnText, smoothText;

  static void Describe(platform::content::Fields<VT_SteeringWheel>& f);
  // The output for a wheel turn: the share of maxAngle rounded to hundredths, halves to even.
  static float Output(float wheelAngle, float maxAngle);

  void OnUpdate() override;
  void OnDisable() override;

  // Tuning sliders.
  void OnChangeAngle();
  void OnChangeReturn();
  void OnChangeSmooth();

 private:
  void Bind();
  // The wheel's centre in screen pixels.
  platform::Vector2 WheelScreenPosition() const;
  // The angle in degrees (0..180) between screen-up and the touch seen from the centre.
  float AngleTo(const platform::Vector2& touch) const;
};

}  // namespace vehicle
