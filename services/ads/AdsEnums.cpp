#include "services/ads/AdsEnums.h"

#include <array>

namespace services {
namespace {

template <size_t N>
std::string_view Pick(const std::array<std::string_view, N>& names, int32_t value) {
  return value >= 0 && static_cast<size_t>(value) < N ? names[static_cast<size_t>(value)] : std::string_view();
}

constexpr std::array<std::string_view, 3> kInter{"None", "Inter_Open", "Inter_Default"};
constexpr std::array<std::string_view, 2> kReward{"None", "Reward_Default"};
constexpr std::array<std::string_view, 8> kMrec{"None",        "Mrec_Open", "Mrec_Start_Level", "Mrec_End_Level",
                                                "Mrec_Default", "Mrec_Daily", "Mrec_Spin",        "Mrec_Exit"};
constexpr std::array<std::string_view, 11> kNative{"None",           "Native_Language",    "Native_Age",
                                                   "Native_Banner",  "Native_Daily",       "Native_Level",
                                                   "Native_Inter",   "Native_Default",     "Native_Start_Level",
                                                   "Native_End_Level", "Native_Exit"};
constexpr std::array<std::string_view, 10> kPosition{"None", "Center",  "Left",     "Right",      "Top",
                                                     "Bottom", "TopLeft", "TopRight", "BottomLeft", "BottomRight"};
constexpr std::array<std::string_view, 15> kAdType{"NONE",        "SPIN",     "FREE_COIN",  "FREE_COIN_SPAM", "SKIP_LEVEL",
                                                   "REVIVE",      "CLAIM_X3", "UNLOCK_MODE", "CLAIM_CAR",      "COMPLETE_X3",
                                                   "TIME_UP",     "TRIAL_CAR", "CLAIM_X2",  "REPAIR_CAR",     "CLAIM_ITEM"};

}  // namespace

std::string_view NameOf(InterName value) { return Pick(kInter, static_cast<int32_t>(value)); }
std::string_view NameOf(RewardName value) { return Pick(kReward, static_cast<int32_t>(value)); }
std::string_view NameOf(MrecName value) { return Pick(kMrec, static_cast<int32_t>(value)); }
std::string_view NameOf(NativeName value) { return Pick(kNative, static_cast<int32_t>(value)); }
std::string_view NameOf(RectanglePosition value) { return Pick(kPosition, static_cast<int32_t>(value)); }
std::string_view NameOf(core::ADTYPE value) { return Pick(kAdType, static_cast<int32_t>(value)); }

MrecName MrecByName(std::string_view name) {
  for (size_t i = 1; i < kMrec.size(); ++i) {
    if (kMrec[i] == name) return static_cast<MrecName>(i);
  }
  return MrecName::None;
}
NativeName NativeByName(std::string_view name) {
  for (size_t i = 1; i < kNative.size(); ++i) {
    if (kNative[i] == name) return static_cast<NativeName>(i);
  }
  return NativeName::None;
}

}  // namespace services
