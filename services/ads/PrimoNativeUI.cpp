#include "services/ads/PrimoNativeUI.h"

#include "core/flow/GameController.h"
#include "platform/core/Time.h"
#include "services/ads/AdsController.h"
#include "platform/i18n/Localization.h"

namespace services {

ENGINE_REGISTER(PrimoNativeUI)
ENGINE_METHOD(PrimoNativeUI, OnNativeClose)
ENGINE_METHOD(PrimoNativeUI, OnClickBanner)

void PrimoNativeUI::Describe(platform::content::Fields<PrimoNativeUI>& f) {
  DescribePopup(f);
  f.Add("adIcon", &PrimoNativeUI::adIcon)
      .Add("adChoices", &PrimoNativeUI::adChoices)
      .Add("adLabel", &PrimoNativeUI::adLabel)
      .Add("adHeadline", &PrimoNativeUI::adHeadline)
      .Add("adCTA", &PrimoNativeUI::adCTA)
      .Add("adCallToAction", &PrimoNativeUI::adCallToAction)
      .Add("adAdvertiser", &PrimoNativeUI::adAdvertiser)
      .Add("adImage", &PrimoNativeUI::adImage)
      .Add("adBody", &PrimoNativeUI::adBody)
      .Add("adRating", &PrimoNativeUI::adRating)
      .Add("adPrice", &PrimoNativeUI::adPrice)
      .Add("adStore", &PrimoNativeUI::adStore)
      .Add("adMessage", &PrimoNativeUI::adMessage)
      .Add("nativeName", &PrimoNativeUI::nativeName)
      .Add("totalCountDown", &PrimoNativeUI::totalCountDown)
      .Add("adLoading", &PrimoNativeUI::adLoading)
      .Add("btnClose", &PrimoNativeUI::btnClose)
      .Add("txtClose", &PrimoNativeUI::txtClose)
      .Add("adImageDefault", &PrimoNativeUI::adImageDefault)
      .Add("isDebug", &PrimoNativeUI::isDebug)
      .Add("rotateSpeed", &PrimoNativeUI::rotateSpeed)
      .Add("timeDelayClose", &PrimoNativeUI::timeDelayClose);
}

void PrimoNativeUI::OnEnable() {
  core::PopupBase::OnEnable();
  closing_ = false;
  if (AdsController* ads = AdsController::Instance.get()) {
    platform::Handle<PrimoNativeUI> self = this;
    loadedToken_ = ads->OnNativeLoaded.Add([self] {
      if (self) self->OnNativeLoaded();
    });
    if (nativeName == NativeUIName::Native_Banner) {
      clickToken_ = ads->OnNativeClick.Add([self] {
        if (self) self->OnClickBanner();
      });
    }
    subscribed_ = true;
    if (nativeName == NativeUIName::Native_Inter) ads->HideMrec();
  }
  if (nativeName != NativeUIName::Native_Inter) return;
  if (loadingNativeInter) {
    if (adLoading) adLoading->SetActive(true);
    if (adIcon) adIcon->owner().SetActive(false);
  }
  if (txtClose && txtClose->owner().parent() != nullptr) txtClose->owner().parent()->SetActive(true);
  if (btnClose) btnClose->owner().SetActive(false);
  closeEnabled_ = false;
  StartRoutine(CloseRoutine());
}

void PrimoNativeUI::OnDisable() {
  core::PopupBase::OnDisable();
  if (subscribed_) {
    if (AdsController* ads = AdsController::Instance.get()) {
      ads->OnNativeLoaded.Remove(loadedToken_);
      if (nativeName == NativeUIName::Native_Banner) ads->OnNativeClick.Remove(clickToken_);
    }
    subscribed_ = false;
  }
  if (nativeName == NativeUIName::Native_Inter) loadingNativeInter = true;
}

void PrimoNativeUI::OnUpdate() {
  if (nativeName != NativeUIName::Native_Inter || !loadingNativeInter || !adLoading) return;
  adLoading->transform().Rotate(platform::Vector3(0, 0, -rotateSpeed * platform::Time::deltaTime()));
}

platform::Routine PrimoNativeUI::CloseRoutine() {
  int n = totalCountDown - timeDelayClose;
  if (txtClose) txtClose->text = platform::i18n::Format("{0} seconds remining", {n});
  while (n > 0) {
    if (txtClose) txtClose->text = platform::i18n::Format("{0} seconds remining", {n});
    co_await platform::WaitGameSeconds(1);
    n -= 1;
  }
  if (txtClose && txtClose->owner().parent() != nullptr) txtClose->owner().parent()->SetActive(false);
  // Shown, but it swallows taps without closing until the delay is over (no tap reaches the ad).
  if (btnClose) {
    btnClose->owner().SetActive(true);
    btnClose->interactable = false;
  }
  for (int i = 0; i < timeDelayClose; ++i) co_await platform::WaitGameSeconds(1);
  if (btnClose) btnClose->interactable = true;
  closeEnabled_ = true;
  if (adIcon) adIcon->owner().SetActive(true);
  if (adLoading) adLoading->SetActive(false);
}

void PrimoNativeUI::OnNativeLoaded() {
  if (nativeName == NativeUIName::Native_Banner) {
    const core::GameController* gc = core::GameController::Instance.get();
    owner().SetActive(gc != nullptr && gc->_nativebannerShowing);
    return;
  }
  if (nativeName != NativeUIName::Native_Inter) return;
  loadingNativeInter = false;
  if (adLoading) adLoading->SetActive(false);
  if (adIcon) adIcon->owner().SetActive(true);
}

void PrimoNativeUI::OnClickBanner() {
  if (nativeName != NativeUIName::Native_Banner) return;
  if (adHeadline) adHeadline->raycastTarget = false;
  if (core::GameController* gc = core::GameController::Instance.get()) {
    gc->HideAllBanner();
    gc->ShowNativeDefault();
  }
}

void PrimoNativeUI::OnNativeClose() {
  if (nativeName != NativeUIName::Native_Inter || closing_) return;  // a second tap while it hides
  closing_ = true;
  platform::Handle<PrimoNativeUI> self = this;
  Hide(true, [self] {
    if (!self) return;
    if (auto then = self->OnInterSuccess) then();
  });
}

}  // namespace services
