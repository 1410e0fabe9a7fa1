#include "services/ads/AdsController.h"

#include <algorithm>
#include <cmath>

#include "core/flow/GameController.h"
#include "core/flow/TimeScale.h"
#include "platform/audio/Audio.h"
#include "platform/app/Application.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/services/ConsentSdk.h"
#include "platform/tween/Tweens.h"
#include "services/ads/AdHelpers.h"
#include "services/ads/PrimoNativeUI.h"
#include "services/consent/CMP.h"
#include "services/analytics/PulseLogger.h"

namespace services {

ENGINE_REGISTER(AdsController)

platform::Handle<AdsController> AdsController::Instance;

namespace {

using platform::ads::AdError;
using platform::ads::AdFormat;
using platform::ads::AdsSdk;
using platform::ads::AdValue;
using platform::ads::FullScreenAd;

constexpr const char* kVolumeTween = "SetVolumeFade";

const core::RemoteConfig* Remote() {
  const core::GameController* gc = core::GameController::Instance.get();
  return gc != nullptr ? gc->remoteConfig.get() : nullptr;
}

double Now() { return platform::Time::realTimeAsDouble(); }

// Defers an ad event's work to the next main-loop update through the service's executor.
template <class F>
void Defer(F work) {
  AdsSdk::RunOnMainLoop(std::function<void()>(std::move(work)));
}

}  // namespace

void AdsController::Describe(platform::content::Fields<AdsController>& f) {
  f.Add("Mediation", &AdsController::Mediation)
      .Add("useSmallBanner", &AdsController::useSmallBanner_)
      .Add("adaptiveBanner", &AdsController::adaptiveBanner)
      .Add("collapseBanner", &AdsController::collapseBanner)
      .Add("small_banner_pos", &AdsController::small_banner_pos)
      .Add("small_banner_android", &AdsController::small_banner_android)
      .Add("small_banner_ios", &AdsController::small_banner_ios)
      .Add("useMrecOpen", &AdsController::useMrecOpen)
      .Add("mrec_banner", &AdsController::mrec_banner)
      .Add("InterAds", &AdsController::InterAds)
      .Add("RewardAds", &AdsController::RewardAds)
      .Add("useAppOpen", &AdsController::useAppOpen)
      .Add("preloadAdOpen", &AdsController::preloadAdOpen)
      .Add("openad_android", &AdsController::openad_android)
      .Add("openad_ios", &AdsController::openad_ios)
      .Add("NativeAds", &AdsController::NativeAds)
      .Add("logDebug", &AdsController::logDebug);
}

void AdsController::Debug(const std::string& line) const {
  if (logDebug) platform::Log::Info(logPrefix + line);
}

// ---- life cycle ----

void AdsController::OnCreate() {
  if (Instance && Instance.get() != this) {
    platform::Destroy(&owner());
    return;
  }
  Instance = this;
  platform::KeepAcrossScenes(&owner());
  core::flow::Register<core::flow::AdsRole>(*this, *this);
  core::flow::Register<core::AppOpenAdsRole>(*this, *this);
}

void AdsController::OnStart() {
  if (Instance.get() != this) return;
  loadAllAds = false;
  adCount_ = 0;
  gameLoaded_ = false;
  isShowingAds = false;
  firstStart = true;
  lastAdTime = Now();
  platform::Handle<AdsController> self = this;
  appToken_ = AdsSdk::AppStateChanged().Add([self](platform::ads::AppState state) {
    if (self) self->OnAppStateChanged(state);
  });
  appSubscribed_ = true;
  ScreenScale = AdsSdk::DeviceScale() > 0 ? AdsSdk::DeviceScale() : 2.8125f;
  ScreenWidth = AdsSdk::SafeWidth() > 0 ? AdsSdk::SafeWidth() : 384;
}

void AdsController::OnDestroy() {
  if (appSubscribed_) AdsSdk::AppStateChanged().Remove(appToken_);
  appSubscribed_ = false;
  core::flow::Unregister<core::flow::AdsRole>(*this);
  core::flow::Unregister<core::AppOpenAdsRole>(*this);
  // A full-screen ad that goes with the facade must not leave the game paused.
  if (isShowingAds) {
    platform::Tweens::Kill(kVolumeTween, true);
    core::flow::RestoreTimeScale();
    platform::AudioListener::set_volume(1);
    isShowingAds = false;
  }
}

// ---- gates ----

bool AdsController::DisabledAds() const {
  const core::RemoteConfig* r = Remote();
  return r != nullptr && !r->ShowInter;
}
bool AdsController::UsePrimoInter() const { return Remote() != nullptr && Remote()->UsePrimoInter; }
bool AdsController::UsePrimoReward() const { return Remote() != nullptr && Remote()->UsePrimoReward; }
bool AdsController::UsePrimoBanner() const { return Remote() != nullptr && Remote()->UsePrimoBanner; }
bool AdsController::UsePrimoMrec() const { return Remote() != nullptr && Remote()->UsePrimoMrec; }
bool AdsController::UsePrimoInterSplash() const { return Remote() != nullptr && Remote()->UsePrimoInterSplash; }
bool AdsController::UseInterOpen() const { return UsePrimoInter() && UsePrimoInterSplash() && !DisabledAds(); }
float AdsController::TimeLoadInter() const { return Remote() != nullptr ? Remote()->TimeLoadInter : 6.0f; }
float AdsController::DurationBetweenAds() const { return Remote() != nullptr ? Remote()->DurationBetweenAds : defaultDuration; }
float AdsController::TimeFirstInter() const { return Remote() != nullptr ? Remote()->TimeFirstInter : 1.0f; }
float AdsController::TimeLoadNative() const {
  const core::RemoteConfig* r = Remote();
  return r != nullptr && r->TimeLoadNativeAds > 0 ? r->TimeLoadNativeAds : 30.0f;
}
int AdsController::CurrentLevel() const {
  const core::GameController* gc = core::GameController::Instance.get();
  return gc != nullptr && gc->_player ? gc->_player->currentLevel : 0;
}
int AdsController::CurrentMode() const {
  const core::GameController* gc = core::GameController::Instance.get();
  return gc != nullptr && gc->_player ? gc->_player->currentMode : 1;
}
bool AdsController::PreloadInterDefault() const {
  const PrimoInter* slot = FindInter(InterName::Inter_Default);
  return slot != nullptr && slot->preload;
}
bool AdsController::AdsStarted() const {
  return started_ && Mediation == AD_MEDIATION::PRIMO && platform::consent::ConsentSdk::CanRequestAds();
}

bool AdsController::NoAdsThisRun() const {
  if (DisabledAds() || Mediation != AD_MEDIATION::PRIMO) return true;
  const CMP* gate = CMP::Instance.get();
  return !started_ && gate != nullptr && gate->endedWithoutAds();
}

int AdsController::adCount() const { return NoAdsThisRun() ? std::max(adCount_, 2) : adCount_; }

// ---- start-up ----

void AdsController::StartSdk(bool launch) {
  // Reached only through the consent gate's continuation; consent must allow ads now.
  if (!platform::consent::ConsentSdk::CanRequestAds() || sdkStarting_) return;
  sdkStarting_ = true;
  Debug(launch ? "Primo first init" : "Primo init");
  AdsSdk::SetPauseAppInBackground(true);
  AdsSdk::SetRaiseEventsOnMainThread(true);
  if (Mediation != AD_MEDIATION::PRIMO) AdsSdk::DisableMediationInitialization();
  platform::Handle<AdsController> self = this;
  AdsSdk::Initialize([self, launch] {
    if (self) self->OnSdkReady(launch);
  });
}

void AdsController::InitSplashInter() { StartSdk(true); }
void AdsController::InitPrimoAds() { StartSdk(false); }

void AdsController::OnSdkReady(bool launch) {
  started_ = true;
  sdkStarting_ = false;
  Debug(launch ? "Primo first init success" : "Primo init success");
  if (!launch) {
    LoadPrimoAds();
    return;
  }
  const core::GameController* gc = core::GameController::Instance.get();
  const core::PlayerModel* player = gc != nullptr ? gc->_player.get() : nullptr;
  if (player != nullptr && player->chooseLang && player->chooseAge) {
    adCount_ += 1;
  } else if (useMrecOpen) {
    LoadMrec(MrecName::Mrec_Open);
  } else {
    // The first-start flag belongs to the first-start screens (the instructor choice clears it);
    // the opening ads only pick which native ad to load.
    RequestNative(player != nullptr && player->firstStart ? NativeName::Native_Language : NativeName::Native_Age, nullptr);
  }
  if (UseInterOpen()) {
    LoadPrimoInter(InterName::Inter_Open);
    // A slot that cannot request still settles the opening ads.
    const PrimoInter* open = FindInter(InterName::Inter_Open);
    if (open == nullptr) LoadInterFail(InterName::Inter_Open);
  } else {
    LoadPrimoAds();
    adCount_ += 1;
  }
}

void AdsController::LoadPrimoAds() {
  if (loadAllAds) return;
  loadAllAds = true;
  if (!DisabledAds()) {
    if (useAppOpen && preloadAdOpen) LoadAdOpen(true);
    if (UsePrimoInter()) PreloadPrimoInter(InterName::Inter_Default);
    if (UsePrimoBanner() && useSmallBanner_) LoadSmallBanner(true);
  }
  if (UsePrimoReward()) PreloadPrimoReward(RewardName::Reward_Default);
}

bool AdsController::IsDuration() {
  const double elapsed = Now() - lastAdTime;
  if (firstStart) {
    firstStart = false;
    return elapsed > TimeFirstInter();
  }
  return elapsed > DurationBetweenAds();
}

void AdsController::SetVolumeFade(float endValue, float duration) {
  Debug("SetVolumeFade: " + PulseLogger::NumberText(endValue));
  platform::Tweens::Kill(kVolumeTween, true);
  platform::Tweens::To<float>([] { return platform::AudioListener::volume(); },
                            [](float v) { platform::AudioListener::set_volume(v); }, endValue, duration)
      .SetId(kVolumeTween)
      .SetRealClock(true);
}

void AdsController::BeginFullScreen() {
  isShowingAds = true;
  SetVolumeFade(0, 0.25f);
  // The city's challenge offers tween the time scale; that tween must not outlive the ad's pause.
  platform::Tweens::Kill(core::flow::kTimeScaleTween);
  platform::Time::setTimeScale(0);
}

void AdsController::EndFullScreen() {
  isShowingAds = false;
  fullScreenPending_ = false;
  SetVolumeFade(1, 1);
  core::flow::RestoreTimeScale();
}

void AdsController::OnAdPaid(const AdValue& value) {
  Defer([value] { PulseLogger::OnImpressAds(value.valueMicros, value.currencyCode); });
}

// ---- slot lookups ----

PrimoInter* AdsController::FindInter(InterName name) {
  for (auto& s : InterAds) {
    if (s.interName == name) return &s;
  }
  return nullptr;
}
const PrimoInter* AdsController::FindInter(InterName name) const {
  return const_cast<AdsController*>(this)->FindInter(name);
}
PrimoReward* AdsController::FindReward(RewardName name) {
  for (auto& s : RewardAds) {
    if (s.rewardName == name) return &s;
  }
  return nullptr;
}
const PrimoReward* AdsController::FindReward(RewardName name) const {
  return const_cast<AdsController*>(this)->FindReward(name);
}
MrecBanner* AdsController::FindMrec(MrecName name) {
  for (auto& s : mrec_banner) {
    if (s.mrecName == name) return &s;
  }
  return nullptr;
}
const MrecBanner* AdsController::FindMrec(MrecName name) const { return const_cast<AdsController*>(this)->FindMrec(name); }
PrimoNative* AdsController::FindNative(NativeName name) {
  for (auto& s : NativeAds) {
    if (s.nativeName == name) return &s;
  }
  return nullptr;
}

// The slots' own operations. Slots live in the facade's lists and are reached again by name in
// every deferred step, so a step never holds a slot across frames.
struct AdsSlotOps {
  // ---- interstitial ----
  static void LoadInter(AdsController& ads, InterName name, bool reset) {
    PrimoInter* slot = ads.FindInter(name);
    if (slot == nullptr || ads.Refused() || !ads.UsePrimoInter()) return;
    slot->isLoading = true;
    if (reset) slot->interRetry = 0;
    const uint64_t generation = ++slot->generation;
    if (slot->interRetry < 0 || slot->interRetry >= static_cast<int>(slot->inter_android.size())) {
      // Nothing (more) to try: the load is over, as a failure.
      slot->isLoading = false;
      ads.LoadInterFail(name);
      return;
    }
    const std::string id = slot->inter_android[static_cast<size_t>(slot->interRetry)];
    if (slot->inter && !slot->inter->showing()) slot->inter->Destroy();
    slot->inter.reset();
    const std::string slotName(slot->Inter_name());
    ads.Debug("Primo " + slotName + " load");
    PulseLogger::InterCall(slotName, "");
    slot->timeLoadInter = Now();
    platform::Handle<AdsController> self = &ads;
    AdsSdk::LoadFullScreen(AdFormat::Interstitial, TrimmedId(id), [self, name, generation](std::shared_ptr<FullScreenAd> ad,
                                                                                       const AdError* error) {
      AdsController* facade = self.get();
      PrimoInter* s = facade != nullptr ? facade->FindInter(name) : nullptr;
      if (s == nullptr || s->generation != generation) return;  // superseded
      const std::string n(s->Inter_name());
      if (!ad || error != nullptr) {
        const AdError e = error != nullptr ? *error : AdError{0, "no ad"};
        facade->Debug("Primo " + n + " load fail: " + platform::Printable(e.message));
        PulseLogger::InterCallFail(n, e.code, "");
        if (s->interRetry < static_cast<int>(s->inter_android.size()) - 1) {
          s->interRetry += 1;
          LoadInter(*facade, name, false);
        } else {
          s->isLoading = false;
          facade->LoadInterFail(name);
        }
        return;
      }
      s->inter = ad;
      facade->Debug("Primo " + n + " load success: " + std::to_string(static_cast<int>(Now() - s->timeLoadInter) % 60));
      PulseLogger::InterReady(n, "");
      RegisterInter(*facade, name, ad);
      s->isLoading = false;
      facade->LoadInterSuccess(name);  // listeners may show it at once
    });
  }

