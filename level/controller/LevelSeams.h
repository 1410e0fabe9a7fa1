#pragma once
// What level play asks of the parts of the game built around it: the in-game HUD, analytics,
// the ghost recorder, the minimap and the HUD's own buttons (for the level runner). Each real
// component implements its role and registers itself with flow::Seam<Role>::Register(*this,
// *this) (the ghost recorder is the one the controller's `ghostManager` field names); while a
// role is missing, or once its component is destroyed, every call site does nothing.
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

// The analytics of a level run (mode, level and car ids as numbers).
class LevelAnalyticsRole {
 public:
  virtual ~LevelAnalyticsRole() = default;
  virtual void LevelStart(int mode, int level, int car) = 0;
  virtual void LevelFail(int mode, int level, int car, std::string_view failType) = 0;
  virtual void LevelFailCrashed(int mode, int level, int car) = 0;
};

// The ghost recorder named by the controller's `ghostManager` field.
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

// The HUD's buttons as a player presses them, for tools and tests that drive a level the way
// a player does (the level runner). Each does exactly what the button's press does.
class HudButtonsRole {
 public:
  virtual ~HudButtonsRole() = default;
  virtual void PressStartEngine() = 0;
  virtual void PressSeatBelt() = 0;
  virtual void PressHorn() = 0;
  virtual void PressBlinker(bool right) = 0;
};

template <class Role>
Role* Find() {
  return core::flow::Seam<Role>::Get();
}

}  // namespace level
