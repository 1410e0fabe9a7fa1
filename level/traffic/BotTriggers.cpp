#include "level/traffic/BotTriggers.h"

#include "level/traffic/HumanCharacter.h"
#include "platform/physics/Rigidbody.h"

ENGINE_REGISTER(BotTrigger)
ENGINE_REGISTER(DoNotPassEnter)
ENGINE_REGISTER(DoNotPassExit)
ENGINE_REGISTER(StreetLink)

RovaSmartAICar* AICarOf(const engine::Collider& collider) {
  engine::Rigidbody* body = collider.attachedRigidbody();
  return body != nullptr ? body->FindComponent<RovaSmartAICar>() : nullptr;
}

void BotTrigger::OnStart() {
  if (!triggerFromStart) return;
  if (RovaSmartAICar* car = carController.get()) car->set_enabled(true);
  set_enabled(false);
}

void BotTrigger::OnCarEnter(engine::Collider& /*car*/) {
  if (RovaSmartAICar* car = carController.get()) car->set_enabled(true);
  set_enabled(false);
  owner().SetActive(false);
}

void DoNotPassEnter::OnTriggerBegin(engine::Collider& other) {
  RovaSmartAICar* car = AICarOf(other);
  if (car == nullptr) return;
  if (engine::SceneObject* gate = car->DoNotPass.get()) gate->SetActive(true);
}

void DoNotPassExit::OnTriggerBegin(engine::Collider& other) {
  RovaSmartAICar* car = AICarOf(other);
  if (car == nullptr) return;
  if (engine::SceneObject* gate = car->DoNotPass.get()) gate->SetActive(false);
}

VT::Parking::ICarAI* StreetLink::AICarOf(engine::Rigidbody& body) { return body.FindComponent<RovaSmartAICar>(); }

void StreetLink::OnCarBlock(engine::SceneObject& object) {
  if (HumanCharacter* human = object.FindInParents<HumanCharacter>()) human->OnCarBlock();
}

void StreetLink::OnCreate() { flow::Register<VT::Parking::ICarStreet>(*this, *this); }
void StreetLink::OnDestroy() { flow::Unregister<VT::Parking::ICarStreet>(*this); }
