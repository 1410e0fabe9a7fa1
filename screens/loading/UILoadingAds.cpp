#include "screens/loading/UILoadingAds.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Time.h"
#include "screens/ScreenSeams.h"

namespace screens {

ENGINE_REGISTER(UILoadingAds)

namespace {
// The wait's length as the countdown can show it: never negative, never beyond a day.
float WaitSeconds() {
  const float total = screens::TimeLoadInter();
  return std::isfinite(total) ? std::clamp(total, 0.0f, 86400.0f) : 0.0f;
}
}  // namespace

void UILoadingAds::OnEnable() {
  core::PopupBase::OnEnable();
  currentTime = WaitSeconds();
}

void UILoadingAds::OnUpdate() {
  currentTime = std::clamp(currentTime - platform::Time::deltaTime(), 0.0f, WaitSeconds());
  if (platform::ui::Text* label = txtTime.get())
    label->text = std::to_string(static_cast<int>(std::floor(currentTime)));
  const float total = WaitSeconds();
  if (platform::ui::Image* fill = imgFill.get(); fill != nullptr && total > 0)
    fill->set_fillAmount(currentTime / total);
}

}  // namespace screens
