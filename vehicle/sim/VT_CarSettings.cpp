#include "vehicle/sim/VT_CarSettings.h"

#include "platform/content/Content.h"

namespace vehicle {

ENGINE_REGISTER(VT_CarSettings)

namespace {
platform::Handle<VT_CarSettings> cached;
}

VT_CarSettings* VT_CarSettings::Instance() {
  if (!cached) cached = platform::ResourceStore::Load<VT_CarSettings>("Car_Settings");
  return cached.get();
}

void VT_CarSettings::ResetInstance() { cached.reset(); }

void VT_CarSettings::Describe(platform::content::Fields<VT_CarSettings>& f) {
  using S = VT_CarSettings;
  f.Add("overrideFixedTimeStep", &S::overrideFixedTimeStep)
      .Custom("fixedTimeStep",
              [](S& self, const platform::content::Json& json, platform::content::LoadContext& ctx) {
                platform::content::ReadValue(json, self.fixedTimeStep, ctx);
                platform::content::CheckPhysicsStep(self.fixedTimeStep, ctx);
              })
      .Add("maxAngularVelocity", &S::maxAngularVelocity)
      .Add("inverseBrake", &S::inverseBrake)
      .Add("verticalInput", &S::verticalInput)
      .Add("horizontalInput", &S::horizontalInput)
      .Add("runEngineAtAwake", &S::runEngineAtAwake)
      .Add("engineStartDelay", &S::engineStartDelay)
      .Add("autoReverse", &S::autoReverse)
      .Add("autoReset", &S::autoReset)
      .Add("useAccelerometer", &S::useAccelerometer)
      .Add("useSteering", &S::useSteering)
      .Add("autoResetSteer", &S::autoResetSteer)
      .Add("useFuel", &S::useFuel)
      .Add("useOrbitOnFPS", &S::useOrbitOnFPS)
      .Add("UIButtonSensitivity", &S::UIButtonSensitivity)
      .Add("UIButtonGravity", &S::UIButtonGravity)
      .Add("gyroSensitivity", &S::gyroSensitivity)
      .Add("reversingClip", &S::reversingClip)
      .Add("brakeClip", &S::brakeClip)
      .Add("maxBrakeVolume", &S::maxBrakeVolume);
}

}  // namespace vehicle
