#include "core/ui/HudPages.h"

#include "platform/ui/SceneEvent.h"

namespace core {

ENGINE_REGISTER(HideNotification)
ENGINE_REGISTER(InGameHUD)
ENGINE_METHOD(HideNotification, HideNotificationPanel)
ENGINE_METHOD(InGameHUD, NextPage)

void InGameHUD::NextPage() {
  ++pageCounter;
  for (size_t i = 0; i < allPages.size(); ++i) {
    if (platform::SceneObject* page = allPages[i].get()) page->SetActive(static_cast<int>(i) == pageCounter);
  }
}

}  // namespace core
