#pragma once
// A trigger volume that reacts to the player's car (the collider whose object or body carries the
// tag "Player"), once per car rather than once per collider of the car: entry when its first
// collider comes in, stay once a physics step, exit when its last collider has left.
#include "core/data/LocalConfig.h"
#include "level/parking/CarContact.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"

namespace level {

class PlayerTrigger : public platform::Component {
 public:
  void OnTriggerBegin(platform::Collider& other) override {
    if (contact_.Enter(other, core::LocalConfig::playerTag)) OnCarEnter(other);
  }
  void OnTriggerOngoing(platform::Collider& other) override {
    if (contact_.Stay(other, core::LocalConfig::playerTag)) OnCarStay(other);
  }
  void OnTriggerEnd(platform::Collider& other) override {
    if (contact_.Exit(other, core::LocalConfig::playerTag)) OnCarExit(other);
  }
  // A trigger switched off hears no exits: it starts afresh when it comes back.
  void OnDisable() override { contact_ = CarContact{}; }

 protected:
  virtual void OnCarEnter(platform::Collider& /*car*/) {}
  virtual void OnCarStay(platform::Collider& /*car*/) {}
  virtual void OnCarExit(platform::Collider& /*car*/) {}

 private:
  CarContact contact_;
};

}  // namespace level
