#include "services/ads/LoadingInter.h"

#include "services/ads/AdHelpers.h"
#include "services/ads/AdsController.h"
#include "services/ads/PrimoNativeUI.h"

namespace services {

ENGINE_REGISTER(LoadingInter)

platform::Handle<LoadingInter> LoadingInter::Instance;

namespace {

constexpr const char* kDelayCall = "ShowInterDelay";

}  // namespace

void LoadingInter::OnCreate() {
  Instance = this;
  core::flow::Register<core::flow::InterScreenRole>(*this, *this);
}

void LoadingInter::OnStart() {
  platform::Handle<LoadingInter> self = this;
  if (AdsController* ads = AdsController::Instance.get()) {
    loadedToken_ = ads->OnInterLoaded.Add([self] {
      if (self) self->ShowInterDelay();
    });
    failedToken_ = ads->OnInterFailed.Add([self] {
      if (self) self->ShowInterDelay();
    });
    subscribed_ = true;
  }
  if (PrimoNativeUI* panel = nativeInter.get()) {
    panel->OnInterSuccess = [self] {
      if (self) self->ShowNativeInter();
    };
    if (panel->owner().ownActive()) panel->Hide(true);
  }
}

void LoadingInter::OnDestroy() {
  core::flow::Unregister<core::flow::InterScreenRole>(*this);
  if (subscribed_) {
    if (AdsController* ads = AdsController::Instance.get()) {
      ads->OnInterLoaded.Remove(loadedToken_);
      ads->OnInterFailed.Remove(failedToken_);
    }
  }
  if (PrimoNativeUI* panel = nativeInter.get()) panel->OnInterSuccess = nullptr;
}

void LoadingInter::ShowInter(std::string_view placement, bool isShow, std::function<void()> OnSuccess) {
  AdsController* ads = AdsController::Instance.get();
  if (!isShow || ads == nullptr) {
    if (OnSuccess) OnSuccess();
    return;
  }
  if (ads->PreloadInterDefault()) {
    ads->ShowInter(placement, std::move(OnSuccess));
    return;
  }
  // The waiting path needs the interstitial to be allowed at all and no other request under way;
  // without a panel to end on, the ad's own close continues.
  const bool allowed = !ads->Refused() && ads->UsePrimoInter();
  if (allowed && !pending_ && !nativeInter) {
    ads->ShowInter(placement, std::move(OnSuccess));
    return;
  }
  if (!allowed || pending_) {
    if (OnSuccess) OnSuccess();
    return;
  }
  pending_ = true;
  showInter = false;
  CurrentPlacement = std::string(placement);
  OnInterSuccess = std::move(OnSuccess);
  if (ads->IsInterReady()) {
    ShowInterDelay();
    return;
  }
  ShowWaitingScreen(true);
  ads->LoadPrimoInter(InterName::Inter_Default);
  platform::Handle<LoadingInter> self = this;
  CallLater(kDelayCall, ads->TimeLoadInter(), [self] {
    if (self) self->ShowInterDelay();
  });
}

void LoadingInter::ShowInterDelay() {
  AdsController* ads = AdsController::Instance.get();
  if (ads == nullptr || ads->PreloadInterDefault() || !pending_ || showInter) return;
  showInter = true;
  CancelCall();
  ShowWaitingScreen(false);
  StartRoutine(RequestNativeRoutine());
  ads->ShowInter(CurrentPlacement, {});
  if (PrimoNativeUI* panel = nativeInter.get()) panel->Show(true);
}

platform::Routine LoadingInter::RequestNativeRoutine() {
  if (AdsController* ads = AdsController::Instance.get()) ads->RequestNative(NativeName::Native_Inter, nativeInter.get());
  co_await platform::NextFrame();
}

void LoadingInter::ShowNativeInter() {
  if (!pending_) return;
  pending_ = false;
  showInter = false;
  std::function<void()> then = std::move(OnInterSuccess);
  OnInterSuccess = nullptr;
  if (then) then();
}

}  // namespace services
