#pragma once
// Lays the skid marks of one AI car wheel while it slips.
#include <cstdint>

#include "platform/content/Fields.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

class RovaSmartAICar;
class RovaSkidmarks;

class RovaWheelCollider : public engine::Component {
 public:
  ENGINE_TYPE(RovaWheelCollider)
  engine::Handle<RovaSmartAICar> carController;
  engine::Handle<engine::Rigidbody> carRigid;
  float startSlipValue = 0.25f;
  engine::Handle<RovaSkidmarks> skidmarks;
  int64_t lastSkidmark = -1;
  engine::Handle<engine::WheelCollider> wheelCollider;
  float wheelSlipAmountSideways = 0;
  float wheelSlipAmountForward = 0;
  static void Describe(engine::content::Fields<RovaWheelCollider>& f) {
    f.Add("startSlipValue", &RovaWheelCollider::startSlipValue);
  }

  void OnStart() override;
  void OnPhysicsStep() override;
};
