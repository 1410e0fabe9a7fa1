#pragma once
// The one facade through which the game asks for advertisements. It holds the scene-configured
// slots (interstitial, rewarded, medium rectangle, native), the small banner and the app-open ad;
// starts the ads service (the launch start with the opening ads, or the late start after an
// offline launch); applies the remote switches to every request; keeps the interval between
// interstitials; pauses the game while a full-screen ad is on screen; and forwards every paid
// event to revenue reporting.
//
// Two rules hold for every format and every caller, in one place (Refused): no ad is requested,
// loaded or shown before the ads service has been started through the consent gate, nor while the
// consent answer does not allow ads; and a refused request ends at once as a refusal does
// (an interstitial's continuation runs, a rewarded request ends unpaid, a banner hides).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/flow/Services.h"
#include "core/ui/ScreenRoles.h"
#include "platform/content/Fields.h"
#include "platform/core/Event.h"
#include "platform/services/AdsSdk.h"
#include "services/ads/AdSlots.h"

namespace services {

class PrimoNativeUI;

class AdsController : public platform::Component, public core::flow::AdsRole, public core::AppOpenAdsRole {
 public:
  ENGINE_TYPE(AdsController)
  static platform::Handle<AdsController> Instance;

  platform::Event<> OnMrecLoaded;
  bool showSmallBanner = false;
  std::shared_ptr<platform::ads::BannerView> bannerSmall;
  float ScreenScale = 2.8125f;
  float ScreenWidth = 384;
  int smallBannerRetry = 0;
  bool firstStart = true;
  double lastAdTime = 0;  // monotonic seconds (the unscaled clock), immune to wall-clock changes
  bool isShowingAds = false;
  int adCount_ = 0;
  bool gameLoaded_ = false;
  float defaultDuration = 5;
  std::string interPlacement = "start";
  std::string rewardPlacement = "start";
  std::string lodesrc = "lodesrc";
  std::string small_banner = "small_banner";
  std::string logPrefix = "[AdsController] ";
  AD_MEDIATION Mediation = AD_MEDIATION::PRIMO;
  bool useSmallBanner_ = false;
  bool adaptiveBanner = false;
  bool collapseBanner = false;
  platform::ads::BannerPosition small_banner_pos = platform::ads::BannerPosition::Bottom;
  std::vector<std::string> small_banner_android;
  std::vector<std::string> small_banner_ios;
  bool useMrecOpen = true;
  std::vector<MrecBanner> mrec_banner;
  std::vector<PrimoInter> InterAds;
  std::vector<PrimoReward> RewardAds;
  bool useAppOpen = true;
  bool preloadAdOpen = false;
  std::vector<std::string> openad_android;
  std::vector<std::string> openad_ios;
  std::vector<PrimoNative> NativeAds;
  bool logDebug = false;
  bool inGarage_ = true;
  bool loadAllAds = false;
  core::ADTYPE currentAdType = core::ADTYPE::NONE;
  platform::Event<> OnInterFailed;
  platform::Event<> OnInterLoaded;
  platform::Event<> OnNativeClick;
  platform::Event<> OnNativeLoaded;
  bool isShowingAppOpen = false;
  platform::Event<bool> OnAppOpenLoad_;
  std::shared_ptr<platform::ads::FullScreenAd> openAd;
  int openAdsRetry = 0;
  bool loadOpenAd_ = false;
  bool hideApp = false;  // the player left for the store: the next return shows no app-open ad
  platform::Event<> OnRewardLoaded;
  platform::Event<> OnRewardNotReady;
  platform::Event<> OnRewardLoadFail;
  platform::Event<core::ADTYPE> OnRewardComplete;

  static void Describe(platform::content::Fields<AdsController>& f);

  // ---- gates (read live from the remote configuration) ----
  bool DisabledAds() const;
  // Switched off, or cannot come in this run (consent, not started).
  bool AdsOff() const { return Refused(); }
  // No ad can come in this run (until the consent gate runs again).
  bool NoAdsThisRun() const;
  bool UsePrimoInter() const;
  bool UsePrimoReward() const;
  bool UsePrimoBanner() const;
  bool UsePrimoMrec() const;
  bool UsePrimoInterSplash() const;
  bool UseInterOpen() const;
  // The interstitial wait in seconds (the ad waiting screen's countdown).
  float TimeLoadInter() const;
  float DurationBetweenAds() const;
  float TimeFirstInter() const;
  float TimeLoadNative() const override;
  int CurrentLevel() const;
  int CurrentMode() const;
  bool PreloadInterDefault() const;
  // The ads service has been started through the consent gate and consent allows ads now.
  bool AdsStarted() const;
  // Every request's first test: disabled by the remote switch, or not (yet) allowed.
  bool Refused() const { return DisabledAds() || !AdsStarted(); }
  // A full-screen ad is on screen or on its way there (only one at a time).
  bool FullScreenBusy() const { return isShowingAds || isShowingAppOpen || fullScreenPending_; }

