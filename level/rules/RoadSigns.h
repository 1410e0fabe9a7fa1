#pragma once
// Road signs: trigger volumes that judge one driving rule while the player's car passes, tell
// the player through the notice banner and report a broken rule to the level controller.
#include <string>

#include "platform/content/Fields.h"
#include "platform/core/SceneObject.h"
#include "level/rules/PlayerTrigger.h"
#include "platform/physics/Collider.h"
#include "vehicle/sim/VT_CarController.h"

// A sign judged through its entry gates: a correct gate follows it, a wrong one misses it.
namespace level {

class LimitEntrySign : public level::PlayerTrigger {
 public:
  ENGINE_TYPE(LimitEntrySign)
  bool isPassed = false;
  bool isInstantlyLose = false;
  static void Describe(platform::content::Fields<LimitEntrySign>& f) { AddCommon(f); }

  virtual void OnFollowSign();
  virtual void OnMissedSign();
  // Waits 2 s, then starts the level's sign loss.
  platform::Routine FailGame();

 protected:
  template <class T>
  static void AddCommon(platform::content::Fields<T>& f) {
    f.Add("isPassed", &LimitEntrySign::isPassed).Add("isInstantlyLose", &LimitEntrySign::isInstantlyLose);
  }
};

class DedicatedTurn : public LimitEntrySign {
 public:
  ENGINE_TYPE(DedicatedTurn)
  std::string notiText;
  bool isShowNoti = false;
  static void Describe(platform::content::Fields<DedicatedTurn>& f) {
    AddCommon(f);
    f.Add("notiText", &DedicatedTurn::notiText).Add("isShowNoti", &DedicatedTurn::isShowNoti);
  }
  void OnCarEnter(platform::Collider& other) override;
};

class StayInLane : public LimitEntrySign {
 public:
  ENGINE_TYPE(StayInLane)
  std::string notiText;
  bool isShowNoti = false;
  platform::Handle<platform::SceneObject> otherLane;
  static void Describe(platform::content::Fields<StayInLane>& f) {
    AddCommon(f);
    f.Add("notiText", &StayInLane::notiText).Add("isShowNoti", &StayInLane::isShowNoti).Add("otherLane", &StayInLane::otherLane);
  }
  void OnFollowSign() override;
  platform::Routine enableOtherLane();
  void OnCarEnter(platform::Collider& other) override;
};

// One gate of a sign.
class Entry : public level::PlayerTrigger {
 public:
  ENGINE_TYPE(Entry)
  bool isCorrectEntry = true;
  platform::Handle<LimitEntrySign> DT;
  static void Describe(platform::content::Fields<Entry>& f) {
    f.Add("isCorrectEntry", &Entry::isCorrectEntry).Add("DT", &Entry::DT);
  }
  void OnCarEnter(platform::Collider& other) override;
};

class DoNotPass : public level::PlayerTrigger {
 public:
  ENGINE_TYPE(DoNotPass)
  bool isInstantlyLose = true;
  static void Describe(platform::content::Fields<DoNotPass>& f) {
    f.Add("isInstantlyLose", &DoNotPass::isInstantlyLose);
  }
  platform::Routine FailGame();
  void OnCarEnter(platform::Collider& other) override;
};

class DoubleLine : public level::PlayerTrigger {
 public:
  ENGINE_TYPE(DoubleLine)
  void OnCarEnter(platform::Collider& other) override;
};

class StopHere : public level::PlayerTrigger {
 public:
  ENGINE_TYPE(StopHere)
  void OnCarEnter(platform::Collider& other) override;
};

// A speed threshold authored in displayed km/h, as the car's own speed.
float SignSpeed(float displayed);

class SpeedLimit : public level::PlayerTrigger {
 public:
  ENGINE_TYPE(SpeedLimit)
  platform::Handle<vehicle::VT_CarController> carController;
  int speed = 80;
  bool isOverSpeedLimit = false;
  bool isMinimumSpeedSign = false;
  bool isShowNoti = false;
  bool isPassed = false;
  static void Describe(platform::content::Fields<SpeedLimit>& f) {
    f.Add("speed", &SpeedLimit::speed)
        .Add("isMinimumSpeedSign", &SpeedLimit::isMinimumSpeedSign)
        .Add("isShowNoti", &SpeedLimit::isShowNoti);
  }
  void OnCarEnter(platform::Collider& other) override;
  void OnCarStay(platform::Collider& other) override;
  void OnCarExit(platform::Collider& other) override;
};

class SplittingSign : public level::PlayerTrigger {
 public:
  ENGINE_TYPE(SplittingSign)
  bool isPassed = false;
  bool isShowNoti = false;
  static void Describe(platform::content::Fields<SplittingSign>& f) { f.Add("isShowNoti", &SplittingSign::isShowNoti); }
  void OnCarEnter(platform::Collider& other) override;
};

class StopSign : public level::PlayerTrigger {
 public:
  ENGINE_TYPE(StopSign)
  platform::Handle<vehicle::VT_CarController> carController;
  bool carStopped = false;
  bool isYieldStopSign = false;
  bool isShowNoti = false;
  bool isPassed = false;
  bool isReward = false;
  static void Describe(platform::content::Fields<StopSign>& f) {
    f.Add("isYieldStopSign", &StopSign::isYieldStopSign)
        .Add("isShowNoti", &StopSign::isShowNoti)
        .Add("isReward", &StopSign::isReward);
  }
  void OnCarEnter(platform::Collider& other) override;
  void OnCarStay(platform::Collider& other) override;
  void OnCarExit(platform::Collider& other) override;

 private:
  void Reward(const std::string& text);
};

class StopSignTest : public level::PlayerTrigger {
 public:
  ENGINE_TYPE(StopSignTest)
  platform::Handle<vehicle::VT_CarController> carController;
  bool carStopped = false;
  bool isYieldStopSign = false;
  static void Describe(platform::content::Fields<StopSignTest>& f) {
    f.Add("isYieldStopSign", &StopSignTest::isYieldStopSign);
  }
  void OnCarEnter(platform::Collider& other) override;
  void OnCarStay(platform::Collider& other) override;
  void OnCarExit(platform::Collider& other) override;
};

class WarningSign : public level::PlayerTrigger {
 public:
  ENGINE_TYPE(WarningSign)
  std::string warningText;
  bool isShowNofi = true;
  static void Describe(platform::content::Fields<WarningSign>& f) {
    f.Add("warningText", &WarningSign::warningText).Add("isShowNofi", &WarningSign::isShowNofi);
  }
  void OnCarEnter(platform::Collider& other) override { Warn(other); }
  void OnCarStay(platform::Collider& other) override { Warn(other); }

 private:
  void Warn(platform::Collider& other);
};

}  // namespace level
