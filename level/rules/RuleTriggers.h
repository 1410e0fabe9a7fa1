#pragma once
// The other rule triggers: the blinker zone with its turn gates and hint, the level border
// (crossings, areas and the trigger that arms them), the school-bus stop, object switches and
// the tutorial hints.
#include <vector>

#include "level/traffic/RovaSmartAICar.h"
#include "platform/content/Fields.h"
#include "platform/core/SceneObject.h"
#include "level/rules/PlayerTrigger.h"
#include "platform/physics/Collider.h"
#include "vehicle/sim/VT_CarController.h"

namespace level {

class BlinkerChecker : public level::PlayerTrigger {
 public:
  ENGINE_TYPE(BlinkerChecker)
  bool isLeft = true;
  bool blinkerTurned = false;
  static void Describe(platform::content::Fields<BlinkerChecker>& f) { f.Add("isLeft", &BlinkerChecker::isLeft); }
  // The rule is broken (judged once per zone).
  void Failed();
  bool judged() const { return judged_; }
  void OnCarStay(platform::Collider& other) override;
  void OnCarExit(platform::Collider& other) override;

 private:
  bool judged_ = false;
};

class BlinkerTurnCheck : public level::PlayerTrigger {
 public:
  ENGINE_TYPE(BlinkerTurnCheck)
  platform::Handle<BlinkerChecker> checker;
  static void Describe(platform::content::Fields<BlinkerTurnCheck>& f) { f.Add("checker", &BlinkerTurnCheck::checker); }
  void OnCarEnter(platform::Collider& other) override;
};

class TurnOnBlinkerTrigger : public level::PlayerTrigger {
 public:
  ENGINE_TYPE(TurnOnBlinkerTrigger)
  bool isLeft = true;
  static void Describe(platform::content::Fields<TurnOnBlinkerTrigger>& f) {
    f.Add("isLeft", &TurnOnBlinkerTrigger::isLeft);
  }
  void OnCarEnter(platform::Collider& other) override;
};

class LevelBorder : public level::PlayerTrigger {
 public:
  ENGINE_TYPE(LevelBorder)
  void OnCarExit(platform::Collider& other) override;
};

class LevelBorderBox : public level::PlayerTrigger {
 public:
  ENGINE_TYPE(LevelBorderBox)
  bool isLosingBorder = false;
  static void Describe(platform::content::Fields<LevelBorderBox>& f) {
    f.Add("isLosingBorder", &LevelBorderBox::isLosingBorder);
  }
  platform::Routine CheckOutside();
  void OnCarStay(platform::Collider& other) override;
  void OnCarExit(platform::Collider& other) override;
};

class LevelBorderTrigger : public level::PlayerTrigger {
 public:
  ENGINE_TYPE(LevelBorderTrigger)
  std::vector<platform::Handle<LevelBorderBox>> levelBorders;
  std::vector<platform::Handle<platform::SceneObject>> gameobjects;
  static void Describe(platform::content::Fields<LevelBorderTrigger>& f) {
    f.Add("levelBorders", &LevelBorderTrigger::levelBorders).Add("gameobjects", &LevelBorderTrigger::gameobjects);
  }
  void OnCarEnter(platform::Collider& other) override;
};

class SchoolBusTrigger : public level::PlayerTrigger {
 public:
  ENGINE_TYPE(SchoolBusTrigger)
  std::vector<platform::Handle<RovaSmartAICar>> carControllers;
  float stopTime = 10;
  float stopTimer = 0;
  bool isTriggered = false;
  bool isShowNoti = true;
  platform::Handle<vehicle::VT_CarController> playerCar;
  static void Describe(platform::content::Fields<SchoolBusTrigger>& f) {
    f.Add("carControllers", &SchoolBusTrigger::carControllers)
        .Add("stopTime", &SchoolBusTrigger::stopTime)
        .Add("isShowNoti", &SchoolBusTrigger::isShowNoti);
  }
  void OnCarEnter(platform::Collider& other) override;
  void OnUpdate() override;
};

class Enabler : public level::PlayerTrigger {
 public:
  ENGINE_TYPE(Enabler)
  std::vector<platform::Handle<platform::SceneObject>> enableObject;
  static void Describe(platform::content::Fields<Enabler>& f) { f.Add("enableObject", &Enabler::enableObject); }
  void OnCarEnter(platform::Collider& other) override;
};

class Disabler : public level::PlayerTrigger {
 public:
  ENGINE_TYPE(Disabler)
  std::vector<platform::Handle<platform::SceneObject>> disableObjects;
  static void Describe(platform::content::Fields<Disabler>& f) { f.Add("disableObjects", &Disabler::disableObjects); }
  void OnCarEnter(platform::Collider& other) override;
};

class BrakeTutTrigger : public level::PlayerTrigger {
 public:
  ENGINE_TYPE(BrakeTutTrigger)
  void OnCarEnter(platform::Collider& other) override;
};

class DisableBrakeTut : public level::PlayerTrigger {
 public:
  ENGINE_TYPE(DisableBrakeTut)
  void OnCarEnter(platform::Collider& other) override;
};

class CamViewTut : public level::PlayerTrigger {
 public:
  ENGINE_TYPE(CamViewTut)
  bool active = false;
  static void Describe(platform::content::Fields<CamViewTut>& f) { f.Add("active", &CamViewTut::active); }
  void OnCarEnter(platform::Collider& other) override;
};

}  // namespace level
