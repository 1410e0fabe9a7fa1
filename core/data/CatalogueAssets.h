#pragma once
// The data assets of the catalogue, authored as content files under content/data/. Each one
// is checked as it loads: duplicate ids, ids out of their 1-based order, negative prices and
// rewards, unknown enumeration values and a short experience table fail the load with an error
// that names the file and the entry. A template that does not exist (yet) is only reported.
#include <vector>

#include "core/data/CatalogueRecords.h"
#include "platform/content/Fields.h"

namespace core {

class CarData : public platform::Asset {
 public:
  ENGINE_TYPE(CarData)
  std::vector<CarModel> listCars;
  static void Describe(platform::content::Fields<CarData>& f);
};

class LevelData : public platform::Asset {
 public:
  ENGINE_TYPE(LevelData)
  std::vector<LevelMode> listMode;
  static void Describe(platform::content::Fields<LevelData>& f);
};

// Paints, rims or tyres; item ids are their 1-based positions.
class CustomData : public platform::Asset {
 public:
  ENGINE_TYPE(CustomData)
  CUSTOM_TYPE type = CUSTOM_TYPE::NONE;
  std::vector<CustomModel> listItems;
  static void Describe(platform::content::Fields<CustomData>& f);
};

// The experience-level table: row L belongs to experience level L (row 0 is never read).
class LevelPlayerData : public platform::Asset {
 public:
  ENGINE_TYPE(LevelPlayerData)
  static constexpr int kRows = 30;  // experience levels 1 to 29 are left through their rows
  std::vector<LevelPlayer> listLevelPlayer;
  static void Describe(platform::content::Fields<LevelPlayerData>& f);
};

class InstructorData : public platform::Asset {
 public:
  ENGINE_TYPE(InstructorData)
  std::vector<InstructorModel> listInstructor;
  static void Describe(platform::content::Fields<InstructorData>& f);
};

// The open-world missions, held by the level controller.
class OpenWorldMissionData : public platform::Asset {
 public:
  ENGINE_TYPE(OpenWorldMissionData)
  std::vector<OpenWorldMissionMode> listMissionModes;
  static void Describe(platform::content::Fields<OpenWorldMissionData>& f);
};

}  // namespace core
