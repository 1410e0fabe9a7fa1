#include "vehicle/controls/VT_UIController.h"

#include "platform/core/Time.h"
#include "platform/math/Scalar.h"
#include "vehicle/sim/VT_CarSettings.h"

namespace VT::Parking {

ENGINE_REGISTER(VT_UIController)

void VT_UIController::Describe(engine::content::Fields<VT_UIController>& /*f*/) {}

float VT_UIController::Sensitivity() {
  const VT_CarSettings* settings = VT_CarSettings::Instance();
  return settings != nullptr ? settings->UIButtonSensitivity : 3;
}

float VT_UIController::Gravity() {
  const VT_CarSettings* settings = VT_CarSettings::Instance();
  return settings != nullptr ? settings->UIButtonGravity : 5;
}

bool VT_UIController::HandlesPointer(engine::ui::PointerEventType type) const {
  return type == engine::ui::PointerEventType::Down || type == engine::ui::PointerEventType::Up;
}

void VT_UIController::OnPointerEvent(engine::ui::PointerEventType type, engine::ui::PointerInfo& /*data*/) {
  pressing = type == engine::ui::PointerEventType::Down;
}

void VT_UIController::OnUpdate() {
  if (pressing) {
    input += engine::Time::deltaTime() * Sensitivity();
  } else {
    input -= engine::Time::deltaTime() * Gravity();
  }
  input = engine::Scalar::Clamp01(input);
}

void VT_UIController::OnDisable() {
  input = 0;
  pressing = false;
}

}  // namespace VT::Parking
