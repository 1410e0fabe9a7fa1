#pragma once
// Pedestrians: a figure that claps, talks, listens or walks its route of waypoints (a look and a
// straight walk per waypoint), stops to listen when the player's car runs into it and walks on
// once the car has left; and the crossing trigger that sends a group walking when the player's
// car arrives (unless the car has green).
#include <string>
#include <vector>

#include "level/traffic/RovaWaypointsContainer.h"
#include "level/traffic/TrafficLight.h"
#include "platform/content/Fields.h"
#include "platform/core/SceneObject.h"
#include "level/rules/PlayerTrigger.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Animator.h"

namespace level {

enum class HUMAN_ANIM : int32_t { CLAP = 0, LISTEN = 1, TALK = 2, WALK = 3 };

class HumanCharacter : public level::PlayerTrigger {
 public:
  ENGINE_TYPE(HumanCharacter)
  HUMAN_ANIM humanAction = HUMAN_ANIM::CLAP;
  float radius = 2;  // not read
  platform::Handle<platform::Transform> Character;
  float timeMove = 0.8f;
  float timeRotate = 0.3f;
  platform::Handle<RovaWaypointsContainer> WaypointContainer;
  bool runWithoutTrigger = false;
  platform::Handle<platform::ui::Animator> anim;
  int currentWaypoint = 0;
  bool doneAnim = false;
  std::string animWalk = "man_walk";
  std::string animClap = "man_claphands";
  std::string animTalk = "man_talk1";
  std::string animListen = "man_listen";
  platform::TweenHandle sequence;
  bool isRunning = false;
  static void Describe(platform::content::Fields<HumanCharacter>& f);

  void runAnim(HUMAN_ANIM action);
  void StartMove();
  void StepMove();
  void OnCarBlock();

  void OnEnable() override;
  void OnStart() override;
  void OnCarExit(platform::Collider& other) override;

 private:
  platform::BoxCollider* OwnBox() const;
};

class AITrigger : public platform::Component {
 public:
  ENGINE_TYPE(AITrigger)
  std::vector<platform::Handle<HumanCharacter>> humans;
  HUMAN_ANIM action = HUMAN_ANIM::WALK;
  platform::Handle<TrafficLight> trafficLight;
  bool isUnderTrafficLight = false;
  static void Describe(platform::content::Fields<AITrigger>& f) {
    f.Add("humans", &AITrigger::humans)
        .Add("action", &AITrigger::action)
        .Add("trafficLight", &AITrigger::trafficLight)
        .Add("isUnderTrafficLight", &AITrigger::isUnderTrafficLight);
  }
  void OnTriggerOngoing(platform::Collider& other) override;

 private:
  bool reported_ = false;
  void Report(const std::string& message);
};

}  // namespace level