  static void RegisterInter(AdsController& ads, InterName name, const std::shared_ptr<FullScreenAd>& ad) {
    platform::Handle<AdsController> self = &ads;
    std::weak_ptr<FullScreenAd> weak = ad;
    ad->OnPaid = [self](const AdValue& v) {
      if (self) self->OnAdPaid(v);
    };
    ad->OnOpened = [self, name] {
      Defer([self, name] {
        AdsController* f = self.get();
        PrimoInter* s = f != nullptr ? f->FindInter(name) : nullptr;
        if (s == nullptr) return;
        f->Debug("Primo " + std::string(s->Inter_name()) + " show success");
        f->BeginFullScreen();
        PulseLogger::InterShow(s->Inter_name(), s->currentPlacement, f->CurrentLevel(), f->CurrentMode());
      });
    };
    ad->OnClosed = [self, name] {
      Defer([self, name] {
        AdsController* f = self.get();
        PrimoInter* s = f != nullptr ? f->FindInter(name) : nullptr;
        if (s == nullptr) return;
        f->Debug("Primo " + std::string(s->Inter_name()) + " close");
        PulseLogger::InterShowSuccess(s->Inter_name(), s->currentPlacement, f->CurrentLevel(), f->CurrentMode());
        Over(*f, name);
      });
    };
    ad->OnFailedToShow = [self, name](const AdError& error) {
      Defer([self, name, error] {
        AdsController* f = self.get();
        PrimoInter* s = f != nullptr ? f->FindInter(name) : nullptr;
        if (s == nullptr) return;
        f->Debug("Primo " + std::string(s->Inter_name()) + " show fail, error: " + platform::Printable(error.message));
        PulseLogger::InterShowFail(s->Inter_name(), s->currentPlacement, f->CurrentLevel(), f->CurrentMode(), error.code);
        Over(*f, name);
      });
    };
  }

