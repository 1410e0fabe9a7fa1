#pragma once
// The player profile: the only mutable player state. One graph rooted in PlayerModel; records
// are shared pointers, so a record handed out (CurrentCar, GetLevel) is the stored one.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/profile/ProfileEnums.h"
#include "core/profile/RemoteConfig.h"
#include "platform/serial/Value.h"

namespace core {

using DateTime = platform::serial::DateTime;

template <class T>
using RecordList = std::vector<std::shared_ptr<T>>;

// Counts and coins read from a profile may hold any 32-bit value (a damaged or edited file):
// arithmetic on them saturates at the int range instead of overflowing.
constexpr int AddSaturated(int value, int amount) {
  const int64_t sum = static_cast<int64_t>(value) + amount;
  return sum > INT32_MAX ? INT32_MAX : sum < INT32_MIN ? INT32_MIN : static_cast<int>(sum);
}

// One level record, identified by (levelId, Mode).
struct PlayerLevel {
  PlayerLevel() = default;
  explicit PlayerLevel(int id) : levelId(id) {}

  int levelId = 1;
  float levelTime = 0;
  int collectedCoin = 0;
  int64_t currentTime = 0;  // play time of the last win, whole seconds
  int64_t bestTime = 0;     // shortest winning time in whole seconds; 0: none yet
  int currentStar = 0;
  bool firstTime = true;  // the one-time bonus is still payable
  bool unlock = false;
  bool current = false;
  int score = 0;
  LEVEL_MODE Mode = LEVEL_MODE::ACADEMY;
};

// One owned car with its upgrade levels and last chosen paint, rim and tyre.
struct PlayerCar {
  PlayerCar() = default;
  explicit PlayerCar(int id) : carId(id) {}

  int carId = 1;
  int carLevel = 0;
  int speedLevel = 0;
  int steerLevel = 0;
  int brakeLevel = 0;
  int color = 0;
  int wheel = 0;
  int tire = 0;
  CAR_CUSTOM carCusom = CAR_CUSTOM::NONE;
};

// One owned paint, rim or tyre of one car.
struct PlayerCustom {
  PlayerCustom() = default;
  PlayerCustom(int car, int item) : carId(car), itemId(item) {}

  int carId = 0;
  int itemId = 0;
};

// Rewarded ads watched so far towards unlocking a car.
struct CarAdsCount {
  int carId = 0;
  int currentAds = 0;
};

// A car's durability, 0 to 100; a car without a record counts as 100.
struct DurabilityModel {
  int ID = 0;
  float carDuration = 0;
};

class PlayerModel {
 public:
  PlayerModel();

  float sound = 1.0f;
  float music = 1.0f;
  int quality = 2;
  bool vibrate = true;
  std::string currentLang;
  int currentInstructor = 1;
  DriveDirect driveDirect = DriveDirect::Left;
  DriveMobile driveType = DriveMobile::Steer;
  float sensitivity = 0;
  bool useMPH = false;
  int currentCar = 1;
  int currentLevel = 1;
  int currentMode = static_cast<int>(LEVEL_MODE::ACADEMY);
  int currentColor = 0;
  int currentWheel = 1;
  int currentTire = 1;
  int currentSpoiler = 0;
  int unlockLevel = 1;
  int currentPlayerLevel = 1;
  int currentExp = 0;
  int currentSubdayAds = 0;
  DateTime subdayDate;
  bool chooseLang = false;
  bool chooseAge = false;
  bool firstStart = true;
  bool firstPlay = true;
  bool firstControl = true;
  bool showedTutorialExam = false;
  bool showedTutorialPlaza = false;
  bool showedTutorialOpenWorld = false;
  bool firstClearAcademy = false;
  bool firstClearPlaza = false;
  bool firstRepairTut = false;
  bool firstBrake = false;
  int guideStep = 0;
  int dayLogin = 1;
  bool dailyReward = false;
  bool doubleCoin = false;
  int age = 0;
  int currentGold = 0;
  int currentGem = 0;
  DateTime lastLogin;
  DateTime lastClaim;
  DateTime lastDailyClaim;
  std::shared_ptr<RemoteConfig> remoteConfig;
  bool showRate = false;
  bool dailyRewardShow = false;
  int completeCount = 0;
  int failCount = 0;
  bool finishMap1 = false;
  RecordList<PlayerLevel> levelData;
  RecordList<PlayerCar> listCar;
  RecordList<PlayerCustom> listColor;
  RecordList<PlayerCustom> listWheel;
  RecordList<PlayerCustom> listTire;
  std::optional<RecordList<PlayerCustom>> listSpoiler;  // stored, never created or read
  RecordList<DurabilityModel> listDuration;
  RecordList<CarAdsCount> listAdsCount;
  int version = 0;
  int currentLevelTaxi = 0;

  // The owned record of `currentCar`, or none.
  std::shared_ptr<PlayerCar> CurrentCar() const;
  // The stored record of the level, else a new detached record (Mode ACADEMY) that is not stored.
  std::shared_ptr<PlayerLevel> GetLevel(int _levelId, LEVEL_MODE levelMode) const;
  // Replaces the first record with the same (levelId, Mode) in place, unless the id is 0;
  // otherwise appends `_levelData`.
  void SetLevelData(int _levelId, std::shared_ptr<PlayerLevel> _levelData);

  bool HasCar(int carId) const;
  void UnlockCar(int carId);
  bool HasColor(int carId, int colorId) const;
  bool HasWheel(int carId, int wheelId) const;  // rim 1 is always owned
  bool HasTire(int carId, int tireId) const;    // tyre 1 is always owned
  void UnlockColor(int carId, int itemId);
  void UnlockWheel(int carId, int itemId);
  void UnlockTire(int carId, int itemId);
  void SetColor(int colorID);
  void SetWheel(int wheelID);
  void SetTire(int tireID);

  std::shared_ptr<DurabilityModel> GetCarDurabilty(int carid) const;
  bool HasDurability(int carid) const;
  std::shared_ptr<CarAdsCount> GetCarAds(int carid) const;

  // Every field back to the new-profile values: new lists and RemoteConfig, lastLogin now (UTC).
  void ResetData();

 private:
  struct Blank {};
  explicit PlayerModel(Blank) {}
};

}  // namespace core
