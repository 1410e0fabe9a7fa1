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
namespace level {

class BotTrigger : public level::PlayerTrigger {
 public:
  ENGINE_TYPE(BotTrigger)
  platform::Handle<RovaSmartAICar> carController;
  bool triggerFromStart = false;
  static void Describe(platform::content::Fields<BotTrigger>& f) {
    f.Add("carController", &BotTrigger::carController).Add("triggerFromStart", &BotTrigger::triggerFromStart);
  }
  void OnStart() override;
  void OnCarEnter(platform::Collider& other) override;
};

class DoNotPassEnter : public platform::Component {
 public:
  ENGINE_TYPE(DoNotPassEnter)
  void OnTriggerBegin(platform::Collider& other) override;
};

class DoNotPassExit : public platform::Component {
 public:
  ENGINE_TYPE(DoNotPassExit)
  void OnTriggerBegin(platform::Collider& other) override;
};

// Answers the player's car: the AI car on a body it hit, and the pedestrian whose trap it ran into.
class StreetLink : public platform::Component, public vehicle::ICarStreet {
 public:
  ENGINE_TYPE(StreetLink)
  vehicle::ICarAI* AICarOf(platform::Rigidbody& body) override;
  void OnCarBlock(platform::SceneObject& object) override;
  void OnCreate() override;
  void OnDestroy() override;
};

// The AI car whose body carries `collider`, or nullptr.
RovaSmartAICar* AICarOf(const platform::Collider& collider);

}  // namespace level
