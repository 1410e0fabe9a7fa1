#pragma once
// What the street (AI cars, traffic lights, pedestrians, the rule triggers) reads of the level
// run and asks of it, in one place. Without a level controller the street behaves as in a
// running level that nobody judges.
#include <string>

#include "core/flow/Services.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Color.h"
#include "platform/physics/Collider.h"

namespace vehicle {
class VT_CarController;
}

namespace level {

namespace street {

// The level's run is paused, complete or failed: AI cars hold still.
bool LevelHeld();
// Started, and neither complete, paused nor failed.
bool LevelPlaying();
// Whether a level controller exists.
bool LevelExists();
// The level's score mode.
bool LevelUsesScore();
// The player's car the level placed, or nullptr.
vehicle::VT_CarController* PlayerCar();
// The car of a collider that entered a trigger (the car on its body), else the scene's first car.
vehicle::VT_CarController* CarOf(const platform::Collider& collider);
platform::Transform* PlayerCarTransform();
// The level's camera (traffic comes and goes around it), or nullptr.
platform::Transform* LevelCameraTransform();
// Hands the traffic's vehicle container to the level controller (which switches traffic off and on).
void TakeTrafficHolder(platform::SceneObject& holder);
// One broken rule (a star or 10 points).
void NotFollowSign();
// The delayed exam loss (5 s to the fail screen).
void LoseExam();
// The level's own sound volume of the profile (1 without a profile).
float SoundVolume();
// A plain, alert or reward notice through the screen manager (nothing without one).
void Notice(const std::string& text);
void NoticeAlert(const std::string& text);
void NoticeReward(const std::string& text);

// The minimap item on a car (POLICE and TARGET cars show theirs).
class MinimapItemsRole {
 public:
  virtual ~MinimapItemsRole() = default;
  virtual void ShowItem(platform::SceneObject& car) = 0;
};

// The in-game HUD's operations the street and the rule triggers use beyond those the level
// controller drives (level::LevelHudRole).
class StreetHudRole {
 public:
  virtual ~StreetHudRole() = default;
  virtual void ShowNotificationSpec(const std::string& text, const platform::Color& color, bool isNoti1) = 0;
  virtual void RecommendBlinker(bool left) = 0;
  virtual void ShowViewTutorial() = 0;
  virtual void HideViewTutorial() = 0;
  // Counts the HUD's coins up by `amount`.
  virtual void UpdateCoin(int amount) = 0;
};

}  // namespace street

}  // namespace level
