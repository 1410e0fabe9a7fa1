#include "screens/hud/CarDuration.h"

namespace screens {

ENGINE_REGISTER(CarDuration)

const std::string& CarDuration::BandSprite(int duration) const {
  if (duration <= 20) return sprite20;
  if (duration <= 40) return sprite40;
  if (duration <= 60) return sprite60;
  return sprite100;
}

void CarDuration::UpdateDuration(int duration) {
  if (platform::ui::Text* text = txtCarDuration.get()) text->text = std::to_string(duration) + "%";
  if (platform::ui::Image* image = carDurationImg.get()) image->sprite = BandSprite(duration);
}

}  // namespace screens