  // The ad is over (closed or failed to show): the game resumes, then the continuation runs once.
  static void Over(AdsController& f, InterName name) {
    PrimoInter* s = f.FindInter(name);
    if (s == nullptr) return;
    f.EndFullScreen();
    std::function<void()> then = std::move(s->OnInterComplete);
    s->OnInterComplete = nullptr;
    const bool preload = s->preload;
    if (then) then();
    if (preload) LoadInter(f, name, true);
  }

  static void ShowInter(AdsController& ads, InterName name, std::function<void()> onSuccess, std::string_view place) {
    PrimoInter* slot = ads.FindInter(name);
    if (slot == nullptr || ads.Refused() || !ads.UsePrimoInter() || ads.FullScreenBusy() || slot->OnInterComplete) {
      if (onSuccess) onSuccess();
      return;
    }
    slot->currentPlacement = place.empty() ? std::string(slot->Inter_name()) : std::string(place);
    PulseLogger::InterShow(slot->Inter_name(), slot->currentPlacement, ads.CurrentLevel(), ads.CurrentMode());
    if (slot->IsReady()) {
      slot->OnInterComplete = std::move(onSuccess);  // set before the show: its events may come at once
      ads.fullScreenPending_ = true;
      slot->inter->Show();
      return;
    }
    PulseLogger::InterShowNotReady(slot->Inter_name(), slot->currentPlacement, ads.CurrentLevel(), ads.CurrentMode());
    if (slot->preload) LoadInter(ads, name, true);
    ads.Debug("Don't have interstitial, use primo - don't use reward");
    if (onSuccess) onSuccess();
  }

