#pragma once
// Taxi jobs: the job records and their list, the root of a taxi level template, and the triggers
// of a job (the pick-up, the drop-off and the waypoints that add time). The pick-up and drop-off
// also serve the police escort.
#include <string>
#include <vector>

#include "core/data/TemplateRef.h"
#include "level/missions/MissionTypes.h"
#include "level/rules/PlayerTrigger.h"
#include "platform/content/Fields.h"
#include "platform/core/SceneObject.h"

// One taxi job of the list.
namespace level {

struct LevelTaxi {
  int ID = 0;
  core::TemplateRef Source;  // the taxi level template
  int BaseGold = 0;    // the job's reward base
  int BaseTime = 0;    // the job's starting time, seconds
  std::string Scene;   // not read

  static void Describe(platform::content::Fields<LevelTaxi>& f);
};

// The taxi jobs the city's taxi marker offers, in order.
class TaxiData : public platform::Asset {
 public:
  ENGINE_TYPE(TaxiData)
  std::vector<LevelTaxi> listLevel;

  static void Describe(platform::content::Fields<TaxiData>& f);
  // The first job with `levelId`, or none.
  const LevelTaxi* GetLevel(int levelId) const;
  // Authoring: ids 1, 2, 3, ... in list order; rewards and times base + multiple, base + 2 multiple, ...
  void SetLevelID();
  void SetLevelBaseGold(int multiple, int baseGold);
  void SetLevelBaseTime(int multiple, int baseTime);
};

// The root component of a taxi level template.
class LevelTaxiItem : public platform::Component {
 public:
  ENGINE_TYPE(LevelTaxiItem)
  TAXIMODE taxiMode = TAXIMODE::NORMAL;
  platform::Handle<platform::Transform> startPoint;
  platform::Handle<platform::Transform> endPoint;
  int endPointValue = 1;
  std::vector<platform::Handle<platform::SceneObject>> waypoint;
  platform::Handle<platform::SceneObject> npcStartPoint;
  platform::Handle<platform::SceneObject> npcEndPoint;
  std::string iconCheckPoint;

  static void Describe(platform::content::Fields<LevelTaxiItem>& f);
  // Gives every waypoint's map item the checkpoint icon.
  void OnCreate() override;
};

// The passenger's pick-up.
class GuestPoint : public level::PlayerTrigger {
 public:
  ENGINE_TYPE(GuestPoint)
  bool guested = false;
  static void Describe(platform::content::Fields<GuestPoint>& f);

 protected:
  void OnCarEnter(platform::Collider& car) override;
};

// A map icon holder that turns with the car's heading (about the vertical axis only).
class HeadingIcon {
 public:
  // The holder is `owner`'s last child (none without children).
  void Take(platform::SceneObject& owner);
  void Follow();
  platform::Handle<platform::Transform> holder;
};

// A trigger of a job whose map icon holder turns with the car every frame.
class JobPointTrigger : public level::PlayerTrigger {
 public:
  void OnUpdate() override { icon_.Follow(); }

 protected:
  HeadingIcon icon_;
};

// The drop-off.
class TaxiEndPoint : public JobPointTrigger {
 public:
  ENGINE_TYPE(TaxiEndPoint)
  bool _canTrigger = true;
  platform::Handle<platform::Transform> miniMapItemHolder;
  static void Describe(platform::content::Fields<TaxiEndPoint>& f);
  void OnStart() override;

 protected:
  void OnCarEnter(platform::Collider& car) override;
};

// A waypoint of a taxi job: reaching it adds seconds to the job's clock and shows the next.
class TaxiWaypoint : public JobPointTrigger {
 public:
  ENGINE_TYPE(TaxiWaypoint)
  static constexpr const char* TAG_CAR = "Player";
  float timeToAdd = 10;
  bool canTrigger = true;
  platform::Handle<platform::Transform> miniMapItemHolder;
  static void Describe(platform::content::Fields<TaxiWaypoint>& f);
  void OnStart() override { icon_.Take(owner()); }

 protected:
  void OnCarEnter(platform::Collider& car) override;
};

// The walking passenger of a taxi job's boarding or leaving scene: each time it shows it walks to
// `target` in two seconds, then goes.
class CharacterTaxiMode : public platform::Component {
 public:
  ENGINE_TYPE(CharacterTaxiMode)
  platform::Handle<platform::Transform> target;
  static void Describe(platform::content::Fields<CharacterTaxiMode>& f);
  void OnEnable() override;
};

}  // namespace level
