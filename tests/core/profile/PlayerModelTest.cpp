#include "core/profile/PlayerModel.h"

#include <gtest/gtest.h>

namespace {

TEST(PlayerModel, NewProfileHasTheFirstRunValues) {
  const auto before = core::DateTime::UtcNow();
  const core::PlayerModel m;
  EXPECT_EQ(m.sound, 1.0f);
  EXPECT_EQ(m.music, 1.0f);
  EXPECT_EQ(m.quality, 2);
  EXPECT_TRUE(m.vibrate);
  EXPECT_EQ(m.currentLang, "");
  EXPECT_EQ(m.currentInstructor, 1);
  EXPECT_EQ(m.driveDirect, core::DriveDirect::Left);
  EXPECT_EQ(m.driveType, core::DriveMobile::Steer);
  EXPECT_EQ(m.currentCar, 1);
  EXPECT_EQ(m.currentLevel, 1);
  EXPECT_EQ(m.currentMode, static_cast<int>(core::LEVEL_MODE::ACADEMY));
  EXPECT_EQ(m.currentColor, 0);
  EXPECT_EQ(m.currentWheel, 1);
  EXPECT_EQ(m.currentTire, 1);
  EXPECT_EQ(m.unlockLevel, 1);
  EXPECT_EQ(m.currentPlayerLevel, 1);
  EXPECT_TRUE(m.firstStart && m.firstPlay && m.firstControl);
  EXPECT_FALSE(m.chooseLang || m.chooseAge || m.firstRepairTut || m.dailyReward || m.showRate);
  EXPECT_EQ(m.dayLogin, 1);
  EXPECT_EQ(m.currentGold, 0);
  EXPECT_EQ(m.subdayDate, core::DateTime{});
  EXPECT_EQ(m.lastDailyClaim, core::DateTime{});
  EXPECT_EQ(m.lastLogin.kind, platform::serial::DateKind::Utc);
  EXPECT_GE(m.lastLogin.ticks, before.ticks);
  EXPECT_LT(m.lastLogin.ticks - before.ticks, 60 * core::DateTime::kTicksPerSecond);
  ASSERT_EQ(m.levelData.size(), 1u);
  EXPECT_EQ(m.levelData[0]->levelId, 1);
  EXPECT_EQ(m.levelData[0]->Mode, core::LEVEL_MODE::ACADEMY);
  EXPECT_FALSE(m.levelData[0]->unlock);
  EXPECT_TRUE(m.levelData[0]->firstTime);
  ASSERT_EQ(m.listCar.size(), 1u);
  EXPECT_EQ(m.listCar[0]->carId, 1);
  EXPECT_EQ(m.CurrentCar(), m.listCar[0]);
  EXPECT_TRUE(m.listColor.empty() && m.listWheel.empty() && m.listTire.empty());
  EXPECT_TRUE(m.listDuration.empty() && m.listAdsCount.empty());
  EXPECT_FALSE(m.listSpoiler.has_value());
  EXPECT_TRUE(m.HasWheel(1, 1) && m.HasTire(1, 1));
  EXPECT_FALSE(m.HasColor(1, 0));
  ASSERT_NE(m.remoteConfig, nullptr);
  EXPECT_EQ(m.remoteConfig->BannerSize, 360);
  EXPECT_EQ(m.remoteConfig->AutoGas, 0.3f);
  EXPECT_EQ(m.remoteConfig->PoliceChase, 0);
  EXPECT_EQ(m.version, 0);
}

TEST(PlayerModel, ResetDataGivesFreshRecords) {
  core::PlayerModel m;
  const auto oldConfig = m.remoteConfig;
  const auto oldCar = m.listCar[0];
  m.currentGold = 50;
  m.listColor.push_back(std::make_shared<core::PlayerCustom>(1, 2));
  m.ResetData();
  EXPECT_EQ(m.currentGold, 0);
  EXPECT_TRUE(m.listColor.empty());
  EXPECT_NE(m.remoteConfig, oldConfig);
  EXPECT_NE(m.listCar[0], oldCar);
}

TEST(PlayerModel, LevelRecords) {
  core::PlayerModel m;
  // A level without a record: a detached ACADEMY record, stored only through SetLevelData.
  auto detached = m.GetLevel(5, core::LEVEL_MODE::CITY);
  EXPECT_EQ(detached->levelId, 5);
  EXPECT_EQ(detached->Mode, core::LEVEL_MODE::ACADEMY);
  EXPECT_FALSE(detached->unlock);
  EXPECT_EQ(m.levelData.size(), 1u);
  EXPECT_NE(m.GetLevel(5, core::LEVEL_MODE::CITY), detached);

  detached->Mode = core::LEVEL_MODE::CITY;
  m.SetLevelData(5, detached);
  ASSERT_EQ(m.levelData.size(), 2u);
  EXPECT_EQ(m.GetLevel(5, core::LEVEL_MODE::CITY), detached);

  // Same (id, mode): replaced in place; same id in another mode: appended.
  auto replacement = std::make_shared<core::PlayerLevel>(5);
  replacement->Mode = core::LEVEL_MODE::CITY;
  replacement->score = 99;
  m.SetLevelData(5, replacement);
  ASSERT_EQ(m.levelData.size(), 2u);
  EXPECT_EQ(m.levelData[1], replacement);
  auto plaza = std::make_shared<core::PlayerLevel>(5);
  plaza->Mode = core::LEVEL_MODE::PLAZA;
  m.SetLevelData(5, plaza);
  EXPECT_EQ(m.levelData.size(), 3u);

  // Level id 0 always appends.
  m.SetLevelData(0, std::make_shared<core::PlayerLevel>(0));
  m.SetLevelData(0, std::make_shared<core::PlayerLevel>(0));
  EXPECT_EQ(m.levelData.size(), 5u);
  EXPECT_EQ(m.GetLevel(1, core::LEVEL_MODE::ACADEMY), m.levelData[0]);
}

TEST(PlayerModel, OwnershipOfCarsAndParts) {
  core::PlayerModel m;
  m.UnlockCar(1);
  m.UnlockCar(3);
  EXPECT_EQ(m.listCar.size(), 2u);
  EXPECT_TRUE(m.HasCar(3));
  EXPECT_EQ(m.listCar[1]->carLevel + m.listCar[1]->speedLevel, 0);

  m.UnlockWheel(3, 1);
  m.UnlockTire(3, 1);
  EXPECT_TRUE(m.listWheel.empty() && m.listTire.empty());  // rim 1 and tyre 1 are owned already
  m.UnlockWheel(3, 2);
  m.UnlockWheel(3, 2);
  m.UnlockTire(1, 4);
  EXPECT_EQ(m.listWheel.size(), 1u);
  EXPECT_TRUE(m.HasWheel(3, 2));
  EXPECT_FALSE(m.HasWheel(1, 2));
  EXPECT_TRUE(m.HasTire(1, 4));

  m.UnlockColor(1, 0);
  m.UnlockColor(3, 0);  // the same paint for another car is its own record
  m.UnlockColor(1, 0);
  EXPECT_EQ(m.listColor.size(), 2u);
  EXPECT_TRUE(m.HasColor(3, 0));
}

TEST(PlayerModel, SelectionsFollowTheCurrentCarWhenOwned) {
  const struct {
    void (core::PlayerModel::*set)(int);
    int core::PlayerModel::*current;
    int core::PlayerCar::*carField;
    core::CAR_CUSTOM kind;
  } cases[] = {
      {&core::PlayerModel::SetColor, &core::PlayerModel::currentColor, &core::PlayerCar::color,
       core::CAR_CUSTOM::COLOR},
      {&core::PlayerModel::SetWheel, &core::PlayerModel::currentWheel, &core::PlayerCar::wheel,
       core::CAR_CUSTOM::WHEEL},
      {&core::PlayerModel::SetTire, &core::PlayerModel::currentTire, &core::PlayerCar::tire, core::CAR_CUSTOM::TIRE},
  };
  for (const auto& c : cases) {
    core::PlayerModel m;
    (m.*c.set)(6);
    EXPECT_EQ(m.*c.current, 6);
    EXPECT_EQ(m.listCar[0].get()->*c.carField, 6);
    EXPECT_EQ(m.listCar[0]->carCusom, c.kind);

    m.currentCar = 9;  // not owned: only the selection changes
    EXPECT_EQ(m.CurrentCar(), nullptr);
    (m.*c.set)(7);
    EXPECT_EQ(m.*c.current, 7);
    EXPECT_EQ(m.listCar[0].get()->*c.carField, 6);
  }
}

TEST(PlayerModel, DurabilityAndAdCounters) {
  core::PlayerModel m;
  EXPECT_EQ(m.GetCarDurabilty(2), nullptr);
  EXPECT_FALSE(m.HasDurability(2));
  auto d = std::make_shared<core::DurabilityModel>();
  d->ID = 2;
  d->carDuration = 40;
  m.listDuration.push_back(d);
  EXPECT_EQ(m.GetCarDurabilty(2), d);
  EXPECT_TRUE(m.HasDurability(2));
  EXPECT_EQ(m.GetCarAds(2), nullptr);
  auto ads = std::make_shared<core::CarAdsCount>();
  ads->carId = 2;
  m.listAdsCount.push_back(ads);
  EXPECT_EQ(m.GetCarAds(2), ads);
}

}  // namespace
