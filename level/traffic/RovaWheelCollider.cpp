#include "level/traffic/RovaWheelCollider.h"

#include <cmath>

#include "level/traffic/RovaSkidmarks.h"
#include "level/traffic/RovaSmartAICar.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"

namespace level {

ENGINE_REGISTER(RovaWheelCollider)

void RovaWheelCollider::OnStart() {
  wheelCollider = FindComponent<platform::WheelCollider>();
  // The car this wheel belongs to (the nearest one above it).
  RovaSmartAICar* car = FindInParents<RovaSmartAICar>();
  carController = car;
  if (car == nullptr) return;
  carRigid = car->FindComponent<platform::Rigidbody>();
  RovaSkidmarks* marks = platform::SceneObject::FindFirst<RovaSkidmarks>();
  skidmarks = marks;
  if (marks == nullptr) platform::Log::Info("No skid-mark object found in the scene; this wheel draws no skid marks");
}

void RovaWheelCollider::OnPhysicsStep() {
  RovaSkidmarks* marks = skidmarks.get();
  platform::WheelCollider* wheel = wheelCollider.get();
  platform::Rigidbody* body = carRigid.get();
  if (marks == nullptr || wheel == nullptr || body == nullptr) return;
  platform::WheelContact hit;
  if (!wheel->ReadGroundContact(&hit)) {
    lastSkidmark = -1;
    return;
  }
  wheelSlipAmountSideways = std::fabs(hit.sidewaysSlip);
  wheelSlipAmountForward = std::fabs(hit.forwardSlip);
  const bool slipping = wheelSlipAmountSideways > startSlipValue || wheelSlipAmountForward > 0.5f;
  const platform::Vector3 velocity = slipping ? body->velocity() : platform::Vector3::zero();
  if (slipping && velocity.length() > 1) {
    const platform::Vector3 at = hit.point + velocity * (platform::Time::physicsDeltaTime() * 2);
    lastSkidmark = marks->AddSkidMark(at, hit.normal, wheelSlipAmountForward / 2.5f + wheelSlipAmountSideways * 0.5f,
                                      lastSkidmark);
  } else {
    lastSkidmark = -1;
  }
}

}  // namespace level
