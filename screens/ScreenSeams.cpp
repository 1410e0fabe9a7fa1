#include "screens/ScreenSeams.h"

#include "core/flow/GameController.h"
#include "level/controller/LevelController.h"
#include "services/ads/AdsController.h"
#include "services/ads/LoadingInter.h"

namespace screens {

level::LevelController* LevelModes() { return level::LevelController::Instance.get(); }

float TimeLoadInter() {
  if (services::AdsController* ads = services::AdsController::Instance.get()) return ads->TimeLoadInter();
  core::GameController* game = core::GameController::Instance.get();
  return game != nullptr && game->remoteConfig ? game->remoteConfig->TimeLoadInter : 0;
}

void ShowInter(std::string_view placement, bool allowed, std::function<void()> then) {
  if (services::LoadingInter* inter = services::LoadingInter::Instance.get()) {
    inter->ShowInter(placement, allowed, std::move(then));
  } else if (then) {
    then();
  }
}

}  // namespace screens
