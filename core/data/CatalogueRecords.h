#pragma once
// The read-only records of the data catalogue: cars, paints/rims/tyres, levels grouped by mode,
// the experience-level table, the examination instructors and the open-world missions.
// Pictures and materials are named by their resource names.
#include <cstdint>
#include <string>
#include <vector>

#include "core/data/GameEnums.h"
#include "core/data/TemplateRef.h"
#include "platform/content/Fields.h"
#include "platform/math/Color.h"

namespace core {

struct CarModel {
  int carId = 0;       // replaced at start-up by the 1-based list position
  int price = 0;       // coins
  int numberAds = 0;   // rewarded ads needed to unlock the car
  int currentAds = 0;  // zeroed for every car on the first start
  PRICE_TYPE unlockType = PRICE_TYPE::FREE;
  bool isTrial = false;
  std::string carName;
  TemplateRef carSource;  // the drivable car
  TemplateRef carGhost;   // the replay car
  int baseColor = 0;      // paint worn when no owned paint is selected
  std::string carThumb;
  std::string carDes;
  float speed = 0;  // top-speed figure; maximum speed is speed / LocalConfig::speedMul
  int crash = 0;    // crashes allowed in a level
  float mass = 0;
  float engine = 0;
  float brake = 0;
  float steering = 0;

  static void Describe(platform::content::Fields<CarModel>& f);
};

// One paint, rim or tyre.
struct CustomModel {
  CustomModel() = default;
  explicit CustomModel(int id) : ID(id) {}

  int ID = 0;
  std::string Name;
  int Price = 0;  // coins
  PRICE_TYPE UnlockType = PRICE_TYPE::FREE;
  std::string Thumb;
  std::string Mat;  // paints and tyres
  platform::Color ColorCode;
  TemplateRef Source;  // rims
  std::string Description;
  ScreenOrientation Orientation = ScreenOrientation::LandscapeLeft;

  static void Describe(platform::content::Fields<CustomModel>& f);
};

struct LevelModel {
  int levelId = 0;  // 1-based within its mode
  std::string levelName;
  LEVEL_MODE mode = LEVEL_MODE::ACADEMY;
  TemplateRef levelSource;  // the level content
  int baseGold = 0;         // reward of an open-world challenge level
  int64_t bestTime = 0;     // countdown of a timed police chase, seconds
  bool unlock = false;      // unlocked regardless of the profile
  bool current = false;
  std::string thumbnail;
  float expLevel = 0;
  std::string description;
  std::string scene = "3_CityScene";  // the scene that holds the level

  static void Describe(platform::content::Fields<LevelModel>& f);
};

// One mode of play with its levels. Look-ups by mode test `mode`, never `ID`.
struct LevelMode {
  int ID = 0;
  std::string Name;
  LEVEL_MODE mode = LEVEL_MODE::ACADEMY;
  std::string Thumb;
  bool Lock = false;
  int score = 0;
  std::vector<LevelModel> listLevels;

  static void Describe(platform::content::Fields<LevelMode>& f);
};

// One row of the experience-level table; the row index is the experience level.
struct LevelPlayer {
  int expRequired = 0;   // experience needed to leave that level
  int rewardedGold = 0;  // coins paid on leaving it

  static void Describe(platform::content::Fields<LevelPlayer>& f);
};

struct InstructorModel {
  int ID = 0;
  std::string name;
  std::string thumb;

  static void Describe(platform::content::Fields<InstructorModel>& f);
};

struct OpenWorldMissionLevel {
  int ID = 0;
  std::string Name;
  MissionMode mode = MissionMode::TAXI;
  TemplateRef source;  // a level or taxi-level template
  int baseTime = 0;    // mission time, seconds
  int baseGold = 0;    // reward
  int baseExp = 0;

  static void Describe(platform::content::Fields<OpenWorldMissionLevel>& f);
};

struct OpenWorldMissionMode {
  int ID = 0;
  std::string Name;
  MissionMode mode = MissionMode::TAXI;
  std::vector<OpenWorldMissionLevel> listLevels;
  std::string Description;
  std::string thumb;
  std::string icon;

  static void Describe(platform::content::Fields<OpenWorldMissionMode>& f);
};

}  // namespace core
