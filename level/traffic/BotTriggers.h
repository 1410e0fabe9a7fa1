#pragma once
// Small triggers around AI cars: the one that wakes an AI car, the do-not-pass gates that switch
// an AI car's do-not-pass object, and the street link the player's car asks about what it hit.
#include "level/traffic/RovaSmartAICar.h"
#include "platform/content/Fields.h"
#include "platform/core/SceneObject.h"
#include "level/rules/PlayerTrigger.h"
#include "platform/physics/Collider.h"
#include "vehicle/sim/CarSeams.h"

// Wakes its AI car at the first frame (`triggerFromStart`) or when the player's car enters.
class BotTrigger : public level::PlayerTrigger {
 public:
  ENGINE_TYPE(BotTrigger)
  engine::Handle<RovaSmartAICar> carController;
  bool triggerFromStart = false;
  static void Describe(engine::content::Fields<BotTrigger>& f) {
    f.Add("carController", &BotTrigger::carController).Add("triggerFromStart", &BotTrigger::triggerFromStart);
  }
  void OnStart() override;
  void OnCarEnter(engine::Collider& other) override;
};

class DoNotPassEnter : public engine::Component {
 public:
  ENGINE_TYPE(DoNotPassEnter)
  void OnTriggerBegin(engine::Collider& other) override;
};

class DoNotPassExit : public engine::Component {
 public:
  ENGINE_TYPE(DoNotPassExit)
  void OnTriggerBegin(engine::Collider& other) override;
};

// Answers the player's car: the AI car on a body it hit, and the pedestrian whose trap it ran into.
class StreetLink : public engine::Component, public VT::Parking::ICarStreet {
 public:
  ENGINE_TYPE(StreetLink)
  VT::Parking::ICarAI* AICarOf(engine::Rigidbody& body) override;
  void OnCarBlock(engine::SceneObject& object) override;
  void OnCreate() override;
  void OnDestroy() override;
};

// The AI car whose body carries `collider`, or nullptr.
RovaSmartAICar* AICarOf(const engine::Collider& collider);
