#pragma once
// What the screens ask of the ad facade beside the banner and splash side of screens/ScreenSeams.h.
// The facade (Velto::AdsController) registers itself under these roles with flow::Seam; a caller reaches it through flow::Seam<Role>::Get(), which reads as
// none while there is no facade, and then does nothing (a rewarded request then never pays).
// Header only, so a screen can use it without linking the services.
//
// Interstitials before and after levels go through flow::InterScreenRole (the waiting screen on
// the game controller's object); a rewarded button is the content component ButtonReward.
#include <functional>

#include "core/data/GameEnums.h"
#include "core/flow/Services.h"
#include "platform/core/Event.h"

namespace Velto {

// The rewarded path. Every request is its own: its callbacks hear only the view it started, so a
// payout reaches only the requester that asked for it.
class RewardedAdsRole {
 public:
  virtual ~RewardedAdsRole() = default;
  // A rewarded ad can show now.
  virtual bool IsRewardReady() const = 0;
  // Loads the rewarded slot unless it is loading.
  virtual void LoadReward() = 0;
  // Shows a rewarded ad that pays for `kind`. `onPaid` runs at most once, when this view has been
  // watched to its reward (the ad may still be on screen); `onEnded(paid)` runs exactly once when
  // the request is over: the ad closed or failed to show, or the request was refused or found no
  // ready ad (paid false). Both run on the main loop.
  virtual void ShowReward(ADTYPE kind, std::function<void()> onPaid, std::function<void(bool paid)> onEnded) = 0;
  // Raised when the rewarded slot has loaded an ad.
  virtual engine::Event<>& RewardLoaded() = 0;
};

// The return from the store (the rate popup): the next return to the game shows no app-open ad.
class StoreReturnRole {
 public:
  virtual ~StoreReturnRole() = default;
  virtual void set_hideApp(bool value) = 0;
};

}  // namespace Velto
