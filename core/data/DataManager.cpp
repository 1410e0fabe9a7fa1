#include "core/data/DataManager.h"

#include <algorithm>

#include "platform/log/Log.h"

namespace core {

platform::Handle<DataManager> DataManager::Instance;

namespace {

template <class T>
T* FirstOf(std::vector<T>& list, const std::function<bool(const T&)>& match) {
  for (T& item : list) {
    if (match(item)) return &item;
  }
  return nullptr;
}

CustomModel* ItemById(CustomData* data, int id) {
  if (data == nullptr) return nullptr;
  return FirstOf<CustomModel>(data->listItems, [id](const CustomModel& m) { return m.ID == id; });
}

// The item of the selection; the first item when the selection is 0 or less.
CustomModel* SelectedItem(CustomData* data, int id) {
  if (data == nullptr) return nullptr;
  if (id <= 0) return data->listItems.empty() ? nullptr : &data->listItems.front();
  return ItemById(data, id);
}

std::string FileOf(const platform::Asset& asset) { return asset.name() + ".json"; }

}  // namespace

void DataManager::Describe(platform::content::Fields<DataManager>& f) {
  f.Add("cars", &DataManager::cars)
      .Add("levels", &DataManager::levels)
      .Add("colors", &DataManager::colors)
      .Add("wheels", &DataManager::wheels)
      .Add("tires", &DataManager::tires)
      .Add("levelPlayer", &DataManager::levelPlayer)
      .Add("instructors", &DataManager::instructors)
      .Add("version", &DataManager::version);
}

void DataManager::OnCreate() {
  Instance = this;
  if (cars != nullptr) {
    for (size_t i = 0; i < cars->listCars.size(); ++i) cars->listCars[i].carId = static_cast<int>(i) + 1;
  }
  for (const std::string& problem : CheckReferences()) platform::Log::Error(problem);
}

std::vector<std::string> DataManager::CheckReferences() const {
  std::vector<std::string> problems;
  auto missing = [&](const char* field) { problems.push_back(std::string("DataManager: no ") + field + " asset set"); };
  if (cars == nullptr) missing("cars");
  if (levels == nullptr) missing("levels");
  if (colors == nullptr) missing("colors");
  if (wheels == nullptr) missing("wheels");
  if (tires == nullptr) missing("tires");
  if (levelPlayer == nullptr) missing("levelPlayer");
  if (instructors == nullptr) missing("instructors");
  if (cars != nullptr && colors != nullptr) {
    for (size_t i = 0; i < cars->listCars.size(); ++i) {
      const CarModel& car = cars->listCars[i];
      if (ItemById(colors, car.baseColor) != nullptr) continue;
      problems.push_back("content error in " + FileOf(*cars) + ": field 'listCars[" + std::to_string(i) +
                         "].baseColor': paint " + std::to_string(car.baseColor) + " is not in " + FileOf(*colors));
    }
  }
  return problems;
}

PlayerModel* DataManager::RefreshPlayer() {
  _player = link_.player ? link_.player() : nullptr;
  return _player.get();
}

LevelMode* DataManager::FindMode(LEVEL_MODE mode) const {
  if (levels == nullptr) return nullptr;
  return FirstOf<LevelMode>(levels->listMode, [mode](const LevelMode& m) { return m.mode == mode; });
}

CarModel* DataManager::CurrentCar() {
  PlayerModel* player = RefreshPlayer();
  if (player == nullptr || cars == nullptr) return nullptr;
  if (player->currentCar <= 0) return cars->listCars.empty() ? nullptr : &cars->listCars.front();
  return GetCar(player->currentCar);
}

LevelModel* DataManager::CurrentLevel() {
  PlayerModel* player = RefreshPlayer();
  if (player == nullptr || levels == nullptr) return nullptr;
  if (player->currentLevel <= 0) {
    if (levels->listMode.empty() || levels->listMode.front().listLevels.empty()) return nullptr;
    return &levels->listMode.front().listLevels.front();
  }
  return GetLevel(static_cast<LEVEL_MODE>(player->currentMode), player->currentLevel);
}

CustomModel* DataManager::CurrentColor() {
  CarModel* car = CurrentCar();  // refreshes the profile
  if (_player == nullptr) return nullptr;
  if (_player->HasColor(_player->currentCar, _player->currentColor)) return GetColor(_player->currentColor);
  return car != nullptr ? GetColor(car->baseColor) : nullptr;
}

CustomModel* DataManager::CurrentWheel() {
  PlayerModel* player = RefreshPlayer();
  return player != nullptr ? SelectedItem(wheels, player->currentWheel) : nullptr;
}

CustomModel* DataManager::CurrentTire() {
  PlayerModel* player = RefreshPlayer();
  return player != nullptr ? SelectedItem(tires, player->currentTire) : nullptr;
}

CustomModel* DataManager::BaseColor(int carId) const {
  CarModel* car = GetCar(carId);
  return car != nullptr ? GetColor(car->baseColor) : nullptr;
}

CustomModel* DataManager::GetColor(int colorId) const { return ItemById(colors, colorId); }
CustomModel* DataManager::GetWheel(int wheelId) const { return ItemById(wheels, wheelId); }
CustomModel* DataManager::GetTire(int tireId) const { return ItemById(tires, tireId); }

CarModel* DataManager::GetCar(int carId) const {
  if (cars == nullptr) return nullptr;
  return FirstOf<CarModel>(cars->listCars, [carId](const CarModel& c) { return c.carId == carId; });
}

LevelModel* DataManager::GetLevel(int levelId) {
  PlayerModel* player = RefreshPlayer();
  if (player == nullptr) return nullptr;
  return GetLevel(static_cast<LEVEL_MODE>(player->currentMode), levelId);
}

LevelModel* DataManager::GetLevel(LEVEL_MODE mode, int levelId) const {
  LevelMode* found = FindMode(mode);
  if (found == nullptr) return nullptr;
  return FirstOf<LevelModel>(found->listLevels, [levelId](const LevelModel& l) { return l.levelId == levelId; });
}

std::vector<LevelModel*> DataManager::GetLevelByMode(LEVEL_MODE mode) const {
  std::vector<LevelModel*> list;
  LevelMode* found = FindMode(mode);
  if (found == nullptr) return list;
  for (LevelModel& level : found->listLevels) list.push_back(&level);
  std::stable_sort(list.begin(), list.end(),
                   [](const LevelModel* a, const LevelModel* b) { return a->levelId < b->levelId; });
  return list;
}

LevelModel* DataManager::GetLevelLicenseByMode(LEVEL_MODE mode) const {
  LevelMode* found = FindMode(mode);
  if (found == nullptr || found->listLevels.empty()) return nullptr;
  return &found->listLevels.front();
}

int DataManager::TotalLevel() const {
  if (levels == nullptr) return 0;
  int total = 0;
  for (const LevelMode& mode : levels->listMode) {
    if (mode.mode != LEVEL_MODE::OPENWORLD) total += static_cast<int>(mode.listLevels.size());
  }
  return total;
}

bool DataManager::IsShowInterStart() {
  PlayerModel* player = RefreshPlayer();
  if (player == nullptr || player->remoteConfig == nullptr) return false;
  return player->completeCount >= player->remoteConfig->InterStartFromLevel;
}

bool DataManager::IsShowInter() {
  PlayerModel* player = RefreshPlayer();
  if (player == nullptr || player->remoteConfig == nullptr) return false;
  return player->completeCount >= player->remoteConfig->InterFromLevel;
}

int DataManager::GetConditionUnlockMode(LEVEL_MODE mode) const {
  const std::shared_ptr<RemoteConfig> remote = link_.remoteConfig ? link_.remoteConfig() : nullptr;
  // A remote value of 0 or less (or no record yet) falls back to the built-in threshold.
  auto threshold = [&](int RemoteConfig::*field, int fallback) {
    return remote != nullptr && (*remote).*field > 0 ? (*remote).*field : fallback;
  };
  switch (mode) {
    case LEVEL_MODE::ACADEMY:
      return 0;
    case LEVEL_MODE::PLAZA:
      return threshold(&RemoteConfig::Plaza, 6);
    case LEVEL_MODE::OPENWORLD:
      return threshold(&RemoteConfig::OpenWord, 3);
    case LEVEL_MODE::EXAM:
      return threshold(&RemoteConfig::DrivingTest, 12);
    case LEVEL_MODE::POLICE_CHASE:
      return threshold(&RemoteConfig::PoliceChase, 9);
    default:
      return 1;
  }
}

ENGINE_REGISTER(DataManager)

}  // namespace core
