#include "platform/fx/Vibration.h"

namespace platform {

void Vibration::Vibrate(int64_t milliseconds) {
  if (milliseconds <= 0) return;
  Engine::Current().System<Vibration>().recorded_.push_back(milliseconds);
}

const std::vector<int64_t>& Vibration::Recorded() { return Engine::Current().System<Vibration>().recorded_; }

}  // namespace platform
