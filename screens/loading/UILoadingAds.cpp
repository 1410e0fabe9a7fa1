#include "screens/loading/UILoadingAds.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Time.h"
#include "screens/ScreenSeams.h"

ENGINE_REGISTER(UILoadingAds)

void UILoadingAds::OnEnable() {
  PopupBase::OnEnable();
  currentTime = screens::TimeLoadInter();
}

void UILoadingAds::OnUpdate() {
  currentTime = std::max(0.0f, currentTime - engine::Time::deltaTime());
  if (engine::ui::Text* label = txtTime.get()) label->text = std::to_string(static_cast<int>(std::floor(currentTime)));
  const float total = screens::TimeLoadInter();
  if (engine::ui::Image* fill = imgFill.get(); fill != nullptr && total > 0) fill->set_fillAmount(currentTime / total);
}
