#pragma once
// The HUD's durability badge: the car's durability in per cent with a picture by band.
#include <string>

#include "platform/content/Fields.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Graphics.h"

namespace screens {

class CarDuration : public platform::Component {
 public:
  ENGINE_TYPE(CarDuration)
  platform::Handle<platform::SceneObject> repairAds;
  platform::Handle<platform::ui::Text> txtCarDuration;
  platform::Handle<platform::ui::Image> carDurationImg;
  std::string sprite20, sprite40, sprite60, sprite100;

  static void Describe(platform::content::Fields<CarDuration>& f) {
    f.Add("repairAds", &CarDuration::repairAds)
        .Add("txtCarDuration", &CarDuration::txtCarDuration)
        .Add("carDurationImg", &CarDuration::carDurationImg)
        .Add("sprite20", &CarDuration::sprite20)
        .Add("sprite40", &CarDuration::sprite40)
        .Add("sprite60", &CarDuration::sprite60)
        .Add("sprite100", &CarDuration::sprite100);
  }

  // The picture of the band `duration` (0..100) falls in.
  const std::string& BandSprite(int duration) const;
  void UpdateDuration(int duration);
};

}  // namespace screens
