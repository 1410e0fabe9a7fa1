#pragma once
// What level play asks of the parts of the game built around it: the in-game HUD, the ghost
// recorder, the minimap and the open world's offer popups: roles of the one registry
// (core/flow/Roles.h), each answered by the real component; while a role is unanswered, or once
// its component is destroyed, every call site does nothing.
#include <functional>
#include <string>
#include <string_view>

#include "core/data/CatalogueRecords.h"
#include "core/data/GameEnums.h"
#include "core/flow/Services.h"
#include "level/missions/MissionTypes.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Color.h"
#include "platform/render/Camera.h"

namespace level {

struct LevelTaxi;

// The in-game HUD as the level controller drives it.
class LevelHudRole {
 public:
  virtual ~LevelHudRole() = default;
  // Start of play: the HUD's level groups come in.
  virtual void StartLevel() = 0;
  virtual void UpdateScore(int score) = 0;
  virtual void ResetBlinker() = 0;
  // The star counter flickers and redraws to `stars`.
  virtual void LoseStar(int stars) = 0;
  // The fail banner, then the game controller's FailGame.
  virtual void FailLevel() = 0;
  // The win banner, then the game controller's CompleteGame.
  virtual void CompleteLevel() = 0;
  // The first-drive tutorial at its start-the-engine step.
  virtual void ShowNotiEngine() = 0;
  // The escorted target's health in a protect-the-target chase.
  virtual void UpdatePoliceCrash(int crashes) = 0;
  // The durability badge shows `duration` (0..100).
  virtual void UpdateDuration(int duration) = 0;
  // The level countdown's clock.
  virtual void UpdateTime(float seconds) = 0;
  // A counting notice: `text` with `seconds` left, in `color`, as an alert or a plain notice.
  virtual void ShowNotifCountdown(const std::string& text, int seconds, const platform::Color& color, bool alert) = 0;
  virtual void HideNotification() = 0;
  virtual void HideNotification2() = 0;
  // Whether banner slot 1 or 2 is counting.
  virtual bool isCounting1() const = 0;
  virtual bool isCounting2() const = 0;
  virtual void ClearCounting() = 0;
  virtual void RecommendBlinkerLeftOff() = 0;
  virtual void RecommendBlinkerRightOff() = 0;
  virtual void HideZoomButton() = 0;
};

// The minimap: the HUD's map renderer, the route line and the icons of map items.
class MinimapRole {
 public:
  virtual ~MinimapRole() = default;
  // The HUD's renderer shows the minimap camera carried by `car`; a field of view above 0
  // replaces the camera's own.
  virtual void ShowCarCamera(platform::SceneObject& car, float fieldOfView) = 0;
  virtual void SetRouteStart(platform::Transform& start) = 0;
  virtual void SetRouteDestination(platform::Transform& destination) = 0;
  // The map item carried by `object` (or its children) shows `sprite`.
  virtual void SetItemIcon(platform::SceneObject& object, const std::string& sprite) = 0;
};

// What the police chase, the open world and taxi jobs show on the in-game HUD beyond a level's
// counters.
class ModeHudRole {
 public:
  virtual ~ModeHudRole() = default;
  // The police counters of `type` (the target counter only for more than one criminal).
  virtual void StartLevelPolice(MISSON_POLICE_TYPE type, int totalTarget) = 0;
  virtual void UpdateTargetCounter(int currTarget, int totalTarget) = 0;
  // The getaway's and the police car's progress along the path, 0..1.
  virtual void UpdateDistance(float bot, float player) = 0;
  virtual void ShowPoliceChaseTut(bool show, const std::string& text) = 0;
  // The open world's counter (odometer and clock) or the taxi counter; `none` hides both.
  virtual void ShowModeCounter(bool openWorld, bool taxi) = 0;
  virtual void OpenWorldMeter(const std::string& text) = 0;
  virtual void OpenWorldTime(const std::string& text) = 0;
  virtual void TaxiTime(const std::string& text) = 0;
  virtual void ShowZoomButton() = 0;
  // The star and examination counters hidden (free roam shows neither).
  virtual void HideLevelCounters() = 0;
  // The screen-edge arrow towards `target` from `current`, or hidden.
  virtual void SetUpArrowMarker(platform::Transform* current, platform::Transform* target, platform::Camera* cam) = 0;
  virtual void HideArrowMarker() = 0;
  // The pop-ups of seconds won and of a speed camera's pass.
  virtual void SetUpTimeReward(float seconds) = 0;
  virtual void SetUpSpeedReward(int coins, int speed, bool reached) = 0;
};

// The city's level offer (a level of `mode`, or free coins with NONE and no level), carried by
// the screen manager's AcceptChallenge popup.
class LevelOfferRole {
 public:
  virtual ~LevelOfferRole() = default;
  virtual void SetData(core::LEVEL_MODE mode, const core::LevelModel* level) = 0;
  // `accept` runs when the player takes the offer.
  virtual void AcceptChallenge(std::function<void()> accept) = 0;
};

// The city's taxi-job offer, carried by the screen manager's TaxiChallenge popup.
class TaxiOfferRole {
 public:
  virtual ~TaxiOfferRole() = default;
  virtual void SetData(const LevelTaxi& job) = 0;
  virtual void AcceptChallenge(std::function<void()> accept) = 0;
};

// The open world's mission offer, carried by the screen manager's MissonEmergency popup.
class MissionOfferRole {
 public:
  virtual ~MissionOfferRole() = default;
  virtual void SetData(const core::OpenWorldMissionLevel& mission) = 0;
};

}  // namespace level
