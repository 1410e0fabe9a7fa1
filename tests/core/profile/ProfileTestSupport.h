#pragma once
// A profile with every field away from its new-profile value and several records per list.
#include "core/profile/PlayerModel.h"

namespace profile_test {

inline core::PlayerModel RichProfile(int levels = 3, int cars = 2, int parts = 2) {
  core::PlayerModel m;
  m.sound = 0.25f;
  m.music = 0.5f;
  m.quality = 3;
  m.vibrate = false;
  m.currentLang = "Português 日本語";
  m.currentInstructor = 2;
  m.driveDirect = core::DriveDirect::Right;
  m.driveType = core::DriveMobile::Tilt;
  m.sensitivity = 0.125f;
  m.useMPH = true;
  m.currentCar = 2;
  m.currentLevel = 7;
  m.currentMode = static_cast<int>(core::LEVEL_MODE::NONE);
  m.currentColor = 4;
  m.currentWheel = 3;
  m.currentTire = 2;
  m.currentSpoiler = 5;
  m.unlockLevel = 9;
  m.currentPlayerLevel = 12;
  m.currentExp = 345;
  m.currentSubdayAds = 3;
  m.subdayDate = core::DateTime{core::DateTime::kUnixEpochTicks + 17000000000000000, platform::serial::DateKind::Utc};
  m.chooseLang = m.chooseAge = true;
  m.firstStart = m.firstPlay = m.firstControl = false;
  m.showedTutorialExam = m.showedTutorialPlaza = m.showedTutorialOpenWorld = true;
  m.firstClearAcademy = m.firstClearPlaza = m.firstRepairTut = m.firstBrake = true;
  m.guideStep = 6;
  m.dayLogin = 8;
  m.dailyReward = m.doubleCoin = true;
  m.age = 21;
  m.currentGold = 123456;
  m.currentGem = 77;
  m.lastLogin = core::DateTime{core::DateTime::kUnixEpochTicks + 1, platform::serial::DateKind::Local};
  m.lastClaim = core::DateTime{};
  m.lastDailyClaim = core::DateTime{core::DateTime::kMaxTicks, platform::serial::DateKind::Utc};
  auto& rc = *m.remoteConfig;
  rc.UsePrimoInter = rc.UsePrimoReward = rc.UsePrimoBanner = rc.UsePrimoMrec = rc.UsePrimoInterSplash = false;
  rc.RemoteAds = true;
  rc.ShowInter = false;
  rc.InterFromLevel = 4;
  rc.InterStartFromLevel = 5;
  rc.DurationBetweenAds = 30;
  rc.TimeFirstInter = 2;
  rc.TimeLoadOpenAds = 6;
  rc.TimeLoadNativeAds = 31;
  rc.TimeLoadInter = 7;
  rc.BannerSize = 250;
  rc.BannerSizeScale = 0.5f;
  rc.DecreaseNativeBanner = rc.ShowLevel = true;
  rc.UseTutorial = rc.PlayAtFirstTime = false;
  rc.LevelRate = 6;
  rc.BonusRate = 6000;
  rc.LevelAdsBonus = 4;
  rc.LogLevelDetail = 20;
  rc.FirstExam = false;
  rc.UseTimeUp = true;
  rc.TimeUpValue = 61;
  rc.TimeUpExtra = 15;
  rc.UseBestTime = true;
  rc.MaxRevive = 2;
  rc.MaxCrash = 4;
  rc.CheckAngle = false;
  rc.AutoGas = 0.4f;
  rc.AutoBrake = false;
  rc.AutoPark = true;
  rc.TimeAutoCloseAge = 11;
  rc.TimeShowCloseAge = 4;
  rc.OpenWord = 5;
  rc.Plaza = 7;
  rc.DrivingTest = 10;
  rc.PoliceChase = 2;
  m.showRate = m.dailyRewardShow = true;
  m.completeCount = 40;
  m.failCount = 9;
  m.finishMap1 = true;
  m.levelData.clear();
  for (int i = 0; i < levels; ++i) {
    auto level = std::make_shared<core::PlayerLevel>(i + 1);
    level->levelTime = 1.5f * static_cast<float>(i);
    level->collectedCoin = i * 10;
    level->currentTime = 100 + i;
    level->bestTime = 90 + i;
    level->currentStar = i % 4;
    level->firstTime = i % 2 == 0;
    level->unlock = true;
    level->current = i == 1;
    level->score = 1000 * i;
    level->Mode = static_cast<core::LEVEL_MODE>(i % 12 == 0 ? -1 : i % 12);
    m.levelData.push_back(level);
  }
  m.listCar.clear();
  for (int i = 0; i < cars; ++i) {
    auto car = std::make_shared<core::PlayerCar>(i + 1);
    car->carLevel = i;
    car->speedLevel = i + 1;
    car->steerLevel = i + 2;
    car->brakeLevel = i + 3;
    car->color = i + 4;
    car->wheel = i + 5;
    car->tire = i + 6;
    car->carCusom = static_cast<core::CAR_CUSTOM>(i % 4);
    m.listCar.push_back(car);
    auto durability = std::make_shared<core::DurabilityModel>();
    durability->ID = i + 1;
    durability->carDuration = 12.5f + static_cast<float>(i);
    m.listDuration.push_back(durability);
    auto ads = std::make_shared<core::CarAdsCount>();
    ads->carId = i + 1;
    ads->currentAds = i + 1;
    m.listAdsCount.push_back(ads);
  }
  for (int i = 0; i < parts; ++i) {
    m.listColor.push_back(std::make_shared<core::PlayerCustom>(1 + i % 3, i + 2));
    m.listWheel.push_back(std::make_shared<core::PlayerCustom>(1 + i % 3, i + 3));
    m.listTire.push_back(std::make_shared<core::PlayerCustom>(1 + i % 3, i + 4));
  }
  m.listSpoiler = core::RecordList<core::PlayerCustom>{std::make_shared<core::PlayerCustom>(2, 9)};
  m.listWheel.push_back(m.listColor.front());  // one record shared by two lists
  m.version = 3;
  m.currentLevelTaxi = 4;
  return m;
}

}  // namespace profile_test
