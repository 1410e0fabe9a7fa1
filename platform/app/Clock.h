#pragma once
// The UTC wall clock of the game's date rules (daily rewards, claim instants). It reads the
// system clock unless a start instant has been set (tests, the --now flag); from then on it
// advances with the engine's unscaled clock, so a run started at a given instant is reproducible.
#include <cstdint>
#include <string_view>

#include "platform/serial/Value.h"

namespace platform {

class Clock {
 public:
  static serial::DateTime UtcNow();
  // UtcNow() answers `start` plus the unscaled engine time that passes from this call on.
  static void SetUtcNow(serial::DateTime start);
  // Back to the system clock.
  static void Reset();
  static bool IsSet();

  // The instant's UTC calendar day, counted from 0001-01-01 (day 0).
  static int64_t UtcDay(const serial::DateTime& instant);
  // "YYYY-MM-DD", "YYYY-MM-DDTHH:MM" or "YYYY-MM-DDTHH:MM:SS", optionally ending in "Z"; always UTC.
  // False (and `out` untouched) when the text is no such date.
  static bool Parse(std::string_view text, serial::DateTime& out);
};

}  // namespace platform
