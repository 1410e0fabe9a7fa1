#include "vehicle/effects/VT_CarLight.h"

#include "platform/core/Time.h"
#include "vehicle/sim/VT_CarController.h"

namespace vehicle {

ENGINE_REGISTER(VT_CarLight)

namespace {
void SetActive(const platform::Handle<platform::SceneObject>& object, bool on) {
  if (object) object->SetActive(on);
}
}  // namespace

void VT_CarLight::Describe(platform::content::Fields<VT_CarLight>& f) {
  using L = VT_CarLight;
  f.Add("ReverseLight", &L::ReverseLight)
      .Add("HeadLight", &L::HeadLight)
      .Add("FlareLight", &L::FlareLight)
      .Add("BrakeLight", &L::BrakeLight)
      .Add("TurnLeftLight", &L::TurnLeftLight)
      .Add("TurnRightLight", &L::TurnRightLight)
      .Add("smokes", &L::smokes)
      .Add("arrowDirect", &L::arrowDirect)
      .Add("ReverseCam", &L::ReverseCam)
      .Add("_timeStep", &L::_timeStep);
}

void VT_CarLight::OnStart() {
  car = FindComponent<VT_CarController>();
  rightBlinkerSequence = std::make_shared<BlinkerSequence>(*this, false);
  leftBlinkerSequence = std::make_shared<BlinkerSequence>(*this, true);
  ActiveSmokes(false);
}

void VT_CarLight::TurnHead(bool on) {
  SetActive(HeadLight, on);
  SetActive(FlareLight, on);
}
void VT_CarLight::TurnBrake(bool on) { SetActive(BrakeLight, on); }
void VT_CarLight::TurnLeft(bool on) { SetActive(TurnLeftLight, on); }
void VT_CarLight::TurnRight(bool on) { SetActive(TurnRightLight, on); }
void VT_CarLight::TurnWarn(bool on) {
  TurnLeft(on);
  TurnRight(on);
}
void VT_CarLight::TurnReverse(bool on) {
  SetActive(ReverseCam, on);
  SetActive(ReverseLight, on);
}
void VT_CarLight::TurnAllLight(bool on) {
  TurnReverse(on);
  TurnHead(on);
  TurnBrake(on);
  TurnWarn(on);
  TurnLeft(on);
  TurnRight(on);
}
void VT_CarLight::TurnSignal(bool on) {
  TurnLeft(on);
  TurnRight(on);
}
void VT_CarLight::ShowDirect(bool on) { SetActive(arrowDirect, on); }
void VT_CarLight::ActiveSmokes(bool on) {
  for (const auto& smoke : smokes) SetActive(smoke, on);
}

BlinkerSequence::BlinkerSequence(VT_CarLight& light, bool left) : light_(&light), left_(left) {}

platform::Routine BlinkerSequence::Sequence(std::shared_ptr<BlinkerSequence> self) {
  auto own = [&]() -> platform::SceneObject* {
    return self->light_ ? (self->left_ ? self->light_->TurnLeftLight : self->light_->TurnRightLight).get() : nullptr;
  };
  auto other = [&]() -> platform::SceneObject* {
    return self->light_ ? (self->left_ ? self->light_->TurnRightLight : self->light_->TurnLeftLight).get() : nullptr;
  };
  if (!self->begun_) {
    self->begun_ = true;
    if (own() == nullptr) self->ended_ = true;
  }
  while (!self->ended_ && self->light_) {
    if (self->waitLeft_ <= 0) {
      // A light destroyed since the sequence began is skipped.
      if (platform::SceneObject* o = own()) o->SetActive(!o->ownActive());
      if (platform::SceneObject* o = other()) o->SetActive(false);
      self->waitLeft_ = self->light_->_timeStep;
    }
    co_await platform::NextFrame();
    self->waitLeft_ -= platform::Time::deltaTime();
  }
}

}  // namespace vehicle
