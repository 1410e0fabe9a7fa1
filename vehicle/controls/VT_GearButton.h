#pragma once
// The P/R/N/D gear selector: a slider with the positions 1 to 4 and a button per position. R
// engages reverse (after the car's shifting delay); P, N and D select the first forward gear and
// differ only in the car's parking and neutral flags.
#include "platform/content/Fields.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Selectables.h"
#include "vehicle/effects/VT_CarLight.h"
#include "vehicle/sim/VT_CarController.h"

namespace vehicle {

class VT_GearButton : public platform::Component {
 public:
  ENGINE_TYPE(VT_GearButton)
  static constexpr int pGear = 1, rGear = 2, nGear = 3, dGear = 4;

  platform::Handle<platform::ui::Slider> gearSlider;
  platform::Handle<VT_CarController> car;
  platform::Handle<VT_CarLight> carLight;
  int gearDirection = 0;

  static void Describe(platform::content::Fields<VT_GearButton>& f);

  bool GearActive() const { return gearActive; }
  // Also makes the slider interactable or not.
  void set_GearActive(bool active);

  // A position button.
  void OnGearButton(int gearValue);
  // The slider moved.
  void OnChangeGear();
  void ChangeGear();

 private:
  bool gearActive = false;
};

}  // namespace vehicle
