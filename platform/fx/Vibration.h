#pragma once
// The device's vibration motor. Headless, every request is recorded for tests.
#include <cstdint>
#include <vector>

#include "platform/core/Engine.h"

namespace platform {

class Vibration : public EngineSystem {
 public:
  // Vibrates for `milliseconds`.
  static void Vibrate(int64_t milliseconds);
  // Every request of the current engine, in order (milliseconds).
  static const std::vector<int64_t>& Recorded();

 private:
  std::vector<int64_t> recorded_;
};

}  // namespace platform