  // ---- rewarded ----
  static void LoadReward(AdsController& ads, RewardName name, bool reset) {
    PrimoReward* slot = ads.FindReward(name);
    if (slot == nullptr || ads.Refused() || !ads.UsePrimoReward()) return;
    slot->isLoading = true;
    if (reset) slot->rewardRetry = 0;
    const uint64_t generation = ++slot->generation;
    if (slot->rewardRetry < 0 || slot->rewardRetry >= static_cast<int>(slot->rw_android.size())) {
      slot->isLoading = false;
      if (name == RewardName::Reward_Default) ads.OnRewardLoadFail.Invoke();
      return;
    }
    const std::string id = slot->rw_android[static_cast<size_t>(slot->rewardRetry)];
    if (slot->rewardedAd && !slot->rewardedAd->showing()) slot->rewardedAd->Destroy();
    slot->rewardedAd.reset();
    const std::string slotName(slot->Reward_name());
    ads.Debug("Primo " + slotName + " load");
    PulseLogger::RewardCall(slotName, id);
    platform::Handle<AdsController> self = &ads;
    AdsSdk::LoadFullScreen(AdFormat::Rewarded, TrimmedId(id), [self, name, generation, id](std::shared_ptr<FullScreenAd> ad,
                                                                                     const AdError* error) {
      AdsController* facade = self.get();
      PrimoReward* s = facade != nullptr ? facade->FindReward(name) : nullptr;
      if (s == nullptr || s->generation != generation) return;
      const std::string n(s->Reward_name());
      if (!ad || error != nullptr) {
        const AdError e = error != nullptr ? *error : AdError{0, "no ad"};
        facade->Debug("Primo " + n + " load fail, message: " + platform::Printable(e.message));
        PulseLogger::RewardCallFail(n, e.code, id);
        if (s->rewardRetry < static_cast<int>(s->rw_android.size()) - 1) {
          s->rewardRetry += 1;
          LoadReward(*facade, name, false);
        } else {
          s->isLoading = false;
          if (name == RewardName::Reward_Default) facade->OnRewardLoadFail.Invoke();
        }
        return;
      }
      s->rewardedAd = ad;
      facade->Debug("Primo " + n + " load success");
      PulseLogger::RewardReady(n, id);
      RegisterReward(*facade, name, ad);
      s->isLoading = false;
      if (name == RewardName::Reward_Default) facade->OnRewardLoaded.Invoke();  // a listener may show it at once
    });
  }

  static void RegisterReward(AdsController& ads, RewardName name, const std::shared_ptr<FullScreenAd>& ad) {
    platform::Handle<AdsController> self = &ads;
    ad->OnPaid = [self](const AdValue& v) {
      if (self) self->OnAdPaid(v);
    };
    ad->OnOpened = [self, name] {
      Defer([self, name] {
        AdsController* f = self.get();
        PrimoReward* s = f != nullptr ? f->FindReward(name) : nullptr;
        if (s == nullptr) return;
        PulseLogger::RewardShowSuccess(s->Reward_name(), s->currentPlacement, f->CurrentLevel(), f->CurrentMode());
        f->Debug("Primo " + std::string(s->Reward_name()) + " open: " + s->currentPlacement);
        f->BeginFullScreen();
      });
    };
    ad->OnClosed = [self, name] {
      Defer([self, name] {
        AdsController* f = self.get();
        PrimoReward* s = f != nullptr ? f->FindReward(name) : nullptr;
        if (s == nullptr) return;
        f->Debug("Primo " + std::string(s->Reward_name()) + " close: " + s->currentPlacement);
        RewardOver(*f, name);
      });
    };
    ad->OnFailedToShow = [self, name](const AdError& error) {
      Defer([self, name, error] {
        AdsController* f = self.get();
        PrimoReward* s = f != nullptr ? f->FindReward(name) : nullptr;
        if (s == nullptr) return;
        f->Debug("Primo reward show fail, message: " + platform::Printable(error.message));
        PulseLogger::RewardShowFail(s->Reward_name(), s->currentPlacement, f->CurrentLevel(), f->CurrentMode(), error.code);
        RewardOver(*f, name);
      });
    };
  }

