#pragma once
// The small panels of the garage screen: the stats of an owned car, the buy panel of a locked
// car and the customisation tab buttons.
#include "platform/content/Fields.h"
#include "platform/ui/Graphics.h"

namespace screens {

class UIGarage;

// Top speed and crash rating of a car.
class CarInfo : public platform::Component {
 public:
  ENGINE_TYPE(CarInfo)
  platform::Handle<platform::Transform> listHeat;  // one bar per crash allowed
  platform::Handle<platform::ui::Text> maxSpeed;
  static void Describe(platform::content::Fields<CarInfo>& f) {
    f.Add("listHeat", &CarInfo::listHeat).Add("maxSpeed", &CarInfo::maxSpeed);
  }
  void SetCarInfo(int carId);
};

// The coin price and the ad progress of a locked car.
class BuyCar : public platform::Component {
 public:
  ENGINE_TYPE(BuyCar)
  platform::Handle<platform::ui::Text> txtBuyGold;
  platform::Handle<platform::ui::Text> txtBuyAds;
  static void Describe(platform::content::Fields<BuyCar>& f) {
    f.Add("txtBuyGold", &BuyCar::txtBuyGold).Add("txtBuyAds", &BuyCar::txtBuyAds);
  }
  // Fills the panel from the profile's ad counter of the car (created when missing) and saves.
  void SetBuyCar(int carId, int currentAds);
};

// The paint, rim and tyre tab buttons.
class CarCustomize : public platform::Component {
 public:
  ENGINE_TYPE(CarCustomize)
  platform::Handle<UIGarage> uIGarage;
  static void Describe(platform::content::Fields<CarCustomize>& f);
  void OnColor();
  void OnWheel();
  void OnTire();
};

}  // namespace screens
