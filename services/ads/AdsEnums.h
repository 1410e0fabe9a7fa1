#pragma once
// The named ad placements and the facade's own enumerations. A value's name, as text, is the
// slot's name in logs and analytics ("Inter_Default", "Mrec_Start_Level", ...).
#include <cstdint>
#include <string_view>

#include "core/data/GameEnums.h"

namespace services {

enum class InterName : int32_t { None = 0, Inter_Open = 1, Inter_Default = 2 };
enum class RewardName : int32_t { None = 0, Reward_Default = 1 };
enum class MrecName : int32_t {
  None = 0,
  Mrec_Open = 1,
  Mrec_Start_Level = 2,
  Mrec_End_Level = 3,
  Mrec_Default = 4,
  Mrec_Daily = 5,
  Mrec_Spin = 6,
  Mrec_Exit = 7,
};
enum class NativeName : int32_t {
  None = 0,
  Native_Language = 1,
  Native_Age = 2,
  Native_Banner = 3,
  Native_Daily = 4,
  Native_Level = 5,
  Native_Inter = 6,
  Native_Default = 7,
  Native_Start_Level = 8,
  Native_End_Level = 9,
  Native_Exit = 10,
};
// The role of a native panel.
enum class NativeUIName : int32_t { Default = 0, Native_Banner = 1, Native_Inter = 2 };
// The facade's ad path; the game is operated with PRIMO.
enum class AD_MEDIATION : int32_t { NONE = 0, APEX = 1, LODE = 2, PRIMO = 3 };
// Screen place of a medium rectangle.
enum class RectanglePosition : int32_t {
  None = 0,
  Center = 1,
  Left = 2,
  Right = 3,
  Top = 4,
  Bottom = 5,
  TopLeft = 6,
  TopRight = 7,
  BottomLeft = 8,
  BottomRight = 9,
};

std::string_view NameOf(InterName value);
std::string_view NameOf(RewardName value);
std::string_view NameOf(MrecName value);
std::string_view NameOf(NativeName value);
std::string_view NameOf(RectanglePosition value);
std::string_view NameOf(core::ADTYPE value);
// The value whose name is `name`; None when there is none.
MrecName MrecByName(std::string_view name);
NativeName NativeByName(std::string_view name);

}  // namespace services