  static void RewardOver(AdsController& f, RewardName name) {
    PrimoReward* s = f.FindReward(name);
    if (s == nullptr) return;
    f.EndFullScreen();
    auto request = std::move(f.rewardRequest_);
    f.rewardRequest_.reset();
    const bool preload = s->preload;
    if (request && request->onEnded) request->onEnded(request->paid);
    if (preload) LoadReward(f, name, true);
  }
};

// ---- interstitials ----

void AdsController::ShowInter(std::string_view place, std::function<void()> onSuccess) {
  interPlacement = std::string(place);
  if (Refused()) {
    Debug("Remote config not show interstitial");
    if (onSuccess) onSuccess();
    return;
  }
  if (!IsDuration()) {
    Debug("Time less than duration config");
    if (onSuccess) onSuccess();
    return;
  }
  if (Mediation == AD_MEDIATION::LODE) {
    PulseLogger::InterShow(lodesrc, interPlacement, CurrentLevel(), CurrentMode());
    PulseLogger::InterShowNotReady(lodesrc, interPlacement, CurrentLevel(), CurrentMode());
  }
  ShowPrimoInter(std::move(onSuccess), InterName::Inter_Default);
}

void AdsController::ShowPrimoInter(std::function<void()> onSuccess, InterName name) {
  if (Refused() || !UsePrimoInter()) {
    if (onSuccess) onSuccess();
    return;
  }
  platform::Handle<AdsController> self = this;
  AdsSlotOps::ShowInter(
      *this, name,
      [self, onSuccess = std::move(onSuccess)] {
        if (AdsController* f = self.get()) f->lastAdTime = Now();
        if (onSuccess) onSuccess();
      },
      interPlacement);
}

void AdsController::ShowInterSplash(std::function<void()> then) {
  if (!UseInterOpen() || Refused()) {
    if (then) then();
    return;
  }
  AdsSlotOps::ShowInter(*this, InterName::Inter_Open, std::move(then), "");
}

bool AdsController::IsInterReady() const {
  const PrimoInter* slot = FindInter(InterName::Inter_Default);
  return !Refused() && slot != nullptr && slot->IsReady();
}

void AdsController::LoadPrimoInter(InterName name) {
  if (Refused() || !UsePrimoInter()) return;
  PrimoInter* slot = FindInter(name);
  if (slot == nullptr || slot->isLoading) return;
  AdsSlotOps::LoadInter(*this, name, true);
}

void AdsController::PreloadPrimoInter(InterName name) {
  const PrimoInter* slot = FindInter(name);
  if (slot == nullptr || !slot->preload) return;
  LoadPrimoInter(name);
}

void AdsController::LoadInterSuccess(InterName name) {
  if (name == InterName::Inter_Open) {
    adCount_ += 1;
    LoadPrimoAds();
    return;
  }
  OnInterLoaded.Invoke();
}

void AdsController::LoadInterFail(InterName name) {
  if (name == InterName::Inter_Open) {
    adCount_ += 1;
    LoadPrimoAds();
    return;
  }
  OnInterFailed.Invoke();
}

// ---- rewarded ----

bool AdsController::IsRewardReady() const {
  const PrimoReward* slot = FindReward(RewardName::Reward_Default);
  return !Refused() && UsePrimoReward() && slot != nullptr && slot->IsReady();
}

void AdsController::LoadPrimoReward(RewardName name) {
  if (Refused() || !UsePrimoReward()) return;
  PrimoReward* slot = FindReward(name);
  if (slot == nullptr || slot->isLoading) return;
  AdsSlotOps::LoadReward(*this, name, true);
}

void AdsController::PreloadPrimoReward(RewardName name) {
  const PrimoReward* slot = FindReward(name);
  if (slot == nullptr || !slot->preload) return;
  LoadPrimoReward(name);
}

void AdsController::ShowReward(core::ADTYPE kind, std::function<void()> onPaid, std::function<void(bool)> onEnded) {
  currentAdType = kind;
  rewardPlacement = std::string(NameOf(kind));
  PrimoReward* slot = FindReward(RewardName::Reward_Default);
  // Refused: by the switches, by consent, while another full-screen ad or rewarded view is under
  // way, or without a slot. A refusal pays nothing and ends the request at once.
  if (Refused() || !UsePrimoReward() || slot == nullptr || FullScreenBusy() || rewardRequest_) {
    if (onEnded) onEnded(false);
    return;
  }
  slot->currentPlacement = rewardPlacement.empty() ? std::string(slot->Reward_name()) : rewardPlacement;
  PulseLogger::RewardShow(slot->Reward_name(), slot->currentPlacement, CurrentLevel(), CurrentMode());
  if (!slot->IsReady()) {
    PulseLogger::RewardShowNotReady(slot->Reward_name(), slot->currentPlacement, CurrentLevel(), CurrentMode());
    if (slot->preload) AdsSlotOps::LoadReward(*this, RewardName::Reward_Default, true);
    OnRewardNotReady.Invoke();
    if (onEnded) onEnded(false);
    return;
  }
  auto request = std::make_shared<RewardRequest>();
  request->id = nextRewardRequest_++;
  request->onPaid = std::move(onPaid);
  request->onEnded = std::move(onEnded);
  rewardRequest_ = request;
  fullScreenPending_ = true;
  std::weak_ptr<RewardRequest> weak = request;
  platform::Handle<AdsController> self = this;
  slot->rewardedAd->Show([self, weak, kind] {
    // One payout per view, to this request only, however often the service reports the reward.
    auto r = weak.lock();
    if (!self || !r || r->paid) return;
    r->paid = true;
    if (r->onPaid) r->onPaid();
    self->OnRewardComplete.Invoke(kind);
  });
}

// ---- small banner ----

void AdsController::LoadSmallBanner(bool reset) {
  if (Refused()) return;
  if (reset) smallBannerRetry = 0;
  if (smallBannerRetry < 0 || smallBannerRetry >= static_cast<int>(small_banner_android.size())) return;
  if (bannerSmall) bannerSmall->Destroy();
  const std::string id = small_banner_android[static_cast<size_t>(smallBannerRetry)];
  Debug("Primo " + small_banner + " request");
  PulseLogger::BannerCall(small_banner, id);
  bannerSmall = AdsSdk::CreateBanner(TrimmedId(id), adaptiveBanner ? platform::ads::BannerSize::Adaptive
                                                               : platform::ads::BannerSize::Standard,
                                     small_banner_pos);
  std::map<std::string, std::string> extras;
  if (collapseBanner) extras["collapsible"] = "bottom";
  platform::Handle<AdsController> self = this;
  std::weak_ptr<platform::ads::BannerView> weak = bannerSmall;
  bannerSmall->OnLoaded = [self, weak, id] {
    Defer([self, weak, id] {
      AdsController* f = self.get();
      auto view = weak.lock();
      if (f == nullptr || !view || view != f->bannerSmall) return;
      PulseLogger::BannerReady(f->small_banner, id);
      f->Debug("Primo " + f->small_banner + " load success");
      if (f->collapseBanner || f->showSmallBanner) {
        view->Show();
      } else {
        view->Hide();
      }
    });
  };
  bannerSmall->OnFailed = [self, weak, id](const AdError& error) {
    Defer([self, weak, id, error] {
      AdsController* f = self.get();
      auto view = weak.lock();
      if (f == nullptr || !view || view != f->bannerSmall) return;
      PulseLogger::BannerCallFail(f->small_banner, error.code, id);
      f->Debug("Primo " + f->small_banner + " load fail, message: " + platform::Printable(error.message));
      if (f->smallBannerRetry < static_cast<int>(f->small_banner_android.size()) - 1) {
        f->smallBannerRetry += 1;
        f->LoadSmallBanner(false);
      }
    });
  };
  bannerSmall->OnPaid = [self](const AdValue& v) {
    if (self) self->OnAdPaid(v);
  };
  if (collapseBanner) {
    bannerSmall->Show();
  } else {
    bannerSmall->Hide();
  }
  bannerSmall->Load(extras);
}

void AdsController::ShowSmallBanner() {
  if (Refused() || !UsePrimoBanner()) {
    if (bannerSmall) bannerSmall->Hide();
    return;
  }
  showSmallBanner = true;
  Debug("Primo " + small_banner + " show");
  if (bannerSmall) bannerSmall->Show();
}

void AdsController::HideSmallBanner() {
  showSmallBanner = false;
  Debug("Primo " + small_banner + " hide");
  if (bannerSmall) bannerSmall->Hide();
}

// ---- medium rectangles ----

namespace {

platform::ads::BannerPosition NamedPosition(RectanglePosition place) {
  using P = platform::ads::BannerPosition;
  switch (place) {
    case RectanglePosition::Center: return P::Center;
    case RectanglePosition::Top: return P::Top;
    case RectanglePosition::Bottom: return P::Bottom;
    case RectanglePosition::TopLeft: return P::TopLeft;
    case RectanglePosition::TopRight: return P::TopRight;
    case RectanglePosition::BottomRight: return P::BottomRight;
    default: return P::BottomLeft;
  }
}

MrecBanner* Mrec(AdsController& ads, MrecName name) {
  for (auto& m : ads.mrec_banner) {
    if (m.mrecName == name) return &m;
  }
  return nullptr;
}

void MrecSettled(AdsController& ads, MrecName name) {
  if (MrecBanner* s = Mrec(ads, name)) s->isLoading = false;
  ads.MrecLoaded(name);
}

void LoadMrecBanner(AdsController& ads, MrecName name, bool reset) {
  MrecBanner* slot = Mrec(ads, name);
  if (slot == nullptr) return;
  const double now = Now();
  if (slot->isAvailable && !slot->ForceLoadOnCall && !slot->isDisplayed && now - slot->timeLoad < slot->timeExpire) {
    return;  // the loaded, never shown rectangle is reused
  }
  slot->timeLoad = now;
  slot->isLoading = true;
  if (reset) slot->mrecRetry = 0;
  const uint64_t generation = ++slot->generation;
  if (slot->mrecRetry < 0 || slot->mrecRetry >= static_cast<int>(slot->mrec_android.size())) {
    MrecSettled(ads, name);  // nothing (more) to try: settled as a failure
    return;
  }
  if (slot->mrecBanner) slot->mrecBanner->Destroy();
  slot->isAvailable = false;
  const std::string n(slot->Mrec_name());
  ads.Debug("Primo " + n + " request");
  PulseLogger::BannerCall(n, "");
  slot->mrecBanner =
      AdsSdk::CreateBanner(TrimmedId(slot->mrec_android[static_cast<size_t>(slot->mrecRetry)]),
                           platform::ads::BannerSize::MediumRectangle, platform::ads::BannerPosition::BottomLeft);
  platform::Handle<AdsController> self = &ads;
  slot->mrecBanner->OnLoaded = [self, name, generation] {
    Defer([self, name, generation] {
      AdsController* f = self.get();
      MrecBanner* s = f != nullptr ? Mrec(*f, name) : nullptr;
      if (s == nullptr || s->generation != generation) return;
      PulseLogger::BannerReady(s->Mrec_name(), "");
      f->Debug("Primo " + std::string(s->Mrec_name()) + " load success");
      s->isDisplayed = false;
      s->isAvailable = true;
      if (s->mrecBanner) {
        if (s->showMrec) {
          s->mrecBanner->Show();
        } else {
          s->mrecBanner->Hide();
        }
      }
      MrecSettled(*f, name);
    });
  };
  slot->mrecBanner->OnFailed = [self, name, generation](const AdError& error) {
    Defer([self, name, generation, error] {
      AdsController* f = self.get();
      MrecBanner* s = f != nullptr ? Mrec(*f, name) : nullptr;
      if (s == nullptr || s->generation != generation) return;
      PulseLogger::BannerCallFail(s->Mrec_name(), error.code, "");
      f->Debug("Primo " + std::string(s->Mrec_name()) + " load fail, message: " + platform::Printable(error.message));
      if (s->mrecRetry < static_cast<int>(s->mrec_android.size()) - 1) {
        s->mrecRetry += 1;
        LoadMrecBanner(*f, name, false);
      } else {
        MrecSettled(*f, name);
      }
    });
  };
  slot->mrecBanner->OnPaid = [self](const AdValue& v) {
    if (self) self->OnAdPaid(v);
  };
  ads.SetBannerPos(slot->mrecBanner.get(), slot->mrec_pos, slot->mrec_offset);
  slot->mrecBanner->Load();
  slot->mrecBanner->Hide();
}

}  // namespace

void AdsController::LoadMrec(std::string_view mrec) { LoadMrec(MrecByName(mrec)); }

void AdsController::LoadMrec(MrecName name) {
  MrecBanner* slot = FindMrec(name);
  if (slot == nullptr) {
    if (name == MrecName::Mrec_Open) MrecLoaded(name);  // no slot: the opening ad settles at once
    return;
  }
  if (Refused()) {
    if (name == MrecName::Mrec_Open) MrecLoaded(name);
    return;
  }
  if (slot->isLoading) return;
  LoadMrecBanner(*this, name, true);
}

void AdsController::ShowMrec(std::string_view mrec, bool reload) {
  MrecBanner* slot = FindMrec(MrecByName(mrec));
  if (slot == nullptr) return;
  if (Refused() || !UsePrimoMrec()) {
    if (slot->mrecBanner) slot->mrecBanner->Hide();
    return;
  }
  slot->showMrec = true;
  const RectanglePosition place = slot->mrec_pos;
  Debug("Primo " + std::string(slot->Mrec_name()) + " show: " + std::string(NameOf(place)));
  if (slot->mrecBanner) {
    slot->isDisplayed = true;
    SetBannerPos(slot->mrecBanner.get(), place, slot->mrec_offset);
    slot->mrecBanner->Show();
  } else if (reload) {
    LoadMrecBanner(*this, slot->mrecName, true);
  }
}

void AdsController::HideMrec(std::string_view mrec) {
  MrecBanner* slot = FindMrec(MrecByName(mrec));
  if (slot == nullptr) return;
  slot->showMrec = false;
  Debug("Primo " + std::string(slot->Mrec_name()) + " hide");
  if (slot->mrecBanner) slot->mrecBanner->Hide();
}

void AdsController::HideMrec() {
  for (auto& slot : mrec_banner) HideMrec(slot.Mrec_name());
}

bool AdsController::CheckMrec(std::string_view mrec) const {
  const MrecBanner* slot = FindMrec(MrecByName(mrec));
  // No one should wait for a rectangle that cannot come.
  if (slot == nullptr || slot->mrec_android.empty() || Refused()) return true;
  return slot->mrecBanner != nullptr;
}

void AdsController::MrecLoaded(MrecName name) {
  if (name == MrecName::Mrec_Open) adCount_ += 1;
  OnMrecLoaded.Invoke();
}

void AdsController::SetBannerPos(platform::ads::BannerView* view, RectanglePosition place,
                                 platform::Vector2 offset) const {
  if (view == nullptr || place == RectanglePosition::None) return;
  if (place != RectanglePosition::Left && place != RectanglePosition::Right) {
    view->SetPosition(NamedPosition(place));
    return;
  }
  const float scale = AdsSdk::DeviceScale() > 0 ? AdsSdk::DeviceScale() : 2.8125f;
  const float W = AdsSdk::SafeWidth() > 0 ? AdsSdk::SafeWidth() : 384.0f;
  const float sw = static_cast<float>(platform::Application::ScreenWidth());
  const float sh = static_cast<float>(platform::Application::ScreenHeight());
  const float r = sh > 0 ? sw / sh : 16.0f / 9.0f;
  const float H = r > 0 ? W / r : W;  // the height in the same units, in either orientation
  const int h = static_cast<int>(view->HeightPixels() / scale);
  const int y = static_cast<int>(static_cast<float>(static_cast<int>(H - static_cast<float>(h))) * 0.5f);
  if (place == RectanglePosition::Left) {
    view->SetPosition(static_cast<int>(offset.x), y - static_cast<int>(offset.y));
    return;
  }
  const int w = static_cast<int>(view->WidthPixels() / scale);
  const int x = static_cast<int>(W - static_cast<float>(w));
  view->SetPosition(x + static_cast<int>(offset.x), y - static_cast<int>(offset.y));
}

// ---- app-open ----

void AdsController::LoadAdOpen(bool reset) {
  if (Refused()) return;
  if (reset) openAdsRetry = 0;
  if (!gameLoaded_) {
    loadOpenAd_ = false;
    return;
  }
  if (openAdsRetry < 0 || openAdsRetry >= static_cast<int>(openad_android.size())) {
    if (loadOpenAd_) {
      loadOpenAd_ = false;
      OnAppOpenLoad_.Invoke(false);  // nothing to wait for
    }
    return;
  }
  if (openAd && !openAd->showing()) openAd->Destroy();
  openAd.reset();
  Debug("Primo openads load");
  PulseLogger::OpenadsCall();
  platform::Handle<AdsController> self = this;
  AdsSdk::LoadFullScreen(AdFormat::AppOpen, TrimmedId(openad_android[static_cast<size_t>(openAdsRetry)]),
                         [self](std::shared_ptr<FullScreenAd> ad, const AdError* error) {
                           AdsController* f = self.get();
                           if (f == nullptr) return;
                           if (!ad || error != nullptr) {
                             const AdError e = error != nullptr ? *error : AdError{0, "no ad"};
                             f->Debug("Primo load openads fail, reason: " + platform::Printable(e.message));
                             PulseLogger::OpenadsFail(e.code);
                             if (f->openAdsRetry < static_cast<int>(f->openad_android.size()) - 1) {
                               f->openAdsRetry += 1;
                               f->LoadAdOpen(false);
                             } else if (f->loadOpenAd_) {
                               f->loadOpenAd_ = false;
                               f->OnAppOpenLoad_.Invoke(false);
                             }
                             return;
                           }
                           f->Debug("Primo load openads success");
                           PulseLogger::OpenadsReady();
                           f->openAd = ad;
                           auto over = [self] {
                             AdsController* c = self.get();
                             if (c == nullptr) return;
                             c->openAd.reset();
                             if (c->isShowingAppOpen) {
                               c->isShowingAppOpen = false;
                               c->EndFullScreen();
                             }
                             c->fullScreenPending_ = false;
                             if (c->preloadAdOpen) {
                               c->LoadAdOpen(true);
                             } else {
                               c->loadOpenAd_ = false;
                               c->OnAppOpenLoad_.Invoke(false);
                             }
                           };
                           ad->OnOpened = [self] {
                             Defer([self] {
                               AdsController* c = self.get();
                               if (c == nullptr) return;
                               c->Debug("Primo show openads success");
                               c->isShowingAppOpen = true;
                               c->BeginFullScreen();  // the game does not run on behind the ad
                               PulseLogger::OpenadsShowSuccess();
                             });
                           };
                           ad->OnClosed = [self, over] {
                             Defer([self, over] {
                               if (AdsController* c = self.get()) c->Debug("Primo openads close");
                               over();
                             });
                           };
                           ad->OnFailedToShow = [self, over](const AdError& e) {
                             Defer([self, over, e] {
                               PulseLogger::OpenadsShowFail(e.code);
                               if (AdsController* c = self.get()) c->Debug("Primo show openads fail, reason: " + platform::Printable(e.message));
                               over();
                             });
                           };
                           ad->OnPaid = [self](const AdValue& v) {
                             if (self) self->OnAdPaid(v);
                           };
                         });
}

void AdsController::ShowPrimoOpenAds() {
  Debug(std::string("Primo show open ads: ") + (!isShowingAds ? "True" : "False"));
  PulseLogger::OpenadsShow();
  if (Refused() || FullScreenBusy()) return;
  if (openAd && openAd->CanShow()) {
    fullScreenPending_ = true;
    openAd->Show();
    return;
  }
  PulseLogger::OpenadsNotReady();
  if (preloadAdOpen) LoadAdOpen(true);
}

bool AdsController::OpenAdsReady() const { return useAppOpen && !Refused() && openAd && openAd->CanShow(); }

void AdsController::OnAppStateChanged(platform::ads::AppState state) {
  if (state != platform::ads::AppState::Foreground) return;
  if (hideApp) {
    hideApp = false;  // back from the store: no app-open ad this time
    return;
  }
  if (!gameLoaded_ || Refused() || !useAppOpen || FullScreenBusy()) return;
  if (loadOpenAd_ && !preloadAdOpen) return;
  if (preloadAdOpen) {
    ShowPrimoOpenAds();
    return;
  }
  loadOpenAd_ = true;
  OnAppOpenLoad_.Invoke(true);
  LoadAdOpen(true);
}

// ---- natives ----

void AdsController::RequestNative(std::string_view native, platform::SceneObject& panel) {
  RequestNative(NativeByName(native), panel.FindComponent<PrimoNativeUI>());
}

}  // namespace services
