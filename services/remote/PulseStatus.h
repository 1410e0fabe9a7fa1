#pragma once
// Status of a service (analytics readiness, remote-configuration progress). In use: Initialing,
// Initialized, UnkownError and Pending (the names are kept as the dashboards know them).
#include <cstdint>

namespace services {

enum class PulseStatus : int32_t {
  UnAvailable = 0,
  Checking = 1,
  Available = 2,
  Initialing = 3,
  Initialized = 4,
  Getting = 5,
  Completed = 6,
  Faulted = 7,
  Canceled = 8,
  TimeOut = 9,
  NoInternet = 10,
  UnkownError = 11,
  Success = 12,
  Fetching = 13,
  Pending = 14,
};

}  // namespace services