  // ---- start-up ----
  void InitSplashInter() override;
  void InitPrimoAds() override;
  void LoadPrimoAds();
  bool IsDuration();
  void SetVolumeFade(float endValue, float duration);
  void OnAdPaid(const platform::ads::AdValue& value);

  // ---- interstitials ----
  void ShowInter(std::string_view place, std::function<void()> onSuccess);
  // Shows the opening interstitial; `then` runs once when it is over or at once.
  void ShowInterSplash(std::function<void()> then);
  bool IsInterReady() const;
  void LoadPrimoInter(InterName name);
  void PreloadPrimoInter(InterName name);
  void ShowPrimoInter(std::function<void()> onSuccess, InterName name);
  void LoadInterSuccess(InterName name);
  void LoadInterFail(InterName name);

  // ---- rewarded ----
  // A rewarded ad can show now.
  bool IsRewardReady() const;
  // Loads the rewarded slot unless it is loading.
  void LoadReward() { LoadPrimoReward(RewardName::Reward_Default); }
  void LoadPrimoReward(RewardName name);
  void PreloadPrimoReward(RewardName name);
  // Shows a rewarded ad that pays for `kind`. Every request is its own: its callbacks hear only
  // the view it started. `onPaid` runs at most once, when this view has been watched to its reward
  // (the ad may still be on screen); `onEnded(paid)` runs exactly once when the request is over:
  // the ad closed or failed to show, or the request was refused or found no ready ad (paid false).
  // Both run on the main loop.
  void ShowReward(core::ADTYPE kind, std::function<void()> onPaid, std::function<void(bool)> onEnded);
  // Raised when the rewarded slot has loaded an ad.
  platform::Event<>& RewardLoaded() { return OnRewardLoaded; }

  // ---- banners ----
  void LoadSmallBanner(bool reset);
  void ShowSmallBanner() override;
  void HideSmallBanner();
  void LoadMrec(std::string_view mrec) override;
  void LoadMrec(MrecName name);
  // Shows the medium rectangle at its place; with `reload` it is requested first when missing.
  void ShowMrec(std::string_view mrec, bool reload);
  void HideMrec(std::string_view mrec);
  void HideMrec() override;
  void HideAllMrec() { HideMrec(); }
  // The medium rectangle has been requested (or none can come, so no one should wait for it).
  bool CheckMrec(std::string_view mrec) const;
  void MrecLoaded(MrecName name);
  // Places a rectangle view (density-independent units).
  void SetBannerPos(platform::ads::BannerView* view, RectanglePosition place, platform::Vector2 offset) const;

  // ---- natives ----
  void RequestNative(std::string_view native, platform::SceneObject& panel) override;
  void RequestNative(NativeName name, PrimoNativeUI* panel);
  PrimoNative* FindNative(NativeName name);

  // ---- app-open ----
  void LoadAdOpen(bool reset);
  void ShowPrimoOpenAds();
  bool OpenAdsReady() const;
  void OnAppStateChanged(platform::ads::AppState state);

  // ---- roles ----
  bool gameLoaded() const override { return gameLoaded_; }
  void set_gameLoaded(bool loaded) override { gameLoaded_ = loaded; }
  bool inGarage() const override { return inGarage_; }
  void set_inGarage(bool value) override { inGarage_ = value; }
  bool useSmallBanner() const override { return useSmallBanner_; }
  // Opening ads settled; both count as settled when none can come in this run (switched off, or
  // the consent gate ended without allowing ads), so no one waits for them.
  int adCount() const;
  // An app-open ad is awaited behind the loading overlay.
  bool loadOpenAd() const { return loadOpenAd_; }
  void set_loadOpenAd(bool value) { loadOpenAd_ = value; }
  // The player left for the store: the next return shows no app-open ad.
  void set_hideApp(bool value) { hideApp = value; }
  platform::Event<bool>& OnAppOpenLoad() override { return OnAppOpenLoad_; }

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

  void Debug(const std::string& line) const;

 private:
  friend struct AdsSlotOps;
  void StartSdk(bool launch);
  void OnSdkReady(bool launch);
  void BeginFullScreen();
  void EndFullScreen();
  PrimoInter* FindInter(InterName name);
  const PrimoInter* FindInter(InterName name) const;
  PrimoReward* FindReward(RewardName name);
  const PrimoReward* FindReward(RewardName name) const;
  MrecBanner* FindMrec(MrecName name);
  const MrecBanner* FindMrec(MrecName name) const;

  // The rewarded request in progress: its callbacks hear only its own view.
  struct RewardRequest {
    uint64_t id = 0;
    std::function<void()> onPaid;
    std::function<void(bool)> onEnded;
    bool paid = false;
  };
  std::shared_ptr<RewardRequest> rewardRequest_;
  uint64_t nextRewardRequest_ = 1;
  bool fullScreenPending_ = false;  // a full-screen show was asked for and has not ended
  bool started_ = false;       // the ads service was started through the consent gate
  bool sdkStarting_ = false;
  platform::Event<platform::ads::AppState>::Token appToken_ = 0;
  bool appSubscribed_ = false;
};

}  // namespace services
