#pragma once
// A pressable pedal or button of the driving controls. While held its value climbs to 1 at the
// settings' button sensitivity (per second); released it falls back to 0 at the button gravity.
#include "platform/content/Fields.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Pointer.h"

namespace VT::Parking {

class VT_UIController : public engine::Component, public engine::ui::PointerHandler {
 public:
  ENGINE_TYPE(VT_UIController)
  float input = 0;
  bool pressing = false;

  static void Describe(engine::content::Fields<VT_UIController>& f);
  // Ramp rates per second, from the settings asset.
  static float Sensitivity();
  static float Gravity();

  bool HandlesPointer(engine::ui::PointerEventType type) const override;
  void OnPointerEvent(engine::ui::PointerEventType type, engine::ui::PointerInfo& data) override;
  void OnUpdate() override;
  void OnDisable() override;
};

}  // namespace VT::Parking
