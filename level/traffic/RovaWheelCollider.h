#pragma once
// Lays the skid marks of one AI car wheel while it slips.
#include <cstdint>

#include "platform/content/Fields.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

namespace level {

class RovaSmartAICar;
class RovaSkidmarks;

class RovaWheelCollider : public platform::Component {
 public:
  ENGINE_TYPE(RovaWheelCollider)
  platform::Handle<RovaSmartAICar> carController;
  platform::Handle<platform::Rigidbody> carRigid;
  float startSlipValue = 0.25f;
  platform::Handle<RovaSkidmarks> skidmarks;
  int64_t lastSkidmark = -1;
  platform::Handle<platform::WheelCollider> wheelCollider;
  float wheelSlipAmountSideways = 0;
  float wheelSlipAmountForward = 0;
  static void Describe(platform::content::Fields<RovaWheelCollider>& f) {
    f.Add("startSlipValue", &RovaWheelCollider::startSlipValue);
  }

  void OnStart() override;
  void OnPhysicsStep() override;
};

}  // namespace level
