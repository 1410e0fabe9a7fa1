#include "screens/garage/GaragePanels.h"

#include <memory>

#include "core/data/DataManager.h"
#include "core/data/LocalConfig.h"
#include "core/flow/GameController.h"
#include "core/profile/Utility.h"
#include "core/ui/Sounds.h"
#include "platform/util/Format.h"
#include "screens/garage/UIGarage.h"
#include "platform/i18n/Localization.h"

ENGINE_REGISTER(CarInfo)
ENGINE_REGISTER(BuyCar)
ENGINE_REGISTER(CarCustomize)
ENGINE_METHOD(CarCustomize, OnColor)
ENGINE_METHOD(CarCustomize, OnWheel)
ENGINE_METHOD(CarCustomize, OnTire)

void CarInfo::SetCarInfo(int carId) {
  const DataManager* data = DataManager::Instance.get();
  const CarModel* car = data != nullptr ? data->GetCar(carId) : nullptr;
  if (car == nullptr) return;
  if (maxSpeed) maxSpeed->text = engine::i18n::Format("{0}KMH", {static_cast<int>(car->speed / LocalConfig::speedMul * 1.75f)});
  if (engine::Transform* bars = listHeat.get()) {
    for (int i = 0; i < bars->childCount(); ++i) bars->GetChild(i)->owner().SetActive(i < car->crash);
  }
}

void BuyCar::SetBuyCar(int carId, int currentAds) {
  GameController* game = GameController::Instance.get();
  if (game == nullptr || game->_player == nullptr) return;
  PlayerModel& player = *game->_player;
  std::shared_ptr<CarAdsCount> counter = player.GetCarAds(carId);
  if (counter == nullptr) {
    counter = std::make_shared<CarAdsCount>();
    counter->carId = carId;
    counter->currentAds = 0;
    player.listAdsCount.push_back(counter);
  }
  (void)currentAds;  // the panel shows the profile's counter
  const DataManager* data = DataManager::Instance.get();
  if (const CarModel* car = data != nullptr ? data->GetCar(carId) : nullptr) {
    if (txtBuyGold) txtBuyGold->text = engine::i18n::Format("BUY {0}", {engine::FormatNumber(car->price, "N0", engine::Culture::German)});
    if (txtBuyAds) {
      txtBuyAds->text = engine::i18n::Format("{0}/{1} VIDEOS", {counter->currentAds, car->numberAds});
    }
  }
  Utility::SaveGameData(player);
}

void CarCustomize::Describe(engine::content::Fields<CarCustomize>& f) { f.Add("uIGarage", &CarCustomize::uIGarage); }

namespace {
void OpenTab(UIGarage* garage, GarageState tab) {
  ui_sounds::Click();
  if (garage != nullptr && garage->currentState != tab) garage->OnChangeState(tab);
}
}  // namespace

void CarCustomize::OnColor() { OpenTab(uIGarage.get(), GarageState::Color); }
void CarCustomize::OnWheel() { OpenTab(uIGarage.get(), GarageState::Wheel); }
void CarCustomize::OnTire() { OpenTab(uIGarage.get(), GarageState::Tire); }
