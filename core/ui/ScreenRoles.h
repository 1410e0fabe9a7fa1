#pragma once
// What the screen framework asks of screens and services that are built later. The real screen
// implements the role next to PopupBase; the screen manager reaches it with a dynamic_cast on the
// screen it holds and does nothing while the screen is still a plain PopupBase. The app-open ad
// overlay and the level loading card are reached through flow::Seam<AppOpenAdsRole> and
// flow::Seam<LoadingLevelRole>.
#include <string>

#include "core/data/GameEnums.h"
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

// The win and fail screens.
class ResultScreenRole {
 public:
  virtual ~ResultScreenRole() = default;
  virtual void SetLevelData() = 0;
  // The win screen's star animation (the fail screen has none).
  virtual platform::Routine StarAnimation() { co_return; }
};

// The level loading card: what it does once the screen manager has shown it. The card registers
// itself with flow::Seam<LoadingLevelRole>::Register at creation; until then the screen manager's
// three forwarding calls do nothing.
class LoadingLevelRole {
 public:
  virtual ~LoadingLevelRole() = default;
  virtual void LoadScene() = 0;      // loads the current level's scene
  virtual void NotLoadScene() = 0;   // the level lies in the scene already loaded
  virtual void LoadOpenWorld() = 0;  // loads the open world's city
};

// The ads controller's side of the app-open overlay and the garage flag.
class AppOpenAdsRole {
 public:
  virtual ~AppOpenAdsRole() = default;
  virtual platform::Event<bool>& OnAppOpenLoad() = 0;
  virtual void set_inGarage(bool inGarage) = 0;
};

}  // namespace core
