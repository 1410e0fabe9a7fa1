#include "screens/loading/UILoadingAds.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Time.h"
#include "screens/ScreenSeams.h"

namespace screens {

ENGINE_REGISTER(UILoadingAds)

void UILoadingAds::OnEnable() {
  core::PopupBase::OnEnable();
  currentTime = screens::TimeLoadInter();
}

void UILoadingAds::OnUpdate() {
  currentTime = std::max(0.0f, currentTime - platform::Time::deltaTime());
  if (platform::ui::Text* label = txtTime.get())
    label->text = std::to_string(static_cast<int>(std::floor(currentTime)));
  const float total = screens::TimeLoadInter();
  if (platform::ui::Image* fill = imgFill.get(); fill != nullptr && total > 0)
    fill->set_fillAmount(currentTime / total);
}

}  // namespace screens
