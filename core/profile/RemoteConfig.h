#pragma once
// The remote-configuration record kept inside the profile. The fetch overwrites the remote keys;
// every other field keeps its stored value.

namespace core {

struct RemoteConfig {
  bool UsePrimoInter = true;
  bool UsePrimoReward = true;
  bool UsePrimoBanner = true;
  bool UsePrimoMrec = true;
  bool UsePrimoInterSplash = true;
  bool RemoteAds = false;
  bool ShowInter = true;  // false: advertisements are switched off
  int InterFromLevel = 3;
  int InterStartFromLevel = 3;
  float DurationBetweenAds = 0;
  float TimeFirstInter = 1;
  float TimeLoadOpenAds = 5;
  float TimeLoadNativeAds = 30;
  float TimeLoadInter = 6;
  int BannerSize = 360;
  float BannerSizeScale = 0.75f;
  bool DecreaseNativeBanner = false;
  bool ShowLevel = false;
  bool UseTutorial = true;
  bool PlayAtFirstTime = true;
  int LevelRate = 5;
  int BonusRate = 5000;
  int LevelAdsBonus = 5;
  int LogLevelDetail = 10;
  bool FirstExam = true;
  bool UseTimeUp = false;
  float TimeUpValue = 60;
  float TimeUpExtra = 30;
  bool UseBestTime = false;
  int MaxRevive = 3;
  int MaxCrash = 5;
  bool CheckAngle = true;
  float AutoGas = 0.3f;
  bool AutoBrake = true;
  bool AutoPark = false;
  float TimeAutoCloseAge = 10;
  float TimeShowCloseAge = 3;
  int OpenWord = 3;
  int Plaza = 6;
  int DrivingTest = 9;
  int PoliceChase = 0;
};

}  // namespace core
