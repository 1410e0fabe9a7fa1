#include "core/flow/GameController.h"

#include "core/audio/AudioController.h"
#include "core/data/DataManager.h"
#include "core/data/LocalConfig.h"
#include "core/flow/Services.h"
#include "core/profile/Utility.h"
#include "core/scenes/SceneHelper.h"
#include "core/ui/UIManager.h"
#include "platform/app/Application.h"
#include "platform/app/Clock.h"
#include "platform/core/Time.h"
#include "platform/i18n/Localization.h"
#include "platform/log/Log.h"
#include "platform/services/SocialSdk.h"

namespace core {

using platform::Application;

ENGINE_REGISTER(GameController)

platform::Handle<GameController> GameController::Instance;

namespace {

constexpr int kTargetFrameRate = 60;
constexpr float kResultDelay = 0.6f;  // after the HUD's banner, before the interstitial gate
constexpr std::string_view kMrecStartLevel = "Mrec_Start_Level";
constexpr std::string_view kMrecDaily = "Mrec_Daily";
constexpr std::string_view kNativeBanner = "Native_Banner";

flow::AdsRole* Ads() { return flow::Find<flow::AdsRole>(); }
UIManager* Screens() { return UIManager::Instance.get(); }

// The remote-configuration record as the base scene authors it (the same names as the keys).
const std::vector<platform::content::FieldInfo>& RemoteConfigFields() {
  static const std::vector<platform::content::FieldInfo> fields = [] {
    using R = RemoteConfig;
    platform::content::Fields<R> f;
    f.Add("UsePrimoInter", &R::UsePrimoInter)
        .Add("UsePrimoReward", &R::UsePrimoReward)
        .Add("UsePrimoBanner", &R::UsePrimoBanner)
        .Add("UsePrimoMrec", &R::UsePrimoMrec)
        .Add("UsePrimoInterSplash", &R::UsePrimoInterSplash)
        .Add("RemoteAds", &R::RemoteAds)
        .Add("ShowInter", &R::ShowInter)
        .Add("InterFromLevel", &R::InterFromLevel)
        .Add("InterStartFromLevel", &R::InterStartFromLevel)
        .Add("DurationBetweenAds", &R::DurationBetweenAds)
        .Add("TimeFirstInter", &R::TimeFirstInter)
        .Add("TimeLoadOpenAds", &R::TimeLoadOpenAds)
        .Add("TimeLoadNativeAds", &R::TimeLoadNativeAds)
        .Add("TimeLoadInter", &R::TimeLoadInter)
        .Add("BannerSize", &R::BannerSize)
        .Add("BannerSizeScale", &R::BannerSizeScale)
        .Add("DecreaseNativeBanner", &R::DecreaseNativeBanner)
        .Add("ShowLevel", &R::ShowLevel)
        .Add("UseTutorial", &R::UseTutorial)
        .Add("PlayAtFirstTime", &R::PlayAtFirstTime)
        .Add("LevelRate", &R::LevelRate)
        .Add("BonusRate", &R::BonusRate)
        .Add("LevelAdsBonus", &R::LevelAdsBonus)
        .Add("LogLevelDetail", &R::LogLevelDetail)
        .Add("FirstExam", &R::FirstExam)
        .Add("UseTimeUp", &R::UseTimeUp)
        .Add("TimeUpValue", &R::TimeUpValue)
        .Add("TimeUpExtra", &R::TimeUpExtra)
        .Add("UseBestTime", &R::UseBestTime)
        .Add("MaxRevive", &R::MaxRevive)
        .Add("MaxCrash", &R::MaxCrash)
        .Add("CheckAngle", &R::CheckAngle)
        .Add("AutoGas", &R::AutoGas)
        .Add("AutoBrake", &R::AutoBrake)
        .Add("AutoPark", &R::AutoPark)
        .Add("TimeAutoCloseAge", &R::TimeAutoCloseAge)
        .Add("TimeShowCloseAge", &R::TimeShowCloseAge)
        .Add("OpenWord", &R::OpenWord)
        .Add("Plaza", &R::Plaza)
        .Add("DrivingTest", &R::DrivingTest)
        .Add("PoliceChase", &R::PoliceChase);
    return std::move(f.list());
  }();
  return fields;
}

void SetActive(const platform::Handle<platform::SceneObject>& panel, bool active) {
  if (panel) panel->SetActive(active);
}

// Switches the component of `Role` on `object`, when it has one.
template <class Role>
void EnableRole(platform::SceneObject& object, bool enabled) {
  if (auto* component = dynamic_cast<platform::Component*>(object.FindComponent<Role>()))
    component->set_enabled(enabled);
}

}  // namespace

void GameController::Describe(platform::content::Fields<GameController>& f) {
  f.Custom("remoteConfig",
           [](GameController& self, const platform::content::Json& json, platform::content::LoadContext& ctx) {
             self.remoteConfig = std::make_shared<RemoteConfig>();
             platform::content::ReadFields(RemoteConfigFields(), self.remoteConfig.get(), json, ctx, "RemoteConfig");
           })
      .Add("goldWinLevel", &GameController::goldWinLevel)
      .Add("logDebug", &GameController::logDebug)
      .Add("bannerAd", &GameController::bannerAd)
      .Add("bannerSmallAd", &GameController::bannerSmallAd);
}

// ---- properties ----

bool GameController::UseNativeBanner() const {
  const flow::AdsRole* ads = Ads();
  return ads != nullptr && !ads->useSmallBanner();
}
bool GameController::DisabledAds() const { return remoteConfig && !remoteConfig->ShowInter; }
bool GameController::UsePrimoBanner() const { return remoteConfig && remoteConfig->UsePrimoBanner; }
bool GameController::AdsAllowed() const { return !DisabledAds() && UsePrimoBanner(); }
bool GameController::NetworkReachable() const {
  return Application::InternetReachability() != platform::NetworkReachability::NotReachable;
}

int GameController::QualityForMemory(int memoryMb) {
  if (memoryMb < 4000) return 0;
  if (memoryMb < 8000) return 1;
  if (memoryMb > 11999) return 3;
  return 2;
}

// ---- life cycle ----

void GameController::OnCreate() {
  if (Instance && Instance.get() != this) {
    platform::Destroy(&owner());
    return;
  }
  Instance = this;
  platform::KeepAcrossScenes(&owner());
}

void GameController::OnStart() {
  if (Instance.get() != this) return;  // a duplicate: the live controller owns the start-up
  Application::SetTargetFrameRate(kTargetFrameRate);
  StartRoutine(DoInitSDK());
  if (!NetworkReachable()) isNetWork = false;
}

void GameController::OnUpdate() {
  WatchNetwork();
  RefreshNativeBanner();
}

platform::Routine GameController::DoInitSDK() {
  _player = Utility::LoadGameData(remoteConfig);
  if (DataManager* data = DataManager::Instance.get()) {
    platform::Handle<GameController> self = this;
    data->LinkProfile(
        {[self] { return self ? self->_player : nullptr; }, [self] { return self ? self->remoteConfig : nullptr; }});
  }
  DailyRoll();
  ApplyLanguage();
  if (_player->firstStart) {
    FirstStart();
  } else {
    Application::SetQualityLevel(_player->quality);  // the level chosen in the settings of an earlier run
  }
  StartSocial();
  co_await platform::WaitGameSeconds(0.1f);
  if (flow::AttributionRole* attribution = flow::Find<flow::AttributionRole>()) co_await attribution->DOCheckTrack();
  co_await platform::WaitGameSeconds(0.25f);
  if (flow::AnalyticsRole* analytics = flow::Find<flow::AnalyticsRole>()) {
    platform::Handle<GameController> self = this;
    analytics->InitPulse([self] {
      if (self) self->CheckUpdate();
    });
  }
  co_await platform::WaitGameSeconds(2.5f);
  CheckUpdate();
  co_await platform::WaitGameSeconds(0.1f);
}

void GameController::ApplyLanguage() {
  if (_player->currentLang.empty() || platform::i18n::SetCurrent(_player->currentLang)) return;
  platform::Log::Warning("the stored language '" + _player->currentLang + "' is not offered; the game stays in " +
                       (platform::i18n::Current() != nullptr ? platform::i18n::Current()->name : std::string("English")));
}

void GameController::DailyRoll() {
  const int64_t days =
      platform::Clock::UtcDay(platform::Clock::UtcNow()) - platform::Clock::UtcDay(_player->lastDailyClaim);
  const bool roll = days >= 1 && _player->dailyReward;
  if (roll) {
    _player->dailyReward = false;
    _player->dayLogin = AddSaturated(_player->dayLogin, 1);
  }
  platform::Log::Info("[GameController] Daily login day " + std::to_string(_player->dayLogin) +
                    (roll ? " (a new day)" : ""));
}

void GameController::FirstStart() {
  _player->quality = QualityForMemory(Application::SystemMemorySizeMb());
  Application::SetQualityLevel(_player->quality);
  Utility::SaveGameData(*_player);
  DataManager* data = DataManager::Instance.get();
  if (data == nullptr || data->cars == nullptr) return;
  for (CarModel& car : data->cars->listCars) car.currentAds = 0;
}

void GameController::StartSocial() {
  if (platform::SocialSdk::IsInitialized()) {
    platform::SocialSdk::ActivateApp();
    return;
  }
  platform::Handle<GameController> self = this;
  platform::SocialSdk::Init([self] {
    if (self && self->logDebug) platform::Log::Info("[Social] Init social Completed");
  });
}

void GameController::CheckUpdate() {
  if (checkingUpdate) return;
  checkingUpdate = true;
  flow::ConsentRole* consent = flow::Find<flow::ConsentRole>();
  if (consent == nullptr) return;
  platform::Handle<GameController> self = this;
  consent->DOGatherConsent([self] {
    if (self) self->StartRoutine(self->AfterConsent(false));
  });
}

platform::Routine GameController::AfterConsent(bool lateStart) {
  co_await platform::WaitGameSeconds(0.1f);
  flow::AdsRole* ads = Ads();
  if (ads == nullptr) co_return;
  if (lateStart) {
    ads->InitPrimoAds();
  } else {
    ads->InitSplashInter();
  }
}

void GameController::WatchNetwork() {
  if (isNetWork || !NetworkReachable()) return;
  isNetWork = true;
  flow::ConsentRole* consent = flow::Find<flow::ConsentRole>();
  if (consent == nullptr) return;
  platform::Handle<GameController> self = this;
  consent->DOGatherConsent([self] {
    if (self) self->StartRoutine(self->AfterConsent(true));
  });
}

void GameController::RefreshNativeBanner() {
  flow::AdsRole* ads = Ads();
  if (!UseNativeBanner() || !_nativebannerShowing || !NetworkReachable() || ads == nullptr || !ads->gameLoaded()) {
    return;
  }
  if (platform::Time::time() - _startTime < ads->TimeLoadNative()) return;
  ShowNativeDefault();  // sets _startTime
}

// ---- flow ----

void GameController::GetUserInfo() {
  if (!_player) return;  // the profile is loaded at start-up; nothing to route before that
  UIManager* screens = Screens();
  if (!_player->chooseLang) {
    firstLoad = true;
    if (screens != nullptr) screens->ShowLanguage();
  } else if (firstLoad || _player->chooseAge) {
    InitGame();
  } else {
    firstLoad = true;
    if (screens != nullptr) screens->ShowAge();
  }
  if (AudioController* audio = AudioController::Instance.get()) {
    audio->ScaleMusic(1);
    audio->BackGround();
  }
}

void GameController::InitGame() {
  flow::AdsRole* ads = Ads();
  if (ads != nullptr && !ads->gameLoaded()) {
    ads->set_gameLoaded(true);
    if (UseNativeBanner()) {
      _nativebannerShowing = true;
      ShowNativeDefault();
    } else {
      ads->ShowSmallBanner();
    }
  }
  if (UIManager* screens = Screens()) screens->InitGarage();
}

void GameController::StartLevel(bool sameScene) {
  isRunning = true;
  if (flow::AdsRole* ads = Ads()) ads->LoadMrec(kMrecStartLevel);
  UIManager* screens = Screens();
  if (screens == nullptr) return;
  screens->HideAllPopups();
  screens->ShowLoadingLevel([sameScene] {
    UIManager* shown = Screens();
    if (shown == nullptr) return;
    if (sameScene) {
      shown->LoadingLevelNotLoadScene();
    } else {
      shown->LoadingLevelLoadScene();
    }
  });
}

void GameController::StartOpenWorld() {
  if (!_player) return;
  isRunning = true;
  _player->currentLevel = 1;
  _player->currentMode = static_cast<int>(LEVEL_MODE::OPENWORLD);
  if (flow::AdsRole* ads = Ads()) ads->LoadMrec(kMrecStartLevel);
  UIManager* screens = Screens();
  if (screens == nullptr) return;
  screens->HideAllPopups();
  platform::Handle<GameController> self = this;
  screens->ShowLoadingLevel([self] {
    if (UIManager* shown = Screens()) shown->LoadingLevelLoadOpenWorld();
    if (!self) return;
    self->openWorldChallenge = false;
    self->loadOpenWorld = true;
  });
}

void GameController::BackGarage() {
  ReturnToGarage([] {
    if (UIManager* screens = Screens()) screens->InitGarage();
  });
}

void GameController::BackGarageClearMode(const std::string& des, const std::string& thumb, int coin) {
  ReturnToGarage([des, thumb, coin] {
    if (UIManager* screens = Screens()) screens->InitGarageClearMode(des, thumb, coin);
  });
}

void GameController::ReturnToGarage(std::function<void()> opened) {
  isRunning = false;
  if (UIManager* screens = Screens()) screens->ShowLoading();
  if (flow::AdsRole* ads = Ads()) ads->HideMrec();
  platform::Handle<GameController> self = this;
  const std::string garage(LocalConfig::sceneName[2]);
  SceneHelper::LoadScene(garage, [self, opened = std::move(opened), garage](bool loaded) {
    if (!loaded) {
      // The loading popup stays up; there is nothing else to return to.
      platform::Log::Error("[GameController] Could not load " + garage);
      return;
    }
    if (!self || Screens() == nullptr) return;
    if (flow::AdsRole* ads = Ads(); ads != nullptr && self->_player && !self->_player->firstStart) {
      ads->LoadMrec(kMrecDaily);
    }
    opened();
  });
}

void GameController::CompleteGame() { StartRoutine(EndLevel("Level_Complete", true)); }

void GameController::FailGame() { StartRoutine(EndLevel("Level_Fail", false)); }

platform::Routine GameController::EndLevel(std::string placement, bool complete) {
  co_await platform::WaitGameSeconds(kResultDelay);
  platform::Handle<GameController> self = this;
  auto openResult = [self, placement, complete] {
    if (!self) return;
    if (flow::AnalyticsRole* analytics = flow::Find<flow::AnalyticsRole>()) {
      analytics->ClickButton(placement, self->_player ? self->_player->currentLevel : 0);
    }
    UIManager* screens = Screens();
    if (screens == nullptr) return;
    if (complete) {
      screens->CompleteGame();
    } else {
      screens->FailGame();
    }
  };
  DataManager* data = DataManager::Instance.get();
  const bool allowed = data != nullptr && data->IsShowInter();
  auto* inter = FindComponent<flow::InterScreenRole>();
  if (inter == nullptr) inter = flow::Find<flow::InterScreenRole>();  // the waiting screen may sit beside the controller
  if (inter != nullptr) {
    inter->ShowInter(placement, allowed, openResult);
  } else {
    openResult();  // no waiting screen: the result screen must still open
  }
}

void GameController::HandleCame(bool isCamOrbit, bool isCamFollow) {
  if (!mainCam) mainCam = platform::SceneObject::FindWithTag("MainCamera");
  platform::SceneObject* camera = mainCam.get();
  if (camera == nullptr) return;
  EnableRole<flow::OrbitCameraRole>(*camera, isCamOrbit);
  EnableRole<flow::FollowCameraRole>(*camera, isCamFollow);
}

// ---- native banner ----

void GameController::ShowNativeDefault() {
  _startTime = platform::Time::time();
  if (!AdsAllowed()) {
    HideAllBanner();
    return;
  }
  flow::AdsRole* ads = Ads();
  if (ads == nullptr) return;
  const bool garage = ads->inGarage();
  SetActive(garage ? bannerSmallAd : bannerAd, false);
  if (platform::SceneObject* panel = (garage ? bannerAd : bannerSmallAd).get())
    ads->RequestNative(kNativeBanner, *panel);
}

void GameController::set_ShowNativeBanner(bool value) {
  showNativeBanner_ = value;
  if (!AdsAllowed() || !NetworkReachable()) {
    HideAllBanner();
    return;
  }
  const flow::AdsRole* ads = Ads();
  const bool garage = ads != nullptr && ads->inGarage();
  SetActive(bannerAd, garage && value);
  SetActive(bannerSmallAd, !garage && value);
}

platform::SceneObject* GameController::GetNativeBannerType() {
  HideAllBanner();
  const flow::AdsRole* ads = Ads();
  const bool garage = ads != nullptr && ads->inGarage();
  return (garage ? bannerAd : bannerSmallAd).get();
}

void GameController::HideAllBanner() {
  SetActive(bannerAd, false);
  SetActive(bannerSmallAd, false);
}

}  // namespace core
