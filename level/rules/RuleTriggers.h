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

class BlinkerChecker : public level::PlayerTrigger {
 public:
  ENGINE_TYPE(BlinkerChecker)
  bool isLeft = true;
  bool blinkerTurned = false;
  static void Describe(engine::content::Fields<BlinkerChecker>& f) { f.Add("isLeft", &BlinkerChecker::isLeft); }
  // The rule is broken (judged once per zone).
  void Failed();
  bool judged() const { return judged_; }
  void OnCarStay(engine::Collider& other) override;
  void OnCarExit(engine::Collider& other) override;

 private:
  bool judged_ = false;
};

class BlinkerTurnCheck : public level::PlayerTrigger {
 public:
  ENGINE_TYPE(BlinkerTurnCheck)
  engine::Handle<BlinkerChecker> checker;
  static void Describe(engine::content::Fields<BlinkerTurnCheck>& f) { f.Add("checker", &BlinkerTurnCheck::checker); }
  void OnCarEnter(engine::Collider& other) override;
};

class TurnOnBlinkerTrigger : public level::PlayerTrigger {
 public:
  ENGINE_TYPE(TurnOnBlinkerTrigger)
  bool isLeft = true;
  static void Describe(engine::content::Fields<TurnOnBlinkerTrigger>& f) { f.Add("isLeft", &TurnOnBlinkerTrigger::isLeft); }
  void OnCarEnter(engine::Collider& other) override;
};

class LevelBorder : public level::PlayerTrigger {
 public:
  ENGINE_TYPE(LevelBorder)
  void OnCarExit(engine::Collider& other) override;
};

class LevelBorderBox : public level::PlayerTrigger {
 public:
  ENGINE_TYPE(LevelBorderBox)
  bool isLosingBorder = false;
  static void Describe(engine::content::Fields<LevelBorderBox>& f) { f.Add("isLosingBorder", &LevelBorderBox::isLosingBorder); }
  engine::Routine CheckOutside();
  void OnCarStay(engine::Collider& other) override;
  void OnCarExit(engine::Collider& other) override;
};

class LevelBorderTrigger : public level::PlayerTrigger {
 public:
  ENGINE_TYPE(LevelBorderTrigger)
  std::vector<engine::Handle<LevelBorderBox>> levelBorders;
  std::vector<engine::Handle<engine::SceneObject>> gameobjects;
  static void Describe(engine::content::Fields<LevelBorderTrigger>& f) {
    f.Add("levelBorders", &LevelBorderTrigger::levelBorders).Add("gameobjects", &LevelBorderTrigger::gameobjects);
  }
  void OnCarEnter(engine::Collider& other) override;
};

class SchoolBusTrigger : public level::PlayerTrigger {
 public:
  ENGINE_TYPE(SchoolBusTrigger)
  std::vector<engine::Handle<RovaSmartAICar>> carControllers;
  float stopTime = 10;
  float stopTimer = 0;
  bool isTriggered = false;
  bool isShowNoti = true;
  engine::Handle<VT::Parking::VT_CarController> playerCar;
  static void Describe(engine::content::Fields<SchoolBusTrigger>& f) {
    f.Add("carControllers", &SchoolBusTrigger::carControllers)
        .Add("stopTime", &SchoolBusTrigger::stopTime)
        .Add("isShowNoti", &SchoolBusTrigger::isShowNoti);
  }
  void OnCarEnter(engine::Collider& other) override;
  void OnUpdate() override;
};

class Enabler : public level::PlayerTrigger {
 public:
  ENGINE_TYPE(Enabler)
  std::vector<engine::Handle<engine::SceneObject>> enableObject;
  static void Describe(engine::content::Fields<Enabler>& f) { f.Add("enableObject", &Enabler::enableObject); }
  void OnCarEnter(engine::Collider& other) override;
};

class Disabler : public level::PlayerTrigger {
 public:
  ENGINE_TYPE(Disabler)
  std::vector<engine::Handle<engine::SceneObject>> disableObjects;
  static void Describe(engine::content::Fields<Disabler>& f) { f.Add("disableObjects", &Disabler::disableObjects); }
  void OnCarEnter(engine::Collider& other) override;
};

class BrakeTutTrigger : public level::PlayerTrigger {
 public:
  ENGINE_TYPE(BrakeTutTrigger)
  void OnCarEnter(engine::Collider& other) override;
};

class DisableBrakeTut : public level::PlayerTrigger {
 public:
  ENGINE_TYPE(DisableBrakeTut)
  void OnCarEnter(engine::Collider& other) override;
};

class CamViewTut : public level::PlayerTrigger {
 public:
  ENGINE_TYPE(CamViewTut)
  bool active = false;
  static void Describe(engine::content::Fields<CamViewTut>& f) { f.Add("active", &CamViewTut::active); }
  void OnCarEnter(engine::Collider& other) override;
};
