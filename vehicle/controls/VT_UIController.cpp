#include "vehicle/controls/VT_UIController.h"

#include "platform/core/Time.h"
#include "platform/math/Scalar.h"
#include "vehicle/sim/VT_CarSettings.h"

namespace vehicle {

ENGINE_REGISTER(VT_UIController)

void VT_UIController::Describe(platform::content::Fields<VT_UIController>& /*f*/) {}

float VT_UIController::Sensitivity() {
  const VT_CarSettings* settings = VT_CarSettings::Instance();
  return settings != nullptr ? settings->UIButtonSensitivity : 3;
}

float VT_UIController::Gravity() {
  const VT_CarSettings* settings = VT_CarSettings::Instance();
  return settings != nullptr ? settings->UIButtonGravity : 5;
}

bool VT_UIController::HandlesPointer(platform::ui::PointerEventType type) const {
  return type == platform::ui::PointerEventType::Down || type == platform::ui::PointerEventType::Up;
}

void VT_UIController::OnPointerEvent(platform::ui::PointerEventType type, platform::ui::PointerInfo& /*data*/) {
  pressing = type == platform::ui::PointerEventType::Down;
}

void VT_UIController::OnUpdate() {
  if (pressing) {
    input += platform::Time::deltaTime() * Sensitivity();
  } else {
    input -= platform::Time::deltaTime() * Gravity();
  }
  input = platform::Scalar::Clamp01(input);
}

void VT_UIController::OnDisable() {
  input = 0;
  pressing = false;
}

}  // namespace vehicle
