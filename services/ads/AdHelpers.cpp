#include "services/ads/AdHelpers.h"

#include "core/flow/GameController.h"
#include "core/ui/UIManager.h"

namespace services {

float TimeLoadInterSeconds() {
  const core::GameController* gc = core::GameController::Instance.get();
  return gc != nullptr && gc->remoteConfig ? gc->remoteConfig->TimeLoadInter : 6.0f;
}

void ShowWaitingScreen(bool show) {
  core::UIManager* manager = core::UIManager::Instance.get();
  if (manager == nullptr) return;
  if (show) {
    manager->ShowLoadingAds();
  } else {
    manager->HideLoadingAds();
  }
}

std::string TrimmedId(const std::string& id) {
  const auto first = id.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return id.substr(first, id.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace services
