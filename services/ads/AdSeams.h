#pragma once
// What the screens ask of the ad facade: the rewarded path, banners and the opening ads.
// The facade (services::AdsController) answers these roles in the role registry; a caller reaches it through
// flow::Find<Role>(), which reads as none while there is no facade, and then does nothing (a rewarded request then
// never pays). Header only, so a screen can use it without linking the services.
//
// Interstitials before and after levels go through flow::InterScreenRole (the waiting screen on
// the game controller's object); a rewarded button is the content component ButtonReward.
#include <functional>
#include <string_view>

#include "core/data/GameEnums.h"
#include "core/flow/Services.h"
#include "platform/core/Event.h"

namespace services {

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
  virtual void ShowReward(core::ADTYPE kind, std::function<void()> onPaid, std::function<void(bool paid)> onEnded) = 0;
  // Raised when the rewarded slot has loaded an ad.
  virtual platform::Event<>& RewardLoaded() = 0;
};

// Banners, the opening ads and the app-open ad as the screens see them. Slot names are the
// placement names ("Mrec_Start_Level", "Mrec_Daily", ...).
class ScreenAdsRole {
 public:
  virtual ~ScreenAdsRole() = default;
  // Advertisements are switched off by the remote configuration, or cannot come in this run
  // (consent refused them, or the ads service has not started).
  virtual bool AdsOff() const = 0;
  virtual void LoadMrec(std::string_view mrec) = 0;
  // Shows the medium rectangle at its place; with `reload` it is requested first when missing.
  virtual void ShowMrec(std::string_view mrec, bool reload) = 0;
  virtual void HideMrec(std::string_view mrec) = 0;
  virtual void HideAllMrec() = 0;
  // The medium rectangle has been requested (or none can come, so no one should wait for it).
  virtual bool CheckMrec(std::string_view mrec) const = 0;
  // Opening ads settled so far (the start-up loading bar speeds up above 1).
  virtual int adCount() const = 0;
  // Shows the opening interstitial; `then` runs once when it is over or at once.
  virtual void ShowInterSplash(std::function<void()> then) = 0;
  virtual bool OpenAdsReady() const = 0;
  virtual void ShowPrimoOpenAds() = 0;
  // An app-open ad is awaited behind the loading overlay.
  virtual bool loadOpenAd() const = 0;
  virtual void set_loadOpenAd(bool value) = 0;
  // The player left for the store: the next return shows no app-open ad.
  virtual void set_hideApp(bool value) = 0;
  // The interstitial wait in seconds (the ad waiting screen's countdown).
  virtual float TimeLoadInter() const = 0;
};


}  // namespace services
