#pragma once
// A pressable pedal or button of the driving controls. While held its value climbs to 1 at the
// settings' button sensitivity (per second); released it falls back to 0 at the button gravity.
#include "platform/content/Fields.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Pointer.h"

namespace vehicle {

class VT_UIController : public platform::Component, public platform::ui::PointerHandler {
 public:
  ENGINE_TYPE(VT_UIController)
  float input = 0;
  bool pressing = false;

  static void Describe(platform::content::Fields<VT_UIController>& f);
  // Ramp rates per second, from the settings asset.
  static float Sensitivity();
  static float Gravity();

  bool HandlesPointer(platform::ui::PointerEventType type) const override;
  void OnPointerEvent(platform::ui::PointerEventType type, platform::ui::PointerInfo& data) override;
  void OnUpdate() override;
  void OnDisable() override;
};

}  // namespace vehicle
