#include "core/profile/PlayerModel.h"

#include <algorithm>

#include "platform/app/Clock.h"

namespace core {

namespace {

template <class T, class Pred>
std::shared_ptr<T> FindFirst(const RecordList<T>& list, Pred pred) {
  const auto it = std::find_if(list.begin(), list.end(), [&](const std::shared_ptr<T>& r) { return r && pred(*r); });
  return it == list.end() ? nullptr : *it;
}

bool Owns(const RecordList<PlayerCustom>& list, int carId, int itemId) {
  return FindFirst(list, [&](const PlayerCustom& c) { return c.carId == carId && c.itemId == itemId; }) != nullptr;
}

}  // namespace

PlayerModel::PlayerModel() { ResetData(); }

void PlayerModel::ResetData() {
  *this = PlayerModel(Blank{});
  levelData = {std::make_shared<PlayerLevel>()};
  listCar = {std::make_shared<PlayerCar>()};
  remoteConfig = std::make_shared<RemoteConfig>();
  lastLogin = platform::Clock::UtcNow();
}

std::shared_ptr<PlayerCar> PlayerModel::CurrentCar() const {
  return FindFirst(listCar, [&](const PlayerCar& c) { return c.carId == currentCar; });
}

std::shared_ptr<PlayerLevel> PlayerModel::GetLevel(int _levelId, LEVEL_MODE levelMode) const {
  auto found =
      FindFirst(levelData, [&](const PlayerLevel& l) { return l.Mode == levelMode && l.levelId == _levelId; });
  return found ? found : std::make_shared<PlayerLevel>(_levelId);
}

void PlayerModel::SetLevelData(int _levelId, std::shared_ptr<PlayerLevel> _levelData) {
  if (_levelId != 0) {
    for (auto& record : levelData) {
      if (record && record->levelId == _levelId && record->Mode == _levelData->Mode) {
        record = std::move(_levelData);
        return;
      }
    }
  }
  levelData.push_back(std::move(_levelData));
}

bool PlayerModel::HasCar(int carId) const {
  return FindFirst(listCar, [&](const PlayerCar& c) { return c.carId == carId; }) != nullptr;
}

void PlayerModel::UnlockCar(int carId) {
  if (!HasCar(carId)) listCar.push_back(std::make_shared<PlayerCar>(carId));
}

bool PlayerModel::HasColor(int carId, int colorId) const { return Owns(listColor, carId, colorId); }
bool PlayerModel::HasWheel(int carId, int wheelId) const { return wheelId == 1 || Owns(listWheel, carId, wheelId); }
bool PlayerModel::HasTire(int carId, int tireId) const { return tireId == 1 || Owns(listTire, carId, tireId); }

void PlayerModel::UnlockColor(int carId, int itemId) {
  if (!HasColor(carId, itemId)) listColor.push_back(std::make_shared<PlayerCustom>(carId, itemId));
}
void PlayerModel::UnlockWheel(int carId, int itemId) {
  if (!HasWheel(carId, itemId)) listWheel.push_back(std::make_shared<PlayerCustom>(carId, itemId));
}
void PlayerModel::UnlockTire(int carId, int itemId) {
  if (!HasTire(carId, itemId)) listTire.push_back(std::make_shared<PlayerCustom>(carId, itemId));
}

void PlayerModel::SetColor(int colorID) {
  currentColor = colorID;
  if (auto car = CurrentCar()) {
    car->color = colorID;
    car->carCusom = CAR_CUSTOM::COLOR;
  }
}

void PlayerModel::SetWheel(int wheelID) {
  currentWheel = wheelID;
  if (auto car = CurrentCar()) {
    car->wheel = wheelID;
    car->carCusom = CAR_CUSTOM::WHEEL;
  }
}

void PlayerModel::SetTire(int tireID) {
  currentTire = tireID;
  if (auto car = CurrentCar()) {
    car->tire = tireID;
    car->carCusom = CAR_CUSTOM::TIRE;
  }
}

std::shared_ptr<DurabilityModel> PlayerModel::GetCarDurabilty(int carid) const {
  return FindFirst(listDuration, [&](const DurabilityModel& d) { return d.ID == carid; });
}

bool PlayerModel::HasDurability(int carid) const { return GetCarDurabilty(carid) != nullptr; }

std::shared_ptr<CarAdsCount> PlayerModel::GetCarAds(int carid) const {
  return FindFirst(listAdsCount, [&](const CarAdsCount& c) { return c.carId == carid; });
}

}  // namespace core
