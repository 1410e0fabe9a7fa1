#include "level/traffic/BotTriggers.h"

#include "level/traffic/HumanCharacter.h"
#include "platform/physics/Rigidbody.h"

namespace level {

ENGINE_REGISTER(BotTrigger)
ENGINE_REGISTER(DoNotPassEnter)
ENGINE_REGISTER(DoNotPassExit)
ENGINE_REGISTER(StreetLink)

RovaSmartAICar* AICarOf(const platform::Collider& collider) {
  platform::Rigidbody* body = collider.attachedRigidbody();
  return body != nullptr ? body->FindComponent<RovaSmartAICar>() : nullptr;
}

void BotTrigger::OnStart() {
  if (!triggerFromStart) return;
  if (RovaSmartAICar* car = carController.get()) car->set_enabled(true);
  set_enabled(false);
}

void BotTrigger::OnCarEnter(platform::Collider& /*car*/) {
  if (RovaSmartAICar* car = carController.get()) car->set_enabled(true);
  set_enabled(false);
  owner().SetActive(false);
}

void DoNotPassEnter::OnTriggerBegin(platform::Collider& other) {
  RovaSmartAICar* car = AICarOf(other);
  if (car == nullptr) return;
  if (platform::SceneObject* gate = car->DoNotPass.get()) gate->SetActive(true);
}

void DoNotPassExit::OnTriggerBegin(platform::Collider& other) {
  RovaSmartAICar* car = AICarOf(other);
  if (car == nullptr) return;
  if (platform::SceneObject* gate = car->DoNotPass.get()) gate->SetActive(false);
}

vehicle::ICarAI* StreetLink::AICarOf(platform::Rigidbody& body) { return body.FindComponent<RovaSmartAICar>(); }

void StreetLink::OnCarBlock(platform::SceneObject& object) {
  if (HumanCharacter* human = object.FindInParents<HumanCharacter>()) human->OnCarBlock();
}

void StreetLink::OnCreate() { core::flow::Register<vehicle::ICarStreet>(*this, *this); }
void StreetLink::OnDestroy() { core::flow::Unregister<vehicle::ICarStreet>(*this); }

}  // namespace level
