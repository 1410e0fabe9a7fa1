#pragma once
// Two small scene helpers of the HUD: a panel that closes itself from a button, and a row of
// pages stepped through one at a time.
#include <vector>

#include "platform/content/Fields.h"
#include "platform/core/SceneObject.h"

namespace core {

class HideNotification : public platform::Component {
 public:
  ENGINE_TYPE(HideNotification)
  // Deactivates its own object (bound to a button in the scene).
  void HideNotificationPanel() { owner().SetActive(false); }
};

class InGameHUD : public platform::Component {
 public:
  ENGINE_TYPE(InGameHUD)
  std::vector<platform::Handle<platform::SceneObject>> allPages;
  int pageCounter = 0;
  static void Describe(platform::content::Fields<InGameHUD>& f) {
    f.Add("allPages", &InGameHUD::allPages).Add("pageCounter", &InGameHUD::pageCounter);
  }
  // Moves on to the next page: only that one stays active (none once past the last).
  void NextPage();
};

}  // namespace core
