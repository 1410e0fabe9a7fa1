#pragma once
// The small points of the open world: the challenge markers that slow time and offer a level, a
// taxi job or free coins; the speed cameras that pay coins for passing above their target speeds;
// and the time pick-ups.
#include <string>
#include <vector>

#include "core/data/CatalogueRecords.h"
#include "core/data/GameEnums.h"
#include "level/missions/LevelTaxi.h"
#include "level/rules/PlayerTrigger.h"
#include "platform/content/Fields.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Graphics.h"

// A challenge marker in the city.
namespace level {

class AcceptPoint : public level::PlayerTrigger {
 public:
  ENGINE_TYPE(AcceptPoint)
  bool canTrigger = true;
  platform::Handle<platform::Collider> collider;  // not used
  const core::LevelModel* level = nullptr;
  core::LEVEL_MODE levelMode = core::LEVEL_MODE::NONE;
  bool isFreeCoin = false;
  bool isTaxiLevel = false;
  TaxiData* taxiData = nullptr;
  const LevelTaxi* levelTaxi = nullptr;

  static void Describe(platform::content::Fields<AcceptPoint>& f);

  // The offer's accept actions.
  void StartLevel();
  void StartLevelTaxi();
  // The offered taxi job (the profile's next one) and level (the mode's first); none when the
  // catalogue has none.
  const LevelTaxi* RandomLevelTaxi();
  const core::LevelModel* RandomLevel() const;
  void AddLevelAction();
  void AddLevelTaxiAction();
  void EnterLevel();
  void OnAcceptLicense();
  void OnAcceptAccademy();
  void OnAcceptPlaza();
  void OnAcceptIndian() { OnAcceptLicense(); }
  void OnAcceptIndo() { OnAcceptLicense(); }

  // The level the open offer stands for (kept from the entry to the accept).
  const core::LevelModel* offered() const { return offered_; }

 protected:
  void OnCarEnter(platform::Collider& car) override;
  void OnCarExit(platform::Collider& car) override;

 private:
  void LeaveCityFor(int levelId);
  const core::LevelModel* offered_ = nullptr;
  bool accepted_ = false;
};

// One reward tier of a speed camera.
struct TargetReward {
  int id = 0;
  int target = 0;  // displayed speed to reach
  int reward = 0;  // coins
  bool collected = false;
  platform::Handle<platform::SceneObject> star;

  static void Describe(platform::content::Fields<TargetReward>& f);
};

// A speed camera.
class SpeedPoint : public level::PlayerTrigger {
 public:
  ENGINE_TYPE(SpeedPoint)
  int lastSpeed = 0;
  int currentSpeed = 0;
  std::vector<TargetReward> targetList;
  platform::Handle<platform::ui::Text> txtTarget;
  platform::Handle<platform::SceneObject> kmh;
  platform::Handle<platform::Collider> col;
  int _currentTarget = 1;
  int _coinToAdd = 0;
  static void Describe(platform::content::Fields<SpeedPoint>& f);
  // Back to the first tier.
  void SetData();
  TargetReward* GetTargetByID(int id);

  void OnStart() override;
  void OnUpdate() override;

 protected:
  void OnCarEnter(platform::Collider& car) override;

 private:
  void ShowTiers();
  HeadingIcon icon_;  // the camera's last child, carrying its map icon
};

// A time pick-up of the open world.
class OpenWorldWaypoint : public level::PlayerTrigger {
 public:
  ENGINE_TYPE(OpenWorldWaypoint)
  platform::Handle<platform::Collider> collider;
  bool canTrigger = true;
  float timeToIncreased = 0;
  platform::Handle<platform::Component> levelController;

  static void Describe(platform::content::Fields<OpenWorldWaypoint>& f);
  void IncreasedTime();
  void OnCreate() override;

 protected:
  void OnCarEnter(platform::Collider& car) override;
};

}  // namespace level
