#include "vehicle/controls/AccelPositioner.h"

#include "platform/ui/SceneEvent.h"
#include "vehicle/controls/LevelLink.h"

namespace vehicle {

ENGINE_REGISTER(AccelPositioner)
ENGINE_METHOD(AccelPositioner, RePosition)

void AccelPositioner::Describe(platform::content::Fields<AccelPositioner>& f) {
  f.Add("Gas", &AccelPositioner::Gas)
      .Add("Brake", &AccelPositioner::Brake)
      .Add("gasTilt", &AccelPositioner::gasTilt)
      .Add("brakeTilt", &AccelPositioner::brakeTilt)
      .Add("gasTouch", &AccelPositioner::gasTouch)
      .Add("brakeTouch", &AccelPositioner::brakeTouch);
}

void AccelPositioner::OnEnable() { _player = LiveProfile(); }

void AccelPositioner::RePosition() {
  const bool tilt = _player != nullptr && _player->driveType == core::DriveMobile::Tilt;
  if (platform::Transform* gas = Gas.get()) gas->set_localPosition(tilt ? gasTilt : gasTouch);
  if (platform::Transform* brake = Brake.get()) brake->set_localPosition(tilt ? brakeTilt : brakeTouch);
}

}  // namespace vehicle
