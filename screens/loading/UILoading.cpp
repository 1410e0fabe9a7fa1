#include "screens/loading/UILoading.h"

#include <memory>
#include <optional>

#include "core/flow/GameController.h"
#include "core/scenes/SceneHelper.h"
#include "core/ui/UIManager.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "screens/ScreenSeams.h"

namespace screens {

ENGINE_REGISTER(UILoading)
ENGINE_METHOD(UILoading, CancelLoadAd)

void UILoading::Describe(platform::content::Fields<UILoading>& f) {
  DescribePopup(f);
  f.Add("imgFill", &UILoading::imgFill)
      .Add("lstTip", &UILoading::lstTip)
      .Add("txtTip", &UILoading::txtTip)
      .Add("startScene", &UILoading::startScene)
      .Add("maxTimeLoad", &UILoading::maxTimeLoad)
      .Add("speedLoad", &UILoading::speedLoad);
}

float UILoading::TimeLoadOpenAds() const {
  core::GameController* game = core::GameController::Instance.get();
  if (game != nullptr && game->remoteConfig) return game->remoteConfig->TimeLoadOpenAds;
  return 5;
}

void UILoading::OnEnable() {
  core::PopupBase::OnEnable();
  services::AdsController* ads = screens::Ads();
  if (ads != nullptr && ads->loadOpenAd()) CallLater("CancelLoadAd", TimeLoadOpenAds(), [this] { CancelLoadAd(); });
}

// A cancel left pending would end the next overlay early.
void UILoading::OnDisable() { CancelCall("CancelLoadAd"); }

void UILoading::OnStart() {
  if (timerLoad) StartRoutine(StartUp());
}

platform::Routine UILoading::StartUp() {
  co_await platform::WaitGameSeconds(0.25f);
  // A failed first load is tried once more; after that the game goes on without it (the garage
  // return loads its own scene), so the start-up never waits for ever.
  for (int attempt = 0; attempt < 2 && !loaded; ++attempt) {
    if (!core::SceneHelper::instance) break;  // no loader: nothing will ever report
    BeginLoad();
    co_await platform::WaitUntilTrue([this] { return report_ && report_->has_value(); });
    core::GameController* game = core::GameController::Instance.get();
    if (services::AdsController* ads = screens::Ads(); ads != nullptr && game != nullptr && game->_player &&
                                                      !game->_player->firstStart) {
      ads->LoadMrec("Mrec_Daily");
    }
    loaded = **report_;
    if (!loaded) platform::Log::Error("[UILoading] Could not load " + startScene);
  }
  if (!loaded) loaded = true;  // hand over anyway
}

void UILoading::BeginLoad() {
  // Shared with the loader's callback, which may outlive this screen's routine.
  report_ = std::make_shared<std::optional<bool>>();
  core::SceneHelper::LoadScene(startScene, [report = report_](bool ok) { *report = ok; });
}

void UILoading::HandOver() {
  timerLoad = false;
  if (platform::ui::Slider* bar = imgFill.get()) {
    if (platform::Transform* parent = bar->transform().parent()) parent->owner().SetActive(false);
  }
  auto then = [] {
    if (core::GameController* game = core::GameController::Instance.get()) game->GetUserInfo();
  };
  if (services::AdsController* ads = screens::Ads()) {
    ads->ShowInterSplash(then);
  } else {
    then();
  }
}

void UILoading::EndOverlay() {
  CancelCall("CancelLoadAd");
  if (core::UIManager* manager = core::UIManager::Instance.get()) manager->LoadingAds(false);
}

void UILoading::CancelLoadAd() {
  if (services::AdsController* ads = screens::Ads()) ads->set_loadOpenAd(false);
  EndOverlay();
}

void UILoading::OnUpdate() {
  if (timerLoad) {
    platform::ui::Slider* bar = imgFill.get();
    const float value = bar != nullptr ? bar->value() : currentTimeLoad / maxTimeLoad;
    if (value >= 1 && loaded) {
      HandOver();
    } else {
      if (bar != nullptr) bar->set_value(currentTimeLoad / maxTimeLoad);
      // Without an ad facade there are no opening ads to wait for.
      services::AdsController* ads = screens::Ads();
      if (ads == nullptr || ads->adCount() > 1) targetLoad = 1;
    }
  } else if (services::AdsController* ads = screens::Ads();
             ads != nullptr && ads->loadOpenAd() && ads->OpenAdsReady()) {
    ads->set_loadOpenAd(false);
    EndOverlay();
    ads->ShowPrimoOpenAds();
  }
  if (currentTimeLoad < maxTimeLoad) {
    currentTimeLoad += platform::Time::deltaTime() * (targetLoad >= 1 ? speedLoad : 1);
  }
  if (txtTip && !lstTip.empty()) {
    currentTime += platform::Time::deltaTime();
    if (currentTime >= 1.5f) {
      currentTime = 0;
      currentTip = (currentTip + 1) % static_cast<int>(lstTip.size());
      txtTip->text = lstTip[static_cast<size_t>(currentTip)];
    }
  }
}

void UILoading::ShowCompleted() {
  core::PopupBase::ShowCompleted();
  if (services::AdsController* ads = screens::Ads()) ads->HideAllMrec();
}

}  // namespace screens
