#pragma once
// The persistent flow controller of the base scene: runs the start-up sequence, owns the live
// profile and the remote-configuration record, holds the flags of the current level start,
// moves the game between the garage, levels and the open world, hands a finished level to the
// win or fail screen through the interstitial gate, switches the level cameras and keeps the
// native banner refreshed.
#include <memory>
#include <string>

#include "core/data/GameEnums.h"
#include "core/profile/PlayerModel.h"
#include "core/profile/RemoteConfig.h"
#include "platform/content/Fields.h"
#include "platform/core/SceneObject.h"

namespace core {

class GameController : public platform::Component {
 public:
  ENGINE_TYPE(GameController)
  static platform::Handle<GameController> Instance;

  std::shared_ptr<RemoteConfig> remoteConfig = std::make_shared<RemoteConfig>();
  std::shared_ptr<PlayerModel> _player;
  float goldWinLevel = 0;
  ADTYPE adType = ADTYPE::NONE;
  platform::Handle<platform::SceneObject> mainCam;
  bool isNetWork = true;
  float _startTime = 0;
  bool logDebug = false;
  bool _nativebannerShowing = false;
  bool checkingUpdate = false;
  bool firstLoad = false;
  bool isRunning = false;
  platform::Handle<platform::SceneObject> bannerAd;       // the garage's native banner panel
  platform::Handle<platform::SceneObject> bannerSmallAd;  // the in-level native banner panel
  bool openWorldChallenge = false;
  bool taxiChallenge = false;
  bool openWorldMisson = false;
  bool loadOpenWorld = false;
  double timeCounter = 0;   // seconds driven in the open world
  double meterCounter = 0;  // kilometres driven there

  static void Describe(platform::content::Fields<GameController>& f);

  // The ad facade does not use the small banner.
  bool UseNativeBanner() const;
  // Remote ShowInter is off.
  bool DisabledAds() const;
  bool UsePrimoBanner() const;
  bool ShowNativeBanner() const { return showNativeBanner_; }
  void set_ShowNativeBanner(bool value);

  // The graphics quality picked on the first start for a device with `memoryMb` of memory.
  static int QualityForMemory(int memoryMb);

  void GetUserInfo();
  void InitGame();
  void StartLevel(bool sameScene);
  void StartOpenWorld();
  void BackGarage();
  void BackGarageClearMode(const std::string& des, const std::string& thumb, int coin);
  void CompleteGame();
  void FailGame();
  void HandleCame(bool isCamOrbit, bool isCamFollow);
  void ShowNativeDefault();
  platform::SceneObject* GetNativeBannerType();
  void HideAllBanner();
  // The consent-and-ads start; runs once per run.
  void CheckUpdate();

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;

 private:
  platform::Routine DoInitSDK();
  void DailyRoll();
  // The language stored in the profile becomes the current one (an unknown name changes nothing).
  void ApplyLanguage();
  void FirstStart();
  void StartSocial();
  void WatchNetwork();
  void RefreshNativeBanner();
  // The garage return; `opened` shows the garage once the scene is back.
  void ReturnToGarage(std::function<void()> opened);
  // The interstitial after a level, then the result screen.
  platform::Routine EndLevel(std::string placement, bool complete);
  platform::Routine AfterConsent(bool lateStart);
  bool AdsAllowed() const;
  bool NetworkReachable() const;

  bool showNativeBanner_ = false;
};

}  // namespace core
