#pragma once
// What level play asks of the parts of the game built around it: the in-game HUD, the ghost
// recorder and the minimap: roles of the one registry (core/flow/Roles.h), each answered by the
// real component; while a role is unanswered, or once its component is destroyed, every call
// site does nothing.
#include <string>
#include <string_view>

#include "core/flow/Services.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Color.h"

namespace level {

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

// The ghost recorder of the level run.
class GhostRecorderRole {
 public:
  virtual ~GhostRecorderRole() = default;
  virtual void ClearGhost() = 0;
  virtual void StopRecord() = 0;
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

}  // namespace level
