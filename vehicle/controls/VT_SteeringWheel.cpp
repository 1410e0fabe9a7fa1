#include "vehicle/controls/VT_SteeringWheel.h"

#include <cmath>

#include "platform/math/Scalar.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/SceneEvent.h"
#include "platform/util/Format.h"
#include "vehicle/sim/VT_CarSettings.h"

namespace vehicle {

ENGINE_REGISTER(VT_SteeringWheel)
ENGINE_METHOD(VT_SteeringWheel, OnChangeAngle)
ENGINE_METHOD(VT_SteeringWheel, OnChangeReturn)
ENGINE_METHOD(VT_SteeringWheel, OnChangeSmooth)

namespace {
using platform::ui::EventTriggerType;
using platform::ui::PointerInfo;

void SetLabel(const platform::Handle<platform::ui::Text>& label, float value) {
  if (platform::ui::Text* text = label.get()) text->text = platform::ToInvariantString(value);
}
}  // namespace

void VT_SteeringWheel::Describe(platform::content::Fields<VT_SteeringWheel>& f) {
  f.Add("maxAngle", &VT_SteeringWheel::maxAngle)
      .Add("resetSpeed", &VT_SteeringWheel::resetSpeed)
      .Add("deadzoneRadius", &VT_SteeringWheel::deadzoneRadius)
      .Add("smoothSteer", &VT_SteeringWheel::smoothSteer)
      .Add("maxAngleSlider", &VT_SteeringWheel::maxAngleSlider)
      .Add("returnSlider", &VT_SteeringWheel::returnSlider)
      .Add("smoothSlider", &VT_SteeringWheel::smoothSlider)
      .Add("angleText", &VT_SteeringWheel::angleText)
      .Add("returnText", &VT_SteeringWheel::returnText)
      .Add("smoothText", &VT_SteeringWheel::smoothText);
}

float VT_SteeringWheel::Output(float wheelAngle, float maxAngle) {
  // nearbyint rounds halves to the even neighbour in the default rounding mode.
  return std::nearbyint(wheelAngle / maxAngle * 100.0f) / 100.0f;
}

platform::Vector2 VT_SteeringWheel::WheelScreenPosition() const {
  const platform::RectTransform* rect = wheelRect.get();
  return rect != nullptr ? platform::ui::WorldToScreen(*rect, rect->position()) : centerPos;
}

float VT_SteeringWheel::AngleTo(const platform::Vector2& touch) const {
  return platform::Vector2::Angle(platform::Vector2::up(), touch - centerPos);
}

void VT_SteeringWheel::Bind() {
  wheelRect = owner().rectTransform();
  centerPos = WheelScreenPosition();
  platform::ui::EventTrigger* trigger = FindComponent<platform::ui::EventTrigger>();
  if (trigger == nullptr) trigger = owner().Attach<platform::ui::EventTrigger>();
  eventTrigger = trigger;
  trigger->Add(EventTriggerType::PointerDown, [this](const PointerInfo& data) {
    isPressed = true;
    touchPos = data.position;
    // Measured from where the wheel is now: it may have slid in since it was bound.
    centerPos = WheelScreenPosition();
    currentAngle = AngleTo(touchPos);
  });
  trigger->Add(EventTriggerType::Drag, [this](const PointerInfo& data) { touchPos = data.position; });
  trigger->Add(EventTriggerType::EndDrag, [this](const PointerInfo&) { isPressed = false; });
  // A tap without a drag lets go of the wheel too.
  trigger->Add(EventTriggerType::PointerUp, [this](const PointerInfo&) { isPressed = false; });
}

void VT_SteeringWheel::OnUpdate() {
  const VT_CarSettings* settings = VT_CarSettings::Instance();
  if (settings != nullptr && !settings->useSteering) return;
  if (!car) car = platform::SceneObject::FindFirst<VT_CarController>();
  if (!wheelRect) Bind();

  if (isPressed) {
    centerPos = WheelScreenPosition();
    targetAngle = AngleTo(touchPos);
    tempAngle = platform::Scalar::Lerp(currentAngle, targetAngle, smoothSteer);
    if (platform::Vector2::Distance(touchPos, centerPos) > deadzoneRadius) {
      if (touchPos.x > centerPos.x) {
        wheelAngle += tempAngle - currentAngle;
      } else {
        wheelAngle -= tempAngle - currentAngle;
      }
    }
    wheelAngle = platform::Scalar::Clamp(wheelAngle, -maxAngle, maxAngle);
    currentAngle = tempAngle;
  } else if (!platform::Scalar::Approximately(0.0f, wheelAngle)) {
    if (std::fabs(wheelAngle) < std::fabs(resetSpeed)) {
      wheelAngle = 0;
      return;  // the widget and the output follow next frame
    }
    const bool autoReset = settings == nullptr || settings->autoResetSteer;
    const VT_CarController* driven = car.get();
    const bool holds = !autoReset && (driven == nullptr || driven->gasInput < 0.1f);
    if (!holds) wheelAngle += wheelAngle > 0 ? -resetSpeed : resetSpeed;
  }

  if (platform::RectTransform* rect = wheelRect.get()) rect->set_localAngles({0, 0, -wheelAngle});
  input = Output(wheelAngle, maxAngle);
}

void VT_SteeringWheel::OnDisable() {
  isPressed = false;
  input = 0;
}

void VT_SteeringWheel::OnChangeAngle() {
  if (const platform::ui::Slider* slider = maxAngleSlider.get()) {
    maxAngle = slider->value() * 90;
    SetLabel(angleText, maxAngle);
  }
}

void VT_SteeringWheel::OnChangeReturn() {
  if (const platform::ui::Slider* slider = returnSlider.get()) {
    resetSpeed = slider->value();
    SetLabel(returnText, resetSpeed);
  }
}

void VT_SteeringWheel::OnChangeSmooth() {
  if (const platform::ui::Slider* slider = smoothSlider.get()) {
    smoothSteer = (13 - slider->value()) / 10;
    SetLabel(smoothText, slider->value() - 3);
  }
}

}  // namespace vehicle
