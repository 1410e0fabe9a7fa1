#include "screens/garage/GaragePanels.h"

#include <memory>

#include "core/data/DataManager.h"
#include "core/data/LocalConfig.h"
#include "core/flow/GameController.h"
#include "core/profile/Utility.h"
#include "core/ui/Sounds.h"
#include "platform/util/Format.h"
#include "screens/garage/UIGarage.h"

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
  if (maxSpeed) maxSpeed->text = std::to_string(static_cast<int>(car->speed / LocalConfig::speedMul * 1.75f)) + "KMH";
  if (engine::Transform* bars = listHeat.get()) {
    for (int i = 0; i < bars->childCount(); ++i) bars->GetChild(i)->owner().SetActive(i < car->crash);
  }
}

namespace {
void ShowButtonOf(engine::ui::Text* label, bool shown) {
  engine::SceneObject* button = label != nullptr ? label->owner().parent() : nullptr;
  if (button != nullptr) button->SetActive(shown);
}
}  // namespace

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
    if (txtBuyGold) txtBuyGold->text = "BUY " + engine::FormatNumber(car->price, "N0", engine::Culture::German);
    if (txtBuyAds) {
      txtBuyAds->text = std::to_string(counter->currentAds) + "/" + std::to_string(car->numberAds) + " VIDEOS";
    }
    // Each label sits on its button: a car is offered for coins only when it is sold for coins,
    // and for videos only when some number of videos unlocks it.
    ShowButtonOf(txtBuyGold.get(), car->unlockType == PRICE_TYPE::GOLD);
    ShowButtonOf(txtBuyAds.get(), car->numberAds > 0);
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
