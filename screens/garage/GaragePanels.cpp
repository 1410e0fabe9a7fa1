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

namespace screens {

ENGINE_REGISTER(CarInfo)
ENGINE_REGISTER(BuyCar)
ENGINE_REGISTER(CarCustomize)
ENGINE_METHOD(CarCustomize, OnColor)
ENGINE_METHOD(CarCustomize, OnWheel)
ENGINE_METHOD(CarCustomize, OnTire)

void CarInfo::SetCarInfo(int carId) {
  const core::DataManager* data = core::DataManager::Instance.get();
  const core::CarModel* car = data != nullptr ? data->GetCar(carId) : nullptr;
  if (car == nullptr) return;
  if (maxSpeed) {
    maxSpeed->text =
        platform::i18n::Format("{0}KMH", {static_cast<int>(car->speed / core::LocalConfig::speedMul * 1.75f)});
  }
  if (platform::Transform* bars = listHeat.get()) {
    for (int i = 0; i < bars->childCount(); ++i) bars->GetChild(i)->owner().SetActive(i < car->crash);
  }
}

namespace {
void ShowButtonOf(platform::ui::Text* label, bool shown) {
  platform::SceneObject* button = label != nullptr ? label->owner().parent() : nullptr;
  if (button != nullptr) button->SetActive(shown);
}
}  // namespace

void BuyCar::SetBuyCar(int carId, int currentAds) {
  core::GameController* game = core::GameController::Instance.get();
  if (game == nullptr || game->_player == nullptr) return;
  core::PlayerModel& player = *game->_player;
  std::shared_ptr<core::CarAdsCount> counter = player.GetCarAds(carId);
  if (counter == nullptr) {
    counter = std::make_shared<core::CarAdsCount>();
    counter->carId = carId;
    counter->currentAds = 0;
    player.listAdsCount.push_back(counter);
  }
  (void)currentAds;  // the panel shows the profile's counter
  const core::DataManager* data = core::DataManager::Instance.get();
  if (const core::CarModel* car = data != nullptr ? data->GetCar(carId) : nullptr) {
    if (txtBuyGold) txtBuyGold->text =
          platform::i18n::Format("BUY {0}", {platform::FormatNumber(car->price, "N0", platform::Culture::German)});
    if (txtBuyAds) {
      txtBuyAds->text = platform::i18n::Format("{0}/{1} VIDEOS", {counter->currentAds, car->numberAds});
    }
    // Each label sits on its button: a car is offered for coins only when it is sold for coins,
    // and for videos only when some number of videos unlocks it.
    ShowButtonOf(txtBuyGold.get(), car->unlockType == core::PRICE_TYPE::GOLD);
    ShowButtonOf(txtBuyAds.get(), car->numberAds > 0);
  }
  core::Utility::SaveGameData(player);
}

void CarCustomize::Describe(platform::content::Fields<CarCustomize>& f) { f.Add("uIGarage", &CarCustomize::uIGarage); }

namespace {
void OpenTab(UIGarage* garage, core::GarageState tab) {
  core::ui_sounds::Click();
  if (garage != nullptr && garage->currentState != tab) garage->OnChangeState(tab);
}
}  // namespace

void CarCustomize::OnColor() { OpenTab(uIGarage.get(), core::GarageState::Color); }
void CarCustomize::OnWheel() { OpenTab(uIGarage.get(), core::GarageState::Wheel); }
void CarCustomize::OnTire() { OpenTab(uIGarage.get(), core::GarageState::Tire); }

}  // namespace screens
