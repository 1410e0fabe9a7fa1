#include "services/ads/ButtonReward.h"

#include "core/audio/AudioController.h"
#include "services/ads/AdHelpers.h"
#include "services/ads/AdsController.h"

namespace services {

ENGINE_REGISTER(ButtonReward)
// ShowReward is overloaded; the scenes bind the plain click handler.
[[maybe_unused]] static const platform::ui::MethodRegistrar<ButtonReward> show_reward_method(
    "ShowReward", static_cast<void (ButtonReward::*)()>(&ButtonReward::ShowReward));
ENGINE_METHOD(ButtonReward, SetAdsType)
ENGINE_METHOD(ButtonReward, ClickSound)

namespace {

constexpr const char* kLoadedCall = "OnRewardLoaded";

AdsController* Ads() { return AdsController::Instance.get(); }

void SetActive(const platform::Handle<platform::SceneObject>& object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace

void ButtonReward::Describe(platform::content::Fields<ButtonReward>& f) {
  f.Add("activeOnEnable", &ButtonReward::activeOnEnable)
      .Add("_button", &ButtonReward::_button)
      .Add("Loading", &ButtonReward::Loading)
      .Add("Content", &ButtonReward::Content)
      .Add("adType", &ButtonReward::adType)
      .Add("OnRewardSuccess", &ButtonReward::OnRewardSuccess)
      .Add("disableCountdown", &ButtonReward::disableCountdown);
}

void ButtonReward::OnCreate() {
  if (!_button) _button = FindComponent<platform::ui::Button>();
}

void ButtonReward::OnEnable() {
  rewardLoading = false;
  RestoreFace();
  if (AdsController* ads = Ads()) {
    platform::Handle<ButtonReward> self = this;
    loadedToken_ = ads->RewardLoaded().Add([self] {
      if (self) self->OnRewardLoaded();
    });
    loadedSubscribed_ = true;
  }
  if (activeOnEnable && _button) {
    platform::Handle<ButtonReward> self = this;
    clickToken_ = _button->onClick.AddListener([self] {
      if (self) self->ShowReward();
    });
    clickSubscribed_ = true;
  }
}

void ButtonReward::OnDisable() {
  if (loadedSubscribed_) {
    if (AdsController* ads = Ads()) ads->RewardLoaded().Remove(loadedToken_);
    loadedSubscribed_ = false;
  }
  if (clickSubscribed_ && _button) _button->onClick.RemoveListener(clickToken_);
  clickSubscribed_ = false;
  // A load wait ends with the button; a view already on screen still pays this button.
  if (rewardLoading) {
    rewardLoading = false;
    CancelCall(kLoadedCall);
    ShowWaitingScreen(false);
  }
}

void ButtonReward::ShowReward(std::function<void()> onSuccess) {
  if (requestPending_ || rewardLoading) return;  // a second press while the first is under way
  OnRewardComplete = std::move(onSuccess);
  ShowReward();
}

void ButtonReward::ShowReward() {
  AdsController* ads = Ads();
  if (ads == nullptr || requestPending_ || rewardLoading) return;
  if (!disableCountdown) ShowWaitingScreen(true);
  if (ads->IsRewardReady()) {
    Request();
    return;
  }
  rewardLoading = true;
  SetActive(Loading, true);
  SetActive(Content, false);
  ads->LoadReward();
  platform::Handle<ButtonReward> self = this;
  CallLater(kLoadedCall, TimeLoadInterSeconds(), [self] {
    if (self) self->OnRewardLoaded();
  });
}

void ButtonReward::OnRewardLoaded() {
  if (!rewardLoading) return;
  rewardLoading = false;
  CancelCall(kLoadedCall);
  ShowWaitingScreen(false);
  RestoreFace();
  Request();
}

void ButtonReward::Request() {
  AdsController* ads = Ads();
  if (ads == nullptr) {
    Ended();
    return;
  }
  requestPending_ = true;
  platform::Handle<ButtonReward> self = this;
  ads->ShowReward(
      adType,
      [self] {
        if (self) self->Paid();
      },
      [self](bool) {
        if (self) self->Ended();
      });
}

void ButtonReward::Paid() {
  OnRewardSuccess.Invoke();
  if (auto extra = std::move(OnRewardComplete)) {
    OnRewardComplete = nullptr;
    extra();
  }
  RestoreFace();
  ShowWaitingScreen(false);
}

void ButtonReward::Ended() {
  requestPending_ = false;
  OnRewardComplete = nullptr;
  RestoreFace();
  ShowWaitingScreen(false);
}

void ButtonReward::RestoreFace() {
  SetActive(Loading, false);
  SetActive(Content, true);
}

void ButtonReward::ClickSound() {
  if (core::AudioController* audio = core::AudioController::Instance.get()) audio->Click();
}

}  // namespace services
