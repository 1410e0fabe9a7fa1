#pragma once
// Enumerations stored in the player profile (saved as their 32-bit values).
#include <cstdint>

namespace core {

enum class LEVEL_MODE : int32_t {
  NONE = -1,
  ACADEMY = 1,
  CITY = 2,
  PLAZA = 3,
  EXAMINATION_US = 4,
  EXAMINATION_BZ = 5,
  EXAMINATION_ID = 6,
  EXAMINATION_IN = 7,
  TAXI = 8,
  OPENWORLD = 9,
  EXAM = 10,
  POLICE_CHASE = 11,
};

// Kind of a car's last customisation.
enum class CAR_CUSTOM : int32_t { NONE = 0, COLOR = 1, WHEEL = 2, TIRE = 3 };

// Control scheme: steering wheel, touch buttons or tilt.
enum class DriveMobile : int32_t { Steer = 0, Button = 1, Tilt = 2 };

// Side of the driving controls.
enum class DriveDirect : int32_t { Left = 0, Right = 1 };

}  // namespace core
