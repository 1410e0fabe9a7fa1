#pragma once
// What the screen framework asks of the screens and services built above it: roles of the one
// registry (core/flow/Roles.h). The real screen implements its role next to PopupBase and
// registers itself at creation; while a role is unanswered the screen manager skips the call.
#include <string>

#include "core/data/GameEnums.h"
#include "core/flow/Roles.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"

// The in-game HUD.
namespace core {

class HudScreenRole {
 public:
  virtual ~HudScreenRole() = default;
  virtual void ResetUI() = 0;
  virtual void ShowNotification(const std::string& message, const std::string& sprite) = 0;
  virtual void ShowNotificationALert(const std::string& message, const std::string& sprite) = 0;
  virtual void ShowNotificationReward(const std::string& message, const std::string& sprite) = 0;
  virtual void AnimUI(Animate animate) = 0;
};

// The garage screen.
class GarageScreenRole {
 public:
  virtual ~GarageScreenRole() = default;
  virtual void ShowAcademyClear(const std::string& des, const std::string& thumb, int coin) = 0;
  virtual void set_spamDisplayed(bool displayed) = 0;
};

// The win and fail screens: each fills itself from the level's outcome as it opens.
class ResultScreenRole {
 public:
  virtual ~ResultScreenRole() = default;
  virtual void SetLevelData() = 0;
};
class WinScreenRole : public ResultScreenRole {
 public:
  // The star animation once the win screen has opened.
  virtual platform::Routine StarAnimation() = 0;
};
class FailScreenRole : public ResultScreenRole {};

// The level loading card: what it does once the screen manager has shown it.
class LoadingLevelRole {
 public:
  virtual ~LoadingLevelRole() = default;
  virtual void LoadScene() = 0;      // loads the current level's scene
  virtual void NotLoadScene() = 0;   // the level lies in the scene already loaded
  virtual void LoadOpenWorld() = 0;  // loads the open world's city
  // A challenge level or a mission played inside the city, which stays loaded.
  virtual void LoadLevelOpenWorld() {}
  virtual void LoadMissonOpenWorld() {}
};

// The ads controller's side of the app-open overlay and the garage flag.
class AppOpenAdsRole {
 public:
  virtual ~AppOpenAdsRole() = default;
  virtual platform::Event<bool>& OnAppOpenLoad() = 0;
  virtual void set_inGarage(bool inGarage) = 0;
};

}  // namespace core
