#include "services/ads/AdTimings.h"

#include "core/flow/GameController.h"

namespace Velto {

float TimeLoadInterSeconds() {
  const GameController* gc = GameController::Instance.get();
  return gc != nullptr && gc->remoteConfig ? gc->remoteConfig->TimeLoadInter : 6.0f;
}

}  // namespace Velto
