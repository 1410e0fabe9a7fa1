// The AI car's body: wheel models, skid sound, tyre smoke, chassis lean, anti-roll bars and the
// debug overlay.
#include <cmath>

#include "level/traffic/RovaSmartAICar.h"

#include <algorithm>
#include <iterator>
#include "level/traffic/StreetLevel.h"
#include "platform/content/Content.h"
#include "platform/core/Time.h"
#include "platform/math/Scalar.h"
#include "platform/app/Application.h"
#include "platform/ui/Overlay.h"

namespace level {

using platform::Vector3;
namespace Scalar = platform::Scalar;

namespace {
platform::WheelContact Contact(const platform::WheelCollider* wheel) {
  platform::WheelContact hit;
  if (wheel != nullptr) wheel->ReadGroundContact(&hit);
  return hit;
}
}  // namespace

void RovaSmartAICar::WheelAlign() {
  const float dt = platform::Time::physicsDeltaTime();
  const float heightScale = transform().localScale().y;
  struct Pair {
    platform::WheelCollider* collider;
    platform::Transform* model;
    float* rotation;
    bool front;
  } wheels[] = {{FrontLeftWheelCollider.get(), FrontLeftWheelTransform.get(), &rotationValueFL, true},
                {FrontRightWheelCollider.get(), FrontRightWheelTransform.get(), &rotationValueFR, true},
                {RearLeftWheelCollider.get(), RearLeftWheelTransform.get(), &rotationValueRL, false},
                {RearRightWheelCollider.get(), RearRightWheelTransform.get(), &rotationValueRR, false}};
  // A car at rest with still wheels keeps its models where the last step put them.
  const bool still = rigid != nullptr && rigid->velocity().lengthSquared() < 1e-6f &&
                     rigid->angularVelocity().lengthSquared() < 1e-6f &&
                     std::all_of(std::begin(wheels), std::end(wheels),
                                 [](const Pair& w) { return w.collider == nullptr || std::fabs(w.collider->rpm()) < 1e-3f; });
  if (still && wheelsPlaced_) return;
  wheelsPlaced_ = true;
  // The ray down from each wheel's centre over its suspension and radius is the one its wheel
  // collider has cast this step: its ground contact is where that ray meets the ground.
  // The models usually share one parent (the car): its inverse turn is taken once for them
  // (placing a model never moves the parent of the next).
  const platform::Transform* parent = nullptr;
  platform::Quaternion toParent;
  for (size_t i = 0; i < std::size(wheels); ++i) {
    Pair& w = wheels[i];
    if (w.collider == nullptr || w.model == nullptr) continue;
    const platform::Transform& t = w.collider->transform();
    const platform::Quaternion turn = t.rotation();
    const Vector3 up = turn * Vector3::up();
    platform::WheelContact contact;
    const bool grounded = w.collider->enabled() && w.collider->ReadGroundContact(&contact) && contact.collider != nullptr &&
                          !contact.collider->isTrigger() && !contact.collider->transform().IsChildOf(transform());
    const Vector3 at = grounded ? contact.point + up * (w.collider->radius * heightScale)
                                : t.TransformPoint(w.collider->center) - up * (w.collider->suspensionDistance * heightScale);
    const float spin = w.collider->rpm() * 6 * dt;
    if (w.front) *w.rotation += spin;
    // The Euler turn (steering, then roll, then tilt) as one product, its steering and tilt
    // parts kept while their angles stay.
    ModelTurns& kept = modelTurns_[i];
    const platform::Quaternion& steer = kept.steer.About(w.front ? w.collider->steerAngle : 0.0f, Vector3::up());
    const platform::Quaternion& tilt = kept.tilt.About(turn.z, Vector3::forward());
    const platform::Quaternion roll = platform::Quaternion::AngleUnitAxis(*w.rotation, Vector3::right());
    const platform::Quaternion rotation = turn * (steer * roll * tilt);
    if (!w.front) *w.rotation += spin;
    // The world pose set through the parent, as setting the position and then the rotation does.
    const platform::Transform* p = w.model->parent();
    if (p == nullptr) {
      w.model->set_localPosition(at);
      w.model->set_localRotation(rotation);
      continue;
    }
    if (p != parent) {
      parent = p;
      toParent = platform::Quaternion::Inverse(p->rotation());
    }
    w.model->set_localPosition(p->InverseTransformPoint(at));
    w.model->set_localRotation(toParent * rotation);
  }
}

void RovaSmartAICar::SkidAudio() {
  platform::AudioSource* source = skidAudio.get();
  if (skidClip == nullptr || source == nullptr || rigid == nullptr) return;
  const platform::WheelContact fr = Contact(FrontRightWheelCollider.get());
  const platform::WheelContact rr = Contact(RearRightWheelCollider.get());
  // The raw level follows the slip; the source plays it at the player's effects volume.
  if ((std::fabs(fr.sidewaysSlip) > 0.25f || std::fabs(fr.forwardSlip) > 0.5f || std::fabs(rr.forwardSlip) > 0.5f) &&
      rigid->velocity().length() > 1) {
    skidLevel_ = std::fabs(fr.sidewaysSlip) + (std::fabs(fr.forwardSlip) + std::fabs(rr.forwardSlip)) * 0.25f;
  } else {
    skidLevel_ -= platform::Time::physicsDeltaTime();
  }
  skidLevel_ = Scalar::Clamp01(skidLevel_);
  source->volume = skidLevel_ * street::SoundVolume();
}

void RovaSmartAICar::AntiRollBars() {
  if (rigid == nullptr) return;
  auto travel = [](const platform::WheelCollider* w, bool* grounded) {
    platform::WheelContact hit;
    *grounded = w != nullptr && w->ReadGroundContact(&hit);
    if (!*grounded) return 1.0f;
    const float y = w->transform().InverseTransformPoint(hit.point).y;
    return w->suspensionDistance != 0 ? (-y - w->radius) / w->suspensionDistance : 0.0f;
  };
  bool rearBoth = false;
  for (int pair = 0; pair < 2; ++pair) {
    platform::WheelCollider* left = (pair == 0 ? FrontLeftWheelCollider : RearLeftWheelCollider).get();
    platform::WheelCollider* right = (pair == 0 ? FrontRightWheelCollider : RearRightWheelCollider).get();
    bool gl = false;
    bool gr = false;
    const float tl = travel(left, &gl);
    const float tr = travel(right, &gr);
    const float force = (tl - tr) * antiRoll;
    if (gl) rigid->AddForceAtPosition(left->transform().up() * -force, left->transform().position());
    if (gr) rigid->AddForceAtPosition(right->transform().up() * force, right->transform().position());
    if (pair == 1) rearBoth = gl && gr;
  }
  if (rearBoth) rigid->AddTorque(transform().up() * (steerInput * motorInput * 2000));
}

void RovaSmartAICar::Chassis() {
  platform::Transform* body = chassis.get();
  if (body == nullptr || rigid == nullptr) return;
  const float f = Scalar::Clamp01(platform::Time::deltaTime() * 3);
  const Vector3 angular = rigid->angularVelocity();
  verticalLean = Scalar::Clamp(Scalar::Lerp(verticalLean, angular.x * 4, f), -3.0f, 3.0f);
  const float s = Scalar::Clamp(Contact(FrontRightWheelCollider.get()).sidewaysSlip, -1.0f, 1.0f);
  float w = std::fabs(transform().InverseTransformDirection(angular).y);
  if (s > 0) w = -w;
  horizontalLean = Scalar::Clamp(Scalar::Lerp(horizontalLean, w * 4, f), -3.0f, 3.0f);
  body->set_localRotation(
      platform::Quaternion::Euler(verticalLean, body->localRotation().y + angular.z, horizontalLean));
  if (platform::Transform* com = COM.get())
    rigid->set_centerOfMass(Vector3::Scale(com->localPosition(), transform().localScale()));
}

void RovaSmartAICar::SmokeInit() {
  if (wheelSmoke == nullptr) return;
  for (platform::WheelCollider* wheel : allWheelColliders) {
    platform::SceneObject* smoke = platform::Instantiate(*wheelSmoke, &wheel->owner());
    smoke->transform().set_localPosition(Vector3::zero());
    platform::ParticleSystem* particles = smoke->FindInChildren<platform::ParticleSystem>(true);
    if (particles != nullptr) particles->emission.enabled = false;
    wheelParticles.emplace_back(particles);
  }
}

void RovaSmartAICar::SmokeInstantiateRate() {
  const size_t n = std::min(wheelParticles.size(), allWheelColliders.size());
  for (size_t i = 0; i < n; ++i) {
    platform::ParticleSystem* particles = wheelParticles[i].get();
    if (particles == nullptr) continue;
    const platform::WheelContact hit = Contact(allWheelColliders[i]);
    if (std::fabs(hit.sidewaysSlip) > 0.25f || std::fabs(hit.forwardSlip) > 0.5f) {
      if (!particles->emission.enabled && speed > 1) {
        particles->emission.enabled = true;
        if (!particles->isPlaying()) particles->Play();
      }
    } else if (particles->emission.enabled) {
      particles->emission.enabled = false;
    }
  }
}

std::vector<std::string> RovaSmartAICar::InfoLines() const {
  const bool front = _wheelTypeChoise == WheelType::FWD;
  const platform::WheelCollider* l = (front ? FrontLeftWheelCollider : RearLeftWheelCollider).get();
  const platform::WheelCollider* r = (front ? FrontRightWheelCollider : RearRightWheelCollider).get();
  auto n = [](float v) { return std::to_string(static_cast<long long>(std::ceil(v))); };
  return {"Engine RPM : " + n(engineRPM),
          "speed : " + n(speed),
          "Left Wheel RPM : " + n(l != nullptr ? l->rpm() : 0),
          "Right Wheel RPM : " + n(r != nullptr ? r->rpm() : 0),
          "Left Wheel Torque : " + n(l != nullptr ? l->motorTorque : 0),
          "Right Wheel Torque : " + n(r != nullptr ? r->motorTorque : 0),
          "Left Wheel brake : " + n(l != nullptr ? l->brakeTorque : 0),
          "Right Wheel brake : " + n(r != nullptr ? r->brakeTorque : 0),
          "Steer Angle : " + n(steerAngle)};
}

void RovaSmartAICar::OnPostUpdate() {
  if (!info) return;
  const float width = static_cast<float>(platform::Application::ScreenWidth());
  const float x = width - 400 - (width / 2 - 200);
  const std::vector<std::string> lines = InfoLines();
  platform::ui::Overlay::Label(platform::Rect(x, 5, 400, 20.0f * static_cast<float>(lines.size()) + 10), "", 14,
                             platform::Color::black());
  float y = 10;
  for (const std::string& line : lines) {
    platform::ui::Overlay::Label(platform::Rect(x, y, 400, 20), line, 14, platform::Color::white());
    y += 20;
  }
}

}  // namespace level
