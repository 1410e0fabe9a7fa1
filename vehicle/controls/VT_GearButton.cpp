#include "vehicle/controls/VT_GearButton.h"

#include "core/audio/AudioController.h"
#include "platform/ui/SceneEvent.h"

namespace vehicle {

ENGINE_REGISTER(VT_GearButton)
ENGINE_METHOD(VT_GearButton, OnGearButton)
ENGINE_METHOD(VT_GearButton, OnChangeGear)

void VT_GearButton::Describe(platform::content::Fields<VT_GearButton>& f) {
  f.Add("gearSlider", &VT_GearButton::gearSlider)
      .Add("gearActive", &VT_GearButton::gearActive)
      .Add("car", &VT_GearButton::car)
      .Add("carLight", &VT_GearButton::carLight);
}

void VT_GearButton::set_GearActive(bool active) {
  gearActive = active;
  if (platform::ui::Slider* slider = gearSlider.get()) slider->interactable = active;
}

void VT_GearButton::OnGearButton(int gearValue) {
  if (!gearActive) return;
  gearDirection = gearValue;
  // Moving the slider raises its change event, which then finds the position already stored.
  if (platform::ui::Slider* slider = gearSlider.get()) slider->set_value(static_cast<float>(gearValue));
  ChangeGear();
}

void VT_GearButton::OnChangeGear() {
  const platform::ui::Slider* slider = gearSlider.get();
  if (!gearActive || slider == nullptr) return;
  const int position = static_cast<int>(slider->value());
  if (position == gearDirection) return;
  gearDirection = position;
  ChangeGear();
}

void VT_GearButton::ChangeGear() {
  if (core::AudioController* audio = core::AudioController::Instance.get()) audio->GearSound();
  if (!car) {
    car = platform::SceneObject::FindFirst<VT_CarController>();
    if (car) carLight = car->FindComponent<VT_CarLight>();
  }
  VT_CarController* target = car.get();
  if (target == nullptr) return;
  switch (gearDirection) {
    case pGear:
      target->NGear = false;
      target->PGear = true;
      break;
    case rGear:
    case dGear:
      target->NGear = false;
      target->PGear = false;
      break;
    case nGear:
      target->NGear = true;
      target->PGear = false;
      break;
    default:
      break;
  }
  target->StartChangingGear(gearDirection == rGear ? -1 : 0);
}

}  // namespace vehicle
